// Status, song and enchantment actions run through the dispatcher: the turns each
// status gets from the roll and the level, the labels that report them, who is
// reached, and the retarget after Panic.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/battle_effect.h"
#include "core/tables.h"
#include "tests/battle/rules_fixture.h"

namespace {

using rulestest::RulesBattle;
using unittest::PutStatus;

// Drives status, song, enchantment and spore actions one tick at a time and compares the turns
// held, label texts, effects and stats left in the battle with worked tables. A test arranges
// units and rolls after SetUp, hands the actor, its slot and the action to Run, then reads the
// battle's label and effect lists. Target numbers follow one scheme: 0 to 2 are party slots, 3 to
// 5 enemy slots, 6 the party side and 7 the enemy side. Tests that cover several cases rebuild the
// battle between them, so no label or status carries over from one case to the next.
class StatusActs : public RulesBattle {
 public:
  // The overrides come after the base SetUp, which builds the units they change. Zero defense
  // makes the plain hit of 50 land in full, and 1000 HP lets the target outlive it. The aiState of
  // 7 is a marker: an actor that walks off ends at 16, one that stays keeps 7. Tests also call
  // SetUp and TearDown themselves on top of the framework's own calls, so both must bear being
  // repeated.
  void SetUp() override {
    RulesBattle::SetUp();
    A().gauge = 100;
    A().aiState = 7;
    T().aiState = 7;
    T().defenseBase = 0;
    T().maxHpBase = T().hp = 1000;
  }

  // Starts the action and runs it to its end; answers the step at which it ended.
  // Scripted rolls serve step 1 only: the end of the action rolls 99 for its extra
  // action and hit-and-away tests.
  int Run(CBattleUnit& u, int slot, int action, int level, int target) {
    u.action = action;
    u.actionLevel = level;
    u.targetSlot = target;
    u.step = 1;
    // Read before the first tick, because the AlwaysRoll call in the loop switches the fixture to
    // constant mode and the flag could no longer tell the two cases apart.
    const bool scripted = !rulestest::ConstantMode();
    int last = 0;
    // A step above 0 means the action is still running. The cap of 1000 turns an action that never
    // ends into a wrong end step instead of a hang. The step is noted before the tick, so the
    // answer is the step during which the action ended, such as 128.
    while (u.GetStep() > 0 && last < 1000) {
      last = u.GetStep();
      b->RunActionTick(slot);
      if (scripted) AlwaysRoll(99);
    }
    // Puts the mode back as it was found, so a second Run in the same test again counts as
    // scripted.
    if (scripted) rulestest::ConstantMode() = false;
    return last;
  }

  // Counts the whole battle's effects, not those of one unit; tests compare it with the number of
  // units reached.
  int Effects() const {
    int n = 0;
    for (CBattleEffect* e = b->effects; e; e = e->next) ++n;
    return n;
  }
  // Labels placed on the unit, in order (units of a test stand at distinct x).
  std::vector<std::string> LabelsOn(const CBattleUnit& u) const {
    // A label is matched to its unit only by x, at an offset of 32, so two units sharing an x
    // would each be given the other's labels.
    std::vector<std::string> out;
    for (CActionLabel* l = b->labels; l; l = l->next)
      if (l->baseX == u.GetX() + 32) out.push_back(l->text);
    return out;
  }
};

// Panic, action 47, is left out of the table because it also changes the target's aim and has its
// own test below.
TEST_F(StatusActs, AilmentTurnsFollowTheRollAndLevel) {
  struct Case {
    int action;
    int level;
    int roll;
    int turns;  // 0: "Miss!"
    const char* label;
  } cases[] = {
      {44, 8, 50, 2, "Sleep...\n2Turn"},    {44, 10, 0, 5, "Sleep...\n5Turn"},
      {44, 0, 99, 0, "Miss!"},              {45, 3, 0, 2, "Poison!\n2Turn"},
      {46, 5, 20, 2, "Seal!\n2Turn"},       {48, 8, 50, 2, "Paralysis!\n2Turn"},
      {49, 8, 0, 4, "Fatigue...\n4Turn"},   {50, 8, 50, 2, "Rot...\n2Turn"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.action << " level " << c.level << " roll " << c.roll);
    SetUp();
    Rolls({c.roll});
    EXPECT_EQ(Run(A(), 0, c.action, c.level, 3), 128);
    // The status kinds are numbered in the order of their actions, so action 44 checks kind 0 and
    // action 50 checks kind 6.
    const int kind = c.action - 44;
    EXPECT_EQ(T().StatusTurns(kind), c.turns);
    EXPECT_EQ(LabelsOn(T()), std::vector<std::string>{c.label});
    ASSERT_NE(b->labels, nullptr);
    EXPECT_EQ(b->labels->actionId, c.action);
    // The effect appears even when the ailment misses, as in the level 0 case.
    EXPECT_EQ(Effects(), 1);
    EXPECT_EQ(A().aiState, 16) << "walks off";
    EXPECT_EQ(A().pose, 76);
    EXPECT_EQ(A().GetGauge(), 100 - gSkillTable[c.action].gaugeCost);
    TearDown();
  }
}

// The roll's 2.5 turns less 2.5 for resistance leave 0 new turns. The label reports what the
// target holds afterwards, so a sleeper with 3 turns left shows 3 and only a target holding
// nothing shows a miss.
TEST_F(StatusActs, ResistedAilmentShowsMissOrTheOldCount) {
  struct Case {
    int heldBefore;
    const char* label;
  } cases[] = {{0, "Miss!"}, {3, "Sleep...\n3Turn"}};
  for (const Case& c : cases) {
    SetUp();
    T().SetSkill(169, 5);  // sleep resistance: -2.5 turns
    if (c.heldBefore) PutStatus(T(), STATUS_SLEEP, c.heldBefore);
    Rolls({50});  // 2.5 turns before the resistance
    Run(A(), 0, 44, 8, 3);
    EXPECT_EQ(LabelsOn(T()), std::vector<std::string>{c.label});
    EXPECT_EQ(T().StatusTurns(STATUS_SLEEP), c.heldBefore);
    TearDown();
  }
}

// The action still runs its full length and costs its gauge; only the label, the effect and the
// status are skipped.
TEST_F(StatusActs, AilmentOnAFallenTargetDoesNothing) {
  T().hp = 0;
  EXPECT_EQ(Run(A(), 0, 44, 8, 3), 128);
  EXPECT_TRUE(Labels().empty());
  EXPECT_EQ(Effects(), 0);
  EXPECT_EQ(A().GetGauge(), 100 - gSkillTable[44].gaugeCost);
}

TEST_F(StatusActs, PanicTurnsAnEnemyOnItsOwnSide) {
  struct Case {
    int roll;
    bool takes;
  } cases[] = {{0, true}, {99, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.roll);
    SetUp();
    EnemyUnit(1, 450, 200);
    T().action = 16;  // a single-opponent strike aimed at the party
    T().targetSlot = 0;
    Rolls({c.roll});
    Run(A(), 0, 47, 5, 3);
    EXPECT_EQ(T().StatusTurns(STATUS_PANIC) > 0, c.takes);
    if (c.takes) {
      // Either enemy slot passes, the panicked unit's own (3) or its neighbour's (4); the test
      // does not fix which is picked.
      EXPECT_TRUE(T().TargetSlot() == 3 || T().TargetSlot() == 4) << T().TargetSlot();
    } else {
      EXPECT_EQ(T().TargetSlot(), 0);
    }
    TearDown();
  }
}

TEST_F(StatusActs, SongsBuffTheSingersSide) {
  struct Case {
    int action;
    int level;
    int roll;
    int kind;
    int turns;
    const char* label;
  } cases[] = {
      {52, 5, 50, STATUS_POWER_UP, 2, "Power Up!\n2Turn"},
      {52, 0, 0, STATUS_POWER_UP, 0, "Miss!"},  // no level bonus: a level-0 song never takes
      {53, 10, 0, STATUS_GUARD_UP, 7, "Guard Up!\n7Turn"},
      {54, 3, 50, STATUS_SPEED_UP, 1, "Speed Up!\n1Turn"},
      // Factor 2.0 for both, although the singer's own level doubles after the first.
      {55, 4, 0, STATUS_SKILL_UP, 2, "SkillLv Up!\n2Turn"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    SetUp();
    CBattleUnit& ally = PartyUnit(1, 150, 200);
    // A constant roll gives each ally the same result, so one expected count serves both singer
    // and ally.
    AlwaysRoll(c.roll);
    EXPECT_EQ(Run(A(), 0, c.action, c.level, 6), 128);
    for (CBattleUnit* u : {&A(), &ally}) {
      EXPECT_EQ(u->StatusTurns(c.kind), c.turns);
      EXPECT_EQ(LabelsOn(*u), std::vector<std::string>{c.label});
    }
    EXPECT_TRUE(LabelsOn(T()).empty());
    EXPECT_EQ(T().StatusTurns(c.kind), 0);
    // One effect per ally reached, also in the level 0 case where both labels are misses.
    EXPECT_EQ(Effects(), 2);
    EXPECT_EQ(A().aiState, 7) << "no walk off";
    TearDown();
  }

  // An enemy singing to side 7 reaches the enemies only.
  SetUp();
  AlwaysRoll(50);
  // SetUp fills only the first party member's gauge, so an enemy actor needs its own before it can
  // be relied on to pay.
  T().gauge = 100;
  Run(T(), 3, 52, 5, 7);
  EXPECT_EQ(T().StatusTurns(STATUS_POWER_UP), 2);
  EXPECT_EQ(A().StatusTurns(STATUS_POWER_UP), 0);
}

// The rolls are used in the order power, guard, speed. The actor is the only party member here, so
// three rolls and three labels are the whole result.
TEST_F(StatusActs, RallyRollsThreeBuffsPerAlly) {
  // Level 0 still has factor 0.6: roll 0 gives 1 turn, roll 99 nothing.
  Rolls({0, 0, 99});
  EXPECT_EQ(Run(A(), 0, 87, 0, 6), 128);
  EXPECT_EQ(A().StatusTurns(STATUS_POWER_UP), 1);
  EXPECT_EQ(A().StatusTurns(STATUS_GUARD_UP), 1);
  EXPECT_EQ(A().StatusTurns(STATUS_SPEED_UP), 0);
  EXPECT_EQ(LabelsOn(A()), (std::vector<std::string>{"Power Up!\n1Turn", "Guard Up!\n1Turn", "Miss!"}));
  std::vector<double> drifts;
  for (CActionLabel* l = b->labels; l; l = l->next) {
    drifts.push_back(l->vx);
    EXPECT_EQ(l->actionId, 87);
  }
  // A power label that takes drifts at 2.0, a guard label stays at 0.0 and a speed label drifts at
  // -2.0, which spreads them apart. A miss does not drift, as the next run shows from the other
  // side.
  EXPECT_EQ(drifts, (std::vector<double>{2.0, 0.0, 0.0}));
  TearDown();

  SetUp();
  Rolls({99, 99, 0});
  Run(A(), 0, 87, 0, 6);
  drifts.clear();
  for (CActionLabel* l = b->labels; l; l = l->next) drifts.push_back(l->vx);
  EXPECT_EQ(drifts, (std::vector<double>{0.0, 0.0, -2.0}));
}

TEST_F(StatusActs, SporesReachEveryTarget) {
  struct Case {
    int action;
    int kind;
    const char* label;
  } cases[] = {{81, STATUS_SLEEP, "Sleep...\n2Turn"}, {82, STATUS_POISON, "Poson!\n2Turn"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    SetUp();
    CBattleUnit& e1 = EnemyUnit(1, 450, 200);
    // One roll per enemy, both 50, so both units get the same 2 turns.
    Rolls({50, 50});
    EXPECT_EQ(Run(A(), 0, c.action, 8, 7), 128);
    for (CBattleUnit* u : {&T(), &e1}) {
      EXPECT_EQ(u->StatusTurns(c.kind), 2);
      EXPECT_EQ(LabelsOn(*u), std::vector<std::string>{c.label});
    }
    EXPECT_EQ(A().StatusTurns(c.kind), 0);
    EXPECT_EQ(Effects(), 2);
    TearDown();
  }

  // A single target takes one roll; an empty side takes none.
  SetUp();
  EnemyUnit(1, 450, 200);
  Rolls({0});
  Run(A(), 0, 81, 8, 4);
  EXPECT_EQ(b->enemies[1].StatusTurns(STATUS_SLEEP), 4);
  EXPECT_EQ(T().StatusTurns(STATUS_SLEEP), 0);
  TearDown();

  SetUp();
  T().hp = 0;
  EXPECT_EQ(Run(A(), 0, 82, 8, 7), 128);
  EXPECT_TRUE(Labels().empty());
}

TEST_F(StatusActs, PanicSporesRetargetOnlyThoseTheyPanic) {
  CBattleUnit& e1 = EnemyUnit(1, 450, 200);
  for (CBattleUnit* u : {&T(), &e1}) {
    u->action = 16;
    u->targetSlot = 0;
  }
  // Rolls go to the enemies in slot order: 0 panics the first, 99 spares the second, which keeps
  // its aim at slot 0.
  Rolls({0, 99});
  Run(A(), 0, 91, 5, 7);
  EXPECT_EQ(LabelsOn(T()), std::vector<std::string>{"Panic!\n3Turn"});
  EXPECT_EQ(LabelsOn(e1), std::vector<std::string>{"Miss!"});
  EXPECT_GE(T().TargetSlot(), 3);
  EXPECT_EQ(e1.TargetSlot(), 0);
}

// The seven rolls follow the order of the label's lines, from sleep to rot. A status that fails is
// written as 0Turn here, where the single ailments would show a miss.
TEST_F(StatusActs, MixedSporesShowSevenCountsInOneLabel) {
  // Factor 2.0 at level 8: roll 0 gives 2 turns, 50 gives 1, 99 none.
  Rolls({0, 50, 99, 99, 0, 50, 99});
  Run(A(), 0, 100, 8, 3);
  EXPECT_EQ(LabelsOn(T()), std::vector<std::string>{"Sleep... 2Turn\nPoison! 1Turn\nSeal! 0Turn\nPanic! 0Turn\n"
                                                     "Paralysis! 2Turn\nFatigue... 1Turn\nRot... 0Turn"});
  EXPECT_EQ(T().StatusTurns(STATUS_SLEEP), 2);
  EXPECT_EQ(T().StatusTurns(STATUS_PARALYSIS), 2);
  EXPECT_EQ(T().StatusTurns(STATUS_SEAL), 0);
  TearDown();

  SetUp();
  // These seven abilities at level 10 cancel all seven ailments, even on a roll of 0, which gives
  // the most turns in the tables here.
  for (int a = 169; a <= 175; ++a) T().SetSkill(a, 10);
  Rolls({0, 0, 0, 0, 0, 0, 0});
  Run(A(), 0, 100, 10, 3);
  EXPECT_EQ(LabelsOn(T()), std::vector<std::string>{"Sleep... 0Turn\nPoison! 0Turn\nSeal! 0Turn\nPanic! 0Turn\n"
                                                     "Paralysis! 0Turn\nFatigue... 0Turn\nRot... 0Turn"});
}

// Dive lands on the actor although the target passed is slot 3, while ink lands on that target. At
// level 0 they report differently: dive shows a count of 0, ink a miss.
TEST_F(StatusActs, DiveAndInkTakeNoRoll) {
  struct Case {
    int action;
    int level;
    bool onActor;
    int kind;
    int turns;
    const char* label;
  } cases[] = {
      {83, 1, true, STATUS_DIVE, 1, "Dive!\n1Turn"},  {83, 10, true, STATUS_DIVE, 5, "Dive!\n5Turn"},
      {83, 0, true, STATUS_DIVE, 0, "Dive!\n0Turn"},  {94, 4, false, STATUS_INK, 2, "Hit Down...\n2Turn"},
      {94, 0, false, STATUS_INK, 0, "Miss!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.action << " level " << c.level);
    SetUp();
    // The empty script covers step 1, where the status is given; after that tick Run answers 99 to
    // any roll.
    Rolls({});  // any roll fails the test
    EXPECT_EQ(Run(A(), 0, c.action, c.level, 3), 128);
    CBattleUnit& u = c.onActor ? A() : T();
    EXPECT_EQ(u.StatusTurns(c.kind), c.turns);
    EXPECT_EQ(LabelsOn(u), std::vector<std::string>{c.label});
    EXPECT_EQ(A().aiState, 16);
    EXPECT_EQ(A().pose, c.action == 83 ? 84 : 76);
    TearDown();
  }
}

TEST_F(StatusActs, VenomStrikePoisonsAndParalysesUnlessItMisses) {
  AlwaysRoll(50);  // a plain hit; factor 3.0 at level 8 gives 2 turns
  EXPECT_EQ(Run(A(), 0, 86, 8, 3), 128);
  EXPECT_EQ(T().GetHp(), 950);
  EXPECT_EQ(T().StatusTurns(STATUS_POISON), 2);
  EXPECT_EQ(T().StatusTurns(STATUS_PARALYSIS), 2);
  EXPECT_EQ(LabelsOn(T()), (std::vector<std::string>{"50", "Poison!\n2Turn", "Paralysis!\n2Turn"}));
  std::vector<double> drifts, ys;
  // Starts at the second label, since the first is the damage number. The two status labels share
  // a height and drift in opposite directions, so they do not overlap.
  for (CActionLabel* l = b->labels->next; l; l = l->next) {
    drifts.push_back(l->vx);
    ys.push_back(l->baseY);
  }
  EXPECT_EQ(drifts, (std::vector<double>{2.0, -2.0}));
  EXPECT_EQ(ys, (std::vector<double>{130, 130}));
  EXPECT_EQ(A().pose, 72);
  TearDown();

  // Dodged: no status.
  SetUp();
  AlwaysRoll(99);
  Run(A(), 0, 86, 8, 3);
  EXPECT_EQ(T().StatusTurns(STATUS_POISON), 0);
  EXPECT_EQ(T().StatusTurns(STATUS_PARALYSIS), 0);
  // The single label is the strike's own; neither status adds one after a dodge.
  EXPECT_EQ(LabelsOn(T()), std::vector<std::string>{"Miss!"});
  TearDown();

  // Turned back by a counter: the hit lands on the striker and returns 0, and the
  // target still takes both statuses.
  SetUp();
  T().SetSkill(191, 10);
  // The last two rolls belong to the statuses, poison first: 0 gives 3 turns and 50 gives 2. Those
  // before them are spent on the strike and its counter, which takes the striker from 100 HP to
  // 50.
  Rolls({50, 81, 1, 50, 0, 99, 0, 50});
  Run(A(), 0, 86, 8, 3);
  EXPECT_EQ(A().GetHp(), 50);
  EXPECT_EQ(T().StatusTurns(STATUS_POISON), 3);
  EXPECT_EQ(T().StatusTurns(STATUS_PARALYSIS), 2);
}

TEST_F(StatusActs, ElectricShockParalysesAfterATechniqueHit) {
  AlwaysRoll(50);
  EXPECT_EQ(Run(A(), 0, 96, 8, 3), 128);
  EXPECT_LT(T().GetHp(), 1000);
  EXPECT_EQ(T().StatusTurns(STATUS_PARALYSIS), 2);
  EXPECT_EQ(T().StatusTurns(STATUS_POISON), 0);
  // The paralysis label comes last because the status is given after the hit has placed its own
  // label.
  EXPECT_EQ(LabelsOn(T()).back(), "Paralysis!\n2Turn");
  EXPECT_EQ(A().aiState, 7);
  TearDown();

  SetUp();
  AlwaysRoll(99);
  Run(A(), 0, 96, 8, 3);
  EXPECT_EQ(T().StatusTurns(STATUS_PARALYSIS), 0);
}

TEST_F(StatusActs, EnchantmentsRaiseAStatAndGiveTheStrike) {
  // Gains by level 0..10 for each multiplier.
  const std::vector<int> m04 = {0, 0, 0, 1, 1, 2, 2, 2, 3, 3, 4};
  // Each table is the level times its multiplier with the fraction dropped: at 0.3, level 9 makes
  // 2.7 and gains 2, level 10 gains 3.
  const std::vector<int> m03 = {0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 3};
  const std::vector<int> m05 = {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5};
  const std::vector<int> m10 = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  struct Case {
    int action;
    // A pointer to the stat the action raises, so one loop can read and compare a different field
    // for each case.
    int CBattleUnit::*base;
    const std::vector<int>* gains;
    const char* label;
  } cases[] = {
      {56, &CBattleUnit::attackBase, &m04, "Fire Weapon!"},  {57, &CBattleUnit::defenseBase, &m03, "Ice Weapon!"},
      {58, &CBattleUnit::speedBase, &m03, "Wind Weapon!"},   {59, &CBattleUnit::maxHpBase, &m05, "Earth Weapon!"},
      {60, &CBattleUnit::accuracyBase, &m10, "Right Weapon!"}, {61, &CBattleUnit::evasionBase, &m05, "Dark Weapon!"},
  };
  for (const Case& c : cases) {
    for (int level = 0; level <= 10; ++level) {
      SCOPED_TRACE(testing::Message() << c.action << " level " << level);
      SetUp();
      CBattleUnit& ally = PartyUnit(1, 150, 200);
      const int before = ally.*c.base;
      EXPECT_EQ(Run(A(), 0, c.action, level, 1), 128);
      EXPECT_EQ(ally.*c.base - before, (*c.gains)[level]);
      // The strike ability's number is the action's less 30, so action 56 gives ability 26 and
      // action 61 gives ability 31.
      EXPECT_EQ(ally.SkillLevel(c.action - 30), level);
      // The label appears at each level, including those where the gain is 0.
      EXPECT_EQ(LabelsOn(ally), std::vector<std::string>{c.label});
      TearDown();
    }
  }
}

TEST_F(StatusActs, EnchantingTwiceAddsTheGainAgainAndKeepsTheHigherLevel) {
  CBattleUnit& ally = PartyUnit(1, 150, 200);
  Run(A(), 0, 56, 5, 1);
  Run(A(), 0, 56, 5, 1);
  // Level 5 gains 2 attack each time (5 x 0.4), so two casts add 4 to the base of 50, while the
  // ability level stays at 5 rather than adding up.
  EXPECT_EQ(ally.attackBase, 50 + 4);
  EXPECT_EQ(ally.SkillLevel(26), 5);
  Run(A(), 0, 56, 3, 1);
  EXPECT_EQ(ally.SkillLevel(26), 5) << "a lower level does not replace a higher one";
  TearDown();

  SetUp();
  PartyUnit(1, 150, 200).hp = 0;
  Run(A(), 0, 56, 5, 1);
  EXPECT_EQ(b->party[1].attackBase, 50);
  EXPECT_TRUE(Labels().empty());
}

}  // namespace
