// Whole battles started from the game state's hand-over fields: victory with the
// prize and the enemies' knowledge written back, defeat with the retry offer and
// the load screen.
#include <cstdio>

#include "battle/enemy_io.h"
#include "tests/battle/scene_fixture.h"

namespace {

using scenetest::SceneTest;
using unittest::WordAt;

TEST_F(SceneTest, WeakEnemyIsBeatenAndThePrizeLeadsBackToTheField) {
  ASSERT_GE(AttackWeapon(), 0);
  WriteEnemy(5, 30, 1);
  StartWith(105);
  EXPECT_EQ(b->prizeBase, 3);  // a tenth of the enemy's max HP
  s->money = 1000;
  s->mapLoadPending = 0;
  PrepareAndLineUp();
  ASSERT_NE(b->stage[0], nullptr);
  EXPECT_EQ(b->stage[0], &b->party[0]);

  for (int t = 0; t < 20 && b->phase == PHASE_TURN_MENU; ++t) {
    OrderAttack();
    ASSERT_TRUE(RunUntil([&] { return b->phase != PHASE_FIGHT; }));
  }
  ASSERT_TRUE(RunUntil([&] { return b->phase >= PHASE_PRIZE_TOTAL; })) << "phase " << b->phase;
  EXPECT_EQ(b->enemies[0].GetHp() <= 0, true);
  EXPECT_GT(b->bonusCount, 0);
  EXPECT_EQ(b->bonus[43], 1);  // and used nothing but the normal attack
  // Won in the first turn, unhurt, the hero alone with the normal attack.
  EXPECT_EQ(b->turn, 2);
  EXPECT_EQ(b->bonus[0], 100);
  EXPECT_EQ(b->bonus[1], 1);
  EXPECT_EQ(b->bonus[2], 0);   // no damage replaces "all safe"
  EXPECT_EQ(b->bonus[19], 0);  // and "no healing"
  EXPECT_EQ(b->bonus[8], 1);
  EXPECT_EQ(b->bonus[24], 1);  // a male hero keeps "men only"
  EXPECT_EQ(b->bonus[25], 0);
  EXPECT_EQ(b->bonus[26], 1);
  EXPECT_EQ(b->bonus[41], 0);
  const int prize = b->prizeBase * b->bonusTotal / 100;

  // The total waits for C; C pays once and starts the way back without a map load.
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(b->phase < 432, true);
  EXPECT_EQ(s->transitionCounter, 0);
  b->ButtonDown(BTN_C);
  Frame();
  EXPECT_EQ(s->money, 1000 + prize);
  EXPECT_EQ(s->nextMode, MODE_FIELD);
  EXPECT_EQ(s->transitionCounter, 1);
  EXPECT_EQ(s->transitionKind, 0);
  EXPECT_EQ(s->mapLoadPending, 0);

  // The enemy learned it was defeated: flag 0 is written as 10 in place.
  std::vector<uint8_t> file = testutil::ReadFile("data/enemy/enemy005.ene");
  ASSERT_EQ(file.size(), size_t(kEnemyFileBytes));
  EXPECT_EQ(WordAt(file, kEnemyOffsetKnown), 10);
  EXPECT_EQ(WordAt(file, 0), 30);  // the rest of the file is untouched
}

TEST_F(SceneTest, StrongEnemyWinsAndTheRetryOfferFollowsThenTheLoadScreen) {
  WriteEnemy(7, 30000, 5000);
  StartWith(107);
  s->money = 500;
  PrepareAndLineUp();
  for (int t = 0; t < 20 && b->phase == PHASE_TURN_MENU; ++t) {
    OrderAttack();
    ASSERT_TRUE(RunUntil([&] { return b->phase != PHASE_FIGHT; }));
  }
  // The fallen hero leaves nobody for the line-up: defeat.
  ASSERT_GE(b->phase, PHASE_DEFEAT);
  ASSERT_TRUE(RunUntil([&] { return s->topWindow != nullptr; }));
  EXPECT_EQ(b->phase, PHASE_GAME_OVER);
  EXPECT_EQ(s->topWindow->type, WND_RETRY);
  EXPECT_EQ(s->topWindow->cursor, 1);
  EXPECT_EQ(s->money, 500);
  std::vector<uint8_t> file = testutil::ReadFile("data/enemy/enemy007.ene");
  ASSERT_EQ(file.size(), size_t(kEnemyFileBytes));
  EXPECT_GT(WordAt(file, kEnemyOffsetLargestDamage), 0);  // the hero's blows were learned

  // Declining closes the window; "Game Over" counts on to the load screen.
  CWindow* w = s->topWindow;
  s->topWindow = w->previous;
  delete w;
  int frames = 0;
  while (!s->topWindow && frames < 200) {
    Frame();
    ++frames;
  }
  EXPECT_EQ(frames, 105);
  ASSERT_NE(s->topWindow, nullptr);
  EXPECT_EQ(s->topWindow->type, WND_SAVE_SLOTS);
}

// A party of one, two or three put on the stage by confirm fights and wins.
TEST_F(SceneTest, APartyLinedUpByConfirmReachesTheFightAndThePrize) {
  for (int members : {1, 2, 3}) {
    SCOPED_TRACE(members);
    if (members > 1) {  // a fresh scene for each party
      TearDown();
      SetUp();
    }
    for (int i = 0; i < members; ++i) {
      s->party[i] = static_cast<int8_t>(i);
      s->partyWeapon[i] = static_cast<uint8_t>(AttackWeapon());
    }
    WriteEnemy(5, 30, 1);
    StartWith(105);
    PrepareAndLineUpByConfirm();
    for (int sl = 0; sl < 3; ++sl) EXPECT_EQ(b->stage[sl], sl < members ? &b->party[sl] : nullptr);
    ASSERT_TRUE(FightToTheEnd());
    EXPECT_TRUE(RunUntil([&] { return b->phase >= PHASE_PRIZE_TOTAL && b->phase < PHASE_DEFEAT; }))
        << "phase " << b->phase;
  }
}

// A member knocked back and then put to sleep when the last enemy falls: the knock-back
// wears off in sleep, so the rest after victory ends and the prize follows.
TEST_F(SceneTest, AKnockedBackSleeperStillReachesThePrize) {
  WriteEnemy(5, 30, 1);
  StartWith(105);
  PrepareAndLineUpByConfirm();
  OrderAttack();
  CBattleUnit& hero = b->party[0];
  hero.knockTimer = 3000;
  hero.AddStatus(STATUS_SLEEP, 4.0);
  b->enemies[0].SetHp(0);
  ASSERT_TRUE(RunUntil([&] { return b->phase != PHASE_FIGHT; }));
  ASSERT_EQ(b->phase, PHASE_ENEMIES_DOWN);
  EXPECT_GT(hero.StatusTurns(STATUS_SLEEP), 1) << "still asleep through the rest";
  EXPECT_TRUE(RunUntil([&] { return b->phase >= PHASE_PRIZE_TOTAL; }, 2000)) << "phase " << b->phase;
}

TEST_F(SceneTest, NoEnemiesIsAWinAtTheFirstFightTick) {
  StartWith(100, 100, 100);
  EXPECT_EQ(b->prizeBase, 0);
  PrepareAndLineUp();
  ASSERT_TRUE(Choose(MENU_FIGHT));
  // The member rests: no action, and nothing to aim at.
  ASSERT_TRUE(Choose(256));
  ASSERT_TRUE(Choose(MENU_EXECUTE));
  ASSERT_EQ(b->phase, PHASE_FIGHT);
  Frame();
  EXPECT_GE(b->phase, PHASE_ENEMIES_DOWN);
  EXPECT_EQ(b->turn, 2);
}

}  // namespace
