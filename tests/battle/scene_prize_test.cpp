// The bonus list at victory, the prize pages and their buttons, the counting
// phases and the payment.
#include <initializer_list>
#include <map>

#include "core/window_dispatch.h"
#include "tests/battle/scene_fixture.h"

namespace {

// Drives the end of a battle by hand, from victory to payment, on an otherwise empty scene. Each
// test builds its party first and then overwrites single fields, because building the party also
// resets the bonus rows, used actions and steals. Bonus computation turns those fields into row
// counts, a total and a count of rows. The later phases and the page buttons work from these, so a
// test that skips the computation fills them in itself.
int gHelpArgument = -1;
// The lambda captures nothing, so the argument it receives travels through the global above, where
// the test can read it.
const WindowOverride kHelpRecorder = {[](CGameState*, CWindow*, int argument) { gHelpArgument = argument; },
                                      nullptr, nullptr};

using scenetest::SceneTest;

class PrizeTest : public SceneTest {
 protected:
  // Members 0..count-1 with max HP 100; the first `down` of them fallen.
  void Party(int count, int down, int hp = 100) {
    EmptyBattle(PHASE_BONUS);
    for (int i = 0; i < count; ++i) Member(i, 100, 40 * i, i < 3).hp = i < down ? 0 : hp;
    for (int8_t& c : b->bonus) c = 0;
    // The same ten rows that a real start leaves set, so the computation begins from what it would
    // find after a whole battle.
    for (int row : {0, 1, 2, 16, 17, 19, 24, 25, 26, 41}) b->bonus[row] = 1;
    for (uint8_t& a : b->actionUsed) a = 0;
    b->steals = 0;
  }
  // Zero rows are left out, so comparing with an expected map also catches a row that should not
  // have been awarded.
  std::map<int, int> Rows() const {
    std::map<int, int> out;
    for (int i = 0; i < kBonusRows; ++i)
      if (b->bonus[i]) out[i] = b->bonus[i];
    return out;
  }
};

// Row 0 ends as the percentage of members still standing: two of four give 50, one of five gives
// 20, and a mutual kill gives 0 and so drops out of the map. The turn counter is one ahead of the
// turns named, so turn 2 earns row 8 for a first-turn win. Rows 18, 19 and 41 are expected only
// where the party has more than three members.
TEST_F(PrizeTest, BonusesAtVictory) {
  struct Case {
    const char* name;
    int members, down, turn;
    bool noDamage;
    std::initializer_list<int> used;
    int steals, formation;
    std::map<int, int> rows;
  } cases[] = {
      {"first turn, unhurt", 3, 0, 2, true, {16}, 0, 0, {{0, 100}, {1, 1}, {8, 1}, {24, 1}, {25, 1}, {26, 1}, {43, 1}}},
      {"third turn, hurt", 3, 0, 4, false, {}, 0, 0, {{0, 100}, {2, 1}, {10, 1}, {24, 1}, {25, 1}, {26, 1}, {43, 1}}},
      {"two down in turn 5", 4, 2, 5, false, {}, 0, 0,
       {{0, 50}, {3, 1}, {18, 1}, {19, 1}, {24, 1}, {25, 1}, {26, 1}, {41, 1}, {43, 1}}},
      {"three down late", 4, 3, 21, false, {17}, 0, 0,
       {{0, 25}, {4, 1}, {11, 1}, {18, 1}, {19, 1}, {24, 1}, {25, 1}, {26, 1}, {41, 1}}},
      {"four down", 5, 4, 6, false, {}, 0, 0,
       {{0, 20}, {5, 1}, {18, 1}, {19, 1}, {24, 1}, {25, 1}, {26, 1}, {41, 1}, {43, 1}}},
      {"mutual kill", 3, 3, 2, false, {}, 0, 0, {{6, 1}, {8, 1}, {24, 1}, {25, 1}, {26, 1}, {43, 1}}},
      {"many skills, steals, formation 9", 3, 0, 3, false, {6, 12, 16, 17, 32, 33, 34, 35, 40, 41}, 4, 9,
       {{0, 100}, {2, 1}, {9, 1}, {20, 1}, {21, 1}, {22, 1}, {23, 1}, {24, 1}, {25, 1}, {26, 1}, {63, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Party(c.members, c.down);
    b->turn = c.turn;
    // Overrides the 1 that the party setup put in this row, so it has to come after that call.
    b->bonus[1] = c.noDamage;
    for (int id : c.used) b->actionUsed[id] = 1;
    b->steals = c.steals;
    b->formation = c.formation;
    b->ComputeBonuses();
    EXPECT_EQ(Rows(), c.rows);
    int total = 0;
    for (const auto& [row, n] : c.rows) total += n * gBonusTable[row].percent;
    EXPECT_EQ(b->bonusTotal, total < 0 ? 0 : total);
    // Counts distinct rows, not awards: row 0 holding 100 still adds one.
    EXPECT_EQ(b->bonusCount, int(c.rows.size()));
  }
}

TEST_F(PrizeTest, ANegativeTotalPaysNothing) {
  Party(3, 2, 1);
  b->turn = 6;
  // Clears presets that could offset the penalties below, which come to -70 % together.
  for (int row : {1, 16, 17, 19, 24, 25, 26, 41}) b->bonus[row] = 0;
  b->bonus[40] = 5;   // -50 %
  b->bonus[13] = 10;  // -20 %
  b->actionUsed[18] = 1;
  b->ComputeBonuses();
  EXPECT_EQ(b->bonusTotal, 0);
  b->prizeBase = 40;
  s->money = 77;
  b->phase = PHASE_PRIZE_PAID;
  b->AfterTicks(16);
  EXPECT_EQ(s->money, 77);
  // The battle is left even though nothing was paid.
  EXPECT_EQ(s->transitionCounter, 1);
}

TEST_F(PrizeTest, CountingPhasesWaitForTheTotalAndStandStillInConfirmMode) {
  Party(1, 0);
  b->phase = PHASE_VICTORY;
  b->speed = 5;
  b->prizeBase = 10;
  std::vector<int> seen;
  for (int i = 0; i < 40; ++i) {
    Frame();
    if (seen.empty() || seen.back() != b->phase) seen.push_back(b->phase);
  }
  // Fifteen steps of 16 lead from 160 to exactly 400, as 240 % 16 is 0. Forty frames are more than
  // that needs, so the phase has stopped there and not merely passed through.
  EXPECT_EQ(b->phase, 400 + (400 - 160) % 16);  // held until C
  EXPECT_TRUE(std::find(seen.begin(), seen.end(), 176) != seen.end());  // 160 after the bonus frame, +16
  EXPECT_EQ(s->transitionCounter, 0);

  b->phase = 250;
  b->ShowLabel("x", "a", "b", 1, 100, 100, 0.0);
  // With the index at 0 the frame leaves 250 alone; at -1 the next one adds the usual 16.
  b->logIndex = 0;
  Frame();
  EXPECT_EQ(b->phase, 250);
  b->logIndex = -1;
  Frame();
  EXPECT_EQ(b->phase, 266);
}

TEST_F(PrizeTest, PageButtonsWalkTheNonZeroRows) {
  Party(1, 0);
  // The party setup's own presets would otherwise add rows and shift the pages.
  for (int8_t& c : b->bonus) c = 0;
  const int rows[] = {0, 2, 5, 9, 12, 20, 30, 33, 40, 50};  // ten rows: two pages
  for (int r : rows) b->bonus[r] = 1;
  // Set by hand because the bonus computation does not run here.
  b->bonusCount = 10;
  b->phase = PHASE_PRIZE_LIST;
  b->menuCursor = 0;

  b->ButtonDown(BTN_UP);
  EXPECT_EQ(b->menuCursor, 7);  // the first page's last row
  b->ButtonDown(BTN_DOWN);
  EXPECT_EQ(b->menuCursor, 0);
  b->ButtonDown(BTN_UP);
  b->ButtonDown(BTN_RIGHT);
  EXPECT_EQ(b->prizePage, 1);
  EXPECT_EQ(b->prizePageFirst, 34);  // just past the eighth non-zero row (33)
  // The cursor counts non-zero rows within the page, not table rows. Position 7 does not exist on
  // a page holding just rows 40 and 50, so it drops to 1, which is row 50.
  EXPECT_EQ(b->menuCursor, 1);       // lowered to the second page's last row
  b->ButtonDown(BTN_RIGHT);          // no third page
  EXPECT_EQ(b->prizePage, 1);
  SetWindowOverride(WND_HELP, &kHelpRecorder);
  gHelpArgument = -1;
  b->ButtonDown(BTN_X);
  // Removed at once, before any assertion can end the test and leave the recorder installed for
  // later ones.
  SetWindowOverride(WND_HELP, nullptr);
  ASSERT_NE(s->topWindow, nullptr);
  EXPECT_EQ(s->topWindow->type, WND_HELP);
  EXPECT_EQ(gHelpArgument, 128 + 50);  // the help page of the row under the cursor
  b->ButtonDown(BTN_LEFT);
  EXPECT_EQ(b->prizePage, 0);
  EXPECT_EQ(b->prizePageFirst, 0);
  b->ButtonDown(BTN_C);
  EXPECT_EQ(b->phase, PHASE_PRIZE_PAID);
}

}  // namespace
