// The action dispatcher: the handler table, rising steps until the end, the spell
// money cost, the lost target, the end of an action with its extra action and hit
// and away, and the label and effect spawns.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "battle/battle_effect.h"
#include "core/tables.h"
#include "tests/battle/rules_fixture.h"

namespace {

using rulestest::RulesBattle;

class Dispatch : public RulesBattle {
 public:
  void Ready(CBattleUnit& u, int action, int level, int target) {
    u.action = action;
    u.actionLevel = level;
    u.targetSlot = target;
    u.step = 1;
    u.gauge = 100;
    u.aiState = 7;
  }
};

TEST_F(Dispatch, EveryHandledIdHasItsHandler) {
  // The ids without a handler; every other id up to 112 has one.
  std::set<int> none = {0, 1, 3, 7, 9, 13, 14, 15, 38, 51, 79, 101, 102, 103, 104};
  for (int id = 62; id <= 76; ++id) none.insert(id);
  int handled = 0;
  for (int id = 0; id < kSkillCount; ++id) {
    const bool expected = id <= 112 && !none.count(id);
    EXPECT_EQ(CBattle::HandlerFor(id) != nullptr, expected) << "action " << id;
    EXPECT_EQ(CBattle::HandlerName(id) != nullptr, expected) << "action " << id;
    handled += expected;
  }
  EXPECT_EQ(handled, 83);
  EXPECT_EQ(CBattle::HandlerFor(-1), nullptr);
  EXPECT_EQ(CBattle::HandlerFor(200), nullptr);
  EXPECT_STREQ(CBattle::HandlerName(31), "ActElementStrike");
  EXPECT_STREQ(CBattle::HandlerName(55), "ActSong");
  EXPECT_STREQ(CBattle::HandlerName(105), "ActCataclysm");
  EXPECT_EQ(CBattle::HandlerFor(16), &CBattle::ActNormalAttack);
  EXPECT_EQ(CBattle::HandlerFor(112), &CBattle::ActSecondStrike);
}

TEST_F(Dispatch, StepsRiseUntilTheHandlerEnds) {
  AlwaysRoll(50);
  T().defenseBase = 0;
  Ready(A(), 16, 1, 3);
  int ticks = 0;
  while (A().GetStep() > 0 && ticks < 1000) {
    const int before = A().GetStep();
    b->RunActionTick(0);
    ++ticks;
    if (A().GetStep() > 0) ASSERT_EQ(A().GetStep(), before + 1);
    if (before == 1) {
      EXPECT_EQ(A().pose, 68);
      EXPECT_EQ(T().GetHp(), 50);
      EXPECT_EQ(A().GetGauge(), 100 - gSkillTable[16].gaugeCost);
    }
    if (before == 32) EXPECT_EQ(A().pose, 72);
  }
  EXPECT_EQ(ticks, 128);
  EXPECT_EQ(A().GetStep(), -10);
  EXPECT_EQ(T().GetHp(), 50) << "one hit only";
  EXPECT_EQ(b->actionUsed[16], 1);

  // A unit whose step is not positive is not stepped.
  b->RunActionTick(0);
  EXPECT_EQ(A().GetStep(), -10);
}

TEST_F(Dispatch, IdsWithoutAHandlerEndAtOnceWithoutPaying) {
  for (int action : {3, 64, 79, 113}) {
    SCOPED_TRACE(action);
    SetUp();
    AlwaysRoll(99);
    Ready(A(), action, 1, 3);
    b->RunActionTick(0);
    EXPECT_EQ(A().GetStep(), -10);
    EXPECT_EQ(A().GetAction(), 0);
    EXPECT_EQ(A().GetGauge(), 100);
    int used = 0;
    for (int i = 0; i < 80; ++i) used += b->actionUsed[i];
    EXPECT_EQ(used, action < 80 ? 1 : 0);
    if (action < 80) EXPECT_EQ(b->actionUsed[action], 1);
    TearDown();
  }
}

// Every id with a handler runs its own: after its first step none has ended at once
// with nothing but the payment, except vanish, which falls.
TEST_F(Dispatch, EveryHandledIdActsBeyondItsFirstStep) {
  for (int id = 0; id < kSkillCount; ++id) {
    if (!CBattle::HandlerFor(id)) continue;
    SCOPED_TRACE(testing::Message() << "action " << id << " " << CBattle::HandlerName(id));
    SetUp();
    AlwaysRoll(50);
    T().maxHpBase = T().hp = 5000;
    A().SetSkill(ABILITY_MACHINE, 1);  // a recoil does not knock the actor out of its action
    const int target = ActionRecord(id).targetsOwnSingle ? 0 : ActionRecord(id).targetsOtherAll ? 7 : 3;
    Ready(A(), id, 5, id == 77 ? 16 : target);
    b->RunActionTick(0);
    if (id == 84)
      EXPECT_LE(A().GetHp(), 0);
    else
      EXPECT_EQ(A().GetStep(), 2);
    if (b->labels) b->labels->FreeList();
    b->labels = nullptr;
    if (b->effects) b->effects->FreeList();
    b->effects = nullptr;
    TearDown();
  }
}

TEST_F(Dispatch, SpellsCostMoneyUnderThrift) {
  struct Case {
    int slot;
    int level;
    int step;
    int money;
    const char* label;
  } cases[] = {
      {0, 10, 1, 40, "-10 MS..."}, {0, 1, 1, -50, "-100 MS..."}, {0, 0, 1, 50, nullptr},
      {3, 10, 1, 50, nullptr},     {0, 10, 2, 50, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "slot " << c.slot << " level " << c.level);
    SetUp();
    AlwaysRoll(99);
    gs->money = 50;
    CBattleUnit& u = c.slot == 0 ? A() : T();
    if (c.level) u.SetSkill(183, c.level);
    Ready(u, 32, 1, c.slot == 0 ? 3 : 0);
    u.step = c.step;
    b->RunActionTick(c.slot);
    EXPECT_EQ(gs->money, c.money);
    if (c.label) {
      ASSERT_FALSE(Labels().empty());
      EXPECT_EQ(Labels().front(), c.label);
      EXPECT_EQ(b->labels->actionId, 32);
      EXPECT_STREQ(b->labels->actorName, u.name);
      EXPECT_STREQ(b->labels->targetName, u.name);
    } else {
      EXPECT_FALSE(HasLabel("-10 MS..."));
    }
    EXPECT_EQ(b->actionUsed[32], c.slot == 0 ? 1 : 0);
    TearDown();
  }
}

TEST_F(Dispatch, LostTargetIsChosenAgainAtTheFirstStep) {
  AlwaysRoll(50);
  // Enemy slot 4 is empty; slot 3 is the nearest living opponent.
  // A spell does not walk: the new target is acted on in the same tick.
  ASSERT_FALSE(gSkillTable[32].walks);
  Ready(A(), 32, 1, 4);
  b->RunActionTick(0);
  EXPECT_EQ(A().TargetSlot(), 3);
  EXPECT_EQ(A().GetGauge(), 100 - gSkillTable[32].gaugeCost);
  TearDown();

  // A strike has to walk to the new target: the action ends unpaid.
  SetUp();
  AlwaysRoll(50);
  Ready(A(), 16, 1, 4);
  b->RunActionTick(0);
  EXPECT_EQ(A().TargetSlot(), 3);
  EXPECT_EQ(A().GetStep(), -10);
  EXPECT_EQ(A().GetGauge(), 100);
  EXPECT_EQ(T().GetHp(), 100);
  TearDown();

  // Whole sides are never chosen again.
  SetUp();
  AlwaysRoll(50);
  Ready(A(), 32, 1, 7);
  b->RunActionTick(0);
  EXPECT_EQ(A().TargetSlot(), 7);
}

TEST_F(Dispatch, EndActionDrawsExtraActions) {
  struct Case {
    const char* name;
    int level;
    int phase;
    int roll;
    bool extra;
  } cases[] = {
      {"level 10 always", 10, 32, 99, true},
      {"level 3 below 30", 3, 32, 29, true},
      {"level 3 at 30", 3, 32, 30, false},
      {"only while the turn runs", 10, 2, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    AlwaysRoll(c.roll);
    b->phase = c.phase;
    A().SetSkill(16, 1);
    A().SetSkill(194, c.level);
    A().gauge = 100;
    A().action = 0;
    b->EndAction(&A(), false);
    EXPECT_EQ(A().GetAction(), c.extra ? 16 : 0);
    if (c.extra) EXPECT_EQ(A().TargetSlot(), 3);
    TearDown();
  }

  // A unit that can still pay for its queued action is not done: no extra action.
  SetUp();
  AlwaysRoll(0);
  A().SetSkill(16, 1);
  A().SetSkill(194, 10);
  A().gauge = 100;
  A().action = 17;
  A().queuedAction = 112;
  A().step = 64;
  b->EndAction(&A(), false);
  EXPECT_EQ(A().GetAction(), 112);
}

TEST_F(Dispatch, HitAndAwayLeavesTheStage) {
  AlwaysRoll(0);
  A().SetSkill(195, 10);
  A().gauge = 81;
  A().charge = 30;
  b->EndAction(&A(), true);
  EXPECT_EQ(b->stage[0], nullptr);
  EXPECT_EQ(A().GetGauge(), 40);
  EXPECT_EQ(A().charge, 0);
  EXPECT_EQ(A().pose, 0);
  TearDown();

  // An enemy has no stage entry to leave; a roll at 10 x level stays.
  SetUp();
  AlwaysRoll(0);
  T().SetSkill(195, 10);
  T().gauge = 80;
  b->EndAction(&T(), false);
  EXPECT_EQ(T().GetGauge(), 80);
  TearDown();

  SetUp();
  AlwaysRoll(50);
  A().SetSkill(195, 5);
  A().gauge = 80;
  A().pose = 68;
  b->EndAction(&A(), false);
  EXPECT_EQ(b->stage[0], &A());
  EXPECT_EQ(A().pose, 68);
}

TEST_F(Dispatch, LabelsAndEffectsAreKeptInsideTheField) {
  b->ticks = 77;
  b->ShowLabel("a", "x", "y", 5, -160, 0, 0);
  b->ShowLabel("b", "x", "y", 5, -159, 0, 9.0);
  b->ShowLabel("c", "x", "y", 5, 799, 0, 0);
  b->ShowLabel("d", "x", "y", 5, 800, 0, 0);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"b", "c"}));
  EXPECT_EQ(b->labels->tick, 77);

  b->SpawnEffect(17, -160, 0, 0, 0, 0, 0);
  b->SpawnEffect(17, 100, 0, 0, 0, 0, 1);
  b->SpawnEffect(17, 800, 0, 0, 0, 0, 2);
  b->SpawnEffect(17, 799, 0, 0, 0, 0, 3);
  ASSERT_NE(b->effects, nullptr);
  EXPECT_EQ(b->effects->param, 1);
  ASSERT_NE(b->effects->next, nullptr);
  EXPECT_EQ(b->effects->next->param, 3);
  EXPECT_EQ(b->effects->next->next, nullptr);
}

}  // namespace
