// The field main menu: eight rows opening the field menu's screens, and a box
// with the current location, the money and the play time.
#include <cstdio>

#include "core/locations.h"
#include "menus/screen_common.h"

namespace {

struct MainMenuRow {
  const char* label;
  WindowType opens;
  int setMode;  // mode written into the opened window, or -1 to leave it
  int helpPage;
};

const MainMenuRow kRows[] = {
    {"装備変更", WND_MEMBER_LIST, 0, 783},
    {"アイテム一覧", WND_ITEM_LIST, -1, 806},
    {"ステータス", WND_MEMBER_LIST, 2, screen::kNoHelp},
    {"陣形", WND_LINEUP, -1, 815},
    {"地図", WND_WORLD_MAP, -1, screen::kNoHelp},
    {"Ｆ．スキル", WND_FIELD_SKILL_KEYS, 0, 786},
    {"設定", WND_CONFIG, -1, 787},
    {"システム", WND_SYSTEM_MENU, -1, 826},
};
constexpr int kWorldMapRow = 4;

// Mode 0 (as the field opens it) shows all eight rows; any other mode the first seven.
int RowCount(const CWindow* w) { return w->mode == 0 ? 8 : 7; }

}  // namespace

void CGameState::DrawMainMenuWindow(CWindow* w) {
  using namespace screen;
  int rows = RowCount(w);
  DrawBox(this, 10, 10, 180, kRowStep * rows + 14);
  for (int i = 0; i < rows; ++i) DrawText(kRows[i].label, 44, kRowStep * i + 14);
  DrawCursor(this, 14, kRowStep * w->cursor + 14);

  DrawBox(this, 400, 390, 600, 460);
  int y = 394;
  // No location yet (a new game) shows an empty line.
  if (const char* name = LocationName(location)) DrawText(name, 404, y);
  y += kRowStep;
  char buf[64];
  DrawText("所持金", 404, y);
  std::snprintf(buf, sizeof buf, "%dMS", money);
  DrawTextRight(buf, 596, y);
  y += kRowStep;
  DrawText("プレイ時間", 404, y);
  FormatPlayTime(buf, sizeof buf, playTime);
  DrawTextRight(buf, 596, y);
}

void CGameState::InputMainMenuWindow(int button, CWindow* w) {
  using namespace screen;
  int rows = RowCount(w);
  if (MoveCursorWrapped(this, w, button, rows)) return;
  if (w->cursor < 0 || w->cursor >= rows) return;
  const MainMenuRow& row = kRows[w->cursor];
  if (button == BTN_C) {
    int argument = w->cursor == kWorldMapRow ? location : 0;
    CWindow* opened = OpenWindow(row.opens, argument);
    if (row.setMode >= 0) opened->mode = row.setMode;
  } else if (button == BTN_X) {
    OpenHelpPage(this, row.helpPage);
  }
}
