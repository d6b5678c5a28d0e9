// Starting field skills from their keys, a key pressed again on the running
// skill, and the skills that move the player or the view: the dash, the
// binoculars, the compass and the change of parties.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/field/field_skill_fixture.h"

namespace {

using skilltest::FieldSkillTest;
using Ints = std::vector<int>;

TEST_F(FieldSkillTest, KeysStartSkillsOnlyWhereTheControlsAllowThem) {
  struct Case {
    int skill;
    Ints sounds;  // of the skill's first iteration
    int mode;     // afterwards
    int active;   // afterwards
  };
  const Case cases[] = {
      {1, {5}, EVENT_SKILL, 1},  {2, {6}, EVENT_SKILL, 2}, {3, {7}, EVENT_SKILL, 3},
      {4, {8}, EVENT_FREE, 4},   {5, {16}, EVENT_FREE, 5}, {6, {}, EVENT_DASH, 6},
      {7, {9}, EVENT_FREE, 7},   {8, {8}, EVENT_FREE, 8},  {9, {}, EVENT_SKILL, 9},
      {10, {0}, EVENT_FREE, -1},  // the position window opens
      {11, {3}, EVENT_FREE, -1},  // refused: there is no second party
  };
  for (const Case& c : cases) {
    for (int mode : {EVENT_FREE, EVENT_LOCKED, EVENT_TALK, EVENT_FROZEN}) {
      SCOPED_TRACE(testing::Message() << "skill " << c.skill << " mode " << mode);
      Start(40, 30, 20, 15, 3);
      f.eventMode = mode;
      for (int k = 0; k < 3; ++k) s.fieldSkillKey[k] = 0;
      s.fieldSkillKey[2] = int8_t(c.skill);
      f.ButtonDown(BTN_D);
      f.Update();
      if (mode == EVENT_FREE) {
        EXPECT_EQ(Effects(), c.sounds);
        EXPECT_EQ(f.eventMode, c.mode);
        EXPECT_EQ(f.activeSkill, c.active);
      } else {
        EXPECT_EQ(Effects(), Ints{});
        EXPECT_EQ(f.eventMode, mode);
        EXPECT_EQ(f.activeSkill, -1);
        EXPECT_FALSE(Object().active);
      }
      CloseAllWindows();
    }
  }
}

TEST_F(FieldSkillTest, KeyPressedAgainActsOnTheRunningSkill) {
  struct Case {
    int skill;
    int before;   // iterations run before the second press
    int active;   // afterwards
    int frames;   // skillFrames afterwards
    Ints sounds;  // of the second press's iteration
  };
  const Case cases[] = {
      {1, 5, 1, 6, {}},     // ignite runs on; nothing fires twice
      {3, 2, 3, 3, {}},     // so does the wind blade
      {9, 10, 9, 11, {}},   // and the binoculars' sweep
      {8, 30, 8, 31, {}},   // the bomb keeps ticking
      {4, 5, -1, 0, {}},    // the clod beside the player goes away
      {6, 2, -1, 0, {}},    // the dash stops
      {7, 40, 7, 1, {9}},   // the lamp is lit anew
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skill);
    Start(40, 30, 20, 15, 3);
    Press(c.skill);
    w.Updates(c.before);
    testutil::ClearSoundCalls();
    Press(c.skill);
    f.Update();
    // A running dash takes the key at the end of its current step.
    for (int k = 0; k < 4 && f.requestedSkill >= 0; ++k) f.Update();
    EXPECT_EQ(f.activeSkill, c.active);
    EXPECT_EQ(f.skillFrames, c.frames);
    EXPECT_EQ(Fired(), Ints{});
    EXPECT_EQ(Effects(), c.sounds);
    EXPECT_EQ(f.requestedSkill, -1);
  }
}

TEST_F(FieldSkillTest, OtherSkillsRequestedWhileOneRunsAreDroppedButTheLampGivesWay) {
  Start(20, 15, 5, 5, 3);
  Press(1);
  w.Updates(3);
  Press(2);
  f.Update();
  EXPECT_EQ(f.activeSkill, 1);
  EXPECT_EQ(Object().GetSpriteId(), 1025);
  w.Updates(20);

  Press(7);
  w.Updates(10);
  testutil::ClearSoundCalls();
  Press(2);
  f.Update();
  EXPECT_EQ(f.activeSkill, 2);
  EXPECT_EQ(Object().GetSpriteId(), 1026);
  EXPECT_EQ(Fired(), Ints{500});
}

TEST_F(FieldSkillTest, DashRunsUntilSomethingStopsIt) {
  struct Case {
    int wallX;     // a wall on row 5, -1 none
    int solidX;    // a solid character on row 5, -1 none
    int stopX;     // where the run ends
    int updates;   // updates of the run, the start included
    Ints touched;  // touch triggers of the last update
  };
  const Case cases[] = {
      {7, -1, 6, 6, {}},       // one step, then the wall
      {6, -1, 5, 2, {}},       // a wall right ahead: no step at all
      {-1, 9, 8, 14, {107}},   // a solid character stops the run and is touched
      {-1, -1, 19, 58, {}},    // the map's edge
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.wallX << " " << c.solidX);
    Start(20, 15, 5, 5, 3, [&](int x, int y) { return x == c.wallX && y == 5 ? 768 : 0; });
    if (c.solidX >= 0) Place(7, c.solidX, 5, true);
    Press(6);
    f.Update();
    int updates = 1;
    while (f.activeSkill == 6 && updates < 200) {
      EXPECT_EQ(f.eventMode, EVENT_DASH);
      f.Update();
      ++updates;
    }
    EXPECT_EQ(updates, c.updates);
    EXPECT_EQ(w.Player().GetTileX(), c.stopX);
    EXPECT_TRUE(w.Player().HasArrived());
    EXPECT_EQ(f.eventMode, EVENT_FREE);
    std::vector<int> touched;
    for (int t : Fired(101)) if (t < 200) touched.push_back(t);
    EXPECT_EQ(touched, c.touched);
  }
}

TEST_F(FieldSkillTest, DashRunsAtEightPixelsAndWalkingGoesBackToFour) {
  Start(20, 15, 5, 5, 3);
  // Pressed while walking, the dash waits for the step's last frame and lets
  // the held direction go.
  f.ButtonDown(BTN_RIGHT);
  w.Updates(3);
  Press(6);
  w.Updates(4);
  EXPECT_EQ(f.activeSkill, -1);
  f.Update();
  EXPECT_EQ(f.activeSkill, 6);
  EXPECT_EQ(f.heldDir, -1);
  EXPECT_EQ(w.Player().GetTileX(), 6);
  w.Updates(2);  // the first dash step starts at rest
  const int x0 = w.Player().GetPixelX();
  f.Update();
  EXPECT_EQ(w.Player().GetPixelX() - x0, 8);
  Press(6);  // stopped by the key at the end of this step
  w.Updates(6);
  EXPECT_EQ(f.activeSkill, -1);
  EXPECT_EQ(f.eventMode, EVENT_FREE);
  EXPECT_TRUE(w.Player().HasArrived());
  EXPECT_EQ(w.Player().GetTileX(), 7);
  f.ButtonDown(BTN_RIGHT);
  f.Update();  // the step starts at rest
  for (int k = 1; k <= 8; ++k) {
    f.Update();
    EXPECT_EQ(w.Player().GetPixelX(), 224 + 4 * k);
  }
  f.ButtonUp(BTN_RIGHT);
}

TEST_F(FieldSkillTest, BinocularsSweepTheCameraAheadAndBack) {
  struct Case {
    int dir;
    int factor;   // camera pixels per unit of sweep
    bool alongX;
  };
  const Case cases[] = {{0, 2, false}, {1, -3, true}, {2, -2, false}, {3, 3, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dir);
    Start(60, 60, 30, 30, c.dir);
    Press(9);
    int updates = 0;
    auto runTo = [&](int u) {
      while (updates < u) {
        f.Update();
        ++updates;
      }
    };
    // After update u the sweep was at frame u - 1; the field's easing then moved
    // the offset one pixel back towards its target 0.
    auto shown = [&](int d) {
      const int v = c.factor * d;
      return v > 0 ? v - 1 : v < 0 ? v + 1 : 0;
    };
    struct Step {
      int update, d;
    };
    for (const Step st : {Step{1, 0}, Step{11, 40}, Step{25, 96}, Step{26, 100}, Step{50, 100},
                          Step{51, 100}, Step{61, 60}, Step{75, 4}}) {
      runTo(st.update);
      EXPECT_EQ(c.alongX ? f.camOffsetX : f.camOffsetY, shown(st.d)) << "after update " << st.update;
      EXPECT_EQ(c.alongX ? f.camOffsetY : f.camOffsetX, 0);
      EXPECT_EQ(f.eventMode, EVENT_SKILL);
      EXPECT_EQ(f.activeSkill, 9);
    }
    runTo(76);
    EXPECT_EQ(f.activeSkill, -1);
    EXPECT_EQ(f.eventMode, EVENT_FREE);
    EXPECT_EQ(f.camOffsetX, 0);
    EXPECT_EQ(f.camOffsetY, 0);
  }
}

TEST_F(FieldSkillTest, BinocularsTurnAtTheMapsEdgeAndSkipWhatTheClampHides) {
  struct Case {
    int mapW, mapH, x, y, dir;
    int update;  // after this update
    int frames;  // skillFrames
  };
  const Case cases[] = {
      {20, 15, 5, 10, 0, 1, 76},   // lower half of a screen-high map: over at once
      {60, 60, 30, 2, 0, 1, 22},   // near the top looking down: 80 of d skipped
      {60, 60, 30, 0, 0, 1, 76},   // too far to skip: over
      {20, 15, 10, 5, 3, 1, 76},   // screen-wide map looking right
      {60, 60, 3, 30, 1, 1, 76},   // at the left edge looking left
      {60, 60, 3, 30, 3, 1, 19},   // at the left edge looking right: 69 skipped
      {60, 60, 30, 3, 2, 1, 76},   // at the top looking up
      {60, 60, 30, 58, 2, 1, 26},  // at the bottom looking up: 96 skipped
      {60, 60, 58, 30, 1, 1, 24},  // at the right edge looking left: 90 skipped
      {40, 40, 20, 28, 0, 18, 34}, // reaches the bottom at frame 17 and turns back
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " dir " << c.dir);
    Start(c.mapW, c.mapH, c.x, c.y, c.dir);
    Press(9);
    w.Updates(c.update);
    EXPECT_EQ(f.activeSkill, 9);
    EXPECT_EQ(f.skillFrames, c.frames);
    if (c.frames == 76) {
      f.Update();
      EXPECT_EQ(f.activeSkill, -1) << "the next iteration ends the sweep";
      EXPECT_EQ(f.eventMode, EVENT_FREE);
    }
  }
}

TEST_F(FieldSkillTest, CompassShowsThePlayersTile) {
  Start(20, 15, 7, 9, 0);
  Press(10);
  f.Update();
  ASSERT_NE(s.topWindow, nullptr);
  EXPECT_EQ(s.topWindow->type, WND_MAP_COORDS);
  EXPECT_EQ(s.topWindow->mode, 7);
  EXPECT_EQ(s.topWindow->params[0], 9);
  EXPECT_EQ(f.activeSkill, -1);
  EXPECT_EQ(s.topWindow->previous, nullptr);
}

TEST_F(FieldSkillTest, SwitchPartyKeyChangesPartiesThroughAMapChange) {
  Start(20, 15, 5, 5, 0);
  const int8_t main[8] = {0, 2, -1, -1, -1, -1, -1, -1};
  const int8_t second[8] = {3, -1, -1, -1, -1, -1, -1, -1};
  std::memcpy(s.party, main, sizeof main);
  std::memcpy(s.reserveParty, second, sizeof second);
  s.nextMap = 1;
  s.otherMap = 6;
  s.otherTileX = 2;
  s.otherTileY = 4;
  Press(11);
  f.Update();
  EXPECT_EQ(std::memcmp(s.party, second, sizeof second), 0);
  EXPECT_EQ(std::memcmp(s.reserveParty, main, sizeof main), 0);
  EXPECT_EQ(s.nextMap, 6);
  EXPECT_EQ(s.startTileX, 2);
  EXPECT_EQ(s.startTileY, 4);
  EXPECT_EQ(s.otherMap, 1);
  EXPECT_EQ(s.otherTileX, 5);
  EXPECT_EQ(s.otherTileY, 5);
  EXPECT_EQ(s.leaderCharacter, 3);
  EXPECT_EQ(s.transitionCounter, 1);
  EXPECT_EQ(s.mapLoadPending, 1);
  EXPECT_EQ(f.activeSkill, -1);
}

}  // namespace
