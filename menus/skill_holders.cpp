// The skill-holders list: the party members who have one skill or ability, with
// their effective level of it. During a battle it lists the battle's own living
// party units instead, with their gauges, and shows their live status.
#include <cstdio>

#include "battle/battle.h"
#include "battle/battle_unit.h"
#include "menus/market_common.h"
#include "menus/member_screens.h"

namespace {

using namespace members;

constexpr int kCountParam = 0;
constexpr int kEntriesParam = 1;  // params[1..8]: party slots, or party unit indexes in battle
constexpr int kLevelsParam = 9;   // params[9..16]: their levels
constexpr int kBattleViewParam = 18;

constexpr uint32_t kShortOfGauge = 0xFFFF8080;  // the unit's gauge is below the skill's cost

int Count(const CWindow* w) {
  int n = w->params[kCountParam];
  return n < 0 ? 0 : n > kPartySlots ? kPartySlots : n;
}
int Top(const CWindow* w) {
  int n = Count(w);
  return 190 - screen::kRowStep * (n < 1 ? 1 : n);
}

// The battle's own units are listed once the battle has set up its party.
bool BattleViewOpen(const CGameState* s) {
  return s->nextMode == MODE_BATTLE && s->battle && s->battle->partyReady;
}

// The battle's party unit k (0..7), or null.
CBattleUnit* PartyUnit(CGameState* s, int k) {
  if (!s->battle || k < 0 || k >= kPartySlots) return nullptr;
  return s->battle->GetUnit(SLOT_PARTY_UNIT + k);
}

bool BattleView(const CWindow* w) { return w->params[kBattleViewParam] == 1; }

void DrawBattleEntry(CGameState* s, const CWindow* w, int i, int y) {
  using namespace screen;
  CBattleUnit* u = PartyUnit(s, w->params[kEntriesParam + i]);
  if (!u) {
    DrawText("error", 196, y);
    return;
  }
  const int skill = w->mode;
  const bool command = skill >= 0 && skill < kSkillCount;
  const uint32_t color = command && u->GetGauge() < gSkillTable[skill].gaugeCost ? kShortOfGauge : screen::kTextColor;
  char buf[40];
  u->GetName(buf);
  DrawText(buf, 196, y, color);
  std::snprintf(buf, sizeof buf, "SLV.%2d", w->params[kLevelsParam + i]);
  DrawText(buf, 346, y);
  if (command) {
    std::snprintf(buf, sizeof buf, "%d％", u->GetGauge());
    DrawTextRight(buf, 448, y, color);
  }
}

}  // namespace

void CGameState::SetupSkillHoldersWindow(CWindow* w, int skill) {
  w->mode = skill;
  const bool inBattle = BattleViewOpen(this);
  w->params[kBattleViewParam] = inBattle ? 1 : 0;
  int n = 0;
  if (inBattle) {
    for (int k = 0; k < kPartySlots; ++k) {
      CBattleUnit* u = PartyUnit(this, k);
      if (!u || u->GetHp() <= 0) continue;
      int level = u->SkillLevel(skill);
      if (level <= 0) continue;
      w->params[kEntriesParam + n] = k;
      w->params[kLevelsParam + n] = level;
      ++n;
    }
    w->params[kCountParam] = n;
    return;
  }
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
    if (BattleView(w)) {
      DrawBattleEntry(this, w, i, y);
      continue;
    }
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
  const int entry = w->params[kEntriesParam + w->cursor];
  if (!BattleView(w)) {
    OpenUnitStatus(this, entry);
    return;
  }
  // The battle's own unit: the status sheet shows it live and does not own it.
  CBattleUnit* u = PartyUnit(this, entry);
  if (!u) return;
  CWindow* status = OpenWindow(WND_UNIT_STATUS, 0);
  status->mode = 0;
  status->buffers[0] = u;
}
