// Frames shown in the window: placement and nearest scaling for full screen,
// and the real window framebuffer on SDL's dummy video driver.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/frame_scale.h"
#include "platform/window.h"

namespace {

TEST(FramePlacement, KeepsTheProportionsCentred) {
  struct Case {
    int ww, wh;
    plat::Rect want;
  } cases[] = {
      {640, 480, {0, 0, 640, 480}},        // the window itself
      {1920, 1080, {240, 0, 1680, 1080}},  // wide: bands left and right
      {1280, 1024, {0, 32, 1280, 992}},    // tall: bands above and below
      {1024, 768, {0, 0, 1024, 768}},
      {641, 480, {0, 0, 640, 480}},  // an odd pixel stays a band
      {0, 480, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    plat::Rect r = plat::FramePlacement(640, 480, c.ww, c.wh);
    EXPECT_EQ((std::vector<int>{r.left, r.top, r.right, r.bottom}),
              (std::vector<int>{c.want.left, c.want.top, c.want.right, c.want.bottom}))
        << c.ww << "x" << c.wh;
  }
}

// Each frame pixel holds its own position, and an alpha that must not show.
std::vector<uint32_t> PositionFrame(int w, int h) {
  std::vector<uint32_t> f(size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) f[size_t(y) * w + x] = uint32_t((x * 7) & 0xFF) << 24 | uint32_t(y) << 12 | uint32_t(x);
  return f;
}

TEST(ScaleFrame, EveryShownPixelIsTheNearestFramePixel) {
  const int fw = 640, fh = 480;
  std::vector<uint32_t> frame = PositionFrame(fw, fh);
  std::vector<int> scratch;
  for (auto [ww, wh] : {std::pair{640, 480}, std::pair{1920, 1080}, std::pair{1366, 768}, std::pair{800, 600}}) {
    SCOPED_TRACE(testing::Message() << ww << "x" << wh);
    const int pitch = ww + 3;  // a pitch wider than the row
    std::vector<uint32_t> window(size_t(pitch) * wh, 0x12345678u);
    plat::Rect to = plat::FramePlacement(fw, fh, ww, wh);
    plat::ScaleFrame(frame.data(), fw, fh, window.data(), pitch * 4, to, &scratch);
    const int dw = to.right - to.left, dh = to.bottom - to.top;
    std::vector<bool> colSeen(fw), rowSeen(fh);
    int bad = 0;
    for (int y = 0; y < wh; ++y)
      for (int x = 0; x < ww; ++x) {
        uint32_t p = window[size_t(y) * pitch + x];
        bool inside = x >= to.left && x < to.right && y >= to.top && y < to.bottom;
        if (!inside) {
          bad += p != 0x12345678u;  // the bands are the caller's
          continue;
        }
        int sx = int(p & 0xFFF), sy = int((p >> 12) & 0xFFF);
        // The frame pixel whose area holds this pixel's centre.
        double cx = (x - to.left + 0.5) * fw / dw, cy = (y - to.top + 0.5) * fh / dh;
        bad += (p >> 24) != 0xFF || sx != int(cx) || sy != int(cy);
        colSeen[size_t(sx)] = true;
        rowSeen[size_t(sy)] = true;
      }
    EXPECT_EQ(bad, 0);
    if (dw >= fw) EXPECT_EQ(std::count(colSeen.begin(), colSeen.end(), false), 0);  // nothing dropped
    if (dh >= fh) EXPECT_EQ(std::count(rowSeen.begin(), rowSeen.end(), false), 0);
  }
}

// The window's own framebuffer receives the frame, windowed and full screen.
TEST(PresentWindow, TheWindowSurfaceShowsTheFrame) {
  std::string error;
  ASSERT_TRUE(plat::InitVideo(&error)) << error;
  std::vector<uint32_t> frame = PositionFrame(640, 480);
  for (bool windowed : {true, false}) {
    SCOPED_TRACE(windowed ? "windowed" : "full screen");
    ASSERT_TRUE(plat::CreateMainWindow("test", 640, 480, windowed));
    int before = plat::PresentedFrames();
    plat::Present(frame.data(), 640, 480);
    plat::Present(frame.data(), 640, 480);  // the second frame reuses the layout
    EXPECT_EQ(plat::PresentedFrames(), before + 2);
    SDL_Surface* ws = nullptr;
    int count = 0;
    // The one window there is.
    for (uint32_t id = 1; id < 64; ++id)
      if (SDL_Window* c = SDL_GetWindowFromID(id)) {
        ws = SDL_GetWindowSurface(c);
        ++count;
      }
    ASSERT_EQ(count, 1);
    ASSERT_NE(ws, nullptr);
    plat::Rect to = plat::FramePlacement(640, 480, ws->w, ws->h);
    if (windowed) {
      ASSERT_EQ(ws->w, 640);
      ASSERT_EQ(ws->h, 480);
    }
    auto at = [&](int x, int y) {
      return static_cast<const uint32_t*>(ws->pixels)[size_t(y) * (ws->pitch / 4) + x] & 0x00FFFFFFu;
    };
    const int dw = to.right - to.left, dh = to.bottom - to.top;
    for (auto [fx, fy] : {std::pair{0, 0}, std::pair{639, 479}, std::pair{321, 17}}) {
      int x = to.left + int((fx + 0.5) * dw / 640), y = to.top + int((fy + 0.5) * dh / 480);
      EXPECT_EQ(at(x, y), frame[size_t(fy) * 640 + fx] & 0x00FFFFFFu) << fx << "," << fy;
    }
    if (to.left > 0) EXPECT_EQ(at(0, 0), 0u);
    if (to.top > 0) EXPECT_EQ(at(0, 0), 0u);
    int mx = -1, my = -1;
    EXPECT_TRUE(plat::GetMouseInWindow(&mx, &my));
    plat::DestroyMainWindow();
  }
  EXPECT_FALSE(plat::HasWindow());
  plat::Present(frame.data(), 640, 480);  // no window: counted, nothing shown
}

}  // namespace
