// Drawing a battle unit: the sheet cell of each pose and facing, the status bubble,
// the action box with its charge bar, and the status bar rows and detail box.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "framework/dx_system.h"
#include "platform/draw_log.h"
#include "tests/battle/unit_fixture.h"
#include "tests/common/picture_files.h"

namespace {

using unittest::MakeBare;
using unittest::PutStatus;

constexpr int kSide = 256;     // the battle sheets' side
constexpr int kIconSide = 128;  // the icon and status sheets' side

// Only what draw itself logs is returned: the log is emptied before the call, and the records are
// taken out before it is emptied again. Logging is off outside the call, so set-up drawing never
// shifts the indexes the tests use.
std::vector<plat::DrawRecord> Logged(const std::function<void()>& draw) {
  plat::SetDrawLogging(true);
  plat::ClearDrawLog();
  draw();
  std::vector<plat::DrawRecord> out = plat::DrawLog();
  plat::ClearDrawLog();
  plat::SetDrawLogging(false);
  return out;
}

// An unrotated quad as the caller gave it: destination, source texels, colour, sheet.
struct Quad {
  int dx, dy, dw, dh;
  int sx, sy, sw, sh;
  uint32_t color;
  const plat::Texture* texture;
  // The sheet takes part in the comparison as a pointer, so the same rectangle cut from a
  // different texture counts as a mismatch.
  bool operator==(const Quad&) const = default;
};
// GoogleTest prints a failed comparison through this operator; without it a mismatch would show as
// raw bytes.
std::ostream& operator<<(std::ostream& o, const Quad& q) {
  return o << "dst(" << q.dx << "," << q.dy << " " << q.dw << "x" << q.dh << ") src(" << q.sx << "," << q.sy
           << " " << q.sw << "x" << q.sh << ") colour " << std::hex << q.color << std::dec << " tex "
           << q.texture;
}
Quad QuadOf(const plat::DrawRecord& r, int side) {
  return Quad{int(std::lround(r.x[0] + 0.5)),      int(std::lround(r.y[0] + 0.5)),
              int(std::lround(r.x[3] - r.x[0] - 0.5)), int(std::lround(r.y[3] - r.y[0] - 0.5)),
              int(std::lround(r.u[0] * side)),     int(std::lround(r.v[0] * side)),
              int(std::lround((r.u[3] - r.u[0]) * side)), int(std::lround((r.v[3] - r.v[0]) * side)),
              r.color[0],                          r.texture};
}

struct Text {
  std::string text;
  int x, y;
  uint32_t color;
  int width;  // layout rectangle width
  bool operator==(const Text&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Text& t) {
  return o << "\"" << t.text << "\" at " << t.x << "," << t.y << " colour " << std::hex << t.color << std::dec
           << " width " << t.width;
}

// Keeps the texts in the order drawn. dst holds left, top, right and bottom, so the width is the
// difference of entries 2 and 0.
std::vector<Text> TextsOf(const std::vector<plat::DrawRecord>& log) {
  std::vector<Text> out;
  for (const plat::DrawRecord& r : log)
    if (r.kind == plat::DrawRecord::kText) out.push_back({r.text, r.dst[0], r.dst[1], r.color[0], r.dst[2] - r.dst[0]});
  return out;
}

class UnitDrawTest : public ::testing::Test {
 protected:
  // The graphics system is shared by all tests of the process, so the device and font 0 are made
  // only if they do not exist yet. NameWidth and the text drawing rely on that font.
  static void SetUpTestSuite() {
    if (!gDx.initialised) gDx.Init(nullptr, nullptr);
    if (!gDx.fonts[0]) gDx.CreateTextFont(0, 15, " ");
  }
  // The picture files must be written before anything loads them. Each sheet is one flat colour,
  // because the tests compare logged coordinates and texture pointers, not pixels.
  void SetUp() override {
    gDx.BeginFrame();
    auto plain = [](uint32_t c) { return [c](int, int) { return c; }; };
    dir.Write("data/battle/battlecharacter101a", testutil::MakeBmp(kSide, kSide, 24, plain(0x102030)));
    dir.Write("data/battle/battlecharacter101b", testutil::MakeBmp(kSide, kSide, 24, plain(0x405060)));
    dir.Write("data/st", testutil::MakeBmp(kIconSide, kIconSide, 24, plain(0x708090)));
    dir.Write("data/cursor", testutil::MakeBmp(kIconSide, kIconSide, 24, plain(0xA0B0C0)));
    gDx.LoadTexture(&statusSheet, "data\\st", 0xFF008080);
    gDx.LoadTexture(&iconSheet, "data\\cursor", 0xFF008080);
    MakeBare(u);
    u.LoadSprites(-1, nullptr);  // who 101: "data\battle\battlecharacter101a" and "...b"
    // Untextured quads log a null texture, so if a sheet failed to load, a comparison with Sheet()
    // could match a quad drawn without any picture.
    ASSERT_NE(u.sheets[0].GetTexture(), nullptr);
    ASSERT_NE(u.sheets[1].GetTexture(), nullptr);
  }
  void TearDown() override {
    u.sheets[0].Release();
    u.sheets[1].Release();
    statusSheet.Release();
    iconSheet.Release();
    FreeTextureCache();
  }

  const plat::Texture* Sheet(int n) const { return u.sheets[n].GetTexture(); }

  // Drops the texts and keeps the quads in drawing order. One side serves all textured quads of
  // the log, so a drawing that mixes sheet sizes has to be read once per size. Untextured quads
  // get a side of 1, as they have no sheet to scale to.
  std::vector<Quad> Quads(const std::vector<plat::DrawRecord>& log, int side) const {
    std::vector<Quad> out;
    for (const plat::DrawRecord& r : log)
      if (r.kind == plat::DrawRecord::kQuad) out.push_back(QuadOf(r, r.texture ? side : 1));
    return out;
  }

  // Measures with font 0, so the expected boxes follow the font's real metrics instead of fixed
  // widths.
  static int NameWidth(const char* name) {
    int w = 0;
    gDx.GetStringSize(0, name, &w, nullptr);
    return w;
  }

  testutil::TempDir dir;
  CBattleUnit u;
  CTexture statusSheet, iconSheet;
};

TEST_F(UnitDrawTest, EachPoseShowsItsCellForTheFacing) {
  // On sheet 0 the column is the facing. On sheet 1 two poses share a row: with n = (pose - 64) /
  // 4, the row is n / 2 and the column is 2 * (n % 2) + facing / 2. Pose 76 facing 3 gives n = 3,
  // so row 1 and column 3. Poses 92 and 96 leave this pattern, with fixed columns 2 and 3 of row
  // 3.
  struct Case {
    int pose, facing;
    bool diving;
    int sheet, column, row;
  } cases[] = {
      {0, 0, false, 0, 0, 0},   {0, 3, false, 0, 3, 0},
      {1, 1, false, 0, 1, 2},   {8, 2, false, 0, 2, 2},    // walking frame 1
      {9, 0, false, 0, 0, 1},   {16, 3, false, 0, 3, 1},   // frame 2
      {17, 1, false, 0, 1, 2},  {24, 1, false, 0, 1, 2},   // frame 3
      {25, 2, false, 0, 2, 3},  {32, 0, false, 0, 0, 3},   // frame 4
      {64, 0, false, 1, 0, 0},  {64, 1, false, 1, 0, 0},  {64, 2, false, 1, 1, 0}, {64, 3, false, 1, 1, 0},
      {68, 1, false, 1, 2, 0},  {68, 3, false, 1, 3, 0},
      {72, 0, false, 1, 0, 1},  {72, 2, false, 1, 1, 1},
      {76, 1, false, 1, 2, 1},  {76, 3, false, 1, 3, 1},
      {80, 1, false, 1, 0, 2},  {80, 3, false, 1, 1, 2},
      {84, 0, false, 1, 2, 2},  {84, 2, false, 1, 3, 2},
      {88, 1, false, 1, 0, 3},  {88, 3, false, 1, 1, 3},
      {92, 1, false, 1, 2, 3},  {92, 3, false, 1, 2, 3},    // victory ignores the facing
      {96, 0, false, 1, 3, 3},  {96, 3, false, 1, 3, 3},
      // Diving: standing and frames 1 and 3 in one cell, frames 2 and 4 in the next.
      {0, 1, true, 1, 2, 3},    {8, 3, true, 1, 2, 3},     {16, 0, true, 1, 3, 3},
      {24, 2, true, 1, 2, 3},   {32, 1, true, 1, 3, 3},
      {80, 1, true, 1, 0, 2},   // action poses are not changed by the dive
  };
  for (const Case& c : cases) {
    u.pose = c.pose;
    u.facing = c.facing;
    // One unit serves all cases, so every slot is emptied first; otherwise a dive would carry over
    // into the next case.
    for (int i = 0; i < kUnitStatusSlots; ++i) u.statusKinds[i] = u.statusTurns[i] = -1;
    if (c.diving) PutStatus(u, STATUS_DIVE, 2);
    std::vector<Quad> q = Quads(Logged([&] { u.Draw(0, 0, 0, &statusSheet); }), kSide);
    ASSERT_EQ(q.size(), 1u) << "pose " << c.pose;
    EXPECT_EQ(q[0], (Quad{300, 100, 64, 64, 64 * c.column, 64 * c.row, 64, 64, 0xFFFFFFFF, Sheet(c.sheet)}))
        << "pose " << c.pose << " facing " << c.facing << (c.diving ? " diving" : "");
  }
}

TEST_F(UnitDrawTest, SpriteAndStatusBubbleFollowTheScroll) {
  // Positions are cut to whole pixels before the scroll is taken off: 300.7 becomes 300 and 300 -
  // 40 = 260, where rounding would give 261. The negative vertical scroll moves the sprite down,
  // 100 + 20 = 120.
  u.x = 300.7;
  u.y = 100.6;
  PutStatus(u, STATUS_POISON, 2);
  PutStatus(u, STATUS_POWER_UP, 3);
  // shownStatus is a slot index, not a status kind, so 1 picks the second status put in.
  u.shownStatus = 1;  // kind 8: icon column 1, row 2
  // Read at 256 texels, only the sprite's source cell is right; the icon's column 52 would come
  // out as 104, hence the second reading below.
  std::vector<Quad> q = Quads(Logged([&] { u.Draw(7, 40, -20, &statusSheet); }), kSide);
  ASSERT_EQ(q.size(), 3u);
  EXPECT_EQ(q[0], (Quad{260, 120, 64, 64, 64, 0, 64, 64, 0xFFFFFFFF, Sheet(0)}));
  // The bubble and the icon are cut from the 128-px status sheet.
  q = Quads(Logged([&] { u.Draw(7, 40, -20, &statusSheet); }), kIconSide);
  // The bubble stands 16 pixels right of and 16 above the sprite's corner, and the icon lies 6
  // across and 3 down inside it.
  EXPECT_EQ(q[1], (Quad{316 - 40, 84 + 20, 32, 32, 0, 0, 32, 32, 0xFFFFFFFF, statusSheet.GetTexture()}));
  // Icons are 20 texels apart and start at column 32, right of the bubble picture. Kind 8 = 6 + 2
  // lands in column 1, row 2, which gives 32 + 20 = 52 and 2 * 20 = 40.
  EXPECT_EQ(q[2], (Quad{322 - 40, 87 + 20, 20, 20, 52, 40, 20, 20, 0xFFFFFFFF, statusSheet.GetTexture()}));

  u.shownStatus = 0;  // kind 1: column 0, row 1
  q = Quads(Logged([&] { u.Draw(0, 0, 0, &statusSheet); }), kIconSide);
  ASSERT_EQ(q.size(), 3u);
  EXPECT_EQ(q[2].sx, 32);
  EXPECT_EQ(q[2].sy, 20);
}

TEST_F(UnitDrawTest, NoBubbleWithoutAShownStatusOrWhenDown) {
  PutStatus(u, STATUS_SEAL, 2);
  struct Case {
    const char* what;
    int shown, hp;
    bool cured;
    // Three quads are the sprite, the bubble and the icon; one is the sprite alone. In the last
    // case shownStatus still names slot 0 although the slot has been emptied, so drawing has to
    // look at the slot's content as well.
    size_t quads;
  } cases[] = {
      {"shown", 0, 50, false, 3},
      {"none shown", -1, 50, false, 1},
      {"down", 0, 0, false, 1},
      {"slot cured since", 0, 50, true, 1},
  };
  for (const Case& c : cases) {
    u.shownStatus = int8_t(c.shown);
    u.hp = c.hp;
    // Draw itself changes the pose of a unit without HP to 88, so the pose must be put back or the
    // case after "down" would start with it.
    u.pose = 0;
    u.statusKinds[0] = c.cured ? -1 : STATUS_SEAL;
    u.statusTurns[0] = c.cured ? -1 : 2;
    std::vector<Quad> q = Quads(Logged([&] { u.Draw(0, 0, 0, &statusSheet); }), kSide);
    ASSERT_EQ(q.size(), c.quads) << c.what;
    if (c.hp <= 0) {
      EXPECT_EQ(u.pose, 88) << c.what;
      EXPECT_EQ(q[0].texture, Sheet(1)) << c.what;
      // Pose 88 is in row 3 of the second sheet, and 3 * 64 = 192.
      EXPECT_EQ(q[0].sy, 192) << c.what;
    }
  }
}

TEST_F(UnitDrawTest, ActionBoxBesideTheUnitWithItsPointer) {
  constexpr int kAction = 16;
  const char* name = gSkillTable[kAction].name;
  // The box leaves 2 pixels on either side of the name.
  const int w = NameWidth(name) + 4;
  ASSERT_GT(w, 4);
  u.action = kAction;
  // A step above 0 makes the box appear without any charge, so this case shows the plain box and
  // no bar.
  u.step = 2;
  u.x = 300.9;
  u.y = 100.9;
  // Facing 3, the box ends at 300 - w + 8 + w = 308, just where the pointer begins. For the other
  // two facings the pointer covers 340 to 356 and the box begins at 356. Either way the two touch,
  // whatever the name's width.
  struct Case {
    int facing, x0, pointerX, pointerCell;
  } cases[] = {
      {3, 300 - w + 8, 308, 32},  // left of a unit facing right, pointer at its side
      {1, 356, 340, 48},
      {0, 356, 340, 48},
  };
  for (const Case& c : cases) {
    u.facing = c.facing;
    auto log = Logged([&] { u.DrawActionBox(&iconSheet, 30, 10); });
    std::vector<Quad> q = Quads(log, kIconSide);
    const int x0 = c.x0 - 30, y0 = 124 - 10;
    ASSERT_EQ(q.size(), 3u) << c.facing;
    // The frame is a larger rectangle drawn first: 2 pixels more on each side turn w by 20 into w
    // + 4 by 24, and the fill then covers its middle.
    EXPECT_EQ(q[0], (Quad{x0 - 2, y0 - 2, w + 4, 24, 0, 0, 0, 0, 0xFF808060, nullptr})) << c.facing;
    EXPECT_EQ(q[1], (Quad{x0, y0, w, 20, 0, 0, 0, 0, 0xFFFFFFC0, nullptr})) << c.facing;
    EXPECT_EQ(q[2], (Quad{c.pointerX - 30, 124 - 10, 16, 16, c.pointerCell, 16, 16, 16, 0xFFFFFFFF,
                          iconSheet.GetTexture()}))
        << c.facing;
    EXPECT_EQ(TextsOf(log), (std::vector<Text>{{name, x0 + 2, y0 + 2, 0xFF000000, 0xFFFF}})) << c.facing;
  }
}

TEST_F(UnitDrawTest, ChargeBarFillsFromTheLeftAsTheChargeRunsDown) {
  constexpr int kAction = 5;
  const CSkillData& rec = gSkillTable[kAction];
  // The expected widths below divide by chargeTime, so a zero must stop the test here.
  ASSERT_GT(rec.chargeTime, 0);
  const int w = NameWidth(rec.name) + 4;
  u.action = kAction;
  u.facing = 1;
  // The filled width is (chargeTime - charge) * w / chargeTime, rounded down. With a chargeTime of
  // 1000, a charge of 250 and w = 80 it is 750 * 80 / 1000 = 60. At charge 1 the bar is still
  // short of w. Three times the chargeTime would give -2 * w, which has to be held at 0.
  struct Case {
    int charge, filled;
  } cases[] = {
      {rec.chargeTime, 0},
      {rec.chargeTime / 4, int((long long)(rec.chargeTime - rec.chargeTime / 4) * w / rec.chargeTime)},
      {1, int((long long)(rec.chargeTime - 1) * w / rec.chargeTime)},
      {rec.chargeTime * 3, 0},  // a charge longer than the action's own shows an empty bar
  };
  for (const Case& c : cases) {
    u.charge = c.charge;
    auto log = Logged([&] { u.DrawActionBox(&iconSheet, 0, 0); });
    std::vector<Quad> q = Quads(log, kIconSide);
    // The bar is logged after the pointer, and even an empty bar is drawn as a quad of width 0, so
    // the count is the same for every charge.
    ASSERT_EQ(q.size(), 4u) << c.charge;
    EXPECT_EQ(q[1].color, 0xFF404020u);
    EXPECT_EQ(q[3], (Quad{356, 124, c.filled, 20, 0, 0, 0, 0, 0xFFFFFFC0, nullptr})) << c.charge;
    // The grey name on the dark box, then the black name cut at the bar's width.
    EXPECT_EQ(TextsOf(log), (std::vector<Text>{{rec.name, 358, 126, 0xFFB0B0B0, 0xFFFF},
                                               {rec.name, 358, 126, 0xFF000000, c.filled}}))
        << c.charge;
  }
}

TEST_F(UnitDrawTest, NoActionBoxForIdleOrDownUnits) {
  u.action = 16;
  // Either a step above 0 or a running charge is enough for the box, but zero HP overrules both. A
  // step of -10 is what UpdateMotion leaves on a unit whose action was broken off by sleep.
  struct Case {
    int step, charge, hp;
    bool drawn;
  } cases[] = {
      {0, 0, 50, false}, {-10, 0, 50, false}, {1, 0, 50, true}, {0, 300, 50, true}, {1, 300, 0, false},
  };
  for (const Case& c : cases) {
    u.step = c.step;
    u.charge = c.charge;
    u.hp = c.hp;
    EXPECT_EQ(Logged([&] { u.DrawActionBox(&iconSheet, 0, 0); }).empty(), !c.drawn)
        << c.step << " " << c.charge << " " << c.hp;
  }
}

TEST_F(UnitDrawTest, StatusBarRowsOfMembersAndEnemies) {
  std::strcpy(u.name, "Rika");
  u.maxHpBase = 240;
  u.hp = 75;
  u.gauge = 42;
  PutStatus(u, STATUS_POISON, 2);
  u.shownStatus = 0;
  const std::string poison = gStatusNames[STATUS_POISON];
  ASSERT_FALSE(poison.empty());
  constexpr uint32_t k = 0xFF000000;
  // Within a row the status, HP and gauge start 120, 200 and 320 pixels right of the name.
  EXPECT_EQ(TextsOf(Logged([&] { u.DrawStatusPanel(2, 0); })),
            (std::vector<Text>{{"Rika", 244, 454, k, 0xFFFF},
                               {poison, 364, 454, k, 0xFFFF},
                               {"75/240", 444, 454, k, 0xFFFF},
                               {"42％", 564, 454, k, 0xFFFF}}));
  // The row number alone picks the layout: the same unit in row 4 shows just its name and gauge,
  // with the gauge 160 pixels along.
  EXPECT_EQ(TextsOf(Logged([&] { u.DrawStatusPanel(4, 0); })),
            (std::vector<Text>{{"Rika", 4, 432, k, 0xFFFF}, {"42％", 164, 432, k, 0xFFFF}}));
  u.shownStatus = -1;
  EXPECT_EQ(TextsOf(Logged([&] { u.DrawStatusPanel(0, 0); }))[1].text, "");
  EXPECT_TRUE(Logged([&] { u.DrawStatusPanel(6, 0); }).empty());
}

TEST_F(UnitDrawTest, FullGaugeCyclesTheTextColourEveryFiveFrames) {
  std::strcpy(u.name, "Rika");
  // In modes 1 and 2 the colour index is (time / 5) % 4, through red, green, blue and black. Time
  // 1234 gives 246 % 4 = 2, blue. Mode 0 stays black at any time.
  struct Case {
    int mode, time;
    uint32_t color;
  } cases[] = {
      {0, 7, 0xFF000000}, {1, 0, 0xFFFF0000}, {1, 4, 0xFFFF0000}, {1, 5, 0xFF00FF00},
      {2, 10, 0xFF0000FF}, {2, 15, 0xFF000000}, {1, 20, 0xFFFF0000}, {2, 1234, 0xFF0000FF},
  };
  for (const Case& c : cases) {
    u.gaugeMode = c.mode;
    for (const Text& t : TextsOf(Logged([&] { u.DrawStatusPanel(3, c.time); })))
      EXPECT_EQ(t.color, c.color) << "mode " << c.mode << " time " << c.time << " " << t.text;
  }
}

TEST_F(UnitDrawTest, DetailBoxShowsHpOnlyWhenKnown) {
  std::strcpy(u.name, "Gel");
  u.maxHpBase = 300;
  u.hp = 180;
  u.gauge = 7;
  PutStatus(u, STATUS_SEAL, 2);
  u.shownStatus = 0;
  const std::string seal = gStatusNames[STATUS_SEAL];
  constexpr uint32_t k = 0xFF000000;
  // An enemy not yet defeated: the damage dealt in place of its HP.
  auto log = Logged([&] { u.DrawStatusPanel(-1, 0); });
  // The damage is the HP missing from the maximum, 300 - 180 = 120. The lines are 22 pixels apart.
  EXPECT_EQ(TextsOf(log), (std::vector<Text>{{"Gel", 4, 356, k, 0xFFFF},
                                             {"与えたダメージ          120", 4, 378, k, 0xFFFF},
                                             {seal, 4, 400, k, 0xFFFF},
                                             {"行動力  7％", 4, 422, k, 0xFFFF}}));
  u.known[kKnownDefeated] = true;
  EXPECT_EQ(TextsOf(Logged([&] { u.DrawStatusPanel(-1, 0); }))[1].text, "HP  180/300");
  // The sprites are not loaded again, so the sheets of unit 101 stay in use for the walking cell
  // checked below.
  u.who = 2;  // a party unit knows everything
  // Cleared again so that the HP line can come only from who.
  u.known[kKnownDefeated] = false;
  EXPECT_EQ(TextsOf(Logged([&] { u.DrawStatusPanel(-1, 0); }))[1].text, "HP  180/300");

  // The walking cell of column 1 steps every 16 frames through rows 2, 1, 2, 3.
  const int rows[] = {2, 1, 2, 3, 2};
  // The row index is (time / 16) % 4. Adding 15 tests the last frame of each step, so a change one
  // frame early would fail; i = 4 gives 79 / 16 = 4, which wraps to the first row.
  for (int i = 0; i < 5; ++i) {
    std::vector<Quad> q = Quads(Logged([&] { u.DrawStatusPanel(-1, i * 16 + 15); }), kSide);
    ASSERT_EQ(q.size(), 1u);
    // The picture has a fixed place in the box, independent of the unit's own position on the
    // field.
    EXPECT_EQ(q[0], (Quad{200, 374, 64, 64, 64, 64 * rows[i], 64, 64, 0xFFFFFFFF, Sheet(0)})) << i;
  }
}

}  // namespace
