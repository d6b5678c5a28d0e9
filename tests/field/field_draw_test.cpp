// What the field draws: tiles on the screen (read back from the framebuffer),
// the background's scroll, the characters by depth, and the overlays above
// them (spotlight, fade, prompt, banner, help icon, choice box, notices).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/locations.h"
#include "platform/gfx.h"
#include "tests/field/field_fixture.h"

namespace {

using fieldtest::Box;
using fieldtest::FieldWorld;
using fieldtest::Logged;
using fieldtest::LoggedTexts;
using fieldtest::QuadBox;
using plat::DrawRecord;

// Painted over the screen before a draw, so that a pixel still holding it proves nothing was drawn
// there. Its blue byte is 0x03 while every tile colour has 0x55, so the two cannot be confused.
constexpr uint32_t kUntouched = 0xFF010203;

// The colour a test sheet gives each tile: sheet and column in red, row in green.
uint32_t TileColor(int sheet, int column, int row) {
  // No channel overflows: sheet 3, column 3 gives red 240 and row 63 gives green 252, so all 1024
  // tiles differ. Sheet 1, column 0, row 11 becomes 0x402C55.
  return uint32_t(sheet * 64 + column * 16) << 16 | uint32_t(row * 4) << 8 | 0x55;
}

// Each sheet is 4 columns by 64 rows of 32-pixel tiles, 256 cells in all. File names count from 1
// but sheets from 0, hence n - 1. Call it before LoadResources(), which reads the files.
void WriteSheets(const FieldWorld& w) {
  for (int n = 1; n <= 4; ++n)
    w.dir.Write("data\\mapchip" + std::to_string(n) + ".bmp",
                testutil::MakeBmp(128, 2048, 24, [n](int x, int y) { return TileColor(n - 1, x / 32, y / 32); }));
}

// Drops the top byte, so an expected value that carries alpha, such as kUntouched, must be masked
// the same way.
uint32_t PixelAt(int x, int y) { return gDx.device->BackBuffer()->Row(y)[x] & 0xFFFFFF; }

void FillScreen(uint32_t color) {
  auto& px = gDx.device->BackBuffer()->pixels;
  std::fill(px.begin(), px.end(), color);
}

// Returns copies, so the result may outlive the log it came from. A caller that keeps a pointer to
// a record must hold the returned list in a variable of its own.
std::vector<DrawRecord> OfKind(const std::vector<DrawRecord>& log, DrawRecord::Kind kind) {
  std::vector<DrawRecord> out;
  for (const DrawRecord& r : log)
    if (r.kind == kind) out.push_back(r);
  return out;
}

class FieldDrawTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { fieldtest::InitGraphics(); }
  void SetUp() override {
    FreeTextureCache();  // pictures of earlier tests share these names
    w.state->autoSave = 0;
  }
  FieldWorld w;
  // Bound to the field inside w, so w has to be declared first.
  CField& f = *w.field;
};

TEST_F(FieldDrawTest, CellsShowTheirSheetTileAndAnimationFrame) {
  WriteSheets(w);
  f.LoadResources();
  struct Case {
    int cell, frame;
    int sheet, column, row;  // sheet -1: not drawn
  };
  // A cell number splits into sheet = cell / 256, row = the rest / 4 and column = the rest % 4:
  // 531 is 512 + 19, so sheet 2, row 4, column 3. From row 60 on the column moves on by one every
  // 4 frames and wraps: 243 at frame 19 gives (3 + 4) % 4 = 3. Cell 239 in row 59 stands still.
  // 531 is the last cell drawn before the gap that 532 opens, and numbers outside 0 to 1023 draw
  // nothing.
  const Case cases[] = {
      {0, 0, 0, 0, 0},     {7, 0, 0, 3, 1},     {300, 0, 1, 0, 11},  {531, 0, 2, 3, 4},   {768, 0, 3, 0, 0},
      {243, 0, 0, 3, 60},  {243, 4, 0, 0, 60},  {243, 8, 0, 1, 60},  {243, 12, 0, 2, 60}, {243, 19, 0, 3, 60},
      {1023, 4, 3, 0, 63}, {239, 8, 0, 3, 59},  {532, 0, -1, 0, 0},  {-1, 0, -1, 0, 0},   {1024, 0, -1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "cell " << c.cell << " frame " << c.frame);
    // Only cell (1, 1) is under test. The map fills the screen exactly, so no black is laid under
    // it and an undrawn cell keeps the fill colour.
    w.WriteMap(1, 20, 15, [&](int x, int y) { return x == 1 && y == 1 ? c.cell : 5; });
    w.Load(1, 5, 5);
    // Needed for each case, or a tile left from the case before would pass for a drawn one.
    FillScreen(kUntouched);
    f.chips.DrawLayer(0, 0, f.cells, f.width, f.height, c.frame);
    EXPECT_EQ(PixelAt(48, 48), c.sheet < 0 ? (kUntouched & 0xFFFFFF) : TileColor(c.sheet, c.column, c.row));
    // The neighbour holds cell 5, column 1 of row 1, and shows that the layer was drawn even where
    // the tested cell is not.
    EXPECT_EQ(PixelAt(80, 48), TileColor(0, 1, 1));
  }
}

TEST_F(FieldDrawTest, TileAnimationFollowsTheFieldsIterations) {
  WriteSheets(w);
  f.LoadResources();
  // Cell 241 is column 1 of the animated row 60, so the four steps show columns 1, 2, 3 and then
  // 0.
  w.WriteMap(1, 20, 15, [](int x, int y) { return x == 0 && y == 0 ? 241 : 0; });
  w.Load(1, 5, 5);
  std::vector<uint32_t> seen;
  for (int i = 0; i < 4; ++i) {
    // Set directly, since Draw() takes the animation frame from this counter and four iterations
    // make one step.
    f.frameCounter = 4 * i;
    FillScreen(kUntouched);
    f.Draw();
    seen.push_back(PixelAt(16, 16));
  }
  EXPECT_EQ(seen, (std::vector<uint32_t>{TileColor(0, 1, 60), TileColor(0, 2, 60), TileColor(0, 3, 60),
                                         TileColor(0, 0, 60)}));
}

TEST_F(FieldDrawTest, SmallMapsShowOverBlackWithEarlierCellsAround) {
  WriteSheets(w);
  f.LoadResources();
  // The larger map comes first and covers the whole screen, so every cell outside the second map
  // still holds a 6 that can be drawn.
  w.WriteMap(1, 25, 18, 6);
  w.Load(1, 5, 5);
  w.WriteMap(2, 15, 10, 2);
  w.Load(2, 14, 9);
  // The player stands in the far corner, yet the camera stays at 0 because the map is smaller than
  // the screen.
  EXPECT_EQ(f.CameraX(), 0);
  EXPECT_EQ(f.CameraY(), 0);
  FillScreen(kUntouched);
  auto log = Logged([&] { f.chips.DrawLayer(0, 0, f.cells, f.width, f.height, 0); });
  ASSERT_FALSE(log.empty());
  ASSERT_EQ(log[0].kind, DrawRecord::kQuad);
  EXPECT_EQ(QuadBox(log[0]), (Box{0, 0, 640, 480}));
  EXPECT_EQ(log[0].color[0], 0xFF000000u);
  EXPECT_EQ(OfKind(log, DrawRecord::kCopy).size(), 300u) << "20 x 15 tiles on the screen";
  EXPECT_EQ(PixelAt(100, 100), TileColor(0, 2, 0));
  // Cell (17, 12) lies outside the 15 x 10 map but inside the earlier 25 x 18 one.
  EXPECT_EQ(PixelAt(17 * 32 + 5, 12 * 32 + 5), TileColor(0, 2, 1)) << "cell 6 left from the earlier map";

  // A map of the screen's size needs no black underlay.
  w.WriteMap(3, 20, 15, 1);
  w.Load(3, 5, 5);
  log = Logged([&] { f.chips.DrawLayer(0, 0, f.cells, f.width, f.height, 0); });
  EXPECT_EQ(OfKind(log, DrawRecord::kQuad).size(), 0u);
}

TEST_F(FieldDrawTest, CameraStopsAtTheMapsFarEdge) {
  WriteSheets(w);
  f.LoadResources();
  // Neighbouring cells differ in both directions, so a camera one tile off would show another
  // colour.
  w.WriteMap(1, 30, 20, [](int x, int y) { return x % 8 + 4 * (y % 2); });
  w.Load(1, 29, 19);
  FillScreen(kUntouched);
  auto log = Logged([&] { f.Draw(); });
  auto copies = OfKind(log, DrawRecord::kCopy);
  // The camera stops at 960 - 640 = 320 and 640 - 480 = 160, both multiples of 32, so the tiles
  // line up with the screen and no partly visible column or row is added.
  EXPECT_EQ(copies.size(), 300u) << "column 30 and row 20 fall off the screen";
  for (const DrawRecord& c : copies) {
    EXPECT_LE(c.dst[2], 640);
    EXPECT_LE(c.dst[3], 480);
  }
  // Screen (620, 470) shows cell (29, 19): camera (320, 160).
  EXPECT_EQ(PixelAt(620, 470), TileColor(0, 1, 2));
  EXPECT_EQ(PixelAt(5, 5), TileColor(0, 2, 1)) << "cell (10, 5)";
}

TEST_F(FieldDrawTest, BackgroundScrollsAtHalfTheCameraSpeed) {
  w.dir.Write("data\\background\\bg3.bmp", testutil::MakeBmp(640, 480, 24, [](int x, int) { return x; }));
  w.dir.Write("data\\background\\bg16.bmp", testutil::MakeBmp(640, 480, 24, [](int x, int) { return x; }));
  // Cell 532 draws no tile, so every copy in the log belongs to the background.
  w.WriteMap(1, 40, 30, 532);  // nothing but background cells
  w.state->backgroundId = 3;
  w.Load(1, 20, 15);
  ASSERT_EQ(f.backgroundId, 3);
  ASSERT_NE(f.background.Get(), nullptr);
  auto bgCopies = [&] {
    std::vector<std::pair<Box, Box>> out;
    for (const DrawRecord& r : OfKind(Logged([&] { f.Draw(); }), DrawRecord::kCopy))
      out.push_back({Box{r.src[0], r.src[1], r.src[2], r.src[3]}, Box{r.dst[0], r.dst[1], r.dst[2], r.dst[3]}});
    return out;
  };
  // Camera (336, 256): offsets (168, 128); the four copies tile the screen.
  std::vector<std::pair<Box, Box>> expected = {
      {{168, 128, 640, 480}, {0, 0, 472, 352}},
      {{0, 128, 168, 480}, {472, 0, 640, 352}},
      {{168, 0, 640, 128}, {0, 352, 472, 480}},
      {{0, 0, 168, 128}, {472, 352, 640, 480}},
  };
  EXPECT_EQ(bgCopies(), expected);

  // Pictures from 16 on drift by 0.1 pixel an iteration.
  w.state->backgroundId = 16;
  // In the corner the camera is at 0, so only the drift moves the picture.
  w.Load(1, 0, 0);
  w.Updates(24);  // 25 iterations with the load's own
  // Adding 0.1 repeatedly is not exact in binary, hence the tolerance.
  EXPECT_NEAR(f.bgScrollX, 2.5, 1e-9);
  auto copies = bgCopies();
  ASSERT_EQ(copies.size(), 4u);
  // The drift is halved like the camera: 2.5 / 2 is 1.25, cut to 1 on both axes.
  EXPECT_EQ(copies[0].first, (Box{1, 1, 640, 480}));
}

TEST_F(FieldDrawTest, CharactersAreDrawnByDepth) {
  w.WritePicture("data\\character\\mapcharacter01", 128, 96);
  w.WritePicture("data\\character\\mapcharacter02", 128, 96);
  // Must follow the writing of the pictures, or the player would have no sprite to log.
  f.LoadResources();  // the player's sprite 2
  w.WriteMap(1, 20, 15);
  w.Load(1, 5, 5);
  // Depth is the pixel row plus 8192 for each layer, so any character of a higher layer comes
  // after all those of a lower one. Equal depths keep index order, which puts the player before
  // this one. Each character has a column of its own, so the logged positions tell them apart.
  f.chars[1].Init(3, 5, 0, 1, true, 1, 0, 2);   // depth 160 + 8192, after the player
  f.chars[2].Init(4, 2, 0, 1, true, 2, 0, 2);   // a higher layer: last although highest up
  f.chars[3].Init(5, 7, 0, 1, true, 0, 0, 2);   // layer 0: first
  f.chars[4].Init(6, 7, 0, 1, false, 0, 0, 2);  // the same depth as 3: index order
  f.chars[9].Init(7, 3, 0, 1, true, 0, 0, 2);
  f.chars[9].Reset();                           // inactive: not drawn
  std::vector<std::pair<int, int>> at;
  for (const DrawRecord& r : OfKind(Logged([&] { f.Draw(); }), DrawRecord::kQuad))
    if (r.texture) at.push_back({int(r.x[0] + 0.5f), int(r.y[0] + 0.5f)});
  EXPECT_EQ(at, (std::vector<std::pair<int, int>>{{160, 224}, {192, 224}, {160, 160}, {96, 160}, {128, 64}}));
}

TEST_F(FieldDrawTest, OverlaysAndTheNoticeCountingDrawnFrames) {
  w.WriteMap(1, 20, 15);
  w.Load(1, 5, 5);
  f.tint = 0x40FF0000;
  // The fade darkens up to 120 and brightens again up to 240. At 60 the alpha is 60 * 255 / 120 =
  // 127, the 0x7F expected below.
  f.fade = 60;
  f.nextPrompt = true;
  f.hiSpeed = true;
  f.noticeFrames = 2;
  auto log = Logged([&] { f.Draw(); });
  // The log keeps drawing order, so this also checks which text lies above which.
  EXPECT_EQ(LoggedTexts(log), (std::vector<std::string>{"Next", "HiSpeed...", "オートセーブしました。"}));
  std::vector<uint32_t> fullScreen;
  for (const DrawRecord& r : OfKind(log, DrawRecord::kQuad))
    if (QuadBox(r) == Box{0, 0, 640, 480}) fullScreen.push_back(r.color[0]);
  EXPECT_EQ(fullScreen, (std::vector<uint32_t>{0x40FF0000, 0x7F000000})) << "tint, then the fade at 60";
  // Each Draw() takes one off, whatever the number of iterations: 2, 1, then 0, and the third draw
  // below shows no notice.
  EXPECT_EQ(f.noticeFrames, 1);

  f.fade = 200;  // brightening: 40 steps from the end
  f.hiSpeed = false;
  CPairNode answer;
  f.choiceNode = &answer;  // an open choice box hides the prompt
  log = Logged([&] { f.Draw(); });
  auto texts = LoggedTexts(log);
  EXPECT_EQ(std::count(texts.begin(), texts.end(), std::string("Next")), 0);
  EXPECT_EQ(texts.back(), "オートセーブしました。");
  bool fadeSeen = false;
  for (const DrawRecord& r : OfKind(log, DrawRecord::kQuad))
    fadeSeen |= QuadBox(r) == Box{0, 0, 640, 480} && r.color[0] == uint32_t(40 * 255 / 120) << 24;
  EXPECT_TRUE(fadeSeen);
  // The node is a local variable, so the field must let go of it before the test ends. With the
  // box gone, the prompt shows again in the next draw.
  f.choiceNode = nullptr;
  EXPECT_EQ(f.noticeFrames, 0);
  EXPECT_TRUE(LoggedTexts(Logged([&] { f.Draw(); })) == std::vector<std::string>{"Next"});
}

TEST_F(FieldDrawTest, SpotlightLeavesACircleAroundThePlayer) {
  // The only picture written here, so the one textured quad in the log has to be the mask.
  w.dir.Write("data\\dark.dds", testutil::MakeDds(256, 256, [](int, int) { return 0x80000000; }));
  f.LoadResources();
  w.WriteMap(1, 40, 30);
  w.Load(1, 10, 8);
  f.spotlightRadius = 100.5;
  ASSERT_EQ(f.CameraX(), 16);
  ASSERT_EQ(f.CameraY(), 32);
  auto quads = OfKind(Logged([&] { f.Draw(); }), DrawRecord::kQuad);
  std::vector<Box> black;
  const DrawRecord* mask = nullptr;
  for (const DrawRecord& r : quads) {
    if (!r.texture && r.color[0] == 0xFF000000) black.push_back(QuadBox(r));
    if (r.texture) mask = &r;
  }
  // Centre (336, 272) in map pixels, (320, 240) on the screen.
  EXPECT_EQ(black, (std::vector<Box>{{0, 0, 219, 480}, {0, 0, 640, 139}, {0, 340, 640, 480}, {420, 0, 640, 480}}));
  ASSERT_NE(mask, nullptr);
  // The mask ends at 421 and 341, one pixel beyond the start of the right and lower strips, so no
  // bright line is left between them.
  EXPECT_EQ(QuadBox(*mask), (Box{219, 139, 219 + 202, 139 + 202}));

  // A negative radius turns the spotlight off, mask included.
  f.spotlightRadius = -1;
  for (const DrawRecord& r : OfKind(Logged([&] { f.Draw(); }), DrawRecord::kQuad)) EXPECT_EQ(r.texture, nullptr);
}

TEST_F(FieldDrawTest, LocationBannerWritesInFadesAndEnds) {
  w.WriteMap(1, 20, 15);
  w.Load(1, 5, 5);
  w.state->location = 1;
  const std::string name = gLocationTable[1].name;
  // The cases cut up to six bytes from the name; a shorter one would make the expected pieces
  // alike.
  ASSERT_GE(name.size(), 6u);
  struct Case {
    int t;  // timer - 10
    std::vector<std::string> texts;
    std::vector<uint32_t> colors;
  };
  // Alphas in the top byte: 5 << 28 is 0x50 for letters still appearing, and 23 << 27 is 0xB8 for
  // the name fading out.
  const uint32_t a = 5u << 28, k = 23;
  // Each piece of text is logged twice, first dark as a shadow and then white. While the name is
  // being written, a longer piece with the newest letters is drawn faintly and the finished part
  // over it at full strength. At 97 that is six bytes under four; at 60 the finished part is still
  // empty but is logged all the same. At 260 the whole name fades as one, and at 284 the banner is
  // over.
  const Case cases[] = {
      {30, {}, {}},
      {97, {name.substr(0, 6), name.substr(0, 6), name.substr(0, 4), name.substr(0, 4)},
       {a, a | 0xFFFFFF, 0xFF000000, 0xFFFFFFFF}},
      // Colour 0 stands for the font slot's default colour.
      {60, {name.substr(0, 2), name.substr(0, 2), "", ""}, {gDx.fontColors[0], 0xFFFFFF, 0xFF000000, 0xFFFFFFFF}},
      {260, {name, name}, {k << 27, (k << 27) | 0xFFFFFF}},
      {284, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    f.bannerTimer = c.t + 10;
    // Marks the width as not yet measured, so each case shows that the draw fills it in.
    f.bannerWidth = -1;
    auto log = Logged([&] { f.Draw(); });
    std::vector<std::string> texts;
    std::vector<uint32_t> colors;
    for (const DrawRecord& r : log)
      if (r.kind == DrawRecord::kText) {
        texts.push_back(r.text);
        colors.push_back(r.color[0]);
      }
    EXPECT_EQ(texts, c.texts);
    EXPECT_EQ(colors, c.colors);
    if (c.t < 284) {
      EXPECT_GT(f.bannerWidth, 0) << "measured once";
    }
  }
  // The line grows over the first 60 iterations.
  f.bannerTimer = 40;
  // A width given beforehand is kept, which makes the line's full length known: 100 + 40 = 140.
  // Timer 40 is step 30 of 60, so half of it, 70 pixels, is expected.
  f.bannerWidth = 100;
  bool seen = false;
  for (const DrawRecord& r : OfKind(Logged([&] { f.Draw(); }), DrawRecord::kQuad))
    seen |= QuadBox(r) == Box{250, 175, 250 + 140 * 30 / 60, 180} && r.color[0] == 0x8000FF80;
  EXPECT_TRUE(seen);
}

TEST_F(FieldDrawTest, HelpIconBlinksAtTheLinkedBox) {
  w.WritePicture("data\\cursor", 128, 128);
  // The cursor picture belongs to the state, so the test loads it there itself.
  gDx.LoadTexture(&w.state->cursorTexture, "data\\cursor", 0xFF008080);
  w.WriteMap(1, 40, 30);
  w.Load(1, 20, 15);  // camera (336, 256)
  f.popups[2].Set("見出し", true, ANCHOR_TOP_LEFT, 500, 400, true);
  f.helpLinkId = 5;
  f.helpLinkSlot = 2;
  // The picture changes every 15 iterations: frame 0 shows the first, 15 and 29 the second, and 30
  // the first again.
  for (int frame : {0, 15, 29, 30}) {
    SCOPED_TRACE(frame);
    f.frameCounter = frame;
    const DrawRecord* icon = nullptr;
    // Kept in a variable because icon points into it.
    auto quads = OfKind(Logged([&] { f.Draw(); }), DrawRecord::kQuad);
    for (const DrawRecord& r : quads)
      if (r.texture) icon = &r;
    ASSERT_NE(icon, nullptr);
    // The box's map position less the camera gives (164, 144), and the icon reaches 12 pixels from
    // there to each side.
    EXPECT_EQ(QuadBox(*icon), (Box{500 - 336 - 12, 400 - 256 - 12, 500 - 336 + 12, 400 - 256 + 12}));
    // Texture coordinates times the picture's 128 pixels give the source row, 33 or 49.
    EXPECT_FLOAT_EQ(icon->v[0] * 128, float(33 + 16 * ((frame / 15) % 2)));
    EXPECT_FLOAT_EQ(icon->u[0] * 128, 49.0f);
  }
  // With no link the icon goes; no sprite pictures were written, so no textured quad may remain.
  f.helpLinkId = -1;
  for (const DrawRecord& r : OfKind(Logged([&] { f.Draw(); }), DrawRecord::kQuad)) EXPECT_EQ(r.texture, nullptr);
}

TEST_F(FieldDrawTest, ChoiceBoxShowsBothLinesAndTheCursor) {
  w.WritePicture("data\\cursor", 128, 128);
  gDx.LoadTexture(&w.state->cursorTexture, "data\\cursor", 0xFF008080);
  w.WriteMap(1, 20, 15);
  w.Load(1, 5, 5);
  char line1[] = "はい", line2[] = "いいえ、まだです";
  CPairNode answer;
  f.choiceNode = &answer;
  f.choiceLine1 = line1;
  f.choiceLine2 = line2;
  f.choiceX = 200;
  f.choiceY = 300;
  f.choiceCursor = 1;
  auto log = Logged([&] { f.Draw(); });
  int w1 = 0, w2 = 0, h = 0;
  gDx.GetStringSize(0, line1, &w1, &h);
  gDx.GetStringSize(0, line2, &w2, &h);
  // The wider line sets the width, and the extra 40 leave room for the cursor on the left, as the
  // text starts 30 pixels in.
  const int width = std::max(w1, w2) + 40;
  EXPECT_EQ(f.choiceWidth, width);
  std::vector<Box> boxes;
  std::optional<Box> cursor;  // a copy: the quads are a temporary list
  for (const DrawRecord& r : OfKind(log, DrawRecord::kQuad)) {
    if (r.texture)
      cursor = QuadBox(r);
    else if (r.color[0] == 0xFF808060 || r.color[0] == 0xFFFFFFC0)
      boxes.push_back(QuadBox(r));
  }
  // The outer box is the frame and the inner one, 2 pixels smaller on each side, the ground.
  EXPECT_EQ(boxes, (std::vector<Box>{{200, 300, 200 + width, 344}, {202, 302, 200 + width - 2, 342}}));
  ASSERT_TRUE(cursor.has_value());
  // Lines are 18 pixels apart, so cursor position 1 lands on 304 + 18 = 322, level with the second
  // text.
  EXPECT_EQ(*cursor, (Box{204, 322, 220, 338}));
  std::vector<std::pair<std::string, std::pair<int, int>>> texts;
  for (const DrawRecord& r : OfKind(log, DrawRecord::kText)) texts.push_back({r.text, {r.dst[0], r.dst[1]}});
  EXPECT_EQ(texts, (std::vector<std::pair<std::string, std::pair<int, int>>>{{line1, {230, 304}}, {line2, {230, 322}}}));
  f.choiceNode = nullptr;
}

}  // namespace
