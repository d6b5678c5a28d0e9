// The screen-wide blasts run through the dispatcher: step 1 starts the cinematic of
// the element, step 2 strikes and cuts a base stat; the party-wide blast strikes the
// bench too.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/tables.h"
#include "tests/battle/rules_fixture.h"

namespace {

using rulestest::RulesBattle;

class BlastActs : public RulesBattle {
 public:
  void SetUp() override {
    RulesBattle::SetUp();
    AlwaysRoll(50);  // spread x1, plain hits, no stun
    A().gauge = 100;
    for (int i = 0; i < 3; ++i) {
      CBattleUnit& e = i == 0 ? T() : EnemyUnit(i, 400 + 100 * i, 100 + 100 * i);
      e.maxHpBase = e.hp = 1000;
    }
  }
};

TEST_F(BlastActs, CataclysmsPlayTheirCinematicThenStrikeAndCutAStat) {
  struct Case {
    int action, level;
    int CBattleUnit::*base;
    int before, after;
    const char* label;
  } cases[] = {
      {105, 4, &CBattleUnit::defenseBase, 10, 6, "Defense -4"},
      {106, 4, &CBattleUnit::attackBase, 50, 46, "Strength -4"},
      {107, 4, &CBattleUnit::maxHpBase, 1000, 996, "MaxHP -4"},
      {108, 4, &CBattleUnit::speedBase, 40, 36, "Speed -4"},
      {109, 4, &CBattleUnit::evasionBase, 20, 12, "Avoid -8"},
      {110, 4, &CBattleUnit::accuracyBase, 100, 88, "Hit -12"},
      {105, 0, &CBattleUnit::defenseBase, 10, 10, "Defense -0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "action " << c.action << " level " << c.level);
    SetUp();
    b->enemies[2].hp = 0;  // the fallen are not struck
    std::vector<int> hp;
    const int end = RunAction(A(), c.action, c.level, 7, [&](int step) {
      if (step == 1) {
        EXPECT_EQ(b->cinematic, c.action - 104);
        EXPECT_EQ(b->cinematicFrame, 0);
        EXPECT_EQ(T().GetHp(), 1000) << "nothing is struck before the cinematic";
      }
      hp.push_back(b->enemies[1].GetHp());
    }, true);
    EXPECT_EQ(end, 128);
    EXPECT_EQ(A().pose, 76);
    EXPECT_EQ(A().GetGauge(), 100 - gSkillTable[c.action].gaugeCost);
    // Power 15 x L, struck at step 2.
    EXPECT_EQ(rulestest::StepsWhereChanged(hp, 1000), c.level > 0 ? std::vector<int>{2} : std::vector<int>{});
    for (CBattleUnit* u : {&T(), &b->enemies[1]}) {
      EXPECT_EQ(u->*c.base, c.after);
      EXPECT_EQ(LabelsOn(*u).size(), 2u);  // the amount, then the cut
      EXPECT_EQ(LabelsOn(*u).back(), c.label);
      EXPECT_EQ(u->GetHp(), std::min(1000 - 15 * c.level, u->MaxHp()));
    }
    EXPECT_EQ(b->enemies[2].*c.base, c.before) << "a fallen unit keeps its stats";
    TearDown();
  }
}

// A unit the blast misses keeps its stat and shows only the miss.
TEST_F(BlastActs, AMissedUnitKeepsItsStat) {
  b->enemies[1].evasionBase = 500;
  RunAction(A(), 109, 10, 7, [](int) {}, true);
  EXPECT_EQ(b->enemies[1].evasionBase, 500);
  EXPECT_EQ(LabelsOn(b->enemies[1]), std::vector<std::string>{"Miss!"});
  EXPECT_EQ(T().evasionBase, 0);
  ASSERT_NE(b->labels, nullptr);
}

TEST_F(BlastActs, FireBlastCarriesItsElement) {
  T().SetSkill(157, 10);  // full fire resistance at strength 10: nothing gets through
  RunAction(A(), 105, 10, 7, [](int) {}, true);
  EXPECT_EQ(T().GetHp(), 1000);
  EXPECT_EQ(b->enemies[1].GetHp(), 850);
}

// Cast by an enemy, whatever its target: every living party unit, benched or not.
TEST_F(BlastActs, PartyWideBlastStrikesTheBenchToo) {
  PartyUnit(1, 150, 250);
  PartyUnit(3, 50, 300);  // the bench
  PartyUnit(4, 60, 350).hp = 0;
  std::vector<int> cinematics;
  EXPECT_EQ(RunAction(T(), 111, 2, 3, [&](int) { cinematics.push_back(b->cinematic); }, true), 128);
  EXPECT_EQ(cinematics[0], 7);
  for (int i : {0, 1, 3}) EXPECT_EQ(b->party[i].GetHp(), 100 - 30) << i;
  EXPECT_LE(b->party[4].GetHp(), 0);
  EXPECT_EQ(b->enemies[1].GetHp(), 1000);
}

}  // namespace
