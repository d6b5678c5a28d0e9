// Sound effects shared by the window stack and every screen (CGameState::PlaySe).
#pragma once

enum : int {
  SE_OPEN = 0,     // a window opens or a choice is confirmed
  SE_CLOSE = 1,    // a window closes or a choice is cancelled
  SE_CURSOR = 2,   // the cursor moves, a page turns or a value changes
  SE_REFUSE = 3,   // a refused choice
  SE_DONE = 12,    // a purchase or a completed action
};
