// The system menu: save, load and quitting the game.
#include "menus/screen_common.h"

namespace {

// Draws three labelled rows and, for the row under the cursor, opens its window on C or its help
// page on X; drawing and input read the same table, so a row's index is also its cursor value.
struct SystemMenuRow {
  const char* label;
  WindowType opens;
  int argument;
  int helpPage;
};

const SystemMenuRow kRows[] = {
    {"セーブ", WND_SAVE_SLOTS, 0, 788},
    {"ロード", WND_SAVE_SLOTS, 1, 816},
    {"ゲーム終了", WND_QUIT_CONFIRM, 0, 817},
};
// Must equal the number of rows in kRows: it bounds the draw loop, the cursor's wrapping and the
// index check.
constexpr int kRowCount = 3;

}  // namespace

void CGameState::DrawSystemMenuWindow(CWindow* w) {
  using namespace screen;
  DrawBox(this, 40, 100, 200, 170);
  for (int i = 0; i < kRowCount; ++i) DrawText(kRows[i].label, 74, 102 + kRowStep * i);
  DrawCursor(this, 44, kRowStep * w->cursor + 104);
}

void CGameState::InputSystemMenuWindow(int button, CWindow* w) {
  using namespace screen;
  if (MoveCursorWrapped(this, w, button, kRowCount)) return;
  if (w->cursor < 0 || w->cursor >= kRowCount) return;
  const SystemMenuRow& row = kRows[w->cursor];
  if (button == BTN_C)
    OpenWindow(row.opens, row.argument);
  else if (button == BTN_X)
    OpenHelpPage(this, row.helpPage);
}
