// The item list's sort menu: twelve sort keys, some disabled by the filter or
// by the equipment slot being filled.
#include "menus/item_list.h"
#include "menus/screen_common.h"
#include "world/menu_names.h"

namespace {

using namespace itemlist;

constexpr int kFirstWeaponKey = 5;
constexpr int kFilterKindSkill = 2;

}  // namespace

// The argument is the list's filter kind bits plus its sort key.
void CGameState::SetupSortMenuWindow(CWindow* w, int argument) {
  w->mode = argument;
  int key = argument & 0xFFFF;
  w->cursor = key < kSortKeyCount ? key : 0;
  w->params[kSkillLevelKey] = ((argument >> 16) & 0xFF) != kFilterKindSkill;
  // Weapon stats say nothing about the items of slots 1 to 4.
  for (int k = kFirstWeaponKey; k < kSortKeyCount; ++k) w->params[k] = w->equipSlot > 0;
}

void CGameState::DrawSortMenuWindow(CWindow* w) {
  using namespace screen;
  DrawBox(this, 320, 50, 500, 318);
  for (int k = 0; k < kSortKeyCount; ++k)
    DrawText(gSortOrderNames[k], 352, 56 + kRowStep * k, w->params[k] ? kDisabledColor : kTextColor);
  DrawCursor(this, 324, 54 + kRowStep * w->cursor);
}

void CGameState::InputSortMenuWindow(int button, CWindow* w) {
  using namespace screen;
  if (MoveCursorWrapped(this, w, button, kSortKeyCount)) return;
  if (button != BTN_C || w->cursor < 0 || w->cursor >= kSortKeyCount) return;
  if (w->params[w->cursor]) {
    PlaySe(SE_REFUSE);
    return;
  }
  CWindow* list = w->previous;
  if (list && list->type == WND_ITEM_LIST) Rebuild(this, list, w->cursor, list->params[kFilter]);
  PlaySe(SE_OPEN);
  CloseWindows(-1);
}
