// Map characters on their own: step timing, passability by layer, collisions,
// wandering, the freeze box, examining, facing, sprite files and sheet cells.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/tables.h"
#include "field/map_char.h"
#include "field/map_file.h"
#include "framework/dx_system.h"
#include "platform/draw_log.h"
#include "tests/common/fixtures.h"
#include "tests/common/picture_files.h"
#include "tests/field/field_fixture.h"

namespace {

// The corners are in pixels, and with all of them at -1 no character on the map lies inside, so
// updates that pass no box hold nobody.
constexpr FreezeBox kNobody = {-1, -1, -1, -1};

// 100 characters on a grass map of w x h tiles.
struct Walkers {
  // The trailing parentheses zero the cells, which makes every tile open grass. The array has its
  // full size whatever w and h are, so a test may claim a map larger than the array.
  explicit Walkers(int w = 20, int h = 15) : w(w), h(h), cells(new int[kMapCellCount]()) {}
  // The whole cast is passed along because a walker looks at the others for collisions and
  // bridges. The answer is a CHAR_ code or, when somebody is in the way, that character's index.
  int Update(int i, const FreezeBox& box = kNobody) { return all[i].Update(w, h, cells.get(), all, box); }
  void Cell(int x, int y, int v) { cells[MapCellIndex(x, y)] = v; }
  int w, h;
  std::unique_ptr<int[]> cells;
  CMapChar all[kMapCharCount];
};

// Speed s moves 1 << s pixels a frame, so a 32-pixel step takes 32 >> s frames: speed 2 gives 4
// pixels and 8 frames. The frame before the last announces the end, here frame 7. At speed 5 the
// only frame is also the last, so there is no announcement.
TEST(MapCharTest, StepTimingBySpeed) {
  struct Case {
    int speed;
    int framesPerStep;
    int endingFrame;  // moving frame that answers -1, 0 for none
  };
  const Case cases[] = {{0, 32, 31}, {1, 16, 15}, {2, 8, 7}, {3, 4, 3}, {4, 2, 1}, {5, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    Walkers m;
    CMapChar& ch = m.all[1];
    ch.Init(2, 2, 0, 1, true, 1, 0, c.speed);
    ch.SetTarget(3, 2);
    EXPECT_EQ(m.Update(1), CHAR_MOVED);  // the step is set up; movement starts next frame
    EXPECT_EQ(ch.x, 64.0);
    EXPECT_EQ(ch.GetStepsLeft(), c.framesPerStep);
    EXPECT_EQ(ch.GetTileX(), 3) << "a step in progress counts as done";
    int ending = 0;
    for (int f = 1; f <= c.framesPerStep; ++f) {
      int r = m.Update(1);
      if (r == CHAR_STEP_ENDING) ending = f;
      EXPECT_EQ(ch.x, 64.0 + f * (1 << c.speed));
    }
    EXPECT_EQ(ending, c.endingFrame);
    EXPECT_EQ(ch.GetStepsLeft(), 0);
    EXPECT_TRUE(ch.HasArrived());
    EXPECT_EQ(ch.GetDir(), 3);
  }
}

// Two tiles at speed 2 take 16 moving frames, from pixel 64 to 128. The update before the loop
// only sets the step up and is not recorded. Frame 8 ends the first step and begins the second at
// once, so it shows 64, while frame 16 has nowhere left to go and shows 0.
TEST(MapCharTest, WalkingPicturesAlternateFromTileToTile) {
  Walkers m;
  CMapChar& ch = m.all[1];
  ch.Init(2, 2, 0, 1, true, 1, 0, 2);
  ch.SetTarget(4, 2);
  m.Update(1);
  std::vector<int> anim;
  for (int f = 0; f < 16; ++f) {
    m.Update(1);
    anim.push_back(ch.anim);
  }
  // First half 32 or 96 by the tile parity after the move, second half 64, 0 at
  // the end; the next step starts in the same frame (64).
  std::vector<int> expected = {32, 32, 32, 32, 64, 64, 64, 64, 96, 96, 96, 96, 64, 64, 64, 0};
  EXPECT_EQ(anim, expected);
  EXPECT_EQ(ch.x, 128.0);
}

// The cases sit on the limits: layers 0 and 1 enter cells up to 255, layer 2 up to 511 and layer 3
// up to 767. Layer 4 enters 800 but not 768. A bridge opens 300 and even 1023 to layer 1, yet 768
// stays closed to layer 4 with one.
TEST(MapCharTest, PassabilityByLayerAndCell) {
  struct Case {
    int layer;
    int cell;
    bool bridged;  // a character without touch stands on the cell
    bool enters;
  };
  const Case cases[] = {
      {1, 0, false, true},     {1, 255, false, true},   {1, 256, false, false}, {1, 300, true, true},
      {0, 256, false, false},  {0, 255, false, true},   {2, 511, false, true},  {2, 512, false, false},
      {1, 532, false, false},  {3, 532, false, true},   {3, 767, false, true},  {3, 768, false, false},
      {3, 769, false, false},  {4, 800, false, true},   {4, 768, false, false}, {4, 768, true, false},
      {2, 600, true, true},    {1, 1023, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "layer " << c.layer << " cell " << c.cell << " bridged " << c.bridged);
    Walkers m;
    m.Cell(6, 5, c.cell);
    CMapChar& ch = m.all[1];
    ch.Init(5, 5, 0, 1, true, c.layer, 0, 2);
    ch.SetTarget(6, 5);
    // The bridge must have touch off, since a solid character on the tile would stop the walker as
    // a collision instead.
    if (c.bridged) m.all[2].Init(6, 5, 0, 1, false, 0, 0, 2);
    int r = m.Update(1);
    if (c.enters) {
      EXPECT_EQ(r, CHAR_MOVED);
      EXPECT_EQ(ch.GetStepsLeft(), 8);
    } else {
      EXPECT_EQ(r, CHAR_BLOCKED);
      EXPECT_EQ(ch.GetStepsLeft(), 0);
      EXPECT_EQ(ch.targetX, 5) << "a stopped walker's target becomes its own tile";
      // CHAR_MOVED is also the answer of a character at rest on its target, so it does not prove
      // that a step began; the steps left tell the two apart.
      EXPECT_EQ(m.Update(1), CHAR_MOVED) << "and it does not try again";
    }
  }
}

// Each walker stands on the last usable tile and aims one past it. The smaller of the map size and
// 256 decides: with a width of 300, column 256 is refused although the map claims it. The answer
// differs from CHAR_BLOCKED, so a caller can tell the edge from a wall.
TEST(MapCharTest, MapEdgeStops) {
  struct Case {
    int w, h, tx, ty, targetX, targetY;
  };
  const Case cases[] = {
      {20, 15, 19, 5, 20, 5}, {20, 15, 0, 5, -1, 5}, {20, 15, 5, 0, 5, -1}, {20, 15, 5, 14, 5, 15},
      // A map claiming more than 256 tiles ends with the cell array.
      {300, 15, 255, 5, 256, 5}, {20, 300, 5, 255, 5, 256},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " at " << c.tx << "," << c.ty);
    Walkers m(c.w, c.h);
    CMapChar& ch = m.all[1];
    ch.Init(c.tx, c.ty, 0, 1, true, 1, 0, 2);
    ch.SetTarget(c.targetX, c.targetY);
    EXPECT_EQ(m.Update(1), CHAR_AT_EDGE);
    EXPECT_EQ(ch.targetX, c.tx);
    EXPECT_EQ(ch.targetY, c.ty);
  }
}

TEST(MapCharTest, SolidCharactersStopSolidWalkersOnly) {
  struct Case {
    bool walkerTouch;
    bool otherTouch;
    int otherIndex;
    int expected;
  };
  const Case cases[] = {
      {true, true, 7, 7},            // solid into solid: stopped by that character
      {true, true, 0, 0},            // walking into the player answers 0
      {true, false, 7, CHAR_MOVED},  // through a character without touch
      {false, true, 7, CHAR_MOVED},  // a walker without touch passes everybody
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.walkerTouch << c.otherTouch << c.otherIndex);
    Walkers m;
    m.all[c.otherIndex].Init(6, 5, 0, 1, c.otherTouch, 1, 0, 2);
    CMapChar& ch = m.all[3];
    ch.Init(5, 5, 0, 1, c.walkerTouch, 1, 0, 2);
    ch.SetTarget(8, 5);
    EXPECT_EQ(m.Update(3), c.expected);
    // Answers from 0 up are indices of the character in the way and the CHAR_ codes lie below, so
    // 0 is a real collision, with the player. Only a stopped walker loses its target; one that
    // passes keeps 8.
    if (c.expected >= 0) {
      EXPECT_EQ(ch.targetX, 5);
    }
  }
}

// Once its step is set up, character 2 counts as standing on (6, 5) although its pixels are still
// on tile 7. Without that update it would rest on tile 7 and leave the tile free, and two solid
// characters could end up on one tile.
TEST(MapCharTest, SolidCharacterMidStepBlocksItsDestination) {
  Walkers m;
  m.all[2].Init(7, 5, 0, 1, true, 1, 0, 2);
  m.all[2].SetTarget(6, 5);
  m.Update(2);  // now stepping onto (6, 5)
  CMapChar& ch = m.all[1];
  ch.Init(5, 5, 0, 1, true, 1, 0, 2);
  ch.SetTarget(6, 5);
  EXPECT_EQ(m.Update(1), 2);
}

// The expected values replay the character's own draws in order: timer, y offset, x offset.
// Seeding again with the same number gives it the same sequence, so an added or reordered draw
// breaks the test. A first draw of 99 modulo 512 would give 100 / 8 = 12 frames.
TEST(MapCharTest, WanderDrawsTimerThenOffsetsYFirst) {
  const unsigned seed = 1234;
  std::srand(seed);
  const int rate = 8;
  const int timer = (std::rand() % 512 + 1) / rate;
  const int oy = std::rand() % 3 - 1;
  const int ox = std::rand() % 3 - 1;

  std::srand(seed);
  Walkers m;
  CMapChar& ch = m.all[4];
  ch.Init(10, 7, 0, 1, true, 1, rate, 2);
  int frames = 0;
  while (ch.targetX == 10 && ch.targetY == 7 && frames < 1000) {
    m.Update(4);
    ++frames;
  }
  // With both offsets 0 the first wander leaves the target unchanged, so the loop would run on to
  // a later draw that the values above do not describe.
  if (ox == 0 && oy == 0) GTEST_SKIP() << "seed wanders in place";
  // A timer that divides down to 0, such as 5 / 8, still takes one update.
  EXPECT_EQ(frames, timer < 1 ? 1 : timer);
  EXPECT_EQ(ch.targetX, 10 + ox);
  EXPECT_EQ(ch.targetY, 7 + oy);
  EXPECT_EQ(ch.GetStepsLeft(), 0) << "the step starts on the next frame";
}

// At rate 64 the timer is at most 512 / 64 = 8 frames, so 3000 frames leave room for many wanders.
TEST(MapCharTest, WanderingStaysWithinOneTileOfEachRest) {
  std::srand(99);
  Walkers m;
  CMapChar& ch = m.all[4];
  ch.Init(10, 7, 0, 1, true, 1, 64, 2);
  int moves = 0;
  for (int f = 0; f < 3000; ++f) {
    // Tile and rest are read before the update because the update may change both. A target is
    // checked only when it is chosen from rest, against the tile it was chosen on.
    int bx = ch.GetTileX(), by = ch.GetTileY();
    bool resting = ch.GetStepsLeft() <= 0;
    m.Update(4);
    if (resting && (ch.targetX != bx || ch.targetY != by)) {
      ++moves;
      EXPECT_LE(std::abs(ch.targetX - bx), 1);
      EXPECT_LE(std::abs(ch.targetY - by), 1);
    }
    ASSERT_GE(ch.GetTileX(), 0);
    ASSERT_LT(ch.GetTileX(), 20);
  }
  EXPECT_GT(moves, 5);
}

// A random draw is spent only while both distances remain: odd walks along y (direction 0), even
// along x (direction 3). Once one axis is done the other is walked without drawing, so the replay
// must skip the draw there too or the two sequences drift apart.
TEST(MapCharTest, DiagonalTargetChoosesAnAxisPerStep) {
  const unsigned seed = 42;
  std::srand(seed);
  std::vector<int> expectedDirs;
  int dx = 3, dy = 3;
  while (dx != 0 || dy != 0) {
    bool keepY = dx != 0 && dy != 0 ? std::rand() % 2 == 1 : dx == 0;
    if (keepY) {
      expectedDirs.push_back(0);
      --dy;
    } else {
      expectedDirs.push_back(3);
      --dx;
    }
  }
  std::srand(seed);
  Walkers m;
  CMapChar& ch = m.all[1];
  ch.Init(2, 2, 0, 1, true, 1, 0, 2);
  ch.SetTarget(5, 5);
  std::vector<int> dirs;
  for (int f = 0; f < 200 && !ch.HasArrived(); ++f) {
    m.Update(1);
    // The count reads 8 in just one update of each step, as the next moving frame leaves 7, so
    // each step adds one direction. The six steps need about 50 updates, well under the limit of
    // 200.
    if (ch.GetStepsLeft() == 8) dirs.push_back(ch.GetDir());  // a step has just begun
  }
  EXPECT_TRUE(ch.HasArrived());
  EXPECT_EQ(dirs, expectedDirs);
}

TEST(MapCharTest, FreezeBoxHoldsCharactersAtRestOnly) {
  // 8192 is 256 tiles of 32 pixels, so this box covers the largest map.
  const FreezeBox all = {-1, -1, 8192, 8192};
  Walkers m;
  CMapChar& ch = m.all[1];
  ch.Init(5, 5, 0, 1, true, 1, 0, 2);
  ch.SetTarget(7, 5);
  m.Update(1);                // a step has begun
  for (int f = 0; f < 20; ++f) m.Update(1, all);
  EXPECT_EQ(ch.x, 192.0) << "the step in progress completes, the next one does not start";
  EXPECT_EQ(ch.GetStepsLeft(), 0);
  // The character now rests at pixel (192, 160), outside this box. Its target, tile 7, survived
  // the freeze, so the second step starts without a new SetTarget.
  const FreezeBox elsewhere = {0, 0, 100, 100};
  m.Update(1, elsewhere);
  EXPECT_EQ(ch.GetStepsLeft(), 8);
}

// The examiner's own tile counts even without touch. The tile ahead, (6, 5), needs touch, and far
// adds just one more, (7, 5), and again only with touch.
TEST(MapCharTest, ExamineReach) {
  struct Case {
    bool touch;
    bool far;
    int tx, ty;  // the character's tile; the examiner stands on (5, 5) facing right
    bool reached;
  };
  const Case cases[] = {
      {true, false, 5, 5, true},  {true, false, 6, 5, true},   {true, false, 7, 5, false},
      {true, true, 7, 5, true},   {true, true, 8, 5, false},   {false, false, 5, 5, true},
      {false, false, 6, 5, false}, {false, true, 6, 5, false}, {true, false, 5, 6, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.touch << c.far << " at " << c.tx << "," << c.ty);
    CMapChar ch;
    ch.Init(c.tx, c.ty, 0, 1, c.touch, 1, 0, 2);
    EXPECT_EQ(ch.IsInFront(5, 5, 3, c.far), c.reached);
  }
  CMapChar inactive;
  // The examiner is put on the very tile where a reset character sits, which would count as
  // reached for an active one, so only the inactive state can refuse it.
  EXPECT_FALSE(inactive.IsInFront(-31, -31, 0, false)) << "a reset character is never examined";
  EXPECT_EQ(inactive.GetTileX(), -31);
  EXPECT_EQ(inactive.GetTileY(), -31);
}

// The negative cases matter because % keeps the sign in C++: -6 % 4 is -2, but the facing has to
// come out as 2, or the sheet column would be negative.
TEST(MapCharTest, FacingIsTakenModFourAtTheNextRest) {
  const int cases[][2] = {{0, 0}, {3, 3}, {4, 0}, {5, 1}, {7, 3}, {9, 1}, {-1, 3}, {-4, 0}, {-6, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c[0]);
    Walkers m;
    CMapChar& ch = m.all[1];
    ch.Init(5, 5, 1, 1, true, 1, 0, 2);
    ch.SetFacing(c[0]);
    m.Update(1);
    EXPECT_EQ(ch.GetDir(), c[1]);
  }
  // While stepping, the facing waits for the step to end.
  Walkers m;
  CMapChar& ch = m.all[1];
  ch.Init(5, 5, 0, 1, true, 1, 0, 2);
  ch.SetTarget(6, 5);
  m.Update(1);
  ch.SetFacing(2);
  m.Update(1);
  EXPECT_EQ(ch.GetDir(), 3);
  // These seven frames and the one above make up the eight of a step at speed 2; the facing
  // appears in the update that ends it.
  for (int f = 0; f < 7; ++f) m.Update(1);
  EXPECT_EQ(ch.GetDir(), 2);
}

// The file number is the id less the start of its range: 160 - 100 gives 060, 1023 - 512 gives 511
// and 1025 - 1024 gives 01. Objects already begin at 99, one below their base, which is why that
// name holds -01.
TEST(MapCharTest, SpriteIdsNameTheirFilesAndLayouts) {
  fieldtest::InitGraphics();
  FreeTextureCache();  // pictures of earlier tests share these names
  testutil::TempDir dir;
  struct Case {
    int id;
    const char* path;
    int kind;
  };
  const Case cases[] = {
      {1, "data\\character\\mapcharacter01", CHAR_KIND_WALKER},
      {98, "data\\character\\mapcharacter98", CHAR_KIND_WALKER},
      {99, "data\\character\\mapobject-01", CHAR_KIND_OBJECT},
      {160, "data\\character\\mapobject060", CHAR_KIND_OBJECT},
      {511, "data\\character\\mapobject411", CHAR_KIND_OBJECT},
      {512, "data\\battle\\battlecharacter000a", CHAR_KIND_BIG_WALKER},
      {1023, "data\\battle\\battlecharacter511a", CHAR_KIND_BIG_WALKER},
      {1025, "data\\character\\fieldskill01", CHAR_KIND_BIG_OBJECT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    dir.Write(c.path, testutil::MakeBmp(64, 64, 24, [](int, int) { return 0x102030; }));
    CMapChar ch;
    ch.LoadSprite(c.id);
    EXPECT_EQ(ch.kind, c.kind);
    EXPECT_EQ(ch.GetSpriteId(), c.id);
    ASSERT_NE(ch.texture.Entry(), nullptr);
    EXPECT_STREQ(ch.texture.Entry()->name, c.path);
  }
  // Sprite 0 is the hero's, by the hero's sex.
  const bool wasMale = gCharacterTable[0].IsMale();
  dir.Write("data\\character\\mapcharacter00m", testutil::MakeBmp(8, 8, 24, [](int, int) { return 1; }));
  dir.Write("data\\character\\mapcharacter00f", testutil::MakeBmp(8, 8, 24, [](int, int) { return 1; }));
  for (bool male : {true, false}) {
    gCharacterTable[0].SetMale(male);
    CMapChar ch;
    ch.LoadSprite(0);
    ASSERT_NE(ch.texture.Entry(), nullptr);
    EXPECT_STREQ(ch.texture.Entry()->name,
                 male ? "data\\character\\mapcharacter00m" : "data\\character\\mapcharacter00f");
  }
  gCharacterTable[0].SetMale(wasMale);
}

TEST(MapCharTest, DrawPicksTheSheetCell) {
  fieldtest::InitGraphics();
  // The sprite file test writes mapcharacter01 at 64 x 64. If that picture were still cached, the
  // texture coordinates below would refer to the wrong canvas.
  FreeTextureCache();
  testutil::TempDir dir;
  // 128 x 128 canvases for the 32-pixel sheets, 256 x 256 for the 64-pixel ones.
  dir.Write("data\\character\\mapcharacter01", testutil::MakeBmp(128, 96, 24, [](int, int) { return 1; }));
  dir.Write("data\\character\\mapobject001", testutil::MakeBmp(64, 64, 24, [](int, int) { return 1; }));
  dir.Write("data\\battle\\battlecharacter001a", testutil::MakeBmp(256, 256, 24, [](int, int) { return 1; }));
  dir.Write("data\\character\\fieldskill02", testutil::MakeBmp(128, 128, 24, [](int, int) { return 1; }));
  struct Case {
    int sprite;
    int dir;
    int anim;
    int canvas;
    int sx, sy, size;  // source cell
    int dx, dy;        // drawn at, for a character on tile (3, 2) seen from camera (32, 0)
  };
  // Walkers take the column from dir. On 32-pixel sheets anim 0 and 64 share row 0, 32 is row 1
  // and 96 row 2; on 64-pixel sheets the row is anim / 32, so 96 gives y 192. Objects ignore anim
  // and lay their four pictures out two by two: dir 3 is column 1, row 1. Tile (3, 2) is pixel
  // (96, 64), less the camera (64, 64); big cells go 16 further left and 22 higher.
  const Case cases[] = {
      {1, 2, 0, 128, 64, 0, 32, 64, 64},       {1, 3, 32, 128, 96, 32, 32, 64, 64},
      {1, 0, 96, 128, 0, 64, 32, 64, 64},      {1, 1, 64, 128, 32, 0, 32, 64, 64},
      {101, 3, 0, 64, 32, 32, 32, 64, 64},     {101, 2, 0, 64, 0, 32, 32, 64, 64},
      {513, 1, 0, 256, 64, 0, 64, 48, 42},     {513, 2, 96, 256, 128, 192, 64, 48, 42},
      {513, 0, 64, 256, 0, 128, 64, 48, 42},   {1026, 3, 0, 128, 64, 64, 64, 48, 42},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "sprite " << c.sprite << " dir " << c.dir << " anim " << c.anim);
    CMapChar ch;
    ch.Init(3, 2, c.dir, c.sprite, true, 1, 0, 2);
    // The picture is set by hand after Init, and no update runs before the drawing that could
    // change it.
    ch.anim = c.anim;
    auto log = fieldtest::Logged([&] { ch.Draw(32, 0); });
    ASSERT_EQ(log.size(), 1u);
    const plat::DrawRecord& q = log[0];
    EXPECT_EQ(fieldtest::QuadBox(q), (fieldtest::Box{c.dx, c.dy, c.dx + c.size, c.dy + c.size}));
    // Texture coordinates are fractions of the canvas, so multiplying by its size brings back
    // pixels of the sheet.
    EXPECT_FLOAT_EQ(q.u[0] * c.canvas, float(c.sx));
    EXPECT_FLOAT_EQ(q.v[0] * c.canvas, float(c.sy));
    EXPECT_FLOAT_EQ(q.u[3] * c.canvas, float(c.sx + c.size));
    EXPECT_EQ(q.color[0], 0xFFFFFFFFu);
  }
  CMapChar inactive;
  // The sprite is loaded so that the empty log comes from the character being inactive and not
  // from a lack of picture.
  inactive.LoadSprite(1);
  EXPECT_TRUE(fieldtest::Logged([&] { inactive.Draw(0, 0); }).empty());
}

}  // namespace
