// The special actions run through the dispatcher against a small scripted battle:
// revivals, the draining wave and bite, robbery, vanishing, the speed thread, the
// gauge charge, the rot cloud, resurrection, the glare, the bench strike, the death
// touch and the turn-scaled blast. Splitting needs enemy files: see the scene tests.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "battle/battle_effect.h"
#include "core/tables.h"
#include "tests/battle/rules_fixture.h"

namespace {

using rulestest::RulesBattle;
using rulestest::StepsWhereChanged;
using unittest::PutStatus;

class SpecialActs : public RulesBattle {
 public:
  void SetUp() override {
    RulesBattle::SetUp();
    AlwaysRoll(50);  // spread x1, plain hits, no stun
    A().gauge = 100;
    A().aiState = 7;
    T().gauge = 100;
    T().aiState = 7;
    T().maxHpBase = T().hp = 1000;
  }
  // Enemies 1 and 2 at (500, 200) and (600, 300) with 1000 HP.
  void MoreEnemies() {
    for (int i = 1; i < 3; ++i) EnemyUnit(i, 400 + 100 * i, 100 + 100 * i).maxHpBase = 1000;
    for (int i = 1; i < 3; ++i) b->enemies[i].hp = 1000;
  }
};

// Every special action: its handler, the step it ends at, its payment and pose.
TEST_F(SpecialActs, EachEndsAtItsStepAndPaysOnce) {
  struct Case {
    int action, level, target, endStep;
    const char* handler;
    int pose;  // -1: left as it was
    bool walksOff;
  } cases[] = {
      {77, 6, 16, 128, "ActReviveAlly", 76, false},     {78, 2, 7, 256, "ActDrainWave", 76, false},
      {80, 3, 3, 128, "ActRob", 76, true},              {85, 3, 3, 128, "ActDrainBlood", -1, true},
      {88, 3, 3, 128, "ActSlowTarget", 76, true},       {89, 3, 0, 256, "ActChargeUp", 76, true},
      {90, 3, 7, 128, "ActRotCloud", 76, false},        {93, 3, 7, 128, "ActResurrection", 76, false},
      {95, 3, 7, 47, "ActGlare", 76, true},             {95, 0, 7, 15, "ActGlare", 76, true},
      {97, 3, 7, 128, "ActBenchStrike", 76, false},     {98, 3, 3, 128, "ActDeathTouch", 72, true},
      {99, 3, 7, 128, "ActTurnScaledBlast", 76, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "action " << c.action << " level " << c.level);
    SetUp();
    A().pose = 5;
    EXPECT_STREQ(CBattle::HandlerName(c.action), c.handler);
    std::vector<int> gauge;
    EXPECT_EQ(RunAction(A(), c.action, c.level, c.target, [&](int) { gauge.push_back(A().GetGauge()); }),
              c.endStep);
    const int cost = gSkillTable[c.action].gaugeCost;
    EXPECT_EQ(gauge[0], 100 - cost) << "paid at step 1";
    EXPECT_EQ(StepsWhereChanged(gauge, 100), cost == 0 ? std::vector<int>{} : std::vector<int>{1}) << "and only then";
    EXPECT_EQ(A().pose, c.pose < 0 ? 5 : c.pose);
    EXPECT_EQ(A().aiState == 16, c.walksOff);
    EXPECT_EQ(A().GetStep(), -10);
    TearDown();
  }
}

TEST_F(SpecialActs, ReviveAllyRaisesAFallenMemberFromLevelSix) {
  struct Case {
    int level, hp, expectedHp;
    const char* label;
  } cases[] = {
      {10, 0, 350, "Resurrect!"}, {6, 0, 70, "Resurrect!"}, {5, 0, 0, "Miss!"},
      {10, 200, 200, "Miss!"},    {0, -20, -20, "Miss!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " hp " << c.hp);
    SetUp();
    CBattleUnit& fallen = PartyUnit(1, 200, 300, unittest::Bases{.hp = 700});
    fallen.hp = c.hp;
    RunAction(A(), 77, c.level, 17);
    EXPECT_EQ(fallen.GetHp(), c.expectedHp);
    EXPECT_EQ(LabelsOn(fallen), std::vector<std::string>{c.label});
    EXPECT_EQ(EffectCount(), c.expectedHp > 0 && c.hp <= 0 ? 1 : 0);
    if (c.expectedHp > 0 && c.hp <= 0) EXPECT_EQ(fallen.pose, 0) << "up again";
    TearDown();
  }
  // An empty party slot: nothing but the sound, not even a label.
  RunAction(A(), 77, 10, 20);
  EXPECT_TRUE(Labels().empty());
  EXPECT_EQ(EffectCount(), 0);
}

// Each wave hit's result is summed (a miss adds -1) and shared out as healing on the
// other side; a shower of turning pieces falls on every even step.
TEST_F(SpecialActs, DrainWaveSharesWhatItDrainsAndShedsParticles) {
  MoreEnemies();
  b->enemies[2].evasionBase = 500;  // always missed
  CBattleUnit& ally = PartyUnit(1, 150, 250);
  A().hp = 10;
  ally.hp = 20;
  EXPECT_EQ(RunAction(A(), 78, 4, 7, [](int) {}, true), 256);
  EXPECT_EQ(T().GetHp(), 1000 - 48);
  EXPECT_EQ(b->enemies[1].GetHp(), 1000 - 48);
  EXPECT_EQ(b->enemies[2].GetHp(), 1000);
  // (48 + 48 - 1) / 2 = 47 each.
  EXPECT_EQ(A().GetHp(), 10 + 47);
  EXPECT_EQ(ally.GetHp(), 20 + 47);
  EXPECT_EQ(LabelsOn(ally), std::vector<std::string>{"Heal 47"});

  int pieces = 0, bands = 0;
  for (CBattleEffect* e = b->effects; e; e = e->next) {
    if (e->kind == EFFECT_SPIN) {
      ++pieces;
      EXPECT_GE(e->param, 8);
      EXPECT_LT(e->param, 4 * 34);
      EXPECT_GE(e->vx, 0.0) << "the actor faces right: the shower drifts from the left edge";
    } else if (e->kind == EFFECT_BAND) {
      ++bands;
      EXPECT_EQ(e->param, 0xFFFFE0);
      EXPECT_EQ(e->y, A().GetY() + 32);
    }
  }
  EXPECT_EQ(pieces, 128) << "steps 2, 4 .. 256";
  EXPECT_EQ(bands, 1);
}

TEST_F(SpecialActs, DrainWaveWithNothingDrainedHealsZero) {
  T().evasionBase = 500;
  A().hp = 10;
  RunAction(A(), 78, 4, 7);
  EXPECT_EQ(A().GetHp(), 10);
  EXPECT_EQ(LabelsOn(A()), std::vector<std::string>{"Heal 0"});
}

// An enemy robs the party; ability 198 on the stage keeps tenths of it back.
TEST_F(SpecialActs, RobberyTakesAShareOfTheMoney) {
  struct Case {
    int level, money, guard, taken;
  } cases[] = {
      {5, 1234, 0, 123}, {5, 1234, 3, 86}, {10, 1000, 0, 200}, {10, 1000, 10, 0},
      {10, 0, 0, 0},     {10, -500, 0, 0}, {10, INT_MAX, 0, 429496729},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " money " << c.money << " guard " << c.guard);
    SetUp();
    gs->money = c.money;
    if (c.guard) PartyUnit(1, 150, 250).SetSkill(198, c.guard);
    RunAction(T(), 80, c.level, 0);
    EXPECT_EQ(gs->money, c.money - c.taken);
    char text[48];
    std::snprintf(text, sizeof text, "Robbed!\n %d MS ", c.taken);
    EXPECT_EQ(LabelsOn(A()), std::vector<std::string>{text});
    EXPECT_EQ(b->prizeBase, 0) << "the money is gone, not won back";
    TearDown();
  }
  // No target: nothing taken, no label.
  gs->money = 1000;
  A().hp = 0;
  RunHandler(T(), 80, 10, 0);
  EXPECT_EQ(gs->money, 1000);
  EXPECT_TRUE(Labels().empty());
}

TEST_F(SpecialActs, VanishFellsTheActorWithoutPaying) {
  T().pose = 76;
  EXPECT_EQ(RunAction(T(), 84, 5, 0), 1);
  EXPECT_LE(T().GetHp(), 0);
  EXPECT_EQ(T().pose, 88);
  EXPECT_EQ(T().GetGauge(), 100);
  EXPECT_EQ(T().GetStep(), -10);
  EXPECT_EQ(LabelsOn(T()), std::vector<std::string>{"Vanish..."});
}

TEST_F(SpecialActs, DrainBloodGrowsWithWoundsAndHealsWhatItDealt) {
  struct Case {
    int evasion;
    int targetLoss, actorHp;
  } cases[] = {{20, 35, 75}, {500, 0, 40}};  // 5 + 60 x 0.1 x 5 = 35; a miss heals 0
  for (const Case& c : cases) {
    SCOPED_TRACE(c.evasion);
    SetUp();
    T().evasionBase = c.evasion;
    A().hp = 40;
    RunAction(A(), 85, 5, 3);
    EXPECT_EQ(T().GetHp(), 1000 - c.targetLoss);
    EXPECT_EQ(A().GetHp(), c.actorHp);
    EXPECT_EQ(LabelsOn(A()).size(), 1u) << "the heal's label, Heal 0 after a miss";
    TearDown();
  }
  // Nothing to bite: no hit and no heal.
  T().hp = 0;
  A().hp = 40;
  RunHandler(A(), 85, 5, 3);
  EXPECT_EQ(A().GetHp(), 40);
  EXPECT_TRUE(Labels().empty());
}

TEST_F(SpecialActs, SpeedThreadAndGaugeChargeAndRotCloud) {
  RunAction(A(), 88, 3, 3);
  EXPECT_EQ(T().speedBase, 40 - 30);
  ASSERT_NE(b->labels, nullptr);
  EXPECT_STREQ(b->labels->text, "Speed -30");
  EXPECT_EQ(b->labels->baseY, T().GetY() + 30);
  TearDown();

  // The label shows the gain asked for; Fatigue halves the gain itself.
  for (bool fatigued : {false, true}) {
    SetUp();
    A().gauge = 20;
    if (fatigued) PutStatus(A(), STATUS_OVERWORK, 3);
    RunAction(A(), 89, 5, 0);
    EXPECT_EQ(A().GetGauge(), fatigued ? 45 : 70);
    EXPECT_EQ(LabelsOn(A()), std::vector<std::string>{"AP +50％ !"});
    TearDown();
  }

  SetUp();
  MoreEnemies();
  b->enemies[1].hp = 0;
  RunAction(A(), 90, 4, 7);
  for (CBattleUnit* u : {&T(), &b->enemies[2]}) {
    EXPECT_EQ(u->MaxHp(), 980);
    EXPECT_EQ(u->GetHp(), 980) << "HP follows the lower maximum";
    EXPECT_EQ(LabelsOn(*u), std::vector<std::string>{"MaxHP -20"});
  }
  EXPECT_EQ(b->enemies[1].MaxHp(), 1000) << "the fallen are passed over";
  EXPECT_EQ(EffectCount(), 2);
}

// Resurrection raises every fallen enemy unit with a record, whoever casts it.
TEST_F(SpecialActs, ResurrectionRaisesTheFallenEnemies) {
  EnemyUnit(1, 500, 200, unittest::Bases{.hp = 200}).hp = 0;
  b->enemies[2].Setup(100, nullptr, 0, -1);  // an empty enemy slot
  RunAction(A(), 93, 5, 7);
  EXPECT_EQ(b->enemies[1].GetHp(), 100);
  EXPECT_EQ(LabelsOn(b->enemies[1]), std::vector<std::string>{"Resurrect!"});
  EXPECT_EQ(LabelsOn(T()), std::vector<std::string>{"Miss!"});
  EXPECT_EQ(b->enemies[2].GetHp(), -100);
  EXPECT_EQ(Labels().size(), 2u);
  EXPECT_EQ(EffectCount(), 1);
}

// A slot whose enemy file is missing keeps nothing of the unit it held before, so
// nothing rises there.
TEST_F(SpecialActs, ResurrectionLeavesAnEnemyWithoutAFileDown) {
  EnemyUnit(1, 500, 200).hp = 0;              // what the last battle left
  b->enemies[1].Setup(1099, gs.get(), 0, -1);  // no file for enemy 999
  EXPECT_EQ(b->enemies[1].MaxHp(), 0);
  RunAction(A(), 93, 10, 7);
  EXPECT_LE(b->enemies[1].GetHp(), 0);
  EXPECT_TRUE(LabelsOn(b->enemies[1]).empty());
}

TEST_F(SpecialActs, GlareStrikesInWavesSixteenStepsApart) {
  MoreEnemies();
  std::vector<int> loss;
  auto sideLoss = [&] { return 3000 - T().GetHp() - b->enemies[1].GetHp() - b->enemies[2].GetHp(); };
  EXPECT_EQ(RunAction(A(), 95, 3, 7, [&](int) { loss.push_back(sideLoss()); }, true), 47);
  EXPECT_EQ(StepsWhereChanged(loss, 0), (std::vector<int>{1, 17, 33}));
  EXPECT_EQ(loss.back(), 9) << "1 HP on each of three units, three times";
}

TEST_F(SpecialActs, BenchStrikeFellsTheWholeBench) {
  for (int i = 3; i < 6; ++i) PartyUnit(i, 50, 50 * i);
  PartyUnit(1, 150, 250);
  RunAction(T(), 97, 1, 0);
  for (int i = 3; i < 6; ++i) EXPECT_LE(b->party[i].GetHp(), 0) << i;
  EXPECT_EQ(b->party[1].GetHp(), 100) << "the stage is spared";
  EXPECT_EQ(A().GetHp(), 100);
}

TEST_F(SpecialActs, DeathTouchKillsOnARollBelowTheLevelSquared) {
  struct Case {
    int level, roll;
    bool dies;
  } cases[] = {{1, 0, true}, {1, 1, false}, {5, 24, true}, {5, 25, false}, {10, 99, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " roll " << c.roll);
    SetUp();
    T().defenseBase = 0;
    rulestest::ConstantMode() = false;
    if (c.dies)
      Rolls({c.roll});
    else
      Rolls({c.roll, 50, 0, 50, 0, 99});  // then a plain weapon hit
    RunAction(A(), 98, c.level, 3);
    if (c.dies) {
      EXPECT_LE(T().GetHp(), 0);
      EXPECT_EQ(LabelsOn(T()), std::vector<std::string>{"Death..."});
      EXPECT_EQ(b->labels->baseY, T().GetY() + 20);
    } else {
      EXPECT_EQ(T().GetHp(), 1000 - A().Attack());
    }
    TearDown();
  }
}

TEST_F(SpecialActs, TurnScaledBlastGrowsWithTheTurn) {
  MoreEnemies();
  b->turn = 3;
  RunAction(A(), 99, 7, 7);
  for (CBattleUnit& e : b->enemies) EXPECT_EQ(e.GetHp(), 1000 - 21);
  EXPECT_EQ(EffectCount(), 3);
}

}  // namespace
