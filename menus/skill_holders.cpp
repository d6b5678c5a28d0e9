// The skill-holders list: the party members who have one skill or ability, with
// their effective level of it.
#include <cstdio>

#include "battle/battle_unit.h"
#include "menus/market_common.h"
#include "menus/member_screens.h"

namespace {

using namespace members;

constexpr int kCountParam = 0;
constexpr int kEntriesParam = 1;  // params[1..8]: party slots
constexpr int kLevelsParam = 9;   // params[9..16]: their levels
constexpr int kBattleViewParam = 18;

int Count(const CWindow* w) {
  int n = w->params[kCountParam];
  return n < 0 ? 0 : n > kPartySlots ? kPartySlots : n;
}
int Top(const CWindow* w) {
  int n = Count(w);
  return 190 - screen::kRowStep * (n < 1 ? 1 : n);
}

}  // namespace

void CGameState::SetupSkillHoldersWindow(CWindow* w, int skill) {
  w->mode = skill;
  w->params[kBattleViewParam] = 0;
  int n = 0;
  CBattleUnit unit;
  for (int p = 0; p < kPartySlots; ++p) {
    if (CharacterOf(this, p) < 0) continue;
    SetupPreview(this, &unit, p);
    int level = unit.SkillLevel(skill);
    if (level <= 0) continue;
    w->params[kEntriesParam + n] = p;
    w->params[kLevelsParam + n] = level;
    ++n;
  }
  w->params[kCountParam] = n;
}

void CGameState::DrawSkillHoldersWindow(CWindow* w) {
  using namespace screen;
  int y0 = Top(w);
  DrawBox(this, 160, y0, 480, 240);
  char buf[64];
  std::snprintf(buf, sizeof buf, w->mode < kFirstAbilityId ? "Ｃ．Ｓ．%s" : "Ａ．Ｓ．%s", shop::SkillName(w->mode));
  DrawText(buf, 166, y0 + 6);
  int n = Count(w);
  if (n == 0) {
    DrawText("該当者はいませんでした。", 166, y0 + 46);
    return;
  }
  for (int i = 0; i < n; ++i) {
    int y = y0 + 46 + kRowStep * i;
    DrawText(MemberName(this, w->params[kEntriesParam + i]), 196, y);
    std::snprintf(buf, sizeof buf, "SLV.%2d", w->params[kLevelsParam + i]);
    DrawText(buf, 396, y);
  }
  DrawCursor(this, 171, y0 + 45 + kRowStep * w->cursor);
}

void CGameState::InputSkillHoldersWindow(int button, CWindow* w) {
  using namespace screen;
  int n = Count(w);
  if (n == 0) return;
  if (MoveCursorWrapped(this, w, button, n)) return;
  if (button != BTN_C && button != BTN_X) return;
  if (w->cursor < 0 || w->cursor >= n) return;
  OpenUnitStatus(this, w->params[kEntriesParam + w->cursor]);
}
