// The item list's filter menu: everything, favourites, or a search by skill
// through the skill list.
#include "menus/item_list.h"
#include "menus/screen_common.h"

namespace {

using namespace itemlist;

constexpr int kRows = 3;
constexpr int kBySkillRow = 2;
constexpr int kSkillPickMode = 1;
const char* const kLabels[kRows] = {"すべて表示", "お気に入り", "スキルで検索"};

CWindow* ListBelow(CWindow* w) {
  CWindow* below = w->previous;
  return below && below->type == WND_ITEM_LIST ? below : nullptr;
}

}  // namespace

void CGameState::SetupItemFilterWindow(CWindow* w, int filter) {
  w->mode = filter;
  int kind = filter / kFilterFavourites;
  w->cursor = kind >= 0 && kind < kRows ? kind : 0;
}

void CGameState::DrawItemFilterWindow(CWindow* w) {
  using namespace screen;
  DrawBox(this, 40, 50, 220, 120);
  for (int i = 0; i < kRows; ++i) DrawText(kLabels[i], 72, 56 + kRowStep * i);
  DrawCursor(this, 44, 54 + kRowStep * w->cursor);
}

void CGameState::InputItemFilterWindow(int button, CWindow* w) {
  using namespace screen;
  if (MoveCursorWrapped(this, w, button, kRows)) return;
  if (button != BTN_C) return;
  if (w->cursor == kBySkillRow) {
    OpenWindow(WND_SKILL_LIST, 0)->mode = kSkillPickMode;
    return;
  }
  if (CWindow* list = ListBelow(w)) {
    int key = list->params[kSortKey];
    // The skill-level order means nothing without a skill to search by.
    Rebuild(this, list, key == kSkillLevelKey ? 0 : key, w->cursor * kFilterFavourites);
  }
  PlaySe(SE_OPEN);
  CloseWindows(-1);
}
