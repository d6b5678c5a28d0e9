/*
 * Looks up names, draws small shared pieces and edits amounts for the shop screens. The functions
 * keep nothing themselves: they read the game state or the params of the window passed in, and
 * StepDigit is the one that writes.
 */
#include "menus/market_common.h"

#include <cstdio>

#include "battle/unit_tables.h"
#include "core/tables.h"
#include "framework/dx_system.h"

namespace shop {

namespace {
constexpr int kDigits = 4;
constexpr int kReservations = 8;
}  // namespace

const char* ItemName(int itemIndex) {
  const CItemData* row = ItemRecord(itemIndex);
  return row ? row->name : "";
}

const char* SkillName(int id) {
  if (id >= 0 && id < kSkillCount) return gSkillTable[id].name;
  if (id >= kFirstAbilityId && id <= kLastAbilityId) return gAbilityNames[id - kFirstAbilityId];
  return "";
}

void DrawIconCell(CGameState* state, int cellX, int cellY, int x, int y) {
  constexpr int n = screen::kCursorSize;
  gDx.DrawSprite(&state->cursorTexture, cellX, cellY, n, n, x, y, n, n, screen::kCursorColor);
}

void DrawMoneyBox(CGameState* state) {
  screen::DrawBox(state, 440, 420, 600, 446);
  screen::DrawText("所持金", 444, 424);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%dMS", state->money);
  screen::DrawTextRight(buf, 596, 424);
}

// The ones digit is stored first: params 5, 2, 0, 1 give 1025.
int DigitsValue(const CWindow* w) {
  return 1000 * w->params[3] + 100 * w->params[2] + 10 * w->params[1] + w->params[0];
}

void StepDigit(CWindow* w, int digit, int delta) {
  if (digit < 0 || digit >= kDigits) return;
  int v = w->params[digit] + delta;
  // A wrap carries nothing over: stepping 9 up gives 0 and leaves the next digit alone.
  if (v > 9) v = 0;
  if (v < 0) v = 9;
  w->params[digit] = v;
}

bool IsReserved(const CGameState* state, int itemIndex) {
  // The test for 0 or more keeps a query for -1 from matching an empty reservation.
  for (int k = 0; k < kReservations; ++k)
    if (state->marketReserved[k] >= 0 && state->marketReserved[k] == itemIndex) return true;
  return false;
}

}  // namespace shop
