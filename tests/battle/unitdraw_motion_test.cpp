// Battle unit motion over ticks: speed, moving toward a goal and arriving (which
// starts the charge), the charge count-down, knock-back, walking poses and facing,
// keeping inside the field, the bench retreat.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "tests/battle/unit_fixture.h"

namespace {

using unittest::Bases;
using unittest::MakeBare;
using unittest::PutStatus;

// Actions of the skill table the cases lean on.
constexpr int kStrike = 16;     // walks up to its target
constexpr int kFireball = 32;   // a spell: no walk, long charge
constexpr int kFocus = 5;       // no walk, outside the spell range
constexpr int kDash = 22;       // runs in at double speed
constexpr int kBlankRow = 14;   // an empty row: no cost, no charge time

class MotionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(gSkillTable[kStrike].walks);
    ASSERT_FALSE(gSkillTable[kFireball].walks);
    ASSERT_FALSE(gSkillTable[kFocus].walks);
    ASSERT_GT(gSkillTable[kFocus].chargeTime, 0);
    ASSERT_EQ(gSkillTable[kBlankRow].chargeTime, 0);
    ASSERT_EQ(gSkillTable[kBlankRow].gaugeCost, 0);
  }

  // A unit at (300, 100) with the given speed, full gauge and the action chosen.
  static void Ready(CBattleUnit& u, int speed, int action) {
    Bases b;
    b.speed = speed;
    MakeBare(u, b);
    u.gauge = 100;
    u.action = action;
    u.step = 0;
  }

  // The charge the arrival gives after srand(seed), worked out from the same draw.
  static int ExpectedCharge(unsigned seed, int time, int percent, bool walks) {
    std::srand(seed);
    int c = (1000 - std::rand() % 300) * time / 1000;
    if (!walks) c = c * percent / 100;
    return c;
  }
};

TEST_F(MotionTest, MoveSpeedBySpeedActionAndCondition) {
  struct Case {
    int speed, action, condition;
    double expected;
  } cases[] = {
      {0, 0, 0, 30.0 / 192},
      {90, 0, 0, 120.0 / 192},
      {162, 0, 0, 1.0},           // (162 + 30) / 192 reaches the cap
      {400, 0, 0, 1.0},
      {162, kDash, 0, 2.0},       // the dash doubles after the cap
      {0, kDash, 0, 60.0 / 192},
      {162, 0, 2, 0.7},           // mud takes 30 % off
      {162, kDash, 2, 1.4},
      {162, 0, 1, 1.0},
  };
  for (const Case& c : cases) {
    CBattleUnit u;
    Ready(u, c.speed, c.action);
    EXPECT_DOUBLE_EQ(u.MoveSpeed(c.condition), c.expected)
        << "speed " << c.speed << " action " << c.action << " condition " << c.condition;
  }
}

TEST_F(MotionTest, FarGoalGivesAVelocityThatArrivesInTime) {
  CBattleUnit u;
  Ready(u, 162, kStrike);  // 1 px a tick
  u.MoveToward(300.0, -240, 180, 1, 100, 0);
  // 300 ticks to go: the velocity covers the vector in that time.
  EXPECT_DOUBLE_EQ(u.vx, -240.0 / 300);
  EXPECT_DOUBLE_EQ(u.vy, 180.0 / 300);
  EXPECT_EQ(u.charge, 0);
  EXPECT_FALSE(u.IsStopped());
}

TEST_F(MotionTest, ArrivalLimitDependsOnActingAndAbilities) {
  // t = distance at 1 px a tick; the unit arrives when t is within the limit.
  struct Case {
    const char* what;
    bool canAct;
    int ability, level;
    double distance;
    bool arrives;
  } cases[] = {
      {"idle unit within 8 ticks", false, 0, 0, 8.0, true},
      {"idle unit beyond 8 ticks", false, 0, 0, 8.5, false},
      {"acting unit within 64 ticks", true, 0, 0, 64.0, true},
      {"acting unit beyond 64 ticks", true, 0, 0, 65.0, false},
      {"ability 139 stops anywhere", true, 139, 1, 60000.0, true},
      // Ability 208 at level 4 doubles the speed (t halves) and the limit becomes 32.
      {"stride 4, 32 ticks away", true, 208, 4, 64.0, true},
      {"stride 4, beyond 32 ticks", true, 208, 4, 66.0, false},
      // At level 1 the speed halves and the limit doubles to 128 ticks.
      {"stride 1, 128 ticks away", true, 208, 1, 64.0, true},
      {"stride 1, beyond 128 ticks", true, 208, 1, 65.0, false},
  };
  for (const Case& c : cases) {
    CBattleUnit u;
    Ready(u, 162, c.canAct ? kStrike : 0);
    if (c.ability) u.SetSkill(c.ability, c.level);
    ASSERT_EQ(u.CanAct(), c.canAct) << c.what;
    u.aiState = 100;
    u.MoveToward(c.distance, int(c.distance), 0, 2, 100, 0);
    EXPECT_EQ(u.IsStopped(), c.arrives) << c.what;
    if (c.arrives) {
      EXPECT_EQ(u.facing, 2) << c.what;
      EXPECT_EQ(u.aiState, 7) << c.what;
      EXPECT_EQ(u.charge > 0, c.canAct) << c.what;
    } else {
      EXPECT_EQ(u.aiState, 100) << c.what;
      EXPECT_EQ(u.charge, 0) << c.what;
    }
  }
}

TEST_F(MotionTest, ArrivalChargeFromTheActionsTime) {
  struct Case {
    const char* what;
    int action, percent, ability;
    int expected;  // -1: worked out from the random draw
  } cases[] = {
      {"walking action ignores the percent", kStrike, 50, 0, -1},
      {"standing action takes the percent", kFocus, 50, 0, -1},
      {"spell with ability 183 halves", kFireball, 80, 183, -2},
      {"ability 183 leaves other actions", kFocus, 80, 183, -1},
      {"no charge time still counts one tick", kBlankRow, 100, 0, 1},
      {"a percent of 0 still counts one tick", kFocus, 0, 0, 1},
  };
  for (const Case& c : cases) {
    CBattleUnit u;
    Ready(u, 40, c.action);
    if (c.ability) u.SetSkill(c.ability, 3);
    const CSkillData& rec = gSkillTable[c.action];
    int expected = c.expected;
    if (expected < 0) {
      expected = ExpectedCharge(77, rec.chargeTime, c.percent, rec.walks);
      if (c.expected == -2) expected /= 2;
    }
    std::srand(77);
    u.MoveToward(0.0, 0, 0, 3, c.percent, 0);
    EXPECT_EQ(u.charge, expected) << c.what;
    EXPECT_EQ(u.facing, 3) << c.what;
  }
}

TEST_F(MotionTest, HeldOrSleepingUnitsDoNotStartCharging) {
  CBattleUnit held;
  Ready(held, 40, kStrike);
  held.held = true;
  held.aiState = 100;
  held.vx = 1;
  held.MoveToward(0.0, 0, 0, 2, 100, 0);
  EXPECT_TRUE(held.IsStopped());
  EXPECT_EQ(held.facing, 2);
  EXPECT_EQ(held.charge, 0);
  EXPECT_EQ(held.aiState, 100);  // a held unit stops before the AI state is touched

  CBattleUnit sleeper;
  Ready(sleeper, 40, kStrike);
  PutStatus(sleeper, STATUS_SLEEP, 3);
  sleeper.vx = 0.5;
  sleeper.MoveToward(0.0, 0, 0, 2, 100, 0);
  EXPECT_EQ(sleeper.vx, 0.5);
  EXPECT_EQ(sleeper.facing, 1);
  EXPECT_EQ(sleeper.charge, 0);
}

TEST_F(MotionTest, ChargeRunsDownThenStartsTheAction) {
  CBattleUnit u;
  Ready(u, 70, kFocus);
  u.charge = 1000;
  u.vx = 2;  // charging units drift but do not walk
  std::vector<int> charges;
  for (int t = 0; t < 10; ++t) {
    ASSERT_EQ(u.step, 0) << "tick " << t;
    u.UpdateMotion(0, 0, false);
    EXPECT_EQ(u.pose, 64);
    charges.push_back(u.charge);
  }
  EXPECT_EQ(charges, (std::vector<int>{900, 800, 700, 600, 500, 400, 300, 200, 100, 0}));
  EXPECT_EQ(u.step, 1);
  EXPECT_EQ(u.walkCounter, 0);
  EXPECT_DOUBLE_EQ(u.x, 320);
}

TEST_F(MotionTest, KnockBackHoldsOffChargeAndWalking) {
  CBattleUnit u;
  Ready(u, 40, kFocus);
  u.pose = 80;
  u.knockTimer = 3;
  u.charge = 500;
  u.vx = -0.5;
  for (int t = 0; t < 2; ++t) {
    u.UpdateMotion(0, 0, false);
    EXPECT_EQ(u.pose, 80);
    EXPECT_EQ(u.charge, 500);
  }
  EXPECT_DOUBLE_EQ(u.x, 299);  // the knock still carries the unit
  u.UpdateMotion(0, 0, false);
  EXPECT_EQ(u.knockTimer, 0);
  EXPECT_EQ(u.pose, 0);
  EXPECT_EQ(u.charge, 500);
  u.UpdateMotion(0, 0, false);  // only now the charge runs again
  EXPECT_EQ(u.pose, 64);
  EXPECT_EQ(u.charge, 500 - 70);
}

TEST_F(MotionTest, WalkingCyclesFourPosesAndFacesTheWay) {
  CBattleUnit u;
  Ready(u, 40, 0);  // s = 60: the pose moves on after 33 ticks (counter past 32)
  u.vx = 0.2;
  u.vy = -0.6;
  std::vector<int> changes;
  int last = u.pose;
  for (int t = 1; t <= 33 * 4 + 1; ++t) {
    u.UpdateMotion(0, 0, false);
    if (u.pose != last) changes.push_back(t * 100 + u.pose);
    last = u.pose;
  }
  // Tick 1 starts at pose 8; every 33rd tick after that adds 8, and 32 wraps to 8.
  EXPECT_EQ(changes, (std::vector<int>{108, 3316, 6624, 9932, 13208}));
  EXPECT_EQ(u.facing, 2);  // mostly upwards

  u.vx = u.vy = 0;
  u.UpdateMotion(0, 0, false);
  EXPECT_EQ(u.pose, 0);
  EXPECT_EQ(u.walkCounter, 0);
}

TEST_F(MotionTest, FastUnitsStepAtTheCappedRate) {
  CBattleUnit u;
  Ready(u, 500, 0);  // s capped at 192: 1920 / 192 = 10
  u.vx = 1;
  for (int t = 0; t < 11; ++t) u.UpdateMotion(-10000, -10000, false);
  EXPECT_EQ(u.pose, 16);
  EXPECT_EQ(u.walkCounter, 0);
}

TEST_F(MotionTest, StoppedUnitKeepsItsPoseWhileActing) {
  CBattleUnit u;
  Ready(u, 40, kStrike);
  u.pose = 68;
  u.step = 3;
  u.UpdateMotion(0, 0, false);
  EXPECT_EQ(u.pose, 68);
  u.step = 0;
  u.UpdateMotion(0, 0, false);
  EXPECT_EQ(u.pose, 0);
}

TEST_F(MotionTest, KeepInsideHoldsTheBoxAndEndsAWander) {
  struct Case {
    double x, y, vx, vy;
    bool keep;
    double ex, ey;
    bool clamped;
  } cases[] = {
      {100, 100, -200, 0, true, 32, 100, true},   // left edge at box x
      {500, 100, 200, 0, true, 608, 100, true},   // right edge at box x + 576
      {300, 40, 0, -100, true, 300, 16, true},    // top at box y
      {300, 300, 0, 100, true, 300, 336, true},   // bottom at box y + 320
      {300, 100, 5, 5, true, 305, 105, false},
      {-500, 100, -5, 0, false, -505, 100, false}, // the bench is never held
  };
  for (const Case& c : cases) {
    CBattleUnit u;
    Ready(u, 40, 0);
    u.x = c.x;
    u.y = c.y;
    u.vx = c.vx;
    u.vy = c.vy;
    u.aiState = 100;
    u.UpdateMotion(32, 16, c.keep);
    EXPECT_DOUBLE_EQ(u.x, c.ex) << c.x << "," << c.y;
    EXPECT_DOUBLE_EQ(u.y, c.ey) << c.x << "," << c.y;
    EXPECT_EQ(u.aiState, c.clamped ? 7 : 100) << c.x << "," << c.y;
  }
}

TEST_F(MotionTest, DownSleepingVictoryAndRootedUnits) {
  CBattleUnit down;
  Ready(down, 40, kStrike);
  down.hp = 0;
  down.vx = 3;
  down.UpdateMotion(0, 0, false);
  EXPECT_EQ(down.pose, 88);
  EXPECT_DOUBLE_EQ(down.x, 300);

  CBattleUnit sleeper;
  Ready(sleeper, 40, kStrike);
  PutStatus(sleeper, STATUS_SLEEP, 2);
  sleeper.pose = 64;
  sleeper.charge = 900;
  sleeper.step = 2;
  sleeper.queuedAction = kFocus;
  sleeper.walkCounter = 9;
  sleeper.vx = 1;
  sleeper.knockTimer = 2;
  sleeper.UpdateMotion(0, 0, false);
  EXPECT_EQ(sleeper.knockTimer, 1) << "a knock-back wears off in sleep";
  EXPECT_EQ(sleeper.pose, 0);
  EXPECT_EQ(sleeper.charge, 0);
  EXPECT_EQ(sleeper.step, -10);
  EXPECT_EQ(sleeper.queuedAction, -1);
  EXPECT_EQ(sleeper.walkCounter, 0);
  EXPECT_TRUE(sleeper.IsStopped());
  EXPECT_DOUBLE_EQ(sleeper.x, 300);

  CBattleUnit winner;
  Ready(winner, 40, 0);
  winner.pose = 96;
  winner.vx = 1;
  winner.UpdateMotion(0, 0, false);
  EXPECT_EQ(winner.pose, 96);
  EXPECT_DOUBLE_EQ(winner.x, 301);

  CBattleUnit rooted;  // ability 207: the velocity never moves it, yet it walks in place
  Ready(rooted, 40, 0);
  rooted.SetSkill(207, 1);
  rooted.vx = 1;
  rooted.UpdateMotion(0, 0, false);
  EXPECT_DOUBLE_EQ(rooted.x, 300);
  EXPECT_EQ(rooted.pose, 8);
}

TEST_F(MotionTest, QueuedActionTakesOverOnceTheStepEnds) {
  CBattleUnit u;
  Ready(u, 40, kStrike);
  u.queuedAction = kFocus;
  u.step = 2;
  u.UpdateMotion(0, 0, false);
  EXPECT_EQ(u.action, kStrike);
  u.step = 0;
  u.UpdateMotion(0, 0, false);
  EXPECT_EQ(u.action, kFocus);
  EXPECT_EQ(u.queuedAction, -1);
}

TEST_F(MotionTest, RetreatHeadsOffTheLeftEdge) {
  struct Case {
    double x, y;
    int goalX;
  } cases[] = {
      {200, 300, -96},   // first to the bench line
      {200, 10, -96},
      {-50, 150, -960},  // on the line: far off to the left
      {-50, 120, -960},
      {-50, 180, -960},
      {-50, 181, -96},
  };
  for (const Case& c : cases) {
    CBattleUnit u;
    Ready(u, 162, 0);  // 1 px a tick, so the velocity is the unit vector
    u.x = c.x;
    u.y = c.y;
    u.Retreat(0);
    const double dx = c.goalX - int(c.x), dy = 150 - int(c.y);
    const double len = std::hypot(dx, dy);
    EXPECT_NEAR(u.vx, dx / len, 1e-9) << c.x << "," << c.y;
    EXPECT_NEAR(u.vy, dy / len, 1e-9) << c.x << "," << c.y;
  }
  // Close to the far goal it stops, facing right.
  CBattleUnit u;
  Ready(u, 162, 0);
  u.x = -955;
  u.y = 150;
  u.Retreat(0);
  EXPECT_TRUE(u.IsStopped());
  EXPECT_EQ(u.facing, 3);
}

TEST_F(MotionTest, FaceVectorPrefersTheLargerComponent) {
  struct Case {
    double vx, vy;
    int facing;
  } cases[] = {
      {1, 0, 3}, {-1, 0, 1}, {0, 1, 0}, {0, -1, 2}, {2, -2, 3}, {-2, 2, 1},
      {0, 0, 1}, {0.1, 0.5, 0}, {-0.1, -0.5, 2},
  };
  for (const Case& c : cases) {
    CBattleUnit u;
    Ready(u, 40, 0);
    u.facing = 9;
    EXPECT_EQ(u.FaceVector(c.vx, c.vy, false), c.facing) << c.vx << "," << c.vy;
    EXPECT_EQ(u.facing, 9);
    u.FaceVector(c.vx, c.vy, true);
    EXPECT_EQ(u.facing, c.facing);
  }
}

}  // namespace
