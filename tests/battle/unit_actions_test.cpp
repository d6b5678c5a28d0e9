// The gauge and its modes, the current and queued action, the action tests, damage
// with knock-back and the last stand of ability 176, the enemy's choice of action,
// and the small setters the battle leans on.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "battle/battle_unit.h"
#include "core/tables.h"
#include "tests/battle/unit_fixture.h"

namespace {

using unittest::MakeBare;
using unittest::PutStatus;

constexpr int kAttack = 16;      // walks; cost 15
constexpr int kFireSpell = 32;   // does not walk; cost 20
constexpr int kGuardStance = 8;  // cost 5

class UnitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(gSkillTable[kAttack].gaugeCost, 15);
    ASSERT_TRUE(gSkillTable[kAttack].walks);
    ASSERT_EQ(gSkillTable[kFireSpell].gaugeCost, 20);
    ASSERT_FALSE(gSkillTable[kFireSpell].walks);
    ASSERT_EQ(gSkillTable[kGuardStance].gaugeCost, 5);
    std::srand(11);
    MakeBare(u);
  }
  CBattleUnit u;
};

TEST_F(UnitTest, GaugeLimitsAndModes) {
  EXPECT_EQ(u.SetGauge(140), 100);
  EXPECT_EQ(u.SetGauge(-3), 0);
  EXPECT_EQ(u.AddGauge(70), 70);
  EXPECT_EQ(u.AddGauge(70), 70);  // the amount asked for, before the limit
  EXPECT_EQ(u.GetGauge(), 100);

  // A full gauge at the check: full mode, triple time scale.
  u.UpdateGaugeMode();
  EXPECT_EQ(u.GaugeMode(), 1);
  EXPECT_DOUBLE_EQ(u.TimeScale(), 3.0);
  // Paying in full mode spends it; the next check empties the gauge.
  u.SetAction(kAttack, false);
  u.SetAction(0, true);
  EXPECT_EQ(u.GaugeMode(), 2);
  EXPECT_EQ(u.GetGauge(), 85);
  EXPECT_DOUBLE_EQ(u.TimeScale(), 3.0);
  u.UpdateGaugeMode();
  EXPECT_EQ(u.GaugeMode(), 0);
  EXPECT_EQ(u.GetGauge(), 0);
  EXPECT_DOUBLE_EQ(u.TimeScale(), 1.0);

  // A slow-down lasts until the next check.
  u.SlowDown(false);
  EXPECT_DOUBLE_EQ(u.TimeScale(), 1.0);
  u.SlowDown(true);
  EXPECT_DOUBLE_EQ(u.TimeScale(), -1.0);
  u.EndTurn();
  EXPECT_DOUBLE_EQ(u.TimeScale(), 1.0);

  // Paying nothing in full mode keeps the mode.
  u.SetGauge(100);
  u.UpdateGaugeMode();
  u.SetAction(0, true);
  EXPECT_EQ(u.GaugeMode(), 1);
  EXPECT_EQ(u.GetGauge(), 100);
}

TEST_F(UnitTest, ActionQueueAndSteps) {
  u.SetGauge(50);
  u.SetAction(kAttack, false);
  EXPECT_EQ(u.GetAction(), kAttack);
  u.SetStep(1);
  // While the action runs, paying takes its cost and the next action waits.
  u.SetAction(kFireSpell, true);
  EXPECT_EQ(u.GetGauge(), 35);
  EXPECT_EQ(u.GetAction(), kAttack);
  EXPECT_EQ(u.queuedAction, kFireSpell);
  u.SetStep(2);
  EXPECT_EQ(u.GetAction(), kAttack);
  u.SetStep(-10);
  EXPECT_EQ(u.GetAction(), kFireSpell);
  EXPECT_EQ(u.queuedAction, -1);
  u.SetStep(0);
  EXPECT_EQ(u.GetAction(), kFireSpell);

  u.charge = 300;
  u.ResetAction();
  EXPECT_EQ(u.GetAction(), 0);
  EXPECT_EQ(u.GetStep(), 0);
  EXPECT_EQ(u.queuedAction, 0);
  EXPECT_EQ(u.charge, 0);
  EXPECT_EQ(u.aiState, 7);
}

TEST_F(UnitTest, CanActIsDoneIsIdle) {
  struct Case {
    int action, queued, gauge, step, charge, knock, hp;
    bool canAct, idle;
  } cases[] = {
      {0, -1, 100, -10, 0, 0, 50, false, true},
      {0, 0, 100, -10, 0, 0, 50, false, true},
      {kAttack, -1, 15, -10, 0, 0, 50, true, true},
      {kAttack, -1, 14, -10, 0, 0, 50, false, true},
      {kAttack, -1, 0, 3, 0, 0, 50, true, false},   // running: already paid for
      {0, kAttack, 0, -10, 0, 0, 50, true, true},   // action 0 costs nothing
      {kAttack, -1, 50, 0, 1, 0, 50, true, false},  // charging
      {kAttack, -1, 50, 0, 0, 5, 50, true, false},  // knocked back
      {kAttack, -1, 50, 0, 0, 0, 0, true, false},   // down
  };
  for (const Case& c : cases) {
    u.action = c.action;
    u.queuedAction = c.queued;
    u.gauge = c.gauge;
    u.step = c.step;
    u.charge = c.charge;
    u.knockTimer = c.knock;
    u.hp = c.hp;
    EXPECT_EQ(u.CanAct(), c.canAct) << c.action << " " << c.gauge << " " << c.step;
    EXPECT_EQ(u.IsDone(), !c.canAct) << c.action << " " << c.gauge << " " << c.step;
    EXPECT_EQ(u.IsIdle(), c.idle) << c.action << " " << c.charge << " " << c.knock;
  }
}

TEST_F(UnitTest, HitKnocksBackAndBreaksOffTheAction) {
  u.SetGauge(60);
  u.SetAction(kAttack, false);
  u.SetStep(4);
  u.SetAction(kFireSpell, false);  // queued
  u.charge = 200;
  PutStatus(u, STATUS_POISON, 2);
  u.TakeDamage(30, 0, -1, 1.5, 50);
  EXPECT_EQ(u.GetHp(), 70);
  EXPECT_EQ(u.pose, 80);
  EXPECT_EQ(u.KnockTimer(), 256);
  EXPECT_EQ(u.GetDir(), 3);
  EXPECT_DOUBLE_EQ(u.vx, -1.5 / 4);
  EXPECT_EQ(u.vy, 0);
  EXPECT_EQ(u.charge, 0);
  EXPECT_EQ(u.GetStep(), -10);
  EXPECT_EQ(u.GetAction(), kAttack);  // the queued action does not move up
  EXPECT_EQ(u.queuedAction, kFireSpell);
  EXPECT_EQ(u.shownStatus, 0);
  EXPECT_EQ(u.MaxDamageTaken(), 30);

  // A dodge: the same push with the dodge pose, whatever the amount.
  MakeBare(u);
  u.TakeDamage(0, 1, 1, 0.0, 0);
  EXPECT_EQ(u.pose, 84);
  EXPECT_EQ(u.KnockTimer(), 64);
  EXPECT_EQ(u.GetDir(), 1);
  EXPECT_EQ(u.shownStatus, -1);

  // No knock strength: HP only.
  MakeBare(u);
  u.facing = 0;
  u.SetStep(2);
  u.TakeDamage(10, 0, 1, 0.0, 0);
  EXPECT_EQ(u.GetHp(), 90);
  EXPECT_EQ(u.pose, 0);
  EXPECT_EQ(u.GetStep(), 2);
  EXPECT_EQ(u.GetDir(), 0);
}

TEST_F(UnitTest, DamageSendsAnIdleUnitWandering) {
  u.x = 200;
  u.y = 100;
  u.facing = 1;
  u.TakeDamage(5, 0, 1, 0.0, 0);  // AI state 7, nothing queued
  EXPECT_EQ(u.aiState, 16);
  const double dx = u.MovePointX() - 200, dy = u.MovePointY() - 100;
  const double d = std::hypot(dx, dy);
  EXPECT_GE(d, 48.0);
  EXPECT_LE(d, 150.0);
  EXPECT_GE(dx, 0.0);  // ahead of a unit facing left means x grows

  // A unit walking to a target and able to pay keeps its goal.
  MakeBare(u);
  u.SetGauge(50);
  u.SetAction(kAttack, false);
  u.SetTarget(4);
  u.TakeDamage(5, 0, 1, 0.0, 0);
  EXPECT_EQ(u.aiState, 4);
  // One that cannot pay reads as state 7 and wanders off.
  u.SetGauge(0);
  u.TakeDamage(5, 0, 1, 0.0, 0);
  EXPECT_EQ(u.aiState, 16);
}

TEST_F(UnitTest, HealingAndTheLargestLoss) {
  u.TakeDamage(60, 0, 1, 0.0, 0);
  u.TakeDamage(-25, 0, 1, 0.0, 0);
  EXPECT_EQ(u.GetHp(), 65);
  EXPECT_EQ(u.MaxDamageTaken(), 60);
  u.TakeDamage(-500, 0, 1, 0.0, 0);
  EXPECT_EQ(u.GetHp(), 100);
  EXPECT_EQ(u.MaxDamageTaken(), 60);
  u.AddMaxHpBase(-30);  // HP follows a lower maximum
  EXPECT_EQ(u.GetHp(), 70);
  u.TakeDamage(5, 0, 1, 0.0, 0);
  EXPECT_EQ(u.MaxDamageTaken(), 60);
  EXPECT_FALSE(u.IsKnown(0));
}

TEST_F(UnitTest, LethalHitsAndTheLastStand) {
  struct Case {
    int level, roll, startHp;
    bool survives;
  } cases[] = {
      {0, 99, 100, false},
      {10, 21, 100, true},   // 100 - 21 = 79 < 80
      {10, 20, 100, false},  // 80 is not below 80
      {10, 99, 99, false},   // not full: no last stand
      {1, 93, 100, true},    // 7 < 8
      {1, 92, 100, false},
  };
  for (const Case& c : cases) {
    MakeBare(u);
    if (c.level) u.SetSkill(176, c.level);
    u.hp = c.startHp;
    u.SetAction(kAttack, false);
    u.charge = 40;
    u.TakeDamage(500, 0, 1, 1.0, c.roll);
    EXPECT_TRUE(u.IsKnown(0)) << c.level << " " << c.roll;
    if (c.survives) {
      EXPECT_EQ(u.GetHp(), 1) << c.level << " " << c.roll;
      EXPECT_EQ(u.pose, 80);
      continue;
    }
    EXPECT_EQ(u.GetHp(), 0) << c.level << " " << c.roll;
    EXPECT_EQ(u.pose, 88);
    EXPECT_EQ(u.GetAction(), 0);
    EXPECT_EQ(u.queuedAction, -1);
    EXPECT_EQ(u.GetStep(), -10);
    EXPECT_EQ(u.KnockTimer(), 0);
    EXPECT_EQ(u.shownStatus, -1);
  }
  u.SetGauge(40);
  u.Revive(33);
  EXPECT_EQ(u.GetHp(), 33);
  EXPECT_EQ(u.pose, 0);
  EXPECT_EQ(u.GetGauge(), 0);
}

class AiTest : public UnitTest {
 protected:
  // Slot s holds skill ids[s] at level s + 1.
  void Give(const std::vector<int>& ids) {
    for (size_t s = 0; s < ids.size(); ++s) u.SetSkill(ids[s], int(s) + 1);
  }
};

TEST_F(AiTest, HighestAffordablePriorityOfTheTurnsRow) {
  Give({kAttack, kFireSpell, kGuardStance});
  u.aiPriority[2][0] = 5;
  u.aiPriority[2][1] = 9;
  u.aiPriority[2][2] = 1;
  u.aiSingle[2][1] = true;
  u.aiAll[2][1] = true;
  u.aiSingle[2][0] = true;
  struct Case {
    int turn, gauge, action, level;
    bool single, all;
  } cases[] = {
      {3, 50, kFireSpell, 2, true, true},
      {11, 50, kFireSpell, 2, true, true},  // rows repeat every 8 turns
      {3, 19, kAttack, 1, true, false},     // the spell is too dear
      {3, 5, kGuardStance, 3, false, false},
  };
  for (const Case& c : cases) {
    u.SetGauge(c.gauge);
    u.action = 0;
    for (bool& k : u.known) k = false;
    bool single = !c.single, all = !c.all;
    u.ChooseAiAction(c.turn, &single, &all);
    EXPECT_EQ(u.GetAction(), c.action) << c.turn << " " << c.gauge;
    EXPECT_EQ(u.ActionLevel(), c.level) << c.turn << " " << c.gauge;
    EXPECT_EQ(single, c.single) << c.turn << " " << c.gauge;
    EXPECT_EQ(all, c.all) << c.turn << " " << c.gauge;
    int slot = c.action == kAttack ? 0 : c.action == kFireSpell ? 1 : 2;
    for (int s = 0; s < 16; ++s) EXPECT_EQ(u.IsKnown(7 + s), s == slot) << s;
  }

  // Nothing affordable: the action and the caller's flags stay.
  u.SetGauge(4);
  u.action = 77;
  bool single = true, all = false;
  u.ChooseAiAction(3, &single, &all);
  EXPECT_EQ(u.GetAction(), 77);
  EXPECT_TRUE(single);
  EXPECT_FALSE(all);
  EXPECT_FALSE(u.IsKnown(7));
}

TEST_F(AiTest, EqualPrioritiesDrawUniformlyAmongTheAffordable) {
  // Four skills at equal priority, one too dear; free slots share the priority too.
  Give({kAttack, kFireSpell, kGuardStance, 19});
  ASSERT_EQ(gSkillTable[19].gaugeCost, 8);
  u.SetGauge(16);
  std::map<int, int> picks;
  const int kDraws = 3000;
  for (int i = 0; i < kDraws; ++i) {
    u.action = 0;
    bool single = false, all = false;
    u.ChooseAiAction(1, &single, &all);
    ++picks[u.GetAction()];
  }
  EXPECT_EQ(picks.count(kFireSpell), 0u);
  EXPECT_EQ(picks.size(), 3u);
  for (int id : {kAttack, kGuardStance, 19}) {
    EXPECT_GT(picks[id], kDraws / 3 - 150) << id;
    EXPECT_LT(picks[id], kDraws / 3 + 150) << id;
  }
}

TEST_F(AiTest, LowestGroupStillYields) {
  Give({kFireSpell, kAttack, kGuardStance});
  for (int s = 0; s < 16; ++s) u.aiPriority[0][s] = 8;
  u.aiPriority[0][2] = -100;  // the only cheap skill has the lowest priority
  u.SetGauge(6);
  bool single = false, all = false;
  u.ChooseAiAction(1, &single, &all);
  EXPECT_EQ(u.GetAction(), kGuardStance);
  // Turns before the first still pick a row of the table.
  u.action = 0;
  u.ChooseAiAction(-6, &single, &all);
  EXPECT_EQ(u.GetAction(), kGuardStance);
}

TEST_F(AiTest, RandomActionAmongTheAffordable) {
  Give({kFireSpell, kAttack, kGuardStance});
  u.SetGauge(15);
  std::map<int, int> picks;
  for (int i = 0; i < 600; ++i) {
    u.action = 0;
    u.ChooseRandomAction();
    ++picks[u.GetAction()];
    EXPECT_EQ(u.ActionLevel(), u.GetAction() == kAttack ? 2 : 3);
  }
  EXPECT_EQ(picks.size(), 2u);
  EXPECT_GT(picks[kAttack], 200);
  EXPECT_GT(picks[kGuardStance], 200);

  u.SetGauge(0);
  u.ChooseRandomAction();
  EXPECT_EQ(u.GetAction(), 0);
}

TEST_F(UnitTest, TargetsHoldAndCharge) {
  u.SetGauge(50);
  u.SetAction(kAttack, false);
  u.charge = 500;
  u.SetTarget(4);
  EXPECT_EQ(u.TargetSlot(), 4);
  EXPECT_EQ(u.AiState(), 4);
  EXPECT_EQ(u.charge, 0);

  u.SetAction(kFireSpell, false);
  u.charge = 500;
  u.SetTarget(7);
  EXPECT_EQ(u.TargetSlot(), 7);
  EXPECT_EQ(u.AiState(), 7);
  EXPECT_EQ(u.charge, 500);
  u.SetAiState(3);
  u.SetGauge(19);  // below the spell's cost
  EXPECT_EQ(u.AiState(), 7);
  u.SetGauge(20);
  EXPECT_EQ(u.AiState(), 3);

  u.ScaleCharge(0.55);
  EXPECT_EQ(u.charge, 275);

  // Holding stops an idle unit on the spot; a running action keeps its pose.
  u.pose = 16;
  u.vx = 0.5;
  u.SetHold(true);
  EXPECT_TRUE(u.IsHeld());
  EXPECT_EQ(u.pose, 0);
  EXPECT_EQ(u.vx, 0);
  EXPECT_EQ(u.charge, 0);
  u.SetStep(3);
  u.pose = 68;
  u.charge = 9;
  u.SetHold(false);
  EXPECT_FALSE(u.IsHeld());
  EXPECT_EQ(u.pose, 68);
  EXPECT_EQ(u.charge, 9);

  u.SetMoveTarget(40, 70);
  EXPECT_EQ(u.aiState, 16);
  EXPECT_EQ(u.MovePointX(), 40);
  EXPECT_EQ(u.MovePointY(), 70);

  u.SetActionLevel(14);
  EXPECT_EQ(u.ActionLevel(), 10);
  u.SetActionLevel(-2);
  EXPECT_EQ(u.ActionLevel(), 0);
}

TEST_F(UnitTest, HpSettersAndStealing) {
  EXPECT_EQ(u.SetHp(250), 100);
  EXPECT_EQ(u.SetHp(-5), -5);
  u.SetHp(90);
  // Each robbery yields less; ability 210 adds 30 % per level.
  EXPECT_EQ(u.StealMoney(0.1), 9);
  EXPECT_EQ(u.StealMoney(0.1), 4);
  EXPECT_EQ(u.StealMoney(0.1), 3);
  MakeBare(u);
  u.SetSkill(210, 5);
  u.SetHp(100);
  EXPECT_EQ(u.StealMoney(0.2), 50);  // 20 + 20 * 5 * 0.3

  char name[32];
  std::strcpy(u.name, "test");
  u.GetName(name);
  EXPECT_STREQ(name, "test");
}

}  // namespace
