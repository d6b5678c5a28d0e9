// The world map (a location's name, the map with the location's and the player's
// icons, its description and links) and the position screen.
#include "core/locations.h"
#include "framework/dx_system.h"
#include "tests/menus/help_fixture.h"

namespace {

using titletest::Text;

// A sprite drawn from the cursor sheet: source and destination rectangles.
struct Sprite {
  int sx, sy, sw, sh;
  int dx, dy, dw, dh;
  bool operator==(const Sprite&) const = default;
};
// Lets a failed sprite check print its rectangles in readable form.
std::ostream& operator<<(std::ostream& o, const Sprite& s) {
  return o << "src " << s.sx << "," << s.sy << " " << s.sw << "x" << s.sh << " dst " << s.dx << "," << s.dy << " "
           << s.dw << "x" << s.dh;
}

// Side of the cursor sheet in pixels, used both to build it and to turn texture coordinates back
// into pixels. The map picture needs the full width: it starts at 96 and is 160 wide.
constexpr int kSheet = 256;

// Prepares descriptions of the form "desc" plus a number, a plain cursor sheet and a male
// character 0 as leader. Tests open a map, draw a frame and compare its sprites with places worked
// out from the location table, so the expected icons follow that table's data.
class WorldMapTest : public titletest::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    dir.Write("data/help/help00", helptest::HelpBytes(helptest::NumberedEntries("desc", 0), true));
    // Its own name: the texture cache keeps sheets by file name.
    dir.Write("data\\worldsheet", testutil::MakeBmp(kSheet, kSheet, 24, [](int, int) { return 0xFFFFFFu; }));
    gDx.LoadTexture(&s.cursorTexture, "data\\worldsheet", 0xFF008080);
    // The leader and character 0's sex choose the player's icon. Both live outside the fixture, so
    // they are kept here and put back in TearDown.
    savedLeader = s.leaderCharacter;
    savedMale = gCharacterTable[0].male;
    s.leaderCharacter = 0;
    gCharacterTable[0].SetMale(true);
  }
  void TearDown() override {
    s.cursorTexture.Release();
    s.leaderCharacter = savedLeader;
    gCharacterTable[0].male = savedMale;
    ScreenTest::TearDown();
  }

  std::vector<Sprite> Sprites() {
    std::vector<Sprite> out;
    for (const plat::DrawRecord& d : plat::DrawLog())
      if (d.kind == plat::DrawRecord::kQuad && d.texture == s.cursorTexture.GetTexture()) {
        // The first corner is drawn half a pixel early and is rounded; the opposite corner is
        // taken as it is. An edge pair of 31.5 and 352 therefore gives position 32 and width 320.
        int sx = int(d.u[0] * kSheet + 0.5f), sy = int(d.v[0] * kSheet + 0.5f);
        int dx = int(d.x[0] + 0.5f), dy = int(d.y[0] + 0.5f);
        out.push_back({sx, sy, int(d.u[3] * kSheet + 0.5f) - sx, int(d.v[3] * kSheet + 0.5f) - sy, dx, dy,
                       int(d.x[3]) - dx, int(d.y[3]) - dy});
      }
    return out;
  }
  static bool Has(const std::vector<Sprite>& v, const Sprite& s) {
    for (const Sprite& x : v)
      if (x == s) return true;
    return false;
  }
  // Links are placed below the description, so their expected height depends on the font;
  // measuring the same text avoids a fixed number.
  static int TextHeight(const char* text) {
    int w = 0, h = 0;
    gDx.GetStringSize(0, text, &w, &h);
    return h;
  }
  // Screen point of a location's map point, with the box at left = 30.
  static Sprite LocationIcon(int location) {
    // The map's corner is at (32, 80) and its scale is 2, so a table point (10, 10) lands on (52,
    // 100). The 30 by 32 marker is moved 15 left and 24 up, which puts that point at its middle
    // and three quarters down: (37, 76).
    const CLocationData& l = gLocationTable[location];
    return {65, 0, 30, 32, 32 + 2 * l.x - 15, 80 + 2 * l.y - 24, 30, 32};
  }
  static Sprite PlayerIcon(int location, int cellX, int cellY) {
    // Same scaling as the location marker, but the 16 by 16 face is centred on the point, so 8 is
    // taken off both ways.
    const CLocationData& l = gLocationTable[location];
    return {cellX, cellY, 16, 16, 32 + 2 * l.x - 8, 80 + 2 * l.y - 8, 16, 16};
  }

  int savedLeader = 0;
  uint8_t savedMale = 0;
};

TEST_F(WorldMapTest, ShowsTheLocationWithItsDescriptionAndLinks) {
  // The link loop and the wrap to cursor 2 below both rest on there being three links.
  ASSERT_EQ(gLocationTable[1].linkCount, 3);
  s.location = 1;
  s.OpenWindow(WND_WORLD_MAP, 1);
  // A narrow description still gives the 580 px width, centred: left = 30.
  const int h = TextHeight("desc1");
  std::vector<Text> texts = DrawFrame();
  EXPECT_TRUE(Contains(texts, {gLocationTable[1].name, 36, 54, false}));
  EXPECT_TRUE(Contains(texts, {"desc1", 366, 80, false}));
  for (int k = 0; k < 3; ++k)
    EXPECT_TRUE(Contains(texts, {gLocationTable[gLocationTable[1].links[k]].name, 386, 105 + h + 22 * k, false}))
        << "link " << k;
  std::vector<Sprite> sprites = Sprites();
  EXPECT_TRUE(Has(sprites, {96, 0, 160, 160, 32, 80, 320, 320})) << "the map picture, twice as large";
  EXPECT_TRUE(Has(sprites, LocationIcon(1)));
  EXPECT_TRUE(Has(sprites, PlayerIcon(1, 0, 64)));
  EXPECT_TRUE(Has(sprites, {0, 0, 16, 16, 366, 105 + h, 16, 16})) << "the cursor on the first link";

  Effects();
  // Up from the first link wraps to the last, and down wraps back; each move plays sound 2.
  Press(BTN_UP);
  EXPECT_EQ(Top()->cursor, 2);
  Press(BTN_DOWN);
  EXPECT_EQ(Top()->cursor, 0);
  EXPECT_EQ(Effects(), (std::vector<int>{2, 2}));
}

// The window's mode is the location on show and s.location is where the player is. Following a
// link changes the first, in a new window, and leaves the second, so the face stays at location 1.
TEST_F(WorldMapTest, ALinkOpensItsOwnMapOnTopWhileThePlayerStays) {
  s.location = 1;
  CWindow* first = s.OpenWindow(WND_WORLD_MAP, 1);
  Press(BTN_UP);  // link 2: location 3
  Press(BTN_C);
  const int shown = gLocationTable[1].links[2];
  ASSERT_EQ(TopType(), WND_WORLD_MAP);
  EXPECT_EQ(Top()->mode, shown);
  EXPECT_EQ(Top()->previous, first);
  std::vector<Text> texts = DrawFrame();
  EXPECT_TRUE(Contains(texts, {gLocationTable[shown].name, 36, 54, false}));
  EXPECT_TRUE(Contains(texts, {"desc" + std::to_string(shown), 366, 80, false}));
  std::vector<Sprite> sprites = Sprites();
  EXPECT_TRUE(Has(sprites, LocationIcon(shown)));
  EXPECT_TRUE(Has(sprites, PlayerIcon(1, 0, 64)));

  Press(BTN_Z);
  DrawFrame();
  EXPECT_EQ(Top(), first);
  // Each map has its own buffer: closing the upper one must not release the buffer the lower one
  // still draws from.
  EXPECT_NE(first->buffers[0], nullptr);
  Press(BTN_Z);  // the only window: notice at the press and at deletion
  EXPECT_EQ(first->buffers[0], nullptr);
  DrawFrame();
  EXPECT_EQ(Top(), nullptr);
}

TEST_F(WorldMapTest, PlayerIconIsTheLeadersFace) {
  // Character 0 has two cells, male then female, and the others follow, six to a row: character 1
  // is cell 2 at (32, 64), 5 is cell 6 at (0, 80) and 7 is cell 8 at (32, 80).
  struct Case {
    int leader;
    bool heroMale;
    int cellX, cellY;
  } cases[] = {
      {0, true, 0, 64}, {0, false, 16, 64}, {7, true, 32, 80}, {5, false, 0, 80}, {1, true, 32, 64},
  };
  s.location = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "leader " << c.leader << (c.heroMale ? " male" : " female"));
    s.leaderCharacter = c.leader;
    gCharacterTable[0].SetMale(c.heroMale);
    // Shows location 0 while the player is at 2, so the face is proved to follow the player and
    // not the map on show.
    s.OpenWindow(WND_WORLD_MAP, 0);
    DrawFrame();
    EXPECT_TRUE(Has(Sprites(), PlayerIcon(2, c.cellX, c.cellY))) << PlayerIcon(2, c.cellX, c.cellY);
    CloseAll();
  }
}

TEST_F(WorldMapTest, NoLocationAndEmptyRecordsReadNothingOutsideTheTable) {
  struct Case {
    int location;  // current and shown
    const char* what;
    bool playerIcon;  // a record inside the table places the player, even an empty one
  } cases[] = {{-1, "a new game", false}, {45, "a record that holds no location", true}, {127, "past the table", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    s.location = c.location;
    CWindow* w = s.OpenWindow(WND_WORLD_MAP, c.location);
    DrawFrame();
    int icons = 0;
    // Counts faces: 16 wide and from row 64 or lower on the sheet. That leaves out the link cursor
    // at row 0 and the 30-wide location marker.
    for (const Sprite& sp : Sprites()) icons += sp.sw == 16 && sp.sy >= 64;
    EXPECT_EQ(icons, c.playerIcon ? 1 : 0);
    Effects();
    // There is no link to move to or follow here, so these presses must change nothing and make no
    // sound.
    for (int b : {BTN_DOWN, BTN_UP, BTN_C, BTN_X}) Press(b);
    EXPECT_EQ(Top(), w);
    EXPECT_TRUE(Effects().empty());
    CloseAll();
  }
}

TEST_F(WorldMapTest, PositionScreen) {
  s.OpenWindow(WND_MAP_COORDS, 0);
  // The mode holds the steps east and params[0] the steps south. The numbers are padded on the
  // left, so 3 and 12 end in the same column.
  Top()->mode = 3;
  Top()->params[0] = 12;
  std::vector<Text> texts = DrawFrame();
  for (const Text& t : std::vector<Text>{{"現在地は", 184, 154, false},
                                         {"このマップの北西の端から数えて", 194, 186, false},
                                         {"東に    3 マス", 254, 218, false},
                                         {"南に   12 マス", 254, 240, false},
                                         {"のところです。", 284, 272, false}})
    EXPECT_TRUE(Contains(texts, t)) << t;

  // Any button closes it, without a sound of its own; the window below stays.
  CloseAll();
  // A menu underneath shows that one press closes just the top window and is not passed on. Left
  // is used because it is not a cancel button; the window is marked at once and removed by the
  // next frame.
  s.OpenWindow(WND_MAIN_MENU, 0);
  s.OpenWindow(WND_MAP_COORDS, 0);
  Effects();
  Press(BTN_LEFT);
  EXPECT_TRUE(Top()->closing);
  EXPECT_TRUE(Effects().empty());
  DrawFrame();
  EXPECT_EQ(TopType(), WND_MAIN_MENU);
  EXPECT_FALSE(Top()->closing);
}

}  // namespace
