// The retry prompt after a lost fight. Cursor 0 is "no" (where it opens), 1 is "yes".
// Yes starts the screen transition again while the next mode still says battle, so
// the same battle, still described by the game state, starts over at the switch step.
#include "menus/screen_common.h"

namespace {
constexpr int kNo = 0;
constexpr int kYes = 1;
constexpr int kHelpPage = 781;
}  // namespace

void CGameState::DrawRetryWindow(CWindow* w) {
  using namespace screen;
  DrawBox(this, 240, 180, 400, 270);
  DrawText("リトライしますか？", 244, 184);
  DrawYesNoAnswers(274, 219);
  DrawCursor(this, 254, 241 - kRowStep * w->cursor);
}

void CGameState::InputRetryWindow(int button, CWindow* w) {
  switch (button) {
    case BTN_DOWN:
      w->cursor = kNo;
      PlaySe(SE_CURSOR);
      break;
    case BTN_UP:
      w->cursor = kYes;
      PlaySe(SE_CURSOR);
      break;
    case BTN_C:
      if (w->cursor == kYes) {
        transitionCounter = 1;
        transitionKind = 0;
        // A battle start from an event restocks the market; a retry is another start.
        RestockMarket();
        PlaySe(SE_OPEN);
      } else {
        PlaySe(SE_CLOSE);
      }
      CloseWindows(-2);
      break;
    case BTN_X:
      screen::OpenHelpPage(this, kHelpPage);
      break;
    default:
      break;
  }
}
