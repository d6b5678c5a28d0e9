// Elemental strikes and spells, the random-element spell and the heals, run
// through the dispatcher against a small scripted battle.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "battle/battle_effect.h"
#include "core/tables.h"
#include "tests/battle/rules_fixture.h"

namespace {

using rulestest::RulesBattle;
using rulestest::StepsWhereChanged;
using unittest::PutStatus;

constexpr int kWeakBase = 162;    // weakness ability of an element: 162 + element
constexpr int kResistBase = 156;  // resistance ability of an element: 156 + element

class Elemental : public RulesBattle {
 public:
  void SetUp() override {
    RulesBattle::SetUp();
    AlwaysRoll(50);  // spread x1, plain hits, no reflection, no stun
    A().gauge = 100;
    A().aiState = 7;
    T().defenseBase = 0;
    T().maxHpBase = T().hp = 1000;
  }

  // Two more enemies at (400, 300) and (700, 100), 1000 HP and no defence.
  void MoreEnemies() {
    for (int i = 1; i < 3; ++i) {
      CBattleUnit& e = EnemyUnit(i, i == 1 ? 400 : 700, i == 1 ? 300 : 100);
      e.defenseBase = 0;
      e.maxHpBase = e.hp = 1000;
    }
  }

  // Starts the action and runs it to its end; answers the step at which it ended.
  // lossAtStep collects the HP the enemies have lost in all after each step.
  int Run(CBattleUnit& u, int slot, int action, int level, int target, std::vector<int>* lossAtStep = nullptr,
          std::vector<int>* poseAtStep = nullptr) {
    u.action = action;
    u.actionLevel = level;
    u.targetSlot = target;
    u.step = 1;
    int last = 0;
    while (u.GetStep() > 0 && last < 1000) {
      last = u.GetStep();
      b->RunActionTick(slot);
      if (lossAtStep) lossAtStep->push_back(EnemyLoss());
      if (poseAtStep) poseAtStep->push_back(u.pose);
    }
    return last;
  }

  int EnemyLoss() {
    int loss = 0;
    for (CBattleUnit& e : b->enemies)
      if (e.maxHpBase > 0) loss += e.MaxHp() - e.GetHp();
    return loss;
  }

  std::vector<std::pair<int, int>> EffectSpots() const {
    std::vector<std::pair<int, int>> out;
    for (CBattleEffect* e = b->effects; e; e = e->next) out.push_back({int(e->x), int(e->y)});
    return out;
  }
};

TEST(SpellPowerCurve, GrowsAsLevelTimesLevelPlusFive) {
  const int expected[11] = {0, 6, 14, 24, 36, 50, 66, 84, 104, 126, 150};
  for (int L = 0; L <= 10; ++L) EXPECT_EQ(SpellPower(L), expected[L]) << L;
}

TEST_F(Elemental, StrikesCarryTheirElementAtTheActionLevel) {
  // Attack 50 against defence 0. A weakness of level 1 to the strike's own element
  // adds 10 per level of strength; a weakness to another element changes nothing.
  struct Case {
    int action;
    int weakTo;
    int level;
    int damage;
  } cases[] = {
      {26, 1, 5, 75}, {27, 2, 5, 75}, {28, 3, 5, 75}, {29, 4, 5, 75}, {30, 5, 5, 75},
      {31, 6, 5, 75}, {31, 6, 0, 50}, {26, 2, 5, 50}, {30, 6, 10, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.action << " weak to " << c.weakTo << " level " << c.level);
    SetUp();
    T().SetSkill(kWeakBase + c.weakTo, 1);
    std::vector<int> loss, pose;
    EXPECT_EQ(Run(A(), 0, c.action, c.level, 3, &loss, &pose), 128);
    EXPECT_EQ(loss.front(), c.damage) << "the hit falls at step 1";
    EXPECT_EQ(T().GetHp(), 1000 - c.damage);
    EXPECT_EQ(pose[0], 68);
    EXPECT_EQ(pose[30], 68);
    EXPECT_EQ(pose[31], 72);
    EXPECT_EQ(A().aiState, 16);
    EXPECT_EQ(A().GetGauge(), 100 - gSkillTable[c.action].gaugeCost);
    EXPECT_EQ(EffectSpots(), (std::vector<std::pair<int, int>>{{400, 100}}));
    TearDown();
  }

  // A target that fell first: paid, walked off and ended, but no effect and no hit.
  SetUp();
  T().hp = 0;
  EXPECT_EQ(Run(A(), 0, 26, 5, 3), 128);
  EXPECT_EQ(b->effects, nullptr);
  EXPECT_TRUE(Labels().empty());
  EXPECT_EQ(A().aiState, 16);
  EXPECT_EQ(A().GetGauge(), 100 - gSkillTable[26].gaugeCost);
}

TEST_F(Elemental, SpellsShareTheirPowerAmongTheTargets) {
  struct Case {
    int action;
    int level;
    int target;
    int enemies;
    std::vector<int> hpAfter;  // enemies 0, 1, 2 (absent ones stay at 0 loss)
  } cases[] = {
      {32, 10, 3, 3, {850, 1000, 1000}},  // one target of three: the whole power
      {32, 10, 7, 1, {850, 1000, 1000}},
      {33, 10, 7, 2, {900, 900, 1000}},   // two thirds each
      {37, 10, 7, 3, {925, 925, 925}},    // half each
      {34, 3, 7, 3, {988, 988, 988}},     // 24 / 2
      {32, 0, 7, 3, {1000, 1000, 1000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.action << " level " << c.level << " on " << c.target);
    SetUp();
    if (c.enemies >= 2) {
      MoreEnemies();
      if (c.enemies == 2) b->enemies[2].hp = 0;
    }
    std::vector<int> pose;
    EXPECT_EQ(Run(A(), 0, c.action, c.level, c.target, nullptr, &pose), 128);
    for (int i = 0; i < 3; ++i)
      if (b->enemies[i].maxHpBase > 0 && b->enemies[i].GetHp() > 0)
        EXPECT_EQ(b->enemies[i].GetHp(), c.hpAfter[i]) << "enemy " << i;
    EXPECT_EQ(pose[0], 76);
    EXPECT_EQ(A().aiState, 7) << "spells are cast from where the caster stands";
    EXPECT_EQ(A().GetGauge(), 100 - gSkillTable[c.action].gaugeCost);
    EXPECT_EQ(int(EffectSpots().size()), c.target == 7 ? c.enemies : 1);
    TearDown();
  }
}

TEST_F(Elemental, SpellsAreMagicOfTheirElementAtStrengthTen) {
  // Resistance of level 5 to fire takes 5 x 10 from 100 per cent; an ice spell
  // ignores it. Defence does not blunt magic.
  struct Case {
    int action;
    int damage;
  } cases[] = {{32, 75}, {33, 150}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    SetUp();
    T().defenseBase = 500;
    T().SetSkill(kResistBase + 1, 5);
    Run(A(), 0, c.action, 10, 3);
    EXPECT_EQ(T().GetHp(), 1000 - c.damage);
    TearDown();
  }
}

TEST_F(Elemental, SpellTargetsFollowTheSideRules) {
  MoreEnemies();
  // A single target that fell: nothing, though its side lives.
  T().hp = 0;
  EXPECT_EQ(RunHandler(A(), 32, 10, 3), 128);
  EXPECT_EQ(b->enemies[1].GetHp(), 1000);
  EXPECT_EQ(b->enemies[2].GetHp(), 1000);
  EXPECT_EQ(b->effects, nullptr);
  EXPECT_TRUE(Labels().empty());
  TearDown();

  // An enemy casting on side 6 reaches the stage, and only the living there.
  SetUp();
  CBattleUnit& p1 = PartyUnit(1, 150, 100, unittest::Bases{1000, 50, 0});
  CBattleUnit& p2 = PartyUnit(2, 200, 100, unittest::Bases{1000, 50, 0});
  p2.hp = 0;
  A().maxHpBase = A().hp = 1000;
  T().gauge = 100;
  Run(T(), 3, 35, 10, 6);
  EXPECT_EQ(A().GetHp(), 900);
  EXPECT_EQ(p1.GetHp(), 900);
  EXPECT_EQ(p2.GetHp(), 0);
  EXPECT_EQ(T().GetHp(), 1000);
}

TEST_F(Elemental, RandomElementSpellCastsOncePerLevel) {
  struct Case {
    int level;
    std::vector<int> castSteps;
    int endStep;
  } cases[] = {{0, {1}, 63}, {1, {1}, 63}, {3, {1, 65, 129}, 191}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    SetUp();
    MoreEnemies();
    std::vector<int> loss, pose;
    EXPECT_EQ(Run(A(), 0, 39, c.level, 7, &loss, &pose), c.endStep);
    EXPECT_EQ(StepsWhereChanged(loss, 0), c.castSteps);
    EXPECT_EQ(EnemyLoss(), 30 * int(c.castSteps.size())) << "a roll of 50 gives power 30";
    EXPECT_EQ(pose[0], 76);
    EXPECT_EQ(A().aiState, 7);
    EXPECT_EQ(A().GetGauge(), 100 - gSkillTable[39].gaugeCost);
    TearDown();
  }
}

TEST_F(Elemental, RandomElementSpellDrawsUnitThenRollThenElement) {
  // Replays the runtime's draws to know which unit and element each cast takes.
  MoreEnemies();
  for (int i = 0; i < 3; ++i) {
    b->enemies[i].SetSkill(kWeakBase + 1, 6);  // weak to fire
    b->enemies[i].queuedAction = 0;            // a hit then picks no wander point, which would draw too
  }
  std::srand(1234);
  std::vector<int> picks, elements;
  for (int cast = 0; cast < 5; ++cast) {
    picks.push_back(std::rand() % 3);
    elements.push_back(std::rand() % 7);
  }
  std::srand(1234);
  Run(A(), 0, 39, 5, 7);
  int expected[3] = {0, 0, 0};
  int sprites = 0;
  for (int cast = 0; cast < 5; ++cast) {
    expected[picks[cast]] += elements[cast] == 1 ? 45 : 30;  // fire at strength 10 adds half
    sprites += elements[cast] > 0;
  }
  for (int i = 0; i < 3; ++i) EXPECT_EQ(1000 - b->enemies[i].GetHp(), expected[i]) << "enemy " << i;
  EXPECT_EQ(int(EffectSpots().size()), sprites) << "element 0 shows no effect";
  TearDown();

  // The first roll of the cast sets the power: 0 gives 50, 99 gives 10.4. The
  // rolls after it are the hit's own and, the last two, the end's.
  struct Case {
    int roll;
    int damage;
  } cases[] = {{0, 50}, {99, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.roll);
    SetUp();
    rulestest::ConstantMode() = false;
    Rolls({c.roll, 50, 50, 50, 50, 50, 99, 99});
    std::srand(99);
    Run(A(), 0, 39, 1, 7);
    EXPECT_EQ(1000 - T().GetHp(), c.damage);
    TearDown();
  }
}

TEST_F(Elemental, RandomElementSpellOnAnEmptySideStillRunsItsCourse) {
  T().hp = 0;
  EXPECT_EQ(Run(A(), 0, 39, 2, 7), 127);
  EXPECT_EQ(b->effects, nullptr);
  EXPECT_TRUE(Labels().empty());
  EXPECT_EQ(A().GetHp(), 100) << "side 7 never turns on the caster's own side";
}

TEST_F(Elemental, FirstAidHealsATenthOfMaxHpPerLevel) {
  struct Case {
    int level;
    int maxHp;
    int healed;
  } cases[] = {{10, 1200, 999}, {1, 95, 9}, {5, 300, 150}, {0, 300, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    SetUp();
    CBattleUnit& ally = PartyUnit(1, 150, 100, unittest::Bases{c.maxHp});
    ally.hp = 1;
    std::vector<int> pose;
    EXPECT_EQ(Run(A(), 0, 40, c.level, 1, nullptr, &pose), 128);
    EXPECT_EQ(ally.GetHp(), 1 + c.healed);
    EXPECT_EQ(Labels().back(), "Heal " + std::to_string(c.healed));
    EXPECT_EQ(EffectSpots(), (std::vector<std::pair<int, int>>{{150, 100}}));
    EXPECT_EQ(pose[0], 76);
    EXPECT_EQ(A().aiState, 16);
    TearDown();
  }

  // A fallen ally is not healed.
  SetUp();
  CBattleUnit& ally = PartyUnit(1, 150, 100);
  ally.hp = 0;
  EXPECT_EQ(RunHandler(A(), 40, 10, 1), 128);
  EXPECT_EQ(ally.GetHp(), 0);
  EXPECT_TRUE(Labels().empty());
  EXPECT_EQ(A().aiState, 16);
}

TEST_F(Elemental, BlessingHealsTheCastersWholeSide) {
  CBattleUnit& p1 = PartyUnit(1, 150, 100, unittest::Bases{1000});
  CBattleUnit& p2 = PartyUnit(2, 200, 100, unittest::Bases{20000});
  p1.hp = 1;
  p2.hp = 1;
  A().hp = 1;
  T().hp = 1;
  EXPECT_EQ(Run(A(), 0, 41, 5, 6), 128);
  EXPECT_EQ(p1.GetHp(), 401);
  EXPECT_EQ(p2.GetHp(), 1 + 999);
  EXPECT_EQ(A().GetHp(), 1 + 40);
  EXPECT_EQ(T().GetHp(), 1);
  EXPECT_EQ(A().aiState, 7);
  EXPECT_EQ(EffectSpots().size(), 3u);
  TearDown();

  // An enemy blessing its own side.
  SetUp();
  T().hp = 500;
  A().hp = 1;
  b->enemies[0].gauge = 100;
  Run(T(), 3, 41, 5, 7);
  EXPECT_EQ(T().GetHp(), 900);
  EXPECT_EQ(A().GetHp(), 1);
}

TEST_F(Elemental, TreatmentRollsForEachUnit) {
  // Stage units 0 and 1, the first poisoned. Each roll is the caster's against
  // nobody; above 10 x level it misses.
  struct Case {
    int level;
    std::vector<int> rolls;
    std::vector<std::string> labels;
    bool poisonLeft;
    int hp1;  // unit 1 starts at 10 of 100
  } cases[] = {
      {10, {99, 99}, {"Cure!", "Heal 20"}, false, 30},
      {0, {0, 1}, {"Cure!", "Miss!"}, false, 10},
      {0, {1, 0}, {"Miss!", "Heal 20"}, true, 30},
      {3, {31, 30}, {"Miss!", "Heal 20"}, true, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " rolls " << c.rolls[0] << "," << c.rolls[1]);
    SetUp();
    rulestest::ConstantMode() = false;
    CBattleUnit& p1 = PartyUnit(1, 150, 100);
    p1.hp = 10;
    PutStatus(A(), STATUS_POISON, 3);
    Rolls({c.rolls[0], c.rolls[1], 99, 99});  // the last two are the end's
    EXPECT_EQ(Run(A(), 0, 42, c.level, 6), 128);
    EXPECT_EQ(Labels(), c.labels);
    EXPECT_EQ(A().StatusTurns(STATUS_POISON) > 0, c.poisonLeft);
    EXPECT_EQ(A().GetHp(), 100);
    EXPECT_EQ(p1.GetHp(), c.hp1);
    EXPECT_EQ(EffectSpots().size(), 2u);
    EXPECT_EQ(A().aiState, 16);
    TearDown();
  }

  // No living unit on the side: nothing at all.
  SetUp();
  T().hp = 0;
  EXPECT_EQ(Run(A(), 0, 42, 10, 7), 128);
  EXPECT_TRUE(Labels().empty());
  EXPECT_EQ(b->effects, nullptr);
}

TEST_F(Elemental, MassageShowsTheGainAskedOfTheGauge) {
  struct Case {
    int level;
    int gaugeBefore;
    bool fatigue;
    int gaugeAfter;
    const char* label;
  } cases[] = {
      {5, 50, true, 57, "AP +7％"},
      {5, 95, false, 100, "AP +15％"},
      {0, 40, false, 40, "AP +0％"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    SetUp();
    CBattleUnit& ally = PartyUnit(1, 150, 100);
    ally.gauge = c.gaugeBefore;
    if (c.fatigue) PutStatus(ally, STATUS_OVERWORK, 2);
    EXPECT_EQ(Run(A(), 0, 43, c.level, 1), 128);
    EXPECT_EQ(ally.GetGauge(), c.gaugeAfter);
    EXPECT_EQ(Labels(), std::vector<std::string>{c.label});
    EXPECT_STREQ(b->labels->targetName, ally.name);
    EXPECT_EQ(EffectSpots(), (std::vector<std::pair<int, int>>{{150, 100}}));
    EXPECT_EQ(A().aiState, 16);
    TearDown();
  }

  SetUp();
  CBattleUnit& ally = PartyUnit(1, 150, 100);
  ally.hp = 0;
  ally.gauge = 10;
  EXPECT_EQ(RunHandler(A(), 43, 5, 1), 128);
  EXPECT_EQ(ally.GetGauge(), 10);
  EXPECT_TRUE(Labels().empty());
}

}  // namespace
