// The software device: coverage and culling, sampling, the vector kernels
// against the portable ones, surface copies and the draw record.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/band_pool.h"
#include "platform/draw_log.h"
#include "platform/gfx.h"
#include "platform/gfx_kernels.h"
#include "platform/surface.h"

namespace {

using plat::BlendFactor;
using plat::Device;
using plat::Surface;
using plat::Texture;
using plat::Vertex;

Vertex V(float x, float y, uint32_t c = 0xFFFFFFFFu, float u = 0, float v = 0) {
  return Vertex{x, y, 0.5f, 1.0f, c, u, v};
}

// Each draw adds 1 to the blue channel of the pixels it covers.
void CountingState(Device& d) {
  d.SetTexture(nullptr);
  d.SetAlphaBlend(true);
  d.SetBlend(BlendFactor::kOne, BlendFactor::kOne);
}

std::vector<std::pair<int, int>> Covered(const Surface& s) {
  std::vector<std::pair<int, int>> out;
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x)
      if (s.pixels[size_t(y) * s.width + x] != 0) out.push_back({x, y});
  return out;
}

// Pixels of the box [x0, x1) x [y0, y1), row by row.
std::vector<std::pair<int, int>> Box(int x0, int y0, int x1, int y1) {
  std::vector<std::pair<int, int>> out;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) out.push_back({x, y});
  return out;
}

Texture MakeTexture(int w, int h, uint32_t seed) {
  Texture t;
  t.level0 = Surface(w, h);
  std::mt19937 rng(seed);
  for (uint32_t& p : t.level0.pixels) {
    p = rng();
    // Mostly the opaque and fully transparent texels of keyed sprites.
    uint32_t k = rng() % 4;
    if (k == 0) p = 0;
    if (k == 1) p |= 0xFF000000u;
  }
  return t;
}

// A mesh of quads whose inner corners are moved off the grid (many onto pixel
// centres or half pixels): the strip triangles tile the outer box, so every
// pixel centre inside it is covered exactly once and none outside.
TEST(GfxDevice, MeshOfQuadsCoversEveryPixelOnce) {
  for (plat::KernelSet set : {plat::KernelSet::kPortable, plat::KernelSet::kAvx512}) {
    plat::UseKernelSet(set);
    Device d(120, 100);
    CountingState(d);
    d.Clear(0);
    const int n = 8;
    // The outer corners sit on pixel centres: the box takes its top and left ones.
    const float x0 = 10.0f, y0 = 5.0f, cell = 10.0f;  // pixels 10..89 x 5..84
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> jitter(-3.0f, 3.0f);
    float px[n + 1][n + 1], py[n + 1][n + 1];
    for (int j = 0; j <= n; ++j)
      for (int i = 0; i <= n; ++i) {
        float x = x0 + cell * i, y = y0 + cell * j;
        if (i > 0 && i < n) x += (i + j) % 2 ? std::round(jitter(rng) * 2) / 2 : jitter(rng);
        if (j > 0 && j < n) y += (i + j) % 3 ? std::round(jitter(rng) * 2) / 2 : jitter(rng);
        px[j][i] = x;
        py[j][i] = y;
      }
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) {
        Vertex q[4] = {V(px[j][i], py[j][i], 1), V(px[j][i + 1], py[j][i + 1], 1), V(px[j + 1][i], py[j + 1][i], 1),
                       V(px[j + 1][i + 1], py[j + 1][i + 1], 1)};
        d.DrawQuad(q);
      }
    const Surface& s = *d.BackBuffer();
    int wrong = 0;
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x) {
        uint32_t expect = (x >= 10 && x < 90 && y >= 5 && y < 85) ? 1 : 0;
        if (s.pixels[size_t(y) * s.width + x] != expect) ++wrong;
      }
    EXPECT_EQ(wrong, 0) << "kernel set " << int(plat::ActiveKernelSet());
  }
  plat::UseKernelSet(plat::KernelSet::kAvx512);
}

// Quads given in other vertex orders: mirrored ones wind counter-clockwise and
// are culled; the quad turned half a turn winds clockwise and covers the same pixels.
TEST(GfxDevice, WindingDecidesWhatIsDrawn) {
  const float l = 2.5f, t = 3.5f, r = 9, b = 7;  // pixels 3..8 x 4..6
  struct Case {
    const char* name;
    Vertex q[4];
    bool drawn;
  } cases[] = {
      {"as given", {V(l, t), V(r, t), V(l, b), V(r, b)}, true},
      {"mirrored left-right", {V(r, t), V(l, t), V(r, b), V(l, b)}, false},
      {"mirrored top-bottom", {V(l, b), V(r, b), V(l, t), V(r, t)}, false},
      {"half a turn", {V(r, b), V(l, b), V(r, t), V(l, t)}, true},
  };
  for (const Case& c : cases) {
    Device d(16, 12);
    CountingState(d);
    d.DrawQuad(c.q);
    EXPECT_EQ(Covered(*d.BackBuffer()), c.drawn ? Box(3, 4, 9, 7) : Box(0, 0, 0, 0)) << c.name;
  }
}

// A pixel centre exactly on an edge belongs to the triangle to its right or below.
TEST(GfxDevice, CentresOnEdgesFollowTheTopLeftRule) {
  Device d(12, 12);
  CountingState(d);
  // Corners on pixel centres: the top and left edges take their centres, the others do not.
  Vertex q[4] = {V(2, 2, 1), V(6, 2, 1), V(2, 5, 1), V(6, 5, 1)};
  d.DrawQuad(q);
  EXPECT_EQ(Covered(*d.BackBuffer()), Box(2, 2, 6, 5));
}

TEST(GfxDevice, NearestSamplingWrapsAndRepeats) {
  Texture tex;
  tex.level0 = Surface(4, 2);
  for (int i = 0; i < 8; ++i) tex.level0.pixels[i] = 0xFF000000u | uint32_t(i + 1);
  struct Case {
    const char* name;
    float u0, u1;
    int width;  // destination width in pixels
    std::vector<uint32_t> row0;
  } cases[] = {
      {"one to one", 0, 1, 4, {1, 2, 3, 4}},
      {"twice across", 0, 2, 8, {1, 2, 3, 4, 1, 2, 3, 4}},
      {"doubled", 0, 1, 8, {1, 1, 2, 2, 3, 3, 4, 4}},
      {"negative start wraps", -0.5f, 0.5f, 4, {3, 4, 1, 2}},
      {"right to left", 1, 0, 4, {4, 3, 2, 1}},
  };
  for (const Case& c : cases) {
    Device d(10, 4);
    d.SetTexture(&tex);
    Vertex q[4] = {V(-0.5f, -0.5f, 0xFFFFFFFFu, c.u0, 0), V(float(c.width), -0.5f, 0xFFFFFFFFu, c.u1, 0),
                   V(-0.5f, 2, 0xFFFFFFFFu, c.u0, 1), V(float(c.width), 2, 0xFFFFFFFFu, c.u1, 1)};
    d.DrawQuad(q);
    const Surface& s = *d.BackBuffer();
    std::vector<uint32_t> row0(s.pixels.begin(), s.pixels.begin() + c.width), row1;
    for (uint32_t& p : row0) p &= 0xFFFFFF;
    EXPECT_EQ(row0, c.row0) << c.name;
    for (int x = 0; x < c.width; ++x) row1.push_back((s.pixels[s.width + x] & 0xFFFFFF) - 4);
    EXPECT_EQ(row1, c.row0) << c.name << ": second texel row";
  }
}

// One quad and the states it is drawn with.
struct Draw {
  bool blend;
  BlendFactor src, dst;
  plat::ColorOp op;
  const Texture* texture;
  Vertex q[4];
  void On(Device& d) const {
    d.SetAlphaBlend(blend);
    d.SetBlend(src, dst);
    d.SetColorOp(op);
    d.SetTexture(texture);
    d.DrawQuad(q);
  }
};

// Random quads of every kind through every state, on a target of about 97 x 61:
// turned rectangles (as rotated sprites are), axis-aligned ones and any four
// corners, each with one colour or four.
std::vector<Draw> RandomDraws(uint32_t seed, int count, const std::vector<const Texture*>& textures) {
  const BlendFactor factors[] = {BlendFactor::kZero, BlendFactor::kOne, BlendFactor::kSrcAlpha,
                                 BlendFactor::kInvSrcAlpha};
  std::vector<Draw> draws;
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> pos(-20, 110), uv(-1.5f, 2.5f);
  for (int i = 0; i < count; ++i) {
    Draw w;
    w.blend = rng() % 8 != 0;
    w.src = factors[rng() % 4];
    w.dst = factors[rng() % 4];
    w.op = rng() % 5 == 0 ? plat::ColorOp::kSelectDiffuse : plat::ColorOp::kModulate;
    w.texture = rng() % 3 ? textures[rng() % textures.size()] : nullptr;
    uint32_t c = rng() % 3 == 0 ? 0xFFFFFFFFu : rng();
    int kind = int(rng() % 3);
    if (kind == 0) {
      double cx = pos(rng), cy = pos(rng), hw = rng() % 40 + 0.5, hh = rng() % 30 + 0.5;
      double a = double(rng() % 6283) / 1000.0, co = std::cos(a), si = std::sin(a);
      float u0 = uv(rng), v0 = uv(rng), u1 = uv(rng), v1 = uv(rng);
      const double off[4][2] = {{-hw, -hh}, {hw, -hh}, {-hw, hh}, {hw, hh}};
      const float uvs[4][2] = {{u0, v0}, {u1, v0}, {u0, v1}, {u1, v1}};
      for (int k = 0; k < 4; ++k)
        w.q[k] = V(float(cx + off[k][0] * co + off[k][1] * si), float(cy - off[k][0] * si + off[k][1] * co), c,
                   uvs[k][0], uvs[k][1]);
    } else if (kind == 1) {
      float x = pos(rng), y = pos(rng), wd = float(rng() % 40 + 1), h = float(rng() % 30 + 1);
      float u0 = uv(rng), v0 = uv(rng), u1 = uv(rng), v1 = uv(rng);
      Vertex q[4] = {V(x, y, c, u0, v0), V(x + wd, y, c, u1, v0), V(x, y + h, c, u0, v1), V(x + wd, y + h, c, u1, v1)};
      std::copy(q, q + 4, w.q);
    } else {
      for (Vertex& v : w.q) v = V(pos(rng), pos(rng), rng() % 2 ? c : uint32_t(rng()), uv(rng), uv(rng));
    }
    draws.push_back(w);
  }
  return draws;
}

// Each vector kernel set must give the portable kernels' pixels exactly.
TEST(GfxDevice, VectorKernelsMatchPortableKernels) {
  // Power-of-two sides take the vector texel fetch, the others the portable one;
  // a texture one texel wide or high has nothing to mask.
  Texture tex = MakeTexture(64, 32, 3), odd = MakeTexture(48, 20, 5), column = MakeTexture(1, 16, 9),
          line = MakeTexture(8, 1, 13);
  const std::vector<Draw> draws = RandomDraws(11, 600, {&tex, &tex, &tex, &odd, &column, &line});
  // Both devices draw the same quads in step, compared after every quad, so no
  // difference is hidden by later drawing.
  int compared = 0;
  for (plat::KernelSet set : {plat::KernelSet::kAvx2, plat::KernelSet::kAvx512}) {
    if (!plat::KernelSetAvailable(set)) continue;
    ++compared;
    Device portable(97, 61), vector(97, 61);  // odd sizes leave tails after every eight or sixteen pixels
    std::mt19937 fill(5);
    for (uint32_t& p : portable.BackBuffer()->pixels) p = fill();
    vector.BackBuffer()->pixels = portable.BackBuffer()->pixels;
    for (size_t i = 0; i < draws.size(); ++i) {
      const Draw& w = draws[i];
      for (Device* d : {&portable, &vector}) {
        plat::UseKernelSet(d == &portable ? plat::KernelSet::kPortable : set);
        w.On(*d);
      }
      const std::vector<uint32_t>& a = portable.BackBuffer()->pixels;
      const std::vector<uint32_t>& b = vector.BackBuffer()->pixels;
      size_t differ = 0;
      for (size_t k = 0; k < a.size(); ++k) differ += a[k] != b[k];
      ASSERT_EQ(differ, 0u) << "kernel set " << int(set) << ", quad " << i;
    }
  }
  plat::UseKernelSet(plat::KernelSet::kAvx512);
  if (!compared) GTEST_SKIP() << "no vector kernels on this processor";
}

// Text rows: each vector set blends glyph coverage as the portable kernels do,
// for every length (the tails after eight and sixteen) and any text alpha; a
// clear texel leaves its pixel alone.
TEST(GfxKernels, CoverageSpansMatchPortableKernels) {
  std::mt19937 rng(17);
  int compared = 0;
  for (plat::KernelSet set : {plat::KernelSet::kAvx2, plat::KernelSet::kAvx512}) {
    if (!plat::KernelSetAvailable(set)) continue;
    ++compared;
    plat::UseKernelSet(set);
    const plat::gfx::Kernels& vector = plat::gfx::ActiveKernels();
    for (uint32_t alpha : {255u, 254u, 128u, 1u}) {
      for (int n = 0; n <= 40; ++n) {
        std::vector<uint8_t> coverage(size_t(n) + 8);  // room past the end that must not be read into pixels
        for (uint8_t& c : coverage) {
          uint32_t k = rng() % 4;
          c = uint8_t(k == 0 ? 0 : k == 1 ? 255 : rng());
        }
        std::vector<uint32_t> before(size_t(n) + 4);
        for (uint32_t& p : before) p = rng();
        std::vector<uint32_t> a = before, b = before;
        uint32_t color = alpha << 24 | (rng() & 0xFFFFFF);
        plat::gfx::PortableKernels().coverageSpan(a.data() + 2, coverage.data(), n, color);
        vector.coverageSpan(b.data() + 2, coverage.data(), n, color);
        ASSERT_EQ(a, b) << "set " << int(set) << ", alpha " << alpha << ", " << n << " pixels";
        for (size_t i = 0; i < a.size(); ++i)
          if (i < 2 || i >= size_t(n) + 2 || coverage[i - 2] == 0) ASSERT_EQ(a[i], before[i]) << i;
      }
    }
  }
  plat::UseKernelSet(plat::KernelSet::kAvx512);
  if (!compared) GTEST_SKIP() << "no vector kernels on this processor";
}

// Drawn in bands on worker threads, between clears, copies, changes of target
// and textures drawn into and from (and onto themselves), the pixels are those
// of one thread drawing each quad at once (one thread per band, or two threads
// sharing more bands): whether every flush goes to the bands, small ones stay
// on the caller (most quads here cover a few hundred to a few thousand pixels,
// so a flush falls either side of 2500), or all do.
class BandsDrawWhatOneThreadDraws : public ::testing::TestWithParam<int64_t> {};

TEST_P(BandsDrawWhatOneThreadDraws, BetweenCopiesClearsAndTargets) {
  Texture tex = MakeTexture(64, 32, 3), odd = MakeTexture(48, 20, 5);
  Texture canvas[3];  // a render-target texture for each device
  for (Texture& c : canvas) {
    c.level0 = Surface(40, 23, 0xFF336699u);
    c.renderTarget = true;
  }
  const std::vector<Draw> draws = RandomDraws(21, 800, {&tex, &odd, &canvas[0], &canvas[0]});
  Device one(97, 61), banded(97, 61), shared(97, 61);
  banded.SetDrawBands(3);  // 61 rows: bands of 20, 20 and 21; the canvas's 23: 7, 8 and 8
  banded.SetBandedFlushArea(GetParam());
  ASSERT_EQ(banded.DrawBands(), 3);
  shared.SetDrawThreads(2);  // bands of 15 or 16 rows, two threads taking them
  shared.SetBandedFlushArea(GetParam());
  ASSERT_EQ(shared.DrawBands(), 2 * plat::kBandsPerThread);
  ASSERT_EQ(shared.DrawThreads(), 2);
  Device* devices[3] = {&one, &banded, &shared};
  Surface* back[3] = {one.BackBuffer(), banded.BackBuffer(), shared.BackBuffer()};
  std::mt19937 ops(4);
  for (size_t i = 0; i < draws.size(); ++i) {
    uint32_t op = ops() % 12, color = ops();
    int l = int(ops() % 60), t = int(ops() % 40), l2 = int(ops() % 60), t2 = int(ops() % 40);
    plat::Rect from{l, t, l + 1 + int(ops() % 40), t + 1 + int(ops() % 20)};
    plat::Rect to{l2, t2, l2 + 1 + int(ops() % 40), t2 + 1 + int(ops() % 20)};
    for (int k = 0; k < 3; ++k) {
      Device& d = *devices[k];
      if (op == 0) d.SetRenderTarget(&canvas[k].level0);
      if (op == 1) d.SetRenderTarget(nullptr);
      if (op == 2) d.Clear(color);
      if (op == 3) d.StretchRect(back[k], &from, back[k], &to);  // reads what was drawn before
      Draw w = draws[i];
      if (w.texture == &canvas[0]) w.texture = &canvas[k];
      w.On(d);
    }
    if (op == 4 || i + 1 == draws.size())
      for (int k = 1; k < 3; ++k) {
        ASSERT_EQ(one.BackBuffer()->pixels, devices[k]->BackBuffer()->pixels) << "device " << k << ", quad " << i;
        ASSERT_EQ(canvas[0].level0.pixels, canvas[k].level0.pixels) << "device " << k << ", quad " << i;
      }
  }
}

INSTANTIATE_TEST_SUITE_P(FlushAreas, BandsDrawWhatOneThreadDraws,
                         ::testing::Values(int64_t{0}, int64_t{2500}, int64_t{1} << 40));

// Whichever threads take them, however many bands each thread shares, every
// band of every run is drawn exactly once, and all of them before Run returns.
TEST(BandPool, EachBandOnceInEveryRun) {
  for (int threads : {5, 2, 1}) {
    plat::BandPool pool(5, threads);
    ASSERT_EQ(pool.Threads(), threads);
    std::atomic<int> counts[5];
    for (int run = 0; run < 300; ++run) {
      for (auto& c : counts) c = 0;
      pool.Run([&](int b) { counts[b]++; });
      for (int b = 0; b < 5; ++b)
        ASSERT_EQ(counts[b].load(), 1) << threads << " threads, run " << run << ", band " << b;
    }
  }
}

// A quad with every corner's alpha 0 is left out only where that cannot show:
// in each blend state, textured or not, the pixels are those of the blend
// formula applied to each pixel (worked out here by the generic factors).
TEST(GfxDevice, TransparentQuadsBlendAsTheFormulaSays) {
  struct Case {
    const char* name;
    bool blend;
    BlendFactor src, dst;
  };
  const Case cases[] = {
      {"over", true, BlendFactor::kSrcAlpha, BlendFactor::kInvSrcAlpha},
      {"added", true, BlendFactor::kSrcAlpha, BlendFactor::kOne},
      {"inverse over", true, BlendFactor::kInvSrcAlpha, BlendFactor::kSrcAlpha},
      {"one and one", true, BlendFactor::kOne, BlendFactor::kOne},
      {"zero and inverse", true, BlendFactor::kZero, BlendFactor::kInvSrcAlpha},
      {"blending off", false, BlendFactor::kSrcAlpha, BlendFactor::kInvSrcAlpha},
  };
  Texture tex;
  tex.level0 = Surface(4, 4, 0xC08090A0u);  // one texel colour: where it is sampled does not matter
  const uint32_t color = 0x00C08040u;
  for (const Case& c : cases)
    for (const Texture* t : {static_cast<const Texture*>(nullptr), static_cast<const Texture*>(&tex)}) {
      for (int bands : {1, 3}) {
        Device dev(16, 9);
        dev.SetDrawBands(bands);
        dev.SetBandedFlushArea(0);
        Surface* back = dev.BackBuffer();
        std::mt19937 rng(7);
        for (uint32_t& px : back->pixels) px = rng();
        const std::vector<uint32_t> before = back->pixels;
        dev.SetTexture(t);
        dev.SetAlphaBlend(c.blend);
        dev.SetBlend(c.src, c.dst);
        const Vertex q[4] = {V(-0.5f, -0.5f, color, 0, 0), V(16, -0.5f, color, 1, 0), V(-0.5f, 9, color, 0, 1),
                             V(16, 9, color, 1, 1)};
        dev.DrawQuad(q);
        const uint32_t source = t ? plat::gfx::ModulatePixel(tex.level0.pixels[0], color) : color;
        plat::gfx::BlendState generic{plat::gfx::BlendKind::kGeneric, uint8_t(c.src), uint8_t(c.dst)};
        const std::vector<uint32_t>& after = dev.BackBuffer()->pixels;
        int wrong = 0;
        for (size_t i = 0; i < after.size(); ++i)
          wrong += after[i] != (c.blend ? plat::gfx::BlendPixel(source, before[i], generic) : source);
        EXPECT_EQ(wrong, 0) << c.name << (t ? ", textured" : ", untextured") << ", bands " << bands;
      }
    }
}

TEST(GfxDevice, StretchRectRefusesBadRectangles) {
  Surface src(8, 6, 0xFF112233u), dst(10, 10, 0);
  struct Case {
    const char* name;
    plat::Rect s, d;
  } cases[] = {
      {"empty source", {2, 2, 2, 4}, {0, 0, 4, 4}},
      {"inverted source", {4, 2, 2, 4}, {0, 0, 4, 4}},
      {"source past the right", {4, 0, 9, 4}, {0, 0, 4, 4}},
      {"source above the top", {0, -1, 4, 4}, {0, 0, 4, 4}},
      {"empty destination", {0, 0, 4, 4}, {3, 3, 3, 5}},
      {"inverted destination", {0, 0, 4, 4}, {5, 5, 2, 8}},
      {"destination past the bottom", {0, 0, 4, 4}, {0, 8, 4, 11}},
      {"destination left of the surface", {0, 0, 4, 4}, {-1, 0, 4, 4}},
  };
  Device dev(4, 4);
  for (const Case& c : cases) {
    EXPECT_FALSE(dev.StretchRect(&src, &c.s, &dst, &c.d)) << c.name;
    EXPECT_EQ(Covered(dst).size(), 0u) << c.name;
  }
  plat::Rect s{0, 0, 8, 6};
  EXPECT_FALSE(dev.StretchRect(nullptr, &s, &dst, nullptr));
  EXPECT_FALSE(dev.StretchRect(&src, &s, nullptr, nullptr));
}

TEST(GfxDevice, StretchRectCopiesNearestAndOpaque) {
  Device dev(4, 4);
  Surface src(4, 2);
  for (int i = 0; i < 8; ++i) src.pixels[i] = uint32_t(i) << 24 | uint32_t(i);  // alpha copied, not blended
  Surface dst(8, 4, 0xFFFFFFFFu);
  plat::Rect s{0, 0, 4, 2}, d{0, 0, 8, 4};
  ASSERT_TRUE(dev.StretchRect(&src, &s, &dst, &d));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) {
      uint32_t i = uint32_t((y / 2) * 4 + x / 2);
      ASSERT_EQ(dst.pixels[y * 8 + x], i << 24 | i) << x << "," << y;
    }
  // Shrinking by two takes the second of each pair (the pixel under each centre).
  Surface small(2, 1, 0);
  plat::Rect half{0, 0, 2, 1};
  ASSERT_TRUE(dev.StretchRect(&src, &s, &small, &half));
  EXPECT_EQ(small.pixels, (std::vector<uint32_t>{src.pixels[5], src.pixels[7]}));
}

TEST(GfxDevice, StretchRectWithinOneSurfaceReadsTheOldPixels) {
  Device dev(4, 4);
  Surface s(6, 1);
  for (int i = 0; i < 6; ++i) s.pixels[i] = uint32_t(i + 1);
  plat::Rect from{0, 0, 4, 1}, to{2, 0, 6, 1};  // overlapping, moving right
  ASSERT_TRUE(dev.StretchRect(&s, &from, &s, &to));
  EXPECT_EQ(s.pixels, (std::vector<uint32_t>{1, 2, 1, 2, 3, 4}));
}

TEST(GfxDevice, DrawRecordHoldsQuadsAndCopies) {
  Device dev(16, 16);
  Texture tex = MakeTexture(4, 4, 1);
  Surface pic(4, 4, 0xFF000000u);
  plat::ClearDrawLog();
  plat::SetDrawLogging(true);
  dev.SetTexture(&tex);
  Vertex q[4] = {V(1, 2, 0x11111111u, 0.25f, 0), V(5, 2, 0x22222222u, 1, 0), V(1, 6, 0x33333333u, 0.25f, 1),
                 V(5, 6, 0x44444444u, 1, 1)};
  dev.DrawQuad(q);
  plat::Rect s{1, 1, 3, 3}, d{4, 5, 8, 9}, bad{3, 3, 1, 1};
  dev.StretchRect(&pic, &s, dev.BackBuffer(), &d);
  dev.StretchRect(&pic, &bad, dev.BackBuffer(), &d);  // refused: not recorded
  plat::SetDrawLogging(false);
  dev.DrawQuad(q);
  ASSERT_EQ(plat::DrawLog().size(), 2u);
  const plat::DrawRecord& r = plat::DrawLog()[0];
  EXPECT_EQ(r.kind, plat::DrawRecord::kQuad);
  EXPECT_EQ(r.texture, &tex);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(r.x[i], q[i].x);
    EXPECT_EQ(r.y[i], q[i].y);
    EXPECT_EQ(r.u[i], q[i].u);
    EXPECT_EQ(r.color[i], q[i].color);
  }
  const plat::DrawRecord& c = plat::DrawLog()[1];
  EXPECT_EQ(c.kind, plat::DrawRecord::kCopy);
  EXPECT_EQ(std::vector<int>(c.src, c.src + 4), (std::vector<int>{1, 1, 3, 3}));
  EXPECT_EQ(std::vector<int>(c.dst, c.dst + 4), (std::vector<int>{4, 5, 8, 9}));
  plat::ClearDrawLog();
}

TEST(GfxDevice, RenderTargetTakesTheDrawing) {
  Device dev(8, 8);
  Surface other(4, 4, 0);
  dev.SetRenderTarget(&other);
  dev.Clear(0xFF0000FFu);
  Vertex q[4] = {V(-0.5f, -0.5f, 0xFF00FF00u), V(2, -0.5f, 0xFF00FF00u), V(-0.5f, 100, 0xFF00FF00u),
                 V(2, 100, 0xFF00FF00u)};
  dev.DrawQuad(q);  // clipped to the 4 x 4 target
  EXPECT_EQ(other.pixels[0], 0xFF00FF00u);
  EXPECT_EQ(other.pixels[3 * 4 + 1], 0xFF00FF00u);
  EXPECT_EQ(other.pixels[3 * 4 + 2], 0xFF0000FFu);
  EXPECT_EQ(Covered(*dev.BackBuffer()).size(), 0u);
  dev.SetRenderTarget(nullptr);
  EXPECT_EQ(dev.RenderTarget(), dev.BackBuffer());
}

// Positions far outside the target or not numbers at all draw nothing and do not fail.
TEST(GfxDevice, WildVerticesAreHarmless) {
  Device dev(8, 8);
  CountingState(dev);
  const float inf = INFINITY, nan = NAN;
  Vertex huge[4] = {V(-1e30f, -1e30f, 1), V(1e30f, -1e30f, 1), V(-1e30f, 1e30f, 1), V(1e30f, 1e30f, 1)};
  dev.DrawQuad(huge);  // covers the whole target once
  EXPECT_EQ(Covered(*dev.BackBuffer()).size(), 64u);
  dev.Clear(0);
  Vertex bad[4] = {V(0, 0, 1), V(nan, 0, 1), V(0, inf, 1), V(4, 4, 1)};
  dev.DrawQuad(bad);
  Vertex sliver[4] = {V(0, 0, 1), V(1e-30f, 0, 1), V(0, 6, 1), V(1e-30f, 6, 0xFF)};
  dev.DrawQuad(sliver);
  EXPECT_EQ(Covered(*dev.BackBuffer()).size(), 0u);
}

}  // namespace
