// The aptitude list: for each party member and candidate, how well that character
// learns one skill, as a bar and a percentage; left and right step through the
// other skills the player has seen.
#include <algorithm>
#include <cstdio>

#include "battle/unit_tables.h"
#include "framework/dx_system.h"
#include "menus/candidate_list.h"
#include "menus/market_common.h"
#include "menus/member_screens.h"
#include "world/candidate_order.h"

namespace roster {

void BuildCandidates(const CGameState* s, CWindow* w) {
  int n = 0;
  for (int c : gCandidateOrder) {
    // The hero is never a candidate, also while leading the waiting second party.
    if (c == kHeroCharacter || s->available[c] == 0) continue;
    bool inParty = false;
    for (int slot = 0; slot < kPartySlots; ++slot)
      if (s->party[slot] == c) inParty = true;
    if (!inParty) w->params[kFirstParam + n++] = c;
  }
  w->params[kCountParam] = n;
}

int CandidateCount(const CWindow* w) { return std::clamp(w->params[kCountParam], 0, kCandidateCount); }

int ListTop(int candidates) { return std::min(190 - 11 * candidates, 150); }

}  // namespace roster

namespace {

using namespace screen;

// Only command skills and abilities up to 205 are stepped through.
constexpr int kLastSteppedId = 205;

// The shown step: 11 - grade, 0 for grades of 9 or more.
int AptitudeStep(int character, int skill) {
  if (character < 0 || character >= kCharacterCount || skill < 0 || skill >= kSkillAndAbilityCount) return 0;
  const int grade = gAptitudeTable[character][skill];
  return grade >= 9 ? 0 : std::clamp(11 - grade, 0, 11);
}

// The next seen id from `id` in direction `step`, wrapping over 0..205; `id` itself
// when none is seen.
int NextSeen(const CGameState* s, int id, int step) {
  bool any = false;
  for (int k = 0; k <= kLastSteppedId; ++k) any = any || s->skillKnown[k] != 0;
  if (!any) return id;
  do {
    id += step;
    if (id < 0) id = kLastSteppedId;
    if (id > kLastSteppedId) id = 0;
  } while (!s->skillKnown[id]);
  return id;
}

}  // namespace

void CGameState::SetupAptitudeWindow(CWindow* w, int skill) {
  w->mode = skill;
  roster::BuildCandidates(this, w);
}

void CGameState::DrawAptitudeRow(int x, int y, int right, int character, CWindow* w) {
  DrawText(gCharacterTable[character].GetName(), x, y);
  const int v = AptitudeStep(character, w->mode);
  if (v > 0) gDx.FillRect(right - 10 * v - 10, y + 12, right - 10, y + 16, gAptitudeColors[v]);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d％ ", 10 * v);
  DrawTextRight(buf, right, y);
}

void CGameState::DrawAptitudeWindow(CWindow* w) {
  const int n = roster::CandidateCount(w);
  const int top = roster::ListTop(n);
  DrawBox(this, 120, top, 200, top + 30);
  DrawText("素質一覧", 124, top + 6);

  DrawBox(this, 200, top, 480, top + 30);
  char buf[64];
  std::snprintf(buf, sizeof buf, w->mode < kSkillCount ? "Ｃ．Ｓ．%s" : "Ａ．Ｓ．%s", shop::SkillName(w->mode));
  DrawText(buf, 234, top + 6);
  shop::DrawIconCell(this, 16, 0, 214, top + 6);
  shop::DrawIconCell(this, 0, 0, 448, top + 6);

  DrawBox(this, 120, top + 30, 340, top + 166);
  for (int slot = 0; slot < roster::kShownSlots; ++slot) {
    const int y = top + 34 + kRowStep * slot;
    const int c = members::CharacterOf(this, slot);
    if (c < 0)
      DrawText(" --- ", 124, y);
    else
      DrawAptitudeRow(124, y, 328, c, w);
  }

  DrawBox(this, 340, top + 30, 520, top + 34 + kRowStep * n);
  for (int i = 0; i < n; ++i) DrawAptitudeRow(344, top + 34 + kRowStep * i, 508, w->params[roster::kFirstParam + i], w);
}

void CGameState::InputAptitudeWindow(int button, CWindow* w) {
  if (button == BTN_LEFT || button == BTN_RIGHT) {
    PlaySe(SE_CURSOR);
    w->mode = NextSeen(this, w->mode, button == BTN_LEFT ? -1 : 1);
    return;
  }
  if (button == BTN_C || button == BTN_X) OpenWindow(WND_SKILL_DETAIL, w->mode);
}
