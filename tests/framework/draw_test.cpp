// Drawing through gDx on the headless device: rectangles under the half-pixel
// rule, rotated quads, gradients, sprites, blend modes, surface copies and
// render textures, checked on the back buffer's pixels and the draw record.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "framework/dx_system.h"
#include "platform/draw_log.h"
#include "platform/gfx.h"
#include "platform/surface.h"
#include "tests/common/fixtures.h"
#include "tests/common/picture_files.h"

namespace {

using Box = std::vector<std::pair<int, int>>;

class DrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!gDx.initialised) gDx.Init(nullptr, nullptr);
    gDx.SetRenderTexture(nullptr);
    gDx.SetBlendMode(0);
    gDx.BeginFrame();  // back buffer cleared to 0
    plat::ClearDrawLog();
    plat::SetDrawLogging(true);
  }
  void TearDown() override {
    plat::SetDrawLogging(false);
    plat::ClearDrawLog();
    gDx.SetBlendMode(0);
    gDx.SetRenderTexture(nullptr);
    FreeTextureCache();
  }

  static plat::Surface& Back() { return *gDx.backBuffer.surface; }
  static uint32_t Px(int x, int y) { return Back().pixels[size_t(y) * 640 + x]; }
  // Pixels that are no longer 0, row by row.
  static Box Drawn() {
    Box out;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x)
        if (Px(x, y) != 0) out.push_back({x, y});
    return out;
  }
  static Box Rect(int x0, int y0, int x1, int y1) {
    Box out;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) out.push_back({x, y});
    return out;
  }
  static int Channel(uint32_t c, int i) { return int((c >> (8 * i)) & 255); }
};

TEST_F(DrawTest, BackBufferIsTheDevicesFromInitOn) {
  ASSERT_NE(gDx.backBuffer.surface, nullptr);
  EXPECT_TRUE(gDx.backBuffer.borrowed);
  EXPECT_EQ(gDx.backBuffer.surface->width, 640);
  EXPECT_EQ(gDx.backBuffer.surface->height, 480);
  EXPECT_EQ(gDx.clipWidth, 640);
  EXPECT_EQ(gDx.clipHeight, 480);
  gDx.FillRect(0, 0, 640, 480, 0xFF123456u);
  gDx.BeginFrame();  // each frame starts transparent black
  EXPECT_EQ(Drawn().size(), 0u);
}

TEST_F(DrawTest, FillRectCoversThePixelsOfTheHalfPixelRule) {
  struct Case {
    const char* name;
    int x1, y1, x2, y2;
    Box covered;
  } cases[] = {
      {"small", 10, 20, 13, 22, Rect(10, 20, 13, 22)},
      {"one pixel", 5, 5, 6, 6, Rect(5, 5, 6, 6)},
      {"zero width", 0, 0, 0, 480, {}},
      {"zero height", 0, 7, 640, 7, {}},
      {"over the top-left corner", -5, -5, 3, 2, Rect(0, 0, 3, 2)},
      {"over the bottom-right corner", 630, 470, 700, 500, Rect(630, 470, 640, 480)},
      {"whole screen", 0, 0, 640, 480, Rect(0, 0, 640, 480)},
      {"right to left: culled", 13, 20, 10, 22, {}},
      {"bottom to top: culled", 10, 22, 13, 20, {}},
      // Both flipped is the same rectangle turned half a turn: drawn.
      {"from the far corner", 13, 22, 10, 20, Rect(10, 20, 13, 22)},
  };
  for (const Case& c : cases) {
    gDx.BeginFrame();
    EXPECT_TRUE(gDx.FillRect(c.x1, c.y1, c.x2, c.y2, 0xFF00FF00u));
    EXPECT_EQ(Drawn(), c.covered) << c.name;
  }
}

TEST_F(DrawTest, RotatedRectangleTurnsCounterClockwiseAboutItsCentre) {
  // 40 x 20 about (119.5, 109.5), a quarter turn: 20 wide and 40 high.
  gDx.FillRectRotated(100, 100, 140, 120, 0xFFFF0000u, 3.14159265358979 / 2);
  EXPECT_EQ(Drawn(), Rect(110, 90, 130, 130));
  ASSERT_EQ(plat::DrawLog().size(), 1u);
  const plat::DrawRecord& r = plat::DrawLog()[0];
  // The top-left corner goes to the bottom left, the top-right corner to the top left.
  const float expect[4][2] = {{109.5f, 129.5f}, {109.5f, 89.5f}, {129.5f, 129.5f}, {129.5f, 89.5f}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(r.x[i], expect[i][0], 1e-4) << "corner " << i;
    EXPECT_NEAR(r.y[i], expect[i][1], 1e-4) << "corner " << i;
  }
  EXPECT_EQ(r.texture, nullptr);

  // Unturned, it covers what FillRect covers.
  gDx.BeginFrame();
  gDx.FillRectRotated(7, 9, 30, 16, 0xFFFF0000u, 0);
  EXPECT_EQ(Drawn(), Rect(7, 9, 30, 16));

  // An eighth of a turn of a square: the corners of its bounding box stay empty, its tips are drawn.
  gDx.BeginFrame();
  gDx.FillRectRotated(220, 140, 420, 340, 0xFFFF0000u, 3.14159265358979 / 4);
  EXPECT_EQ(Px(220, 140), 0u);
  EXPECT_EQ(Px(419, 339), 0u);
  EXPECT_EQ(Px(319, 240), 0xFFFF0000u);
  EXPECT_EQ(Px(319, 240 - 138), 0xFFFF0000u);  // near the top tip (141.4 from the centre)
  EXPECT_EQ(Px(319 + 138, 240), 0xFFFF0000u);
  EXPECT_EQ(Px(319, 240 - 145), 0u);
}

TEST_F(DrawTest, LinesAreOnePixelThick) {
  struct Case {
    const char* name;
    int x1, y1, x2, y2;
    Box covered;
  } cases[] = {
      {"across", 10, 10, 20, 10, Rect(10, 9, 20, 10)},
      {"down", 10, 10, 10, 20, Rect(9, 10, 10, 20)},
  };
  for (const Case& c : cases) {
    gDx.BeginFrame();
    gDx.DrawLine(c.x1, c.y1, c.x2, c.y2, 0xFF0000FFu);
    EXPECT_EQ(Drawn(), c.covered) << c.name;
  }
}

TEST_F(DrawTest, GradientInterpolatesTheCornerColoursOverEachTriangle) {
  const uint32_t tl = 0xFFFF0000u, tr = 0xFF00FF00u, bl = 0xFF0000FFu, br = 0xFFFFFFFFu;
  gDx.FillRectGradient(0, 0, 64, 64, tl, tr, bl, br);
  // Corners at (-0.5, -0.5) and (64, 64); the strip's diagonal runs from the
  // top-right to the bottom-left corner, and each triangle has its own plane.
  auto expect = [&](int x, int y, int i) {
    double cx = x + 0.5, cy = y + 0.5, side = 64.5;
    if (cx + cy < side) {
      double a = cx / side, b = cy / side;
      return Channel(tl, i) + a * (Channel(tr, i) - Channel(tl, i)) + b * (Channel(bl, i) - Channel(tl, i));
    }
    double a = (side - cx) / side, b = (side - cy) / side;
    return Channel(br, i) + a * (Channel(bl, i) - Channel(br, i)) + b * (Channel(tr, i) - Channel(br, i));
  };
  int wrong = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      for (int i = 0; i < 4; ++i) wrong += std::abs(Channel(Px(x, y), i) - expect(x, y, i)) > 1.0;
  EXPECT_EQ(wrong, 0);
  struct Corner {
    int x, y;
    uint32_t color;
  } corners[] = {{0, 0, tl}, {63, 0, tr}, {0, 63, bl}, {63, 63, br}};
  for (const Corner& c : corners)
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(Channel(Px(c.x, c.y), i), Channel(c.color, i), 8) << c.x << "," << c.y;

  // Top to bottom, black to white: each row takes its share at its centre.
  gDx.BeginFrame();
  gDx.FillRectGradient(0, 0, 8, 256, 0xFF000000u, 0xFF000000u, 0xFFFFFFFFu, 0xFFFFFFFFu);
  for (int y = 0; y < 256; ++y) {
    double expect = 255.0 * (y + 0.5) / 256.5;
    ASSERT_NEAR(Channel(Px(3, y), 1), expect, 1.0) << "row " << y;
    ASSERT_EQ(Px(0, y), Px(7, y)) << "row " << y;
  }
}

TEST_F(DrawTest, BlendModesCombineSourceAndTarget) {
  const uint32_t target = 0xFF204060u, color = 0x80FF8000u;
  struct Case {
    int mode;
    uint32_t expect;
  } cases[] = {
      {0, 0xBF906030u},  // source alpha, inverse source alpha
      {1, 0x80FF8000u},  // opaque copy
      {2, 0xFFA08060u},  // additive
      {3, 0xC08F6030u},  // inverse source alpha, source alpha
      {4, 0xBF906030u},  // diffuse only: untextured, as mode 0
  };
  for (const Case& c : cases) {
    gDx.BeginFrame();
    gDx.Clear(target);
    ASSERT_TRUE(gDx.SetBlendMode(c.mode));
    gDx.FillRect(1, 1, 3, 3, color);
    EXPECT_EQ(Px(1, 1), c.expect) << "mode " << c.mode;
    EXPECT_EQ(Px(2, 2), c.expect) << "mode " << c.mode;
    EXPECT_EQ(Px(3, 3), target) << "mode " << c.mode;
  }
  EXPECT_FALSE(gDx.SetBlendMode(5));
  EXPECT_FALSE(gDx.SetBlendMode(-1));
}

class SpriteTest : public DrawTest {
 protected:
  // 100 x 40: a colour from the position, with the keyed colour in one corner.
  static uint32_t Picture(int x, int y) {
    if (x < 3 && y < 3) return 0x008080;
    return uint32_t(x) << 16 | uint32_t(y) << 8 | 0x55;
  }
  void SetUp() override {
    DrawTest::SetUp();
    dir.Write("data\\sprite.bmp", testutil::MakeBmp(100, 40, 24, Picture));
    dir.Write("data\\tint.bmp", testutil::MakeBmp(8, 8, 32, [](int, int) { return 0x123456u; }));
    ASSERT_TRUE(gDx.LoadTexture(&sprite, "data\\sprite.bmp", 0xFF008080u));
    ASSERT_NE(sprite.GetTexture(), nullptr);
  }
  void TearDown() override {
    sprite.Release();
    DrawTest::TearDown();
  }
  testutil::TempDir dir;
  CTexture sprite;
};

TEST_F(SpriteTest, CoordinatesUseTheRecordedCanvasSize) {
  ASSERT_TRUE(gDx.DrawSprite(&sprite, 0, 0, 100, 40, 50, 60, 100, 40, 0xFFFFFFFFu));
  ASSERT_EQ(plat::DrawLog().size(), 1u);
  const plat::DrawRecord& r = plat::DrawLog()[0];
  EXPECT_EQ(r.texture, sprite.GetTexture());
  EXPECT_FLOAT_EQ(r.u[0], 0);
  EXPECT_FLOAT_EQ(r.u[1], 100.0f / 128);
  EXPECT_FLOAT_EQ(r.v[2], 40.0f / 128);
  EXPECT_FLOAT_EQ(r.x[0], 49.5f);
  EXPECT_FLOAT_EQ(r.y[3], 100.0f);
  // One to one: every pixel of the picture, the keyed corner left transparent.
  int wrong = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 100; ++x) {
      uint32_t expect = (x < 3 && y < 3) ? 0 : 0xFF000000u | Picture(x, y);
      wrong += Px(50 + x, 60 + y) != expect;
    }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(Px(150, 60), 0u);
  EXPECT_EQ(Px(50, 100), 0u);
}

TEST_F(SpriteTest, PartOfThePictureStretchedTwice) {
  gDx.DrawSprite(&sprite, 10, 5, 20, 10, 0, 0, 40, 20, 0xFFFFFFFFu);
  int wrong = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) wrong += Px(x, y) != (0xFF000000u | Picture(10 + x / 2, 5 + y / 2));
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(Drawn().size(), 800u);
}

TEST_F(SpriteTest, HalfTurnShowsThePictureUpsideDown) {
  ASSERT_TRUE(gDx.DrawSpriteRotated(&sprite, 10, 10, 30, 20, 200, 100, 30, 20, 0xFFFFFFFFu, 3.14159265358979));
  int wrong = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 30; ++x) wrong += Px(200 + 29 - x, 100 + 19 - y) != (0xFF000000u | Picture(10 + x, 10 + y));
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(Drawn().size(), 600u);
}

TEST_F(SpriteTest, ColourTintsAndSelectsAsTheModesSay) {
  CTexture tint;  // every texel 0xFF123456
  ASSERT_TRUE(gDx.LoadTexture(&tint, "data\\tint.bmp", 0xFF008080u));
  gDx.Clear(0xFF204060u);
  gDx.DrawSprite(&tint, 0, 0, 8, 8, 0, 0, 8, 8, 0x80FF8000u);
  // texel × colour = 0x80121A00 (rounded per channel), then blended.
  EXPECT_EQ(Px(0, 0), 0xBF192D30u);
  gDx.SetBlendMode(4);
  gDx.DrawSprite(&tint, 0, 0, 8, 8, 10, 0, 8, 8, 0x80FF8000u);
  // The colour alone, alpha still texel × colour: as the untextured rectangle.
  EXPECT_EQ(Px(10, 0), 0xBF906030u);
}

// Drawn in bands on worker threads, a sprite whose texture is freed right after
// the draw still shows it: the queued quads are drawn before the texture goes.
TEST_F(SpriteTest, BandedSpriteIsDrawnBeforeItsTextureIsFreed) {
  gDx.device->SetDrawBands(3);
  ASSERT_TRUE(gDx.DrawSpriteRotated(&sprite, 10, 10, 30, 20, 200, 100, 30, 20, 0xFFFFFFFFu, 3.14159265358979));
  sprite.Release();
  ASSERT_EQ(sprite.GetTexture(), nullptr);
  gDx.device->SetDrawBands(1);
  int wrong = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 30; ++x) wrong += Px(200 + 29 - x, 100 + 19 - y) != (0xFF000000u | Picture(10 + x, 10 + y));
  EXPECT_EQ(wrong, 0);
}

TEST_F(SpriteTest, EmptyHandlesDrawNothing) {
  CTexture empty, missing;
  EXPECT_TRUE(gDx.LoadTexture(&missing, "data\\no_such.bmp", 0xFF008080u));
  for (CTexture* t : {&empty, &missing, static_cast<CTexture*>(nullptr)}) {
    EXPECT_FALSE(gDx.DrawSprite(t, 0, 0, 8, 8, 0, 0, 8, 8, 0xFFFFFFFFu));
    EXPECT_FALSE(gDx.DrawSpriteRotated(t, 0, 0, 8, 8, 0, 0, 8, 8, 0xFFFFFFFFu, 1.0));
  }
  EXPECT_EQ(Drawn().size(), 0u);
  EXPECT_EQ(plat::DrawLog().size(), 0u);
}

class CopyTest : public DrawTest {
 protected:
  static uint32_t At(int x, int y) { return 0xFF000000u | uint32_t(x) << 10 | uint32_t(y); }
  void SetUp() override {
    DrawTest::SetUp();
    auto* s = new plat::Surface(1280, 768);
    for (int y = 0; y < 768; ++y)
      for (int x = 0; x < 1280; ++x) s->pixels[size_t(y) * 1280 + x] = At(x, y);
    picture.Set(s);
    picture.width = 1280;
    picture.height = 768;
  }
  CSurface picture;
};

TEST_F(CopyTest, DestinationIsClippedAndTheSourceTrimmedInProportion) {
  struct Case {
    const char* name;
    int sx, sy, sw, sh, dx, dy, dw, dh;
    bool ok;
    std::vector<int> src, dst;  // after clipping
  } cases[] = {
      {"whole picture moved left", 0, 0, 1280, 768, -100, 0, 1280, 768, true, {100, 0, 740, 480}, {0, 0, 640, 480}},
      {"doubled, over both sides", 0, 0, 640, 480, -320, 0, 1280, 960, true, {160, 0, 480, 240}, {0, 0, 640, 480}},
      {"shares truncate toward zero", 0, 0, 3, 1, -1, 0, 2, 1, true, {1, 0, 3, 1}, {0, 0, 1, 1}},
      {"inside", 5, 6, 10, 4, 20, 30, 10, 4, true, {5, 6, 15, 10}, {20, 30, 30, 34}},
      {"wholly left of the screen", 0, 0, 100, 100, -2000, 0, 100, 100, false, {}, {}},
      {"wholly right of the screen", 0, 0, 100, 100, 700, 0, 100, 100, false, {}, {}},
      {"wholly below the screen", 0, 0, 100, 100, 0, 480, 100, 100, false, {}, {}},
      {"zero width, left of the screen", 0, 0, 100, 100, -5, 0, 0, 100, false, {}, {}},
      {"zero height, above the screen", 0, 0, 100, 100, 0, -5, 100, 0, false, {}, {}},
      {"source past the picture", 1200, 0, 100, 100, 0, 0, 100, 100, false, {}, {}},
  };
  for (const Case& c : cases) {
    gDx.BeginFrame();
    plat::ClearDrawLog();
    EXPECT_EQ(gDx.StretchSurface(&picture, c.sx, c.sy, c.sw, c.sh, c.dx, c.dy, c.dw, c.dh), c.ok) << c.name;
    if (!c.ok) {
      EXPECT_EQ(plat::DrawLog().size(), 0u) << c.name;
      EXPECT_EQ(Drawn().size(), 0u) << c.name;
      continue;
    }
    ASSERT_EQ(plat::DrawLog().size(), 1u) << c.name;
    const plat::DrawRecord& r = plat::DrawLog()[0];
    EXPECT_EQ(std::vector<int>(r.src, r.src + 4), c.src) << c.name;
    EXPECT_EQ(std::vector<int>(r.dst, r.dst + 4), c.dst) << c.name;
  }
}

TEST_F(CopyTest, CopiedPixelsComeFromTheTrimmedSource) {
  ASSERT_TRUE(gDx.StretchSurface(&picture, 0, 0, 1280, 768, -100, 0, 1280, 768));
  int wrong = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) wrong += Px(x, y) != At(x + 100, y);
  EXPECT_EQ(wrong, 0);

  // Copies are opaque: what was there before does not show through.
  gDx.BeginFrame();
  gDx.FillRect(0, 0, 10, 10, 0xFFFFFFFFu);
  ASSERT_TRUE(gDx.DrawSurface(&picture, 300, 200, 10, 10, 0, 0));
  EXPECT_EQ(Px(0, 0), At(300, 200));
  EXPECT_EQ(Px(9, 9), At(309, 209));
}

TEST_F(CopyTest, NullSourceIsTheBackBufferAndAnEmptyHolderCopiesNothing) {
  gDx.FillRect(0, 0, 4, 4, 0xFF00FF00u);
  ASSERT_TRUE(gDx.DrawSurface(nullptr, 0, 0, 4, 4, 100, 100));
  EXPECT_EQ(Px(100, 100), 0xFF00FF00u);
  EXPECT_EQ(Px(103, 103), 0xFF00FF00u);
  CSurface none;
  EXPECT_FALSE(gDx.DrawSurface(&none, 0, 0, 4, 4, 0, 0));
}

TEST_F(DrawTest, RenderTextureTakesDrawingAndCopiesClipToIt) {
  CTexture target, plain;
  ASSERT_TRUE(gDx.CreateRenderTexture(&target, 64, 32));
  ASSERT_TRUE(gDx.SetRenderTexture(&target));
  EXPECT_EQ(gDx.clipWidth, 64);
  EXPECT_EQ(gDx.clipHeight, 32);
  gDx.FillRect(0, 0, 640, 480, 0xFFFF0000u);
  EXPECT_EQ(Drawn().size(), 0u);  // the back buffer is untouched
  const plat::Surface& level = target.GetTexture()->level0;
  EXPECT_EQ(level.pixels.front(), 0xFFFF0000u);
  EXPECT_EQ(level.pixels.back(), 0xFFFF0000u);

  // The frame keeps drawing into it; its end shows the back buffer.
  gDx.EndFrame();
  gDx.BeginFrame();
  EXPECT_EQ(gDx.renderTarget, &target.GetTexture()->level0);
  ASSERT_TRUE(gDx.SetRenderTexture(nullptr));
  EXPECT_EQ(gDx.clipWidth, 640);
  ASSERT_TRUE(gDx.DrawSprite(&target, 0, 0, 64, 32, 10, 10, 64, 32, 0xFFFFFFFFu));
  EXPECT_EQ(Drawn(), Rect(10, 10, 74, 42));

  // Only render textures can be targets.
  CSurface unused;
  testutil::TempDir dir;
  dir.Write("p.bmp", testutil::MakeBmp(8, 8, 24, [](int, int) { return 0x102030u; }));
  gDx.LoadTexture(&plain, "p.bmp", 0xFF008080u);
  ASSERT_NE(plain.GetTexture(), nullptr);
  EXPECT_FALSE(gDx.SetRenderTexture(&plain));
  CTexture empty;
  EXPECT_FALSE(gDx.SetRenderTexture(&empty));
}

}  // namespace
