// Target choice from an action's flags, the nearest-opponent search and the
// per-tick choice of destinations.
#include <cmath>
#include <map>
#include <set>

#include "tests/battle/scene_fixture.h"

namespace {

using scenetest::SceneTest;

constexpr int kAbilityStandFirm = 207;

// The first action row with exactly these four target flags (and the walk flag when asked).
int ActionWith(bool ownSingle, bool otherSingle, bool ownAll, bool otherAll, int walks = -1) {
  for (int id = 0; id < kSkillCount; ++id) {
    const CSkillData& r = gSkillTable[id];
    if (bool(r.targetsOwnSingle) == ownSingle && bool(r.targetsOtherSingle) == otherSingle &&
        bool(r.targetsOwnAll) == ownAll && bool(r.targetsOtherAll) == otherAll &&
        (walks < 0 || bool(r.walks) == bool(walks)))
      return id;
  }
  return -1;
}

class TargetTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    EmptyBattle(PHASE_FIGHT);
    Member(0, 100, 100);
    Member(1, 100, 200);
    Enemy(0, 400, 100);                  // slot 3, 300 away from member 0
    Enemy(1, 300, 250);                  // slot 4, 250 away
    Enemy(2, 120, 100).hp = 0;           // slot 5, nearest but fallen
  }
  // How often each target comes out of many choices.
  std::map<int, int> Tally(CBattleUnit& u, bool partySide, bool nearest, bool singles, bool wholes,
                           int trials = 400) {
    std::map<int, int> out;
    for (int i = 0; i < trials; ++i) ++out[b->ChooseTarget(&u, partySide, nearest, singles, wholes)];
    return out;
  }
  static std::set<int> Keys(const std::map<int, int>& m) {
    std::set<int> k;
    for (const auto& [key, n] : m) k.insert(key);
    return k;
  }
};

TEST_F(TargetTest, CandidatesFollowTheFlagsThePermissionsAndPanic) {
  struct Case {
    const char* name;
    bool os, xs, oa, xa;  // own single, other single, own side, other side
    bool enemyUser, nearest, singles, wholes, panic;
    std::set<int> targets;
  } cases[] = {
      {"other single", false, true, false, false, false, false, true, true, false, {3, 4}},
      {"other single, nearest", false, true, false, false, false, true, true, true, false, {4}},
      {"own single", true, false, false, false, false, false, true, true, false, {0, 1}},
      {"whole side only, singles asked", false, false, false, true, false, false, true, false, false, {7}},
      {"single only, wholes asked", true, false, false, false, false, false, false, true, false, {0, 1}},
      {"single or side, wholes asked", false, true, false, true, false, false, false, true, false, {7}},
      {"no target at all", false, false, false, false, false, false, true, true, false, {-1}},
      {"panic turns an attack on its own side", false, true, false, false, false, true, true, true, true, {0, 1}},
      {"enemy's attack", false, true, false, false, true, false, true, true, false, {0, 1}},
      {"enemy's own side", false, false, true, false, true, false, true, true, false, {7}},
      {"enemy's attack in panic", false, true, false, true, true, false, true, true, true, {3, 4, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int action = ActionWith(c.os, c.xs, c.oa, c.xa);
    ASSERT_GE(action, 0) << "no action row with these flags";
    CBattleUnit& u = c.enemyUser ? b->enemies[0] : b->party[0];
    u.statusKinds[0] = c.panic ? STATUS_PANIC : -1;
    u.statusTurns[0] = c.panic ? 3 : -1;
    u.action = action;
    u.targetSlot = 12;
    EXPECT_EQ(Keys(Tally(u, !c.enemyUser, c.nearest, c.singles, c.wholes)), c.targets);
    if (c.targets == std::set<int>{-1}) EXPECT_EQ(u.TargetSlot(), 12);  // kept
    else EXPECT_TRUE(c.targets.count(u.TargetSlot()));
    u.statusKinds[0] = u.statusTurns[0] = -1;
  }
}

TEST_F(TargetTest, TheNearestUnitAndAWholeSideCountTwice) {
  const int action = ActionWith(false, true, false, true);
  ASSERT_GE(action, 0);
  b->party[0].action = action;
  // Not nearest: 3, 4, 7, 7. Nearest: 4, 4, 7, 7.
  std::map<int, int> spread = Tally(b->party[0], true, false, true, true, 4000);
  EXPECT_NEAR(spread[7] / 4000.0, 0.5, 0.05);
  EXPECT_NEAR(spread[3] / 4000.0, 0.25, 0.05);
  std::map<int, int> nearest = Tally(b->party[0], true, true, true, true, 4000);
  EXPECT_NEAR(nearest[4] / 4000.0, 0.5, 0.05);
  EXPECT_EQ(nearest.count(3), 0u);
}

TEST_F(TargetTest, NearestOpponentSearch) {
  struct Case {
    int x, y, slot;
    int ex, ey, eslot;
  } cases[] = {
      {100, 100, 0, 300, 250, 4},  // party searcher: enemies only, the fallen one skipped
      {400, 150, 3, 100, 100, 0},  // enemy searcher: stage members only
      {100, 150, 4, 100, 100, 0},  // a tie keeps the lower slot
  };
  for (const Case& c : cases) {
    int x = c.x, y = c.y, slot = c.slot;
    b->FindNearestOpponent(&x, &y, &slot);
    EXPECT_EQ(x, c.ex);
    EXPECT_EQ(y, c.ey);
    EXPECT_EQ(slot, c.eslot);
  }
  b->enemies[0].hp = b->enemies[1].hp = 0;
  int x = 7, y = 8, slot = 1;
  b->FindNearestOpponent(&x, &y, &slot);
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, 8);
  EXPECT_EQ(slot, 1);
}

TEST_F(TargetTest, NearestOpponentAmongEqualAndFarDistances) {
  // An enemy at (100, 100) looks for the nearer of two members.
  struct Case {
    const char* what;
    int x0, y0, x1, y1;  // members 0 and 1
    int ex, ey, eslot;   // the answer; the searcher's own point and slot when none
  } cases[] = {
      {"1,7 against 5,5: the same distance, the lower slot", 101, 107, 105, 105, 101, 107, 0},
      {"5,5 against 1,7", 105, 105, 101, 107, 105, 105, 0},
      {"0,5 against 3,4", 100, 105, 103, 104, 100, 105, 0},
      {"one more step away", 100, 106, 103, 104, 103, 104, 1},
      {"a unit very far away", 30000000, 100, 150, 100, 150, 100, 1},
      {"beyond every search", 20000000, 100, -20000000, 100, 100, 100, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Member(0, c.x0, c.y0);
    Member(1, c.x1, c.y1);
    int x = 100, y = 100, slot = 3;
    b->FindNearestOpponent(&x, &y, &slot);
    EXPECT_EQ(x, c.ex);
    EXPECT_EQ(y, c.ey);
    EXPECT_EQ(slot, c.eslot);
  }
}

class MoveTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    EmptyBattle(PHASE_FIGHT);
    walker = ActionWith(false, true, false, false, 1);
    ASSERT_GE(walker, 0);
  }
  // Member 0 about to walk up to the unit in `slot`.
  CBattleUnit& Melee(int x, int y, int slot) {
    CBattleUnit& u = Member(0, x, y);
    u.gauge = 100;
    u.SetAction(walker, false);
    u.SetTarget(slot);
    return u;
  }
  int walker = -1;
};

TEST_F(MoveTest, WalkingUpToATargetStopsBesideItAndWrapsAtTheBoxEdge) {
  Enemy(0, 10, 100);
  CBattleUnit& u = Melee(0, 100, 3);
  b->UpdateMovement();
  EXPECT_GT(u.vx, 0);  // toward x 554, not off the left edge at -22
  EXPECT_EQ(u.vy, 0);

  Enemy(0, 400, 100);
  CBattleUnit& v = Melee(100, 100, 3);
  b->UpdateMovement();
  EXPECT_GT(v.vx, 0);  // toward 32 left of the enemy
  v.SetPosition(368, 100);
  v.vx = 0;
  b->UpdateMovement();
  EXPECT_EQ(v.vx, 0);  // arrived
  EXPECT_EQ(v.facing, 3);
  EXPECT_GT(v.charge, 0);
}

TEST_F(MoveTest, HeldAndStandFirmUnitsKeepTheirSpot) {
  Enemy(0, 400, 100);
  CBattleUnit& u = Melee(100, 100, 3);
  u.SetHold(true);
  b->UpdateMovement();
  EXPECT_EQ(u.vx, 0);
  EXPECT_EQ(u.charge, 0);  // no charge while held

  u.SetHold(false);
  u.SetSkill(kAbilityStandFirm, 1);
  b->UpdateMovement();
  EXPECT_EQ(u.vx, 0);
  EXPECT_EQ(u.facing, 3);  // turned toward its target
  EXPECT_GT(u.charge, 0);  // and charging where it stands
}

TEST_F(MoveTest, ALostTargetIsReplacedByTheNearestAndTheUnitHeadsOffDiagonally) {
  Enemy(0, 400, 100);
  Enemy(1, 300, 300).hp = 0;
  CBattleUnit& u = Melee(100, 100, 4);
  b->UpdateMovement();
  EXPECT_EQ(u.TargetSlot(), 3);
  EXPECT_GT(u.vx, 0);
  EXPECT_NEAR(u.vx, u.vy, 1e-9);  // toward (x + 100, y + 100)
}

TEST_F(MoveTest, WanderStatesCountUpAndRunOut) {
  Enemy(0, 400, 100);
  CBattleUnit& u = Member(0, 100, 100);
  u.SetMoveTarget(300, 100);
  u.aiState = 20;
  b->UpdateMovement();
  EXPECT_EQ(u.aiState, 21);
  EXPECT_GT(u.vx, 0);  // toward the wander point
  u.vx = 0;
  u.aiState = 513;
  b->UpdateMovement();
  EXPECT_EQ(u.aiState, 7);
}

}  // namespace
