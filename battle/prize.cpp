// Victory, prize and defeat: the counting phases after the ticks, the bonus
// list, the prize pages, paying out and writing the enemies' knowledge back.
#include <algorithm>
#include <cstdio>

#include "battle/action_label.h"
#include "battle/battle.h"
#include "core/game_state.h"
#include "core/screen_text.h"
#include "core/window.h"
#include "framework/dx_system.h"

namespace {
// Carries the phase counter from victory to payout and draws what it has reached. AfterTicks
// advances the counter and on the way calls ComputeBonuses, which turns the tallies gathered
// during the fight into bonusCount and bonusTotal. DrawPrize and the payout read those results, so
// the bonuses have to be computed before the list is drawn. The enemies' records are written back
// both when the prize is paid and when a retry is offered.
constexpr uint32_t kBlack = 0xFF000000;
constexpr int kRowsPerPage = 8;
}  // namespace

void CBattle::SaveEnemyRecords() {
  for (CBattleUnit& e : enemies) e.SaveEnemyRecord();
}

void CBattle::AfterTicks(int n) {
  if (phase < PHASE_DEFEAT) {
    // Setting phase to 160 takes it out of this range, so the bonuses are computed once; n is
    // still added below.
    if (phase >= PHASE_BONUS && phase < 160) {
      ComputeBonuses();
      phase = 160;
      prizePage = 0;
      prizePageFirst = 0;
      menuCursor = 0;
    } else if (phase >= PHASE_PRIZE_TOTAL && phase < 432) {
      return;  // the total waits for C
    } else if (phase >= 432) {
      SaveEnemyRecords();
      state->nextMode = MODE_FIELD;
      state->transitionCounter = 1;
      state->transitionKind = 0;
      // Integer division drops the fraction: a base of 250 at 135 % pays 337.
      state->money += prizeBase * bonusTotal / 100;
      return;
    }
  }
  phase += n;
  if (phase >= PHASE_RETRY_OFFER && phase < PHASE_GAME_OVER) {
    SaveEnemyRecords();
    if (CWindow* w = state->OpenWindow(WND_RETRY, 0)) w->cursor = 1;
    // Jumping on to PHASE_GAME_OVER leaves the range tested above, so the next call does not open
    // the window again.
    phase = PHASE_GAME_OVER;
  }
}

void CBattle::ComputeBonuses() {
  if (labels) labels->FreeList();
  labels = nullptr;

  for (int s = 0; s < 3; ++s) {
    CBattleUnit* u = GetUnit(s);
    if (!u) continue;
    u->SetPose(POSE_PRIZE);
    u->MoveToward(0, 0, 0, 1, 100, condition);
  }

  // Goes through the party array, not stage slots 0..2, so members off the stage count too. With
  // HP 50/100, 0/200 and 150/200 the share is 100 * 200 / 500 = 40 and down is 1.
  int hpSum = 0, maxSum = 0, members = 0, down = 0;
  for (CBattleUnit& u : party) {
    if (u.who < 0 || u.who >= kPartySlots) continue;  // a slot without a member
    ++members;
    if (u.GetHp() > 0)
      hpSum += u.GetHp();
    else
      ++down;
    maxSum += u.MaxHp();
  }
  // A party whose max HP adds up to nothing (no members) keeps the counter at 0.
  bonus[BONUS_HP_LEFT] = static_cast<int8_t>(maxSum > 0 ? 100 * hpSum / maxSum : 0);

  if (bonus[BONUS_NO_DAMAGE]) bonus[BONUS_ALL_SAFE] = bonus[BONUS_NO_HEAL] = 0;
  // Tested before the fixed counts, so three members all down earn BONUS_MUTUAL_KILL and not
  // BONUS_THREE_DOWN.
  if (down == members) {
    bonus[BONUS_ALL_SAFE] = 0;
    bonus[BONUS_MUTUAL_KILL] = 1;
  } else if (down > 0) {
    bonus[BONUS_ALL_SAFE] = 0;
    if (down >= 4)
      bonus[BONUS_FOUR_DOWN] = 1;
    else if (down == 3)
      bonus[BONUS_THREE_DOWN] = 1;
    else if (down == 2)
      bonus[BONUS_TWO_DOWN] = 1;
  }

  if (turn <= 4) {
    // EndTurn has already counted the finished turn: 2 here means one turn was fought and picks
    // BONUS_TURN_ONE, 4 picks the entry two further on.
    if (turn >= 2) bonus[BONUS_TURN_ONE + turn - 2] = 1;
    bonus[BONUS_NO_WEAPON] = bonus[BONUS_NO_MAGIC] = bonus[BONUS_NO_HEAL] = bonus[BONUS_HERO_ABSENT] = 0;
  } else if (turn >= 21) {
    bonus[BONUS_LONG_FIGHT] = 1;
  }
  // Has to follow the short-fight test, which clears both flags and so rules out BONUS_NEITHER for
  // a quick win.
  if (bonus[BONUS_NO_WEAPON] && bonus[BONUS_NO_MAGIC]) {
    bonus[BONUS_NO_WEAPON] = bonus[BONUS_NO_MAGIC] = 0;
    bonus[BONUS_NEITHER] = 1;
  }
  if (formation == 9) bonus[BONUS_LAST_FORMATION] = 1;

  // Stands unless some other action was used. The counts below are of different action ids, not of
  // uses.
  bonus[BONUS_PLAIN_ONLY] = 1;
  int used = 0, weapon = 0, magic = 0;
  for (int id = 0; id < kActionUsedFlags; ++id) {
    if (!actionUsed[id]) continue;
    ++used;
    if ((id >= 16 && id <= 31) || id == 6 || id == 12) ++weapon;
    if (id >= 32 && id <= 39) ++magic;
    if (id != ACTION_NORMAL_ATTACK) bonus[BONUS_PLAIN_ONLY] = 0;
  }
  if (used >= 10) bonus[BONUS_MANY_SKILLS] = 1;
  if (weapon >= 4) bonus[BONUS_MANY_WEAPON] = 1;
  if (magic >= 4) bonus[BONUS_MANY_MAGIC] = 1;
  if (steals >= 4) bonus[BONUS_MANY_STEALS] = 1;

  bonusCount = 0;
  bonusTotal = 0;
  for (int i = 0; i < kBonusRows; ++i) {
    if (bonus[i] == 0) continue;
    ++bonusCount;
    bonusTotal += bonus[i] * gBonusTable[i].percent;
  }
  // A negative sum would otherwise take money away at the payout.
  if (bonusTotal < 0) bonusTotal = 0;
}

void CBattle::DrawPrize() {
  char text[64];
  Rect r{10, 20, 240, 50};
  state->DrawFrame(&r);
  screen::DrawText("基本金額", 14, 26, kBlack);
  std::snprintf(text, sizeof text, "%d MS", prizeBase);
  gDx.DrawTextRight(text, 228, 26, kBlack);

  if (phase >= PHASE_PRIZE_LIST) {
    r = Rect{20, 50, 300, 320};
    state->DrawFrame(&r);
    screen::DrawText("ボーナス：", 24, 54, kBlack);
    gDx.DrawSprite(&iconTexture, 0, 0, 16, 16, 32, 84 + 22 * menuCursor, 16, 16, 0xFFFFFFFF);
    int row = 0;
    // prizePageFirst is an index into the bonus table, not a count of rows shown; zero entries are
    // skipped without using up a row of the page.
    for (int i = prizePageFirst; i < kBonusRows && row < kRowsPerPage; ++i) {
      if (bonus[i] == 0) continue;
      const int y = 84 + 22 * row;
      screen::DrawText(gBonusTable[i].name, 54, y, kBlack);
      std::snprintf(text, sizeof text, "%d ％", bonus[i] * gBonusTable[i].percent);
      gDx.DrawTextRight(text, 268, y, kBlack);
      ++row;
    }
    // Rounds up: 8 bonuses give one page, 9 give (9 + 7) / 8 = 2.
    const int pages = (bonusCount + 7) / 8;
    std::snprintf(text, sizeof text, "ページ　%d/%d", prizePage + 1, pages);
    gDx.DrawTextCentred(text, 54, 268, 268, kBlack);
    if (pages >= 2) gDx.DrawSprite(&iconTexture, 0, 0, 16, 16, 268, 268, 16, 16, 0xFFFFFFFF);
    if (prizePage >= 1) gDx.DrawSprite(&iconTexture, 16, 0, 16, 16, 24, 268, 16, 16, 0xFFFFFFFF);
    std::snprintf(text, sizeof text, "倍率：　%d　％", bonusTotal);
    gDx.DrawTextRight(text, 288, 298, kBlack);
  }

  if (phase >= PHASE_PRIZE_TOTAL) {
    r = Rect{80, 320, 320, 350};
    state->DrawFrame(&r);
    screen::DrawText("総獲得金額", 84, 326, kBlack);
    // Has to stay the same formula as the payout in AfterTicks, or the sum shown differs from the
    // sum paid.
    std::snprintf(text, sizeof text, "%d MS", prizeBase * bonusTotal / 100);
    gDx.DrawTextRight(text, 308, 326, kBlack);
  }
}
