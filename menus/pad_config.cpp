// The gamepad screen: assigns a controller button to each of the seven assignable
// game buttons. The assignment works at once; the finish row writes it into the
// settings file, which is rewritten in place and never created.
#include <cstdio>

#include "core/game.h"
#include "core/settings_file.h"
#include "menus/screen_common.h"

namespace {

constexpr int kAssignable = 7;  // game buttons 4 (C) to 10 (Space)
constexpr int kFirstButton = 4;
constexpr int kFinishRow = 7;
constexpr int kRowCount = 8;
// Pad inputs that are controller buttons (buttons 0 to 15).
constexpr int kFirstPadButton = 4;
constexpr int kLastPadButton = 19;

const char* const kLabels[kAssignable] = {
    "調べる・決定",       "キャンセル",         "メニュー・ヘルプ",        "Ｆ.スキル・停止(A)",
    "Ｆ.スキル・停止(S)", "Ｆ.スキル・停止(D)", "ハイスピード・確認モード",
};

}  // namespace

void CGameState::DrawPadConfigWindow(CWindow* w) {
  using namespace screen;
  DrawBox(this, 120, 100, 440, 280);
  char buf[32];
  for (int r = 0; r < kAssignable; ++r) {
    int y = 104 + kRowStep * r;
    DrawText(kLabels[r], 154, y);
    // Pad input b + 4 is the controller's button b, shown counted from 1.
    std::snprintf(buf, sizeof buf, "%d ボタン", gPadMap[kFirstButton + r] - 3);
    DrawTextRight(buf, 416, y);
  }
  DrawText("設定終了", 174, 258);
  DrawCursor(this, 124, 104 + kRowStep * w->cursor);
}

void CGameState::InputPadConfigWindow(int button, CWindow* w) {
  if (screen::MoveCursorWrapped(this, w, button, kRowCount)) return;

  int padInput = button - BTN_PAD_BASE;
  if (padInput >= kFirstPadButton && padInput <= kLastPadButton) {
    if (w->cursor >= 0 && w->cursor < kAssignable) {
      gPadMap[kFirstButton + w->cursor] = padInput;
      PlaySe(SE_CURSOR);
    }
    return;
  }

  if (button == BTN_C && w->cursor == kFinishRow) {
    WritePadAssignment(gPadMap);
    // Leaves the stack at once: the settings screen below is on top again.
    w->closing = 1;
    topWindow = w->previous;
    delete w;
    PlaySe(SE_DONE);
  }
}
