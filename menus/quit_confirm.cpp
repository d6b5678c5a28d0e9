// The quit confirmation. Cursor 0 is "no" (where it opens), 1 is "yes".
#include "framework/dx_system.h"
#include "menus/screen_common.h"

namespace {
constexpr int kNo = 0;
constexpr int kYes = 1;
constexpr int kHelpPage = 817;
}  // namespace

void CGameState::DrawQuitConfirmWindow(CWindow* w) {
  using namespace screen;
  DrawBox(this, 200, 180, 440, 270);
  DrawText("ゲームを終了しますか？", 204, 184);
  DrawYesNoAnswers(234, 219);
  // The row is taken from the bottom up: cursor 0 lands at y 241 beside "いいえ", cursor 1 at 219
  // beside "はい".
  DrawCursor(this, 214, 241 - kRowStep * w->cursor);
}

void CGameState::InputQuitConfirmWindow(int button, CWindow* w) {
  switch (button) {
    case BTN_DOWN:
      // Down and up set the answer outright instead of stepping, so repeating a key stays on the
      // same answer and never wraps.
      w->cursor = kNo;
      PlaySe(SE_CURSOR);
      break;
    case BTN_UP:
      w->cursor = kYes;
      PlaySe(SE_CURSOR);
      break;
    case BTN_C:
      // Quit does not replace closing: CloseWindows runs for both answers.
      if (w->cursor == kYes) gDx.Quit();
      CloseWindows(-1);
      break;
    case BTN_X:
      screen::OpenHelpPage(this, kHelpPage);
      break;
    default:
      break;
  }
}
