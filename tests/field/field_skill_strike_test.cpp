// Field skills that strike: ignite and freeze on the front tile, the wind
// blade flying ahead, and the bomb's fuse and blast.
#include <gtest/gtest.h>

#include <vector>

#include "tests/field/field_skill_fixture.h"

namespace {

using skilltest::FieldSkillTest;
using Ints = std::vector<int>;

TEST_F(FieldSkillTest, IgniteAndFreezeStrikeTheFrontTileAndHoldThePlayer) {
  struct Case {
    int skill, trigger, sprite, sound;
  };
  for (const Case c : {Case{1, 400, 1025, 5}, Case{2, 500, 1026, 6}}) {
    SCOPED_TRACE(c.skill);
    Start(20, 15, 5, 5, 0);
    Place(7, 5, 6, true);    // on the front tile
    Place(8, 5, 7, false);   // a tile further
    Place(3, 6, 6, false);   // diagonal
    // Characters between tiles count by the tile nearest to their pixel position.
    Place(9, 5, 5, false);
    f.chars[9].y = 176;  // its tile is row 5, its nearest row 6
    Place(10, 5, 5, false);
    f.chars[10].y = 175;
    Press(c.skill);
    f.ButtonDown(BTN_DOWN);  // ignored while the skill holds the player
    f.Update();
    EXPECT_EQ(Fired(), (Ints{c.trigger, c.trigger + 7, c.trigger + 9}));
    EXPECT_EQ(Effects(), Ints{c.sound});
    EXPECT_EQ(f.eventMode, EVENT_SKILL);
    ASSERT_TRUE(Object().active);
    EXPECT_EQ(Object().GetSpriteId(), c.sprite);
    EXPECT_EQ(Object().GetTileX(), 5);
    EXPECT_EQ(Object().GetTileY(), 6);
    EXPECT_FALSE(Object().touch);
    EXPECT_EQ(Object().layer, 4);

    // Pictures 1, 2 and 3 from the fourth, eighth and twelfth iteration on
    // (each shows from the object's next update).
    const int pictureAfter[17] = {0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3};
    for (int u = 2; u <= 16; ++u) {
      f.Update();
      EXPECT_EQ(Object().GetDir(), pictureAfter[u]) << "after update " << u;
    }
    EXPECT_EQ(f.activeSkill, c.skill);
    EXPECT_EQ(f.eventMode, EVENT_SKILL);
    EXPECT_EQ(w.Player().GetTileY(), 5) << "the player was not moved";
    f.Update();  // the seventeenth iteration: over
    EXPECT_EQ(f.activeSkill, -1);
    EXPECT_EQ(f.eventMode, EVENT_FREE);
    EXPECT_FALSE(Object().active);
    EXPECT_EQ(Object().GetPixelX(), -1000);
  }
}

TEST_F(FieldSkillTest, IgniteLastsSixteenIterationsAtEverySpeed) {
  struct Case {
    bool hiSpeed;
    int rate;
    int updatesRunning;  // updates after which the skill still runs; one more ends it
  };
  const Case cases[] = {{false, 0, 16}, {true, 0, 8}, {true, 1, 4}, {true, 2, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hiSpeed << " rate " << c.rate);
    Start(20, 15, 5, 5, 0);
    f.hiSpeed = c.hiSpeed;
    s.hiSpeedRate = c.rate;
    Press(1);
    w.Updates(c.updatesRunning);
    EXPECT_EQ(f.activeSkill, 1);
    EXPECT_EQ(f.skillFrames, 16);
    f.Update();
    EXPECT_EQ(f.activeSkill, -1);
    EXPECT_EQ(f.eventMode, EVENT_FREE);
    f.hiSpeed = false;
  }
}

TEST_F(FieldSkillTest, FlameOpensTheDarknessWhileItBurns) {
  struct Case {
    int skill;
    double before;
    double during;  // as shown after the field's easing
    double after;   // once the easing has settled
  };
  const Case cases[] = {
      {1, 300, 944, 300}, {1, 700, 944, 300}, {1, 16, 48, 16}, {1, 40, 48, 16},
      {1, 100, 84, 16},   // between 64 and 300 the flame leaves it alone
      {1, -1, -1, -1},    // no darkness
      {2, 300, 300, 300}, {2, 16, 16, 16},  // frost gives no light
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.skill << " " << c.before);
    Start(20, 15, 5, 5, 0);
    f.spotlightRadius = c.before;
    Press(c.skill);
    f.Update();
    EXPECT_EQ(f.spotlightRadius, c.during);
    if (c.during == 944 || c.during == 48) {
      w.Updates(15);
      EXPECT_EQ(f.spotlightRadius, c.during) << "held while the skill runs";
    }
    w.Updates(80);
    EXPECT_EQ(f.activeSkill, -1);
    EXPECT_EQ(f.spotlightRadius, c.after);
  }
}

TEST_F(FieldSkillTest, WindBladeFliesAheadAndStrikesTheFirstSolidCharacter) {
  Start(20, 15, 5, 5, 3, [](int x, int) { return x == 8 ? 700 : 0; });  // low wall: flown over
  Place(6, 7, 5, false);  // not solid: flown through
  Place(7, 10, 5, true);
  Place(8, 12, 5, true);  // behind the first: never reached
  Press(3);
  f.Update();
  EXPECT_EQ(Fired(), Ints{600});
  EXPECT_EQ(Effects(), Ints{7});
  EXPECT_EQ(Object().GetTileX(), 5);
  EXPECT_EQ(Object().GetSpriteId(), 1027);
  EXPECT_EQ(Object().layer, 3);
  EXPECT_FALSE(Object().touch);

  // The player is held for the first iterations only.
  struct Mode {
    int update;
    int mode;
  };
  for (const Mode m : {Mode{1, EVENT_SKILL}, Mode{5, EVENT_SKILL}, Mode{6, EVENT_FREE}}) {
    while (f.frameCounter < m.update + 1) f.Update();  // the load ran one update
    EXPECT_EQ(f.eventMode, m.mode) << "after update " << m.update;
  }

  // The blade starts its first step one iteration after it appears and then
  // flies 8 pixels an iteration; it strikes character 7 once its nearest tile
  // is 10 (pixel 304), 18 iterations of flight from pixel 160.
  std::vector<int> fired;
  int updates = 6;
  while (f.activeSkill == 3 && updates < 100) {
    f.Update();
    ++updates;
    for (int t : Fired()) fired.push_back(t);
    if (f.activeSkill == 3) {
      EXPECT_EQ(Object().GetPixelX(), 160 + 8 * (updates - 2));
    }
  }
  EXPECT_EQ(updates, 20);
  EXPECT_EQ(fired, Ints{607});
  EXPECT_FALSE(Object().active);
  EXPECT_EQ(f.eventMode, EVENT_FREE);
}

TEST_F(FieldSkillTest, WindBladeStopsWhereLayerThreeIsBlocked) {
  struct Case {
    int wallX, wallValue;  // -1: no wall, the blade stops at the map's edge
    int lastTile;
  };
  const Case cases[] = {{12, 768, 11}, {9, 1000, 8}, {12, 767, 19}, {-1, 0, 19}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wallValue);
    Start(20, 15, 5, 5, 3, [&](int x, int) { return x == c.wallX ? c.wallValue : 0; });
    Press(3);
    int last = -1, updates = 0;
    while (updates < 200) {
      f.Update();
      ++updates;
      if (f.activeSkill != 3) break;
      last = Object().GetTileX();
    }
    EXPECT_EQ(f.activeSkill, -1);
    EXPECT_EQ(last, c.lastTile);
    EXPECT_EQ(Fired(), Ints{}) << "nobody struck";
  }
}

TEST_F(FieldSkillTest, WindBladeFromAStepInProgressStartsFromTheNearestTile) {
  Start(20, 15, 5, 5, 3);
  f.ButtonDown(BTN_RIGHT);
  w.Updates(2);
  f.ButtonUp(BTN_RIGHT);
  w.Updates(5);  // two frames left: the next update leaves one and takes requests
  ASSERT_EQ(w.Player().GetStepsLeft(), 2);
  Press(3);
  f.Update();
  ASSERT_EQ(f.activeSkill, 3);
  ASSERT_EQ(w.Player().GetPixelX(), 188);  // on tile 5 by its pixel, nearest to tile 6
  EXPECT_EQ(Object().GetTileX(), 6);
  EXPECT_EQ(Object().targetX, 1006);
  EXPECT_EQ(Object().targetY, 5);
}

TEST_F(FieldSkillTest, BombTicksBlinksAndBlastsItsNeighbours) {
  Start(20, 15, 5, 5, 0);
  Place(3, 4, 6, false);
  Place(4, 6, 6, true);
  Place(5, 5, 7, false);
  Place(6, 6, 7, false);  // diagonal: out of reach
  Place(7, 5, 8, false);  // two tiles away
  Press(8);
  f.Update();
  EXPECT_EQ(Effects(), Ints{8});
  EXPECT_EQ(Fired(), Ints{});
  ASSERT_TRUE(Object().active);
  EXPECT_EQ(Object().GetSpriteId(), 1030);
  EXPECT_TRUE(Object().touch);
  EXPECT_EQ(Object().GetTileY(), 6);
  EXPECT_EQ(f.eventMode, EVENT_FREE) << "the player may walk away";

  // Pictures by the iteration that set them (shown from the object's next update).
  const std::vector<std::pair<int, int>> pictures = {
      {1, 0},   {15, 0},  {16, 1},  {31, 1},  {32, 0},  {119, 1}, {120, 1},
      {128, 0}, {136, 1}, {179, 0}, {180, 2}, {181, 2}, {184, 3}, {219, 3},
  };
  testutil::ClearSoundCalls();
  size_t next = 0;
  for (int frame = 1; frame <= 219; ++frame) {
    f.Update();
    if (frame == 180) {
      EXPECT_EQ(Effects(), Ints{18});
      EXPECT_EQ(Fired(), (Ints{700, 703, 704, 705}));
    } else {
      EXPECT_EQ(Fired(), Ints{}) << frame;
    }
    if (next < pictures.size() && pictures[next].first == frame) {
      EXPECT_EQ(Object().facingOverride, pictures[next].second) << "frame " << frame;
      ++next;
    }
  }
  EXPECT_EQ(next, pictures.size());
  EXPECT_EQ(f.activeSkill, 8);
  f.Update();  // frame 220: gone
  EXPECT_EQ(f.activeSkill, -1);
  EXPECT_FALSE(Object().active);
}

TEST_F(FieldSkillTest, BombKeepsItsClockAtHighSpeedAndWhileThePlayerWalks) {
  Start(20, 15, 5, 5, 0);
  Place(4, 6, 6, false);
  f.hiSpeed = true;
  s.hiSpeedRate = 2;  // 8 iterations a frame
  Press(8);
  f.Update();
  f.ButtonDown(BTN_UP);
  w.Updates(21);  // iterations 8 to 175
  f.ButtonUp(BTN_UP);
  EXPECT_LT(w.Player().GetTileY(), 5) << "walked away while the fuse burnt";
  EXPECT_EQ(f.skillFrames, 176);
  f.Update();  // iterations 176 to 183 hold the blast at 180
  EXPECT_EQ(f.activeSkill, 8);
  w.Updates(4);  // up to 215
  EXPECT_EQ(f.activeSkill, 8);
  f.Update();
  EXPECT_EQ(f.activeSkill, -1);
}

}  // namespace
