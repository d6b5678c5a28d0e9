// Closing every open window as the game does, for test fixtures: each window is
// flagged and gets its close notice before it is deleted, so that the screens
// free what they hold.
#pragma once
#include "core/game_state.h"
#include "framework/framework.h"

namespace testutil {

inline void CloseAllWindows(CGameState* s) {
  // A notice may open another window; a stack that keeps growing is cut short.
  for (int k = 0; k < 64 && s->topWindow; ++k) {
    CWindow* w = s->topWindow;
    w->closing = 1;
    s->WindowInput(BTN_Z, w);
    // A screen that took itself off the stack during its notice freed its own record.
    if (s->topWindow == w) {
      s->topWindow = w->previous;
      delete w;
    }
  }
  while (CWindow* w = s->topWindow) {
    s->topWindow = w->previous;
    delete w;
  }
}

}  // namespace testutil
