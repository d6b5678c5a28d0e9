// Text through gDx's font slots: pixels on the current target, placement, measuring, the
// draw log and the refusals of bad slots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/dx_system.h"
#include "platform/draw_log.h"
#include "platform/font.h"
#include "platform/gfx.h"
#include "platform/surface.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlack = 0xFF000000u;

// The box of pixels that differ from the background, right and bottom exclusive.
struct Ink {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool any() const { return right > left; }
};

Ink InkOf(const plat::Surface& s, uint32_t background) {
  Ink ink{s.width, s.height, -1, -1};
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x)
      if (s.Row(y)[x] != background) {
        ink.left = std::min(ink.left, x);
        ink.top = std::min(ink.top, y);
        ink.right = std::max(ink.right, x + 1);
        ink.bottom = std::max(ink.bottom, y + 1);
      }
  if (ink.right < 0) return Ink{};
  return ink;
}

// Each test draws on a white 640x480 target: the device's back buffer once the device has
// one, else a surface of our own made the render target.
class TextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!gDx.initialised) gDx.Init(nullptr, nullptr);
    gDx.BeginFrame();
    savedColor = gDx.fontColors[0];
    // As at start-up: slot 0, height 15, a blank face name, default colour 0.
    ASSERT_TRUE(gDx.CreateTextFont(0, 15, " "));
    ASSERT_TRUE(gDx.SetFontColor(0, 0));
    ASSERT_TRUE(plat::FontHasFace(gDx.fonts[0]))
        << "no Japanese gothic font: install the Debian package fonts-ipafont-gothic";
    if (!gDx.backBuffer.surface) {
      own = plat::Surface(640, 480);
      gDx.renderTarget = &own;
      gDx.renderTargetOwned = 0;
    }
    Fill(kWhite);
  }
  void TearDown() override {
    if (gDx.renderTarget == &own) gDx.renderTarget = nullptr;
    gDx.fontColors[0] = savedColor;
    plat::SetDrawLogging(false);
    plat::ClearDrawLog();
  }

  plat::Surface& Target() { return gDx.renderTarget ? *gDx.renderTarget : *gDx.backBuffer.surface; }
  void Fill(uint32_t c) { std::fill(Target().pixels.begin(), Target().pixels.end(), c); }
  std::vector<uint32_t> Snapshot() { return Target().pixels; }
  int Width(const char* text) {
    int w = -1;
    EXPECT_TRUE(gDx.GetStringSize(0, text, &w, nullptr));
    return w;
  }

  plat::Surface own;
  uint32_t savedColor = 0;
};

TEST_F(TextTest, ColourDecidesWhatIsVisible) {
  struct Case {
    uint32_t slotDefault;
    uint32_t color;
    bool visible;
    uint32_t darkest;  // the expected colour of fully covered pixels
  } cases[] = {
      {0, kBlack, true, kBlack},
      {0, 0, false, kWhite},                         // the slot's default 0 is fully transparent
      {0xFF0000FFu, 0, true, 0xFF0000FFu},           // colour 0 takes the slot's default
      {0, 0x00FF0000u, false, kWhite},               // alpha 0 draws nothing
      {0, 0x80000000u, true, 0xFF7F7F7Fu},           // half-transparent black
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << "default " << c.slotDefault << " colour " << c.color);
    Fill(kWhite);
    gDx.SetFontColor(0, c.slotDefault);
    EXPECT_TRUE(gDx.DrawString(0, "漢字テスト", 20, 30, c.color, DT_LEFT, 0xFFFF, 0xFFFF));
    const Ink ink = InkOf(Target(), kWhite);
    EXPECT_EQ(ink.any(), c.visible);
    if (!c.visible) continue;
    EXPECT_GE(ink.left, 20);
    EXPECT_LT(ink.left, 24);
    EXPECT_GE(ink.top, 30);
    EXPECT_LE(ink.bottom, 30 + 16);
    // Strokes of a kanji cover whole pixels: some pixel is the plain colour over white.
    bool found = false;
    for (uint32_t p : Target().pixels) {
      const uint32_t rgb = p & 0xFFFFFF, want = c.darkest & 0xFFFFFF;
      bool close = true;
      for (int s = 0; s < 24; s += 8) close &= std::abs(int((rgb >> s) & 255) - int((want >> s) & 255)) <= 1;
      found |= close;
    }
    EXPECT_TRUE(found);
  }
}

TEST_F(TextTest, CentredAndRightAlignedPlacement) {
  const char* text = "ＨＰ１２３ab";
  const int w = Width(text);
  ASSERT_GT(w, 0);

  // The same text left-aligned at x, for comparison.
  auto leftAt = [&](int x) {
    Fill(kWhite);
    gDx.DrawString(0, text, x, 100, kBlack, DT_LEFT, 0xFFFF, 0xFFFF);
    return Snapshot();
  };

  Fill(kWhite);
  gDx.DrawTextRight(text, 400, 100, kBlack);
  const Ink right = InkOf(Target(), kWhite);
  EXPECT_LE(right.right, 398);  // ends 2 pixels left of the given edge
  EXPECT_GT(right.right, 398 - 3);
  EXPECT_EQ(Snapshot(), leftAt(398 - w));

  Fill(kWhite);
  gDx.DrawTextCentred(text, 100, 301, 100, kBlack);
  const std::vector<uint32_t> centred = Snapshot();
  EXPECT_EQ(centred, leftAt(100 + (201 - w) / 2));
  const Ink ink = InkOf(Target(), kWhite);
  EXPECT_NEAR((ink.left + ink.right) / 2.0, 200.5, 2.0);

  // DrawString's own right alignment uses the rectangle's right edge without a margin.
  Fill(kWhite);
  gDx.DrawString(0, text, 50, 100, kBlack, DT_RIGHT, 350, 20);
  EXPECT_EQ(Snapshot(), leftAt(400 - w));
}

TEST_F(TextTest, MeasuresWidestLineAndLinesTimesFifteen) {
  const int full = Width("あ"), half = Width("a");
  ASSERT_GT(full, 0);
  ASSERT_GT(half, 0);
  struct Case {
    const char* text;
    int width;
    int height;
  } cases[] = {
      {"", 0, 0},
      {"あ", full, 15},
      {"あいう", 3 * full, 15},
      {"abあ", 2 * half + full, 15},
      {"あ\nあいう", 3 * full, 30},
      {"あいう\rあ", 3 * full, 30},
      {"あ\r\nあい", 2 * full, 30},     // CRLF is one break
      {"あ\n\rあい", 2 * full, 45},     // LF then CR are two
      {"あ\n\nあ", full, 45},
      {"あい\n", 2 * full, 15},         // a break at the end starts no line
      {"\n", 0, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    int w = -1, h = -1;
    EXPECT_TRUE(gDx.GetStringSize(0, c.text, &w, &h));
    EXPECT_EQ(w, c.width);
    EXPECT_EQ(h, c.height);
  }
  int h = -1;
  EXPECT_TRUE(gDx.GetStringSize(0, "あ", nullptr, &h));  // either output may be null
  EXPECT_EQ(h, 15);
}

TEST_F(TextTest, EachLineIsPlacedOnItsOwn) {
  // A text of two lines draws exactly what its lines draw one by one, 15 pixels apart,
  // each aligned by itself.
  struct Case {
    const char* text;
    const char* first;
    const char* second;
    uint32_t format;
  } cases[] = {
      {"あい\nうえおか", "あい", "うえおか", DT_LEFT},
      {"あい\rうえおか", "あい", "うえおか", DT_CENTER},
      {"あい\r\nうえおか", "あい", "うえおか", DT_RIGHT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Fill(kWhite);
    gDx.DrawString(0, c.text, 60, 40, kBlack, c.format, 300, 0xFFFF);
    const std::vector<uint32_t> together = Snapshot();
    Fill(kWhite);
    gDx.DrawString(0, c.first, 60, 40, kBlack, c.format, 300, 0xFFFF);
    gDx.DrawString(0, c.second, 60, 55, kBlack, c.format, 300, 0xFFFF);
    EXPECT_EQ(together, Snapshot());
  }
}

TEST_F(TextTest, TextPastTheTargetEdgesIsCut) {
  struct Case {
    int x, y;
  } cases[] = {{-7, -7}, {630, 200}, {300, 472}, {-100000, 10}, {2000000000, 2000000000}, {-2000000000, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    Fill(kWhite);
    EXPECT_TRUE(gDx.DrawString(0, "漢漢漢\n漢漢漢", c.x, c.y, kBlack, DT_LEFT, 0xFFFF, 0xFFFF));
    EXPECT_TRUE(gDx.DrawTextRight("漢漢", c.x, c.y, kBlack));
    EXPECT_TRUE(gDx.DrawTextCentred("漢漢", c.x, c.x + 10, c.y, kBlack));
  }
  // Partly visible text shows its visible part.
  Fill(kWhite);
  gDx.DrawString(0, "漢", -7, -7, kBlack, DT_LEFT, 0xFFFF, 0xFFFF);
  const Ink ink = InkOf(Target(), kWhite);
  EXPECT_TRUE(ink.any());
  EXPECT_EQ(ink.left, 0);
  EXPECT_EQ(ink.top, 0);
  EXPECT_LT(ink.right, 9);
}

TEST_F(TextTest, BadSlotsAnswerFalseAndDrawNothing) {
  for (int slot : {-1, 8, 100}) {
    SCOPED_TRACE(slot);
    EXPECT_FALSE(gDx.CreateTextFont(slot, 15, " "));
    EXPECT_FALSE(gDx.SetFontColor(slot, kBlack));
    EXPECT_FALSE(gDx.DrawString(slot, "あ", 10, 10, kBlack, DT_LEFT, 0xFFFF, 0xFFFF));
    EXPECT_FALSE(gDx.DrawStringF(slot, 10, 10, "%d", 5));
    int w = 7, h = 7;
    EXPECT_FALSE(gDx.GetStringSize(slot, "あ", &w, &h));
    EXPECT_EQ(w, 7);
    EXPECT_EQ(h, 7);
  }
  // A slot in range without a font.
  ASSERT_EQ(gDx.fonts[5], nullptr);
  EXPECT_FALSE(gDx.DrawString(5, "あ", 10, 10, kBlack, DT_LEFT, 0xFFFF, 0xFFFF));
  EXPECT_FALSE(gDx.DrawStringF(5, 10, 10, "x"));
  EXPECT_FALSE(gDx.GetStringSize(5, "あ", nullptr, nullptr));
  EXPECT_FALSE(InkOf(Target(), kWhite).any());
}

TEST_F(TextTest, DrawStringFFormatsInBlackAndCutsLongOutput) {
  gDx.DrawStringF(0, 30, 50, "%s %d/%d", "ＨＰ", 12, 345);
  const std::vector<uint32_t> formatted = Snapshot();
  Fill(kWhite);
  gDx.DrawString(0, "ＨＰ 12/345", 30, 50, kBlack, DT_LEFT, 0xFFFF, 0xFFFF);
  EXPECT_EQ(formatted, Snapshot());

  plat::SetDrawLogging(true);
  plat::ClearDrawLog();
  const std::string longText(600, 'x');
  EXPECT_TRUE(gDx.DrawStringF(0, 0, 0, "%s", longText.c_str()));
  ASSERT_EQ(plat::DrawLog().size(), 1u);
  EXPECT_EQ(plat::DrawLog()[0].text, std::string(515, 'x'));
}

TEST_F(TextTest, DrawLogRecordsEachString) {
  plat::SetDrawLogging(true);
  plat::ClearDrawLog();
  gDx.DrawString(0, "あ", 5, 6, 0, DT_LEFT, 0xFFFF, 0xFFFF);
  gDx.DrawTextRight("123", 300, 40, 0xFF112233u);
  gDx.DrawTextCentred("中", 100, 200, 70, kBlack);
  gDx.DrawString(0, "measured", 0, 0, kBlack, DT_CALCRECT, 0, 0);  // draws nothing
  const std::vector<plat::DrawRecord>& log = plat::DrawLog();
  ASSERT_EQ(log.size(), 3u);
  for (const plat::DrawRecord& r : log) EXPECT_EQ(r.kind, plat::DrawRecord::kText);
  EXPECT_EQ(log[0].text, "あ");
  EXPECT_EQ(log[0].color[0], 0u);  // slot 0's default
  EXPECT_EQ((std::vector<int>(log[0].dst, log[0].dst + 4)), (std::vector<int>{5, 6, 5 + 0xFFFF, 6 + 0xFFFF}));
  EXPECT_EQ((std::vector<int>(log[1].dst, log[1].dst + 4)), (std::vector<int>{0, 40, 298, 40 + 0xFFFF}));
  EXPECT_EQ(log[1].format, uint32_t(DT_RIGHT));
  EXPECT_EQ(log[1].color[0], 0xFF112233u);
  EXPECT_EQ((std::vector<int>(log[2].dst, log[2].dst + 4)), (std::vector<int>{100, 70, 200, 70 + 0xFFFF}));
  EXPECT_EQ(log[2].format, uint32_t(DT_CENTER));
}

// With the quads drawn in bands on worker threads, text still goes over the
// quads drawn before it.
TEST_F(TextTest, TextGoesOverQuadsDrawnInBands) {
  ASSERT_NE(gDx.device, nullptr);
  gDx.device->SetDrawBands(3);
  gDx.FillRect(0, 0, 640, 480, 0xFF0000FFu);
  ASSERT_TRUE(gDx.DrawString(0, "文字", 20, 20, 0xFFFF0000u, 0, 0xFFFF, 0xFFFF));
  gDx.device->SetDrawBands(1);
  int red = 0;
  for (int y = 20; y < 40; ++y)
    for (int x = 20; x < 60; ++x) red += (Target().pixels[size_t(y) * 640 + x] & 0xFFFFFF) == 0xFF0000;
  EXPECT_GT(red, 20);
  EXPECT_EQ(Target().pixels[size_t(300) * 640 + 300], 0xFF0000FFu);
}

TEST_F(TextTest, DrawsIntoTheRenderTargetWhenOneIsSet) {
  plat::Surface small(40, 20, kWhite);
  plat::Surface* saved = gDx.renderTarget;
  gDx.renderTarget = &small;
  EXPECT_TRUE(gDx.DrawString(0, "漢字漢字", 2, 2, kBlack, DT_LEFT, 0xFFFF, 0xFFFF));
  gDx.renderTarget = saved;
  const Ink ink = InkOf(small, kWhite);
  EXPECT_TRUE(ink.any());
  EXPECT_EQ(ink.right, 40);  // cut at the small target's edge
  EXPECT_FALSE(InkOf(Target(), kWhite).any());
}

}  // namespace
