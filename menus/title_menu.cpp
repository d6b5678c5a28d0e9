// The title menu: continue a saved game, begin a new one, or open the settings.
// It is the first screen and stays at the bottom of the stack until a game is
// loaded or a new hero is named.
#include "menus/screen_common.h"

namespace {

enum : int { kRowContinue = 0, kRowNewGame = 1, kRowSettings = 2, kRowCount = 3 };
const char* const kLabels[kRowCount] = {"つづきから", "はじめから", "設定"};

const char kCreditLine1[] = "Quillon  ver.1.0";
const char kCreditLine2[] = "(C) Quillon Project";

constexpr int kLoadMode = 1;  // the save-slot screen's load mode

}  // namespace

void CGameState::DrawTitleWindow(CWindow* w) {
  using namespace screen;
  DrawBox(this, 10, 10, 140, 80);
  for (int i = 0; i < kRowCount; ++i) DrawText(kLabels[i], 44, 14 + kRowStep * i);
  DrawCursor(this, 14, 14 + kRowStep * w->cursor);

  DrawBox(this, 400, 390, 600, 438);
  DrawText(kCreditLine1, 404, 394);
  DrawText(kCreditLine2, 404, 416);
}

void CGameState::InputTitleWindow(int button, CWindow* w) {
  if (screen::MoveCursorWrapped(this, w, button, kRowCount)) return;
  if (button != BTN_C) return;
  switch (w->cursor) {
    case kRowContinue:
      OpenWindow(WND_SAVE_SLOTS, kLoadMode);
      break;
    case kRowNewGame:
      OpenWindow(WND_HERO_SEX, 0);
      break;
    case kRowSettings:
      // From now on every load keeps the settings chosen here.
      keepSettingsOnLoad = 1;
      OpenWindow(WND_CONFIG, 0);
      break;
    default:
      break;
  }
}
