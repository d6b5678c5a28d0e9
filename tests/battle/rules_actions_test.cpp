// The basic actions run through the dispatcher: what each does to the units, when
// it changes pose and when it ends.
#include <gtest/gtest.h>

#include <vector>

#include "battle/battle_effect.h"
#include "core/tables.h"
#include "tests/battle/rules_fixture.h"

namespace {

using rulestest::RulesBattle;
using rulestest::StepsWhereChanged;
using unittest::PutStatus;

// The rolls are constant here, so no script has to be kept in step with the draws. A test with
// more than one case calls SetUp and TearDown itself to get a new battle each time. The TearDown
// that gtest adds at the end then runs once more, which works because the earlier one left the
// label and effect lists null.
class Actions : public RulesBattle {
 public:
  void SetUp() override {
    RulesBattle::SetUp();
    // Must come after the base SetUp, which switches constant rolls off.
    AlwaysRoll(50);  // spread x1, always a plain hit, never a stun
    A().gauge = 100;
    // A value other than 16, the state a strike sets when it walks off, so a strike that stays by
    // its target can be told apart.
    A().aiState = 7;
    // With no defence and 1000 HP the damage can be read straight from the HP lost.
    T().defenseBase = 0;
    T().maxHpBase = T().hp = 1000;
  }

  // Starts the action and runs it to its end; answers the step at which it ended.
  // hpAtStep collects the target's HP after each step.
  int Run(CBattleUnit& u, int slot, int action, int level, int target, std::vector<int>* hpAtStep = nullptr,
          std::vector<int>* poseAtStep = nullptr) {
    // The slot must be the one that holds u: the tick goes by the slot while the loop below
    // watches u.
    u.action = action;
    u.actionLevel = level;
    u.targetSlot = target;
    u.step = 1;
    int last = 0;
    // The limit of 1000 stops the loop if a handler never ends its action; the answer is then 1000
    // and the caller's check fails.
    while (u.GetStep() > 0 && last < 1000) {
      // Read before the tick, because the tick that ends the action sets the step to -10.
      last = u.GetStep();
      b->RunActionTick(slot);
      // Entry i belongs to step i + 1, and the HP is that of T() whatever target was passed.
      if (hpAtStep) hpAtStep->push_back(T().GetHp());
      if (poseAtStep) poseAtStep->push_back(u.pose);
    }
    return last;
  }
};

// The HP after step 1 and the HP at the end must both equal 1000 less the damage, which together
// rule out a second hit later in the action.
TEST_F(Actions, Strikes) {
  struct Case {
    int action;
    int level;
    int damage;  // attack 50 against defence 0
    int followStep;
    int endStep;
    bool walksOff;
    int next;  // action current after the end
  } cases[] = {
      {16, 0, 50, 32, 128, true, 0},    {17, 5, 40, 32, 64, false, 112}, {18, 4, 65, 32, 128, true, 0},
      {19, 5, 25, 32, 128, true, 0},    {19, 0, 0, 32, 128, true, 0},    {22, 5, 40, 8, 32, true, 0},
      {112, 5, 40, 32, 128, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    SetUp();
    std::vector<int> hp, pose;
    EXPECT_EQ(Run(A(), 0, c.action, c.level, 3, &hp, &pose), c.endStep);
    EXPECT_EQ(T().GetHp(), 1000 - c.damage);
    EXPECT_EQ(hp.front(), 1000 - c.damage) << "the hit falls at step 1";
    if (c.followStep > 0) {
      EXPECT_EQ(pose[0], 68);
      // Step n sits at index n - 1. For a followStep of 32, index 30 is step 31, the last with
      // pose 68, and index 31 is the first with pose 72.
      EXPECT_EQ(pose[c.followStep - 2], 68);
      EXPECT_EQ(pose[c.followStep - 1], 72);
    }
    EXPECT_EQ(A().aiState == 16, c.walksOff);
    // The cost is taken once per action, also by action 19 at level 0, which deals no damage.
    EXPECT_EQ(A().GetGauge(), 100 - gSkillTable[c.action].gaugeCost);
    EXPECT_EQ(A().GetAction(), c.next);
    TearDown();
  }
}

TEST_F(Actions, RecoilStrikeHurtsTheStrikerOnlyWhenItLands) {
  // The recoil knocks the striker back, which breaks its action off at once.
  EXPECT_EQ(Run(A(), 0, 6, 1, 3), 1);
  EXPECT_EQ(T().GetHp(), 850);
  EXPECT_EQ(A().GetHp(), 50);
  EXPECT_EQ(A().GetStep(), -10);
  TearDown();

  SetUp();
  // Without a hit there is no recoil to break the action off, so it lasts its full 128 steps
  // instead of ending at step 1.
  AlwaysRoll(99);  // dodged
  EXPECT_EQ(Run(A(), 0, 6, 1, 3), 128);
  EXPECT_EQ(T().GetHp(), 1000);
  EXPECT_EQ(A().GetHp(), 100);
}

TEST_F(Actions, DoubleAttackStrikesAgainThroughTheSecondStrike) {
  EXPECT_EQ(Run(A(), 0, 17, 5, 3), 64);
  EXPECT_EQ(A().GetAction(), 112);
  EXPECT_EQ(A().aiState, 7) << "the first strike stays by its target";
  // Taken after the first strike has paid, so the check below sees the cost of action 112 alone.
  const int gauge = A().GetGauge();
  // The first strike left 112 as the current action; running it deals another 40, which makes 80
  // in all.
  EXPECT_EQ(Run(A(), 0, A().GetAction(), 5, 3), 128);
  EXPECT_EQ(T().GetHp(), 1000 - 80);
  EXPECT_EQ(A().GetGauge(), gauge - gSkillTable[112].gaugeCost);
  EXPECT_EQ(A().aiState, 16);
}

// Hits come 16 steps apart and the action ends 14 steps after the last: level 3 hits at 1, 17 and
// 33 and ends at 47. Level 0 still hits once, like level 1.
TEST_F(Actions, PhantomStrikeHitsOncePerLevel) {
  struct Case {
    int level;
    std::vector<int> hitSteps;
    int endStep;
  } cases[] = {{0, {1}, 15}, {1, {1}, 15}, {3, {1, 17, 33}, 47}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    SetUp();
    std::vector<int> hp, pose;
    EXPECT_EQ(Run(A(), 0, 24, c.level, 3, &hp, &pose), c.endStep);
    EXPECT_EQ(StepsWhereChanged(hp, 1000), c.hitSteps);
    EXPECT_EQ(T().GetHp(), 1000 - 12 * int(c.hitSteps.size()));
    EXPECT_EQ(pose[0], 68);
    EXPECT_EQ(pose[7], 72);
    TearDown();
  }
}

// The hit lands on the old target first, and only then is a new one picked. Being nearest counts,
// not the side: an ally 20 px away is taken before the enemy at 300 px.
TEST_F(Actions, SwordDanceTurnsToTheNearestOtherCombatant) {
  struct Case {
    bool ally;
    int next;
  } cases[] = {{true, 1}, {false, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ally);
    SetUp();
    if (c.ally) PartyUnit(1, 120, 100);
    EXPECT_EQ(Run(A(), 0, 25, 5, 3), 128);
    EXPECT_EQ(T().GetHp(), 1000 - 35);  // (0.06 * 5 + 0.4) * 50
    EXPECT_EQ(A().TargetSlot(), c.next);
    EXPECT_EQ(A().GetAction(), 25) << "the dance goes on";
    TearDown();
  }
}

// For action 21 the radius grows by 25 px per level, so level 10 gives 250 and takes in the enemy
// at 200 px but not the one at 300. At radius 0 the target itself is still hit.
TEST_F(Actions, AreaHitsReachTheTargetsSideWithinTheRadius) {
  struct Case {
    int action;
    int level;
    int radius;
    std::vector<int> hpAfter;  // enemies 0, 1, 2 at 0, 200 and 300 px from the target
    int effects;
  } cases[] = {
      {12, 1, 250, {925, 925, 1000}, 3},  // ring and two sparks
      {21, 2, 50, {950, 1000, 1000}, 1},
      {21, 0, 0, {950, 1000, 1000}, 1},
      {21, 10, 250, {950, 950, 1000}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.action << " level " << c.level);
    SetUp();
    CBattleUnit& e1 = EnemyUnit(1, 400, 300);
    CBattleUnit& e2 = EnemyUnit(2, 700, 100);
    // Same defence and HP as the target, so equal damage shows as equal HP.
    for (CBattleUnit* e : {&e1, &e2}) {
      e->defenseBase = 0;
      e->maxHpBase = e->hp = 1000;
    }
    Run(A(), 0, c.action, c.level, 3);
    EXPECT_EQ(T().GetHp(), c.hpAfter[0]);
    EXPECT_EQ(e1.GetHp(), c.hpAfter[1]);
    EXPECT_EQ(e2.GetHp(), c.hpAfter[2]);
    EXPECT_EQ(A().GetHp(), 100) << "the striker's side is not hit";
    int n = 0;
    for (CBattleEffect* e = b->effects; e; e = e->next) ++n;
    EXPECT_EQ(n, c.effects);
    ASSERT_NE(b->effects, nullptr);
    // The ring is spawned before the sparks and so heads the list.
    EXPECT_EQ(b->effects->kind, EFFECT_RING_OUT);
    EXPECT_EQ(b->effects->param, c.radius);
    TearDown();
  }

  // A target that fell before the strike: no ring and nobody hit.
  SetUp();
  // Only 10 px from the target, far inside the radius of 250, so its full HP shows that no area
  // hit took place.
  CBattleUnit& e1 = EnemyUnit(1, 410, 100);
  T().hp = 0;
  Run(A(), 0, 12, 1, 3);
  EXPECT_EQ(b->effects, nullptr);
  EXPECT_EQ(e1.GetHp(), 100);
}

TEST_F(Actions, SmashCutsTheGaugeOnlyWhenItLands) {
  struct Case {
    int roll;
    bool overwork;
    int gauge;
    bool label;
  } cases[] = {{50, false, 35, true}, {50, true, 35, true}, {99, false, 50, false}};
  for (const Case& c : cases) {
    SetUp();
    // Replaces the roll of 50 that SetUp has just set.
    AlwaysRoll(c.roll);
    T().gauge = 50;
    if (c.overwork) PutStatus(T(), STATUS_OVERWORK, 2);
    Run(A(), 0, 20, 5, 3);
    EXPECT_EQ(T().GetGauge(), c.gauge);
    // HasLabel compares the whole text, including the full-width per cent sign.
    EXPECT_EQ(HasLabel("AP Down!\n-15％"), c.label);
    TearDown();
  }
}

// The damage of 28 is used twice, for the cut of the base and for the label, so both must show the
// same whole number.
TEST_F(Actions, LifeCrushCutsMaxHpByTheDamage) {
  A().attackBase = 57;
  Run(A(), 0, 23, 5, 3);
  EXPECT_EQ(T().maxHpBase, 1000 - 28);
  EXPECT_TRUE(HasLabel("MaxHP -28"));
  TearDown();

  SetUp();
  AlwaysRoll(99);
  Run(A(), 0, 23, 5, 3);
  EXPECT_EQ(T().maxHpBase, 1000);
  EXPECT_TRUE(Labels().size() == 1 && Labels()[0] == "Miss!");
}

// The amount fits 100 divided by one more than the earlier robberies: 100 / 1 = 100 and 100 / 3 =
// 33. It goes to the battle's prize, and the party's money stays at 7.
TEST_F(Actions, StealAddsToThePrize) {
  struct Case {
    int robbedBefore;
    int amount;
  } cases[] = {{0, 100}, {2, 33}};
  for (const Case& c : cases) {
    SetUp();
    T().robbedCount = c.robbedBefore;
    b->prizeBase = 5;
    gs->money = 7;
    Run(A(), 0, 4, 1, 3);
    EXPECT_EQ(b->prizeBase, 5 + c.amount);
    EXPECT_EQ(b->steals, 1);
    EXPECT_EQ(gs->money, 7);
    EXPECT_EQ(Labels().back(), "GetMoney! \n" + std::to_string(c.amount) + "MS");
    EXPECT_EQ(A().aiState, 16);
    TearDown();
  }

  // Nothing to steal from a fallen target.
  SetUp();
  T().hp = 0;
  Run(A(), 0, 4, 1, 3);
  EXPECT_EQ(b->steals, 0);
  EXPECT_TRUE(Labels().empty());
}

// The actor is its own target (slot 0), so the label must carry its name as the target name.
TEST_F(Actions, StancesOnTheActor) {
  struct Case {
    int action;
    int status;
    int turns;
    int pose;
    const char* label;
  } cases[] = {{5, STATUS_CHARGE, 2, 76, "Charge!"}, {8, STATUS_GUARD, 1, 84, "Guard!"}};
  for (const Case& c : cases) {
    SetUp();
    std::vector<int> pose;
    EXPECT_EQ(Run(A(), 0, c.action, 1, 0, nullptr, &pose), 128);
    EXPECT_EQ(pose[0], c.pose);
    EXPECT_EQ(A().StatusTurns(c.status), c.turns);
    EXPECT_EQ(Labels(), std::vector<std::string>{c.label});
    EXPECT_STREQ(b->labels->targetName, A().name);
    EXPECT_EQ(A().GetGauge(), 100 - gSkillTable[c.action].gaugeCost);
    TearDown();
  }
}

TEST_F(Actions, BoardingSwapsTheMachineSkills) {
  // Starts at 3 so that the level of 10 given back on leaving the machine can be told from the old
  // one.
  A().SetSkill(10, 3);
  Run(A(), 0, 10, 3, 0);
  EXPECT_EQ(A().SkillLevel(10), 0);
  EXPECT_EQ(A().SkillLevel(11), 10);
  EXPECT_EQ(A().SkillLevel(140), 10);
  EXPECT_EQ(A().Attack(), 100) << "the machine adds 50";
  EXPECT_EQ(Labels().back(), "Robot!");

  // Runs on in the same battle, since getting off needs the state that boarding left behind.
  Run(A(), 0, 11, 10, 0);
  EXPECT_EQ(A().SkillLevel(10), 10);
  EXPECT_EQ(A().SkillLevel(11), 0);
  EXPECT_EQ(A().SkillLevel(140), 0);
  EXPECT_EQ(Labels().back(), "Get Off...");
}

TEST_F(Actions, AllPartyHealReachesEveryLivingPartyUnit) {
  CBattleUnit& hurt = A();
  hurt.hp = 30;
  // Party index 4 has no stage slot, so this unit shows that the heal goes beyond the stage. Its
  // maximum of 2000 leaves room to see the cap of 999 on a single heal.
  CBattleUnit& bench = PartyUnit(4, 0, 0, unittest::Bases{2000});
  bench.hp = 10;
  CBattleUnit& fallen = PartyUnit(5, 0, 0);
  fallen.hp = 0;
  CBattleUnit& poisoned = PartyUnit(6, 0, 0);
  PutStatus(poisoned, STATUS_POISON, 3);
  PutStatus(hurt, STATUS_SLEEP, 3);
  EXPECT_EQ(Run(A(), 0, 2, 1, 6), 128);
  EXPECT_EQ(hurt.GetHp(), 100);
  EXPECT_EQ(bench.GetHp(), 10 + 999);
  EXPECT_EQ(fallen.GetHp(), 0);
  EXPECT_EQ(poisoned.StatusTurns(STATUS_POISON), 0);
  EXPECT_EQ(hurt.StatusTurns(STATUS_SLEEP), 0);
  EXPECT_EQ(T().GetHp(), 1000);
  int heals = 0;
  // Counts labels that begin with "Heal ". The poisoned unit is at full HP and still gets one, so
  // there are three; the fallen unit gets none.
  for (const std::string& s : Labels()) heals += s.rfind("Heal ", 0) == 0;
  EXPECT_EQ(heals, 3);
  int sparks = 0;
  for (CBattleEffect* e = b->effects; e; e = e->next) ++sparks;
  EXPECT_EQ(sparks, 3);
}

}  // namespace
