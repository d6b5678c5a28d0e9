// Field skills that set an object down: the earth clod, the ladder and the lamp.
#include <gtest/gtest.h>

#include <vector>

#include "tests/field/field_skill_fixture.h"

namespace {

using skilltest::FieldSkillTest;
using Ints = std::vector<int>;

// All cases put one special cell at (6, 5), in front of the player at (5, 5), who faces 3, to the
// right. Skills 4 and 8 are refused from 512 on, while skill 5 still goes down on 767 and is
// refused at 768.
TEST_F(FieldSkillTest, ObjectsGoDownOnlyOnFrontCellsThatLetThem) {
  struct Case {
    int skill;
    int cell;  // of the front tile (6, 5)
    bool placed;
  };
  const Case cases[] = {
      {4, 0, true},    {4, 511, true},  {4, 512, false}, {4, 600, false},
      {8, 300, true},  {8, 512, false}, {5, 600, true},  {5, 767, true},
      {5, 768, false}, {5, 800, false},
  };
  struct Look {
    int sound, sprite, dir, layer;
    bool solid;
  };
  // The objects of skills 4 and 5 take the player's direction, 3, while that of skill 8 shows 0
  // whichever way the player faces here.
  auto look = [](int skill) {
    switch (skill) {
      case 4: return Look{8, 1028, 3, 1, true};
      case 5: return Look{16, 1029, 3, 0, false};
      default: return Look{8, 1030, 0, 1, true};
    }
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.skill << " on " << c.cell);
    Start(20, 15, 5, 5, 3, [&](int x, int y) { return x == 6 && y == 5 ? c.cell : 0; });
    Press(c.skill);
    f.Update();
    const Look l = look(c.skill);
    EXPECT_EQ(f.activeSkill, c.placed ? c.skill : -1);
    EXPECT_EQ(Object().active, c.placed);
    EXPECT_EQ(Effects(), c.placed ? Ints{l.sound} : Ints{});
    if (!c.placed) continue;
    EXPECT_EQ(Object().GetTileX(), 6);
    EXPECT_EQ(Object().GetTileY(), 5);
    EXPECT_EQ(Object().GetSpriteId(), l.sprite);
    EXPECT_EQ(Object().GetDir(), l.dir);
    EXPECT_EQ(Object().layer, l.layer);
    EXPECT_EQ(Object().touch, l.solid);
  }
}

// At column 255 facing right, or column 0 facing left, the front tile has no cell to read, so the
// skill must end before any object appears.
TEST_F(FieldSkillTest, ObjectsAreRefusedBeyondTheCellArray) {
  for (int skill : {4, 5, 8}) {
    SCOPED_TRACE(skill);
    Start(256, 20, 255, 5, 3);  // the front tile would be column 256
    Press(skill);
    f.Update();
    EXPECT_EQ(f.activeSkill, -1);
    EXPECT_FALSE(Object().active);
    Start(20, 20, 0, 5, 1);  // column -1
    Press(skill);
    f.Update();
    EXPECT_EQ(f.activeSkill, -1);
  }
}

// Touch triggers are 100 plus the character's index, so 199 means that the walker ran into
// character 99, the skill object.
TEST_F(FieldSkillTest, EarthClodBlocksThePathUntilItsKeyIsPressedBesideIt) {
  Start(20, 15, 5, 5, 3);
  Press(4);
  f.Update();
  ASSERT_EQ(f.activeSkill, 4);
  f.ButtonDown(BTN_RIGHT);
  w.Updates(30);
  EXPECT_EQ(w.Player().GetTileX(), 5) << "the clod stops the player";
  EXPECT_EQ(Fired(100), Ints{199}) << "it touches the clod";
  EXPECT_EQ(f.activeSkill, 4) << "the clod stays";
  Press(4);
  f.Update();
  EXPECT_EQ(f.activeSkill, -1);
  EXPECT_FALSE(Object().active);
  // The right key has been held since before the clod vanished, so the player sets off without a
  // new press.
  w.Updates(8);
  EXPECT_EQ(w.Player().GetTileX(), 6) << "the way is free";
}

// Cell 600 stops the player until the ladder stands on it. The ladder is an object without touch,
// so it bridges the cell and does not itself stop the walker.
TEST_F(FieldSkillTest, LadderCarriesThePlayerOverABlockingTile) {
  auto cliff = [](int x, int y) { return x == 6 && y == 5 ? 600 : 0; };
  Start(20, 15, 5, 5, 3, cliff);
  f.ButtonDown(BTN_RIGHT);
  w.Updates(20);
  EXPECT_EQ(w.Player().GetTileX(), 5) << "blocked without a ladder";
  f.ButtonUp(BTN_RIGHT);

  Press(5);
  f.Update();
  ASSERT_EQ(f.activeSkill, 5);
  f.ButtonDown(BTN_RIGHT);
  w.Updates(8);
  EXPECT_EQ(w.Player().GetTileX(), 6) << "on the ladder";
  EXPECT_EQ(f.activeSkill, 5);
  // A step takes 8 updates of 4 pixels, so this second batch carries the player off the ladder's
  // tile.
  w.Updates(8);
  EXPECT_EQ(w.Player().GetTileX(), 7);
  EXPECT_EQ(f.activeSkill, -1) << "ends once the ladder is behind the player";
  EXPECT_FALSE(Object().active);
}

// Radii 300 and 960 both show 944 from the first update, 16 and 100 both show 283, and -1, which
// means no darkness, is left alone.
TEST_F(FieldSkillTest, LampFollowsThePlayerAndLightsTheDark) {
  struct Case {
    double before, shown;
  };
  const Case cases[] = {{300, 944}, {960, 944}, {100, 283}, {16, 283}, {-1, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    Start(20, 15, 5, 5, 3);
    f.spotlightRadius = c.before;
    Press(7);
    f.Update();
    EXPECT_EQ(Effects(), Ints{9});
    ASSERT_TRUE(Object().active);
    EXPECT_EQ(Object().GetSpriteId(), 160);
    EXPECT_EQ(Object().layer, 2);
    EXPECT_FALSE(Object().touch);
    EXPECT_EQ(Object().GetTileX(), 5);
    EXPECT_EQ(f.spotlightRadius, c.shown);
    w.Updates(50);
    EXPECT_EQ(f.spotlightRadius, c.shown);
  }

  // The lamp walks after the player, facing the player's way, and never ends by itself.
  testutil::ClearSoundCalls();
  f.ButtonDown(BTN_DOWN);
  // These 16 updates cover the start of two steps, rows 5 to 7, and the second one finishes after
  // the key is let go.
  w.Updates(16);
  f.ButtonUp(BTN_DOWN);
  w.Updates(600);
  EXPECT_EQ(f.activeSkill, 7);
  EXPECT_EQ(w.Player().GetTileY(), 7);
  EXPECT_EQ(Object().GetTileX(), 5);
  EXPECT_EQ(Object().GetTileY(), 7);
  EXPECT_EQ(Object().GetDir(), 0);
  EXPECT_EQ(Effects(), Ints{}) << "started once";

  // A map load puts it out.
  w.Load(1, 3, 3);
  EXPECT_EQ(f.activeSkill, -1);
  EXPECT_FALSE(Object().active);
}

}  // namespace
