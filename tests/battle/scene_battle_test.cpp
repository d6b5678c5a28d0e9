// Whole battles started from the game state's hand-over fields: victory with the
// prize and the enemies' knowledge written back, defeat with the retry offer and
// the load screen.
#include <cstdio>

#include "battle/enemy_io.h"
#include "battle/hit_rules.h"
#include "core/tables.h"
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
  testutil::CloseAllWindows(s.get());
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

// An enemy that splits into the slot of a fallen one: the fallen enemy's knowledge is
// written before its slot is reused, the splitter's at victory.
TEST_F(SceneTest, ASplitThenVictoryWritesBothEnemiesKnowledge) {
  WriteEnemy(6, 1, 1);
  WriteEnemy(5, 30, 1, 92);  // splits, at level 1, whenever it can
  StartWith(106, 105);
  PrepareAndLineUpByConfirm();
  b->enemies[0].TakeDamage(100, 0, 1, 0, 99);  // enemy 6 falls first
  ASSERT_LE(b->enemies[0].GetHp(), 0);
  bool split = false;
  for (int t = 0; t < 20 && b->phase == PHASE_TURN_MENU; ++t) {
    OrderAttack();
    ASSERT_TRUE(RunUntil([&] {
      split = split || b->enemies[0].who == 105;
      return b->phase != PHASE_FIGHT;
    }));
  }
  EXPECT_TRUE(split) << "a copy of enemy 5 took enemy 6's slot";
  ASSERT_TRUE(RunUntil([&] { return b->phase >= PHASE_PRIZE_TOTAL && b->phase < PHASE_DEFEAT; }))
      << "phase " << b->phase;
  b->ButtonDown(BTN_C);
  Frame();
  for (int n : {5, 6}) {
    std::vector<uint8_t> file = testutil::ReadFile(n == 5 ? "data/enemy/enemy005.ene" : "data/enemy/enemy006.ene");
    ASSERT_EQ(file.size(), size_t(kEnemyFileBytes));
    EXPECT_EQ(WordAt(file, kEnemyOffsetKnown), 10) << "enemy " << n << " was defeated";
  }
}

// A split copies the actor into the first free enemy slot with a share of its HP.
TEST_F(SceneTest, SplitCopiesTheActorIntoTheFirstFreeSlot) {
  WriteEnemy(5, 200, 1, 92);
  struct Case {
    int level;
    bool slotFree;
    int copyHp;
  } cases[] = {{5, true, 50}, {0, true, 0}, {5, false, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    EmptyBattle(PHASE_FIGHT);
    CBattleUnit& actor = b->enemies[0];
    actor.Setup(105, s.get(), 0, -1);
    actor.SetPosition(400, 120);
    actor.SetHp(100);
    actor.gauge = 100;
    if (!c.slotFree)
      for (int i = 1; i < 3; ++i) Enemy(i, 450, 50 * i);
    actor.action = 92;
    actor.SetActionLevel(c.level);
    actor.step = 1;
    b->RunActionTick(3);
    EXPECT_EQ(actor.GetGauge(), 100 - gSkillTable[92].gaugeCost);
    CBattleUnit& copy = b->enemies[1];
    if (!c.slotFree) {
      EXPECT_EQ(copy.who, 102) << "nothing changes";
      continue;
    }
    EXPECT_EQ(copy.who, 105);
    EXPECT_EQ(copy.GetX(), 410);
    EXPECT_EQ(copy.GetY(), 120);
    EXPECT_EQ(copy.GetHp(), c.copyHp);
    EXPECT_EQ(copy.MaxHp(), 200) << "read again from the file";
    EXPECT_EQ(b->GetUnit(4) != nullptr, c.copyHp > 0);
  }
}

// A party member's copy stands among the enemies: breaking its weapon leaves the
// party's weapon and stock alone.
TEST_F(SceneTest, APartyMembersSplitCopyNeverTouchesThePartysWeapon) {
  EmptyBattle(PHASE_FIGHT);
  s->owned[313] = 1;
  s->partyWeapon[0] = 313 - 256;
  CBattleUnit& hero = b->party[0];
  hero.Setup(0, s.get(), 0, -1);
  b->stage[0] = &hero;
  hero.gauge = 100;
  hero.action = 92;
  hero.SetActionLevel(10);
  hero.step = 1;
  b->RunActionTick(0);
  CBattleUnit& copy = b->enemies[0];
  ASSERT_EQ(copy.who, 0);
  copy.SetSkill(ABILITY_BRITTLE, 1);
  SetBattleDrawSource([] { return 999; });  // the weapon breaks
  b->Hit(&copy, &hero, 16, 10, HIT_WEAPON, 0, 0);
  SetBattleDrawSource(nullptr);
  EXPECT_EQ(copy.SkillLevel(ABILITY_BRITTLE), 0) << "the copy's weapon broke";
  EXPECT_EQ(s->partyWeapon[0], 313 - 256);
  EXPECT_EQ(s->owned[313], 1);
  if (b->labels) b->labels->FreeList();
  b->labels = nullptr;
}

// An enemy whose one action is the party-wide blast: its cinematic plays and the
// battle still comes to its end.
TEST_F(SceneTest, ABattleWithAScreenWideBlastEnds) {
  EnemyFileRecord r = unittest::PlainEnemy();
  r.stats[0] = 150;  // HP
  r.stats[1] = 1;
  r.stats[6] = 60;  // a full gauge at the start
  r.skillId[0] = 111;
  r.skillLevel[0] = 1;
  for (int row = 0; row < kEnemyAiRows; ++row) {
    r.aiPriority[row][0] = 10;
    r.aiAll[row][0] = 1;
  }
  unittest::WriteEnemy(*dir, 5, r);
  StartWith(105);
  PrepareAndLineUpByConfirm();
  int cinematicTicks = 0;
  for (int t = 0; t < 20 && b->phase == PHASE_TURN_MENU; ++t) {
    OrderAttack();
    ASSERT_TRUE(RunUntil([&] {
      if (b->cinematic == 7) ++cinematicTicks;
      return b->phase != PHASE_FIGHT;
    }));
  }
  EXPECT_GT(cinematicTicks, 0) << "the blast was cast";
  EXPECT_TRUE(RunUntil([&] { return b->phase >= PHASE_PRIZE_TOTAL; })) << "phase " << b->phase;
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
