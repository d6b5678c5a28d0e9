// The skill list: the obtained skills ten to a page. Mode 1 picks a skill for the
// item list's search, mode 2 picks the free-space skill, mode 8 + party slot shows
// that member's aptitude for each skill; any other mode browses.
#include <algorithm>
#include <cstdio>

#include "battle/unit_tables.h"
#include "framework/dx_system.h"
#include "menus/item_list.h"
#include "menus/market_common.h"
#include "menus/member_screens.h"

namespace {

enum : int { kModeFilterPick = 1, kModeFreeSpacePick = 2, kModeAptitudeBase = 8 };
constexpr int kCountParam = 0;
constexpr int kPageParam = 1;
constexpr int kPagesParam = 2;
constexpr int kIdsParam = 5;  // params[5..14]: the skill ids on the page

int Count(const CWindow* w) { return std::clamp(w->params[kCountParam], 0, 10); }

int SkillUnderCursor(const CWindow* w) {
  if (w->cursor < 0 || w->cursor >= Count(w)) return -1;
  return w->params[kIdsParam + w->cursor];
}

// The character whose aptitudes are shown, or -1 outside the aptitude view.
int AptitudeCharacter(const CGameState* s, const CWindow* w) {
  if (w->mode < kModeAptitudeBase) return -1;
  return members::CharacterOf(s, w->mode - kModeAptitudeBase);
}

// The shown aptitude step: 11 - grade, 0 for grades above 8.
int AptitudeStep(int character, int id) {
  if (id < 0 || id >= kSkillAndAbilityCount) return 0;
  int grade = gAptitudeTable[character][id];
  return grade > 8 ? 0 : std::clamp(11 - grade, 0, 11);
}

}  // namespace

void CGameState::SetupSkillListWindow(CWindow* w, int /*argument*/) {
  w->params[kPageParam] = 1;
  PageSkillList(w, 0);
}

void CGameState::DrawSkillListWindow(CWindow* w) {
  using namespace screen;
  int n = Count(w);
  if (n == 0) {
    DrawBox(this, 170, 229, 470, 251);
    DrawText("入手したスキルがありません。", 172, 231);
    return;
  }
  DrawBox(this, 230, 70, 510, 316);
  int character = AptitudeCharacter(this, w);
  char buf[32];
  for (int i = 0; i < n; ++i) {
    int y = 74 + kRowStep * i;
    int id = w->params[kIdsParam + i];
    DrawText(shop::SkillName(id), 264, y);
    if (character < 0) continue;
    int step = AptitudeStep(character, id);
    gDx.FillRect(498 - 10 * step, y + 12, 498, y + 16, gAptitudeColors[step]);
    std::snprintf(buf, sizeof buf, "%d％ ", 10 * step);
    DrawTextRight(buf, 508, y);
  }
  int page = w->params[kPageParam], pages = w->params[kPagesParam];
  std::snprintf(buf, sizeof buf, "ページ %d/%d", page, pages);
  DrawTextCentred(buf, 232, 508, 294);
  if (page > 1) shop::DrawIconCell(this, 16, 0, 234, 294);
  if (page < pages) shop::DrawIconCell(this, 0, 0, 488, 294);
  DrawCursor(this, 234, 74 + kRowStep * w->cursor);
}

void CGameState::InputSkillListWindow(int button, CWindow* w) {
  using namespace screen;
  if (MoveCursorWrapped(this, w, button, Count(w))) return;
  if (button == BTN_LEFT || button == BTN_RIGHT) {
    PageSkillList(w, button == BTN_LEFT ? -1 : 1);
    w->cursor = std::clamp(w->cursor, 0, std::max(Count(w) - 1, 0));
    PlaySe(SE_CURSOR);
    return;
  }
  int id = SkillUnderCursor(w);
  if (id < 0 || (button != BTN_C && button != BTN_X)) return;

  if (button == BTN_C && w->mode == kModeFilterPick) {
    // Opened by the filter menu: the list two windows below searches for the skill.
    CWindow* list = w->previous ? w->previous->previous : nullptr;
    if (list && list->type == WND_ITEM_LIST) {
      itemlist::Rebuild(this, list, itemlist::kSkillLevelKey, itemlist::kFilterSkill + id);
      PlaySe(SE_OPEN);
      CloseWindows(WND_ITEM_LIST);
    } else {
      OpenWindow(WND_ITEM_LIST, id + 1);
    }
    return;
  }
  if (button == BTN_C && w->mode == kModeFreeSpacePick) {
    freeSpaceSkill = id;
    CloseWindows(-1);
    PlaySe(SE_OPEN);
    return;
  }
  OpenWindow(WND_SKILL_DETAIL, id);
}
