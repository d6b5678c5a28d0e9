/*
 * Software drawing on a row-major array of ARGB pixels, with repeatable random numbers and tiling
 * noise beside it. Lines and filled shapes go through Blend, which composites by alpha, while
 * region copies and the transforms go through Set and replace pixels outright, alpha included.
 * Both routes drop writes outside the image and Get reads clear there, so callers may draw past
 * the edges. The transforms build a new image and leave their source untouched.
 */
#include "tools/art/image.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace art {

Color Rgb(int r, int g, int b) {
  auto c = [](int v) { return uint32_t(std::clamp(v, 0, 255)); };
  return 0xFF000000u | c(r) << 16 | c(g) << 8 | c(b);
}
int RedOf(Color c) { return int(c >> 16 & 0xFF); }
int GreenOf(Color c) { return int(c >> 8 & 0xFF); }
int BlueOf(Color c) { return int(c & 0xFF); }
int AlphaOf(Color c) { return int(c >> 24); }

Color Shade(Color c, double f) {
  Color rgb = Rgb(int(std::lround(RedOf(c) * f)), int(std::lround(GreenOf(c) * f)),
                  int(std::lround(BlueOf(c) * f)));
  return (c & 0xFF000000u) | (rgb & 0xFFFFFF);
}

Color Mix(Color a, Color b, double t) {
  // A t outside 0..1 extrapolates past a or b; the clamps on alpha and in Rgb keep the result in
  // range.
  auto m = [t](int x, int y) { return int(std::lround(x + (y - x) * t)); };
  uint32_t alpha = uint32_t(std::clamp(m(AlphaOf(a), AlphaOf(b)), 0, 255));
  return alpha << 24 | (Rgb(m(RedOf(a), RedOf(b)), m(GreenOf(a), GreenOf(b)), m(BlueOf(a), BlueOf(b))) & 0xFFFFFF);
}

bool ParseColor(const std::string& text, Color* out) {
  if (text.size() != 7 && text.size() != 9) return false;
  if (text[0] != '#') return false;
  uint32_t v = 0;
  for (size_t i = 1; i < text.size(); ++i) {
    char ch = text[i];
    int d = ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10 : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10 : -1;
    if (d < 0) return false;
    // Eight digits fill the 32 bits exactly. *out is written only after the last digit passes, so
    // a failed parse leaves the caller's default in place.
    v = v << 4 | uint32_t(d);
  }
  *out = text.size() == 7 ? (0xFF000000u | v) : v;
  return true;
}

Image::Image(int w, int h, Color fill) : w_(w), h_(h), px_(size_t(w) * size_t(h), fill) {}

void Image::Blend(int x, int y, Color c) {
  if (!Inside(x, y)) return;
  int a = AlphaOf(c);
  if (a == 255) {
    Set(x, y, c);
    return;
  }
  if (a == 0) return;
  Color d = Get(x, y);
  int da = AlphaOf(d);
  double t = a / 255.0;
  // Two half-covered layers add up: a = 128 over da = 128 gives 128 + 128 * 127 / 255 = 191. An
  // opaque pixel stays at 255.
  int outA = a + da * (255 - a) / 255;
  // A fully transparent pixel's hidden RGB must not tint the result, so there the new colour is
  // taken whole.
  Color mixed = Mix(da ? d : (c | 0xFF000000u), c | 0xFF000000u, da ? t : 1.0);
  Set(x, y, uint32_t(outA) << 24 | (mixed & 0xFFFFFF));
}

void Image::Fill(Color c) { std::fill(px_.begin(), px_.end(), c); }

void Image::FillRect(int x0, int y0, int x1, int y1, Color c) {
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  for (int y = std::max(y0, 0); y <= std::min(y1, h_ - 1); ++y)
    for (int x = std::max(x0, 0); x <= std::min(x1, w_ - 1); ++x) Blend(x, y, c);
}

void Image::Line(int x0, int y0, int x1, int y1, Color c) {
  // Bresenham's line for all directions, with dy kept negative so one error term serves both axes.
  // From (0,0) to (3,1), err starts at 2 and the pixels are (0,0), (1,0), (2,1), (3,1).
  int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    Blend(x0, y0, c);
    if (x0 == x1 && y0 == y1) break;
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

void Image::FillCircle(double cx, double cy, double r, Color c) { FillEllipse(cx, cy, r, r, c); }

void Image::FillEllipse(double cx, double cy, double rx, double ry, Color c) {
  if (rx <= 0 || ry <= 0) return;
  int x0 = int(std::floor(cx - rx)), x1 = int(std::ceil(cx + rx));
  int y0 = int(std::floor(cy - ry)), y1 = int(std::ceil(cy + ry));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      // Tests the pixel's centre, so radius 1 around (16, 16) fills the 2 × 2 block from 15 to 16.
      double ux = (x + 0.5 - cx) / rx, uy = (y + 0.5 - cy) / ry;
      if (ux * ux + uy * uy <= 1.0) Blend(x, y, c);
    }
}

void Image::Paste(const Image& src, int x, int y) {
  for (int j = 0; j < src.h_; ++j)
    for (int i = 0; i < src.w_; ++i) {
      Color c = src.Get(i, j);
      if (AlphaOf(c)) Blend(x + i, y + j, c);
    }
}

void Image::CopyRegion(const Image& src, int sx, int sy, int w, int h, int dx, int dy) {
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) Set(dx + i, dy + j, src.Get(sx + i, sy + j));
}

Image Image::Crop(int x, int y, int w, int h) const {
  Image out(w, h);
  out.CopyRegion(*this, x, y, w, h, 0, 0);
  return out;
}

Image Image::MirrorX() const {
  Image out(w_, h_);
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) out.Set(w_ - 1 - x, y, Get(x, y));
  return out;
}

Image Image::Scale(int f) const {
  Image out(w_ * f, h_ * f);
  for (int y = 0; y < out.h_; ++y)
    for (int x = 0; x < out.w_; ++x) out.Set(x, y, Get(x / f, y / f));
  return out;
}

Image Image::RotateRight() const {
  // Width and height swap; in a 4 × 2 image the top-left pixel lands at (1, 0), the new top right.
  Image out(h_, w_);
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) out.Set(h_ - 1 - y, x, Get(x, y));
  return out;
}

void Image::Outline(Color c) {
  // Marks first and paints afterwards, otherwise fresh outline pixels would count as opaque and
  // spread the colour.
  std::vector<bool> edge(px_.size(), false);
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x)
      if (!Opaque(x, y) && (Opaque(x - 1, y) || Opaque(x + 1, y) || Opaque(x, y - 1) || Opaque(x, y + 1)))
        edge[size_t(y) * w_ + x] = true;
  for (size_t i = 0; i < edge.size(); ++i)
    if (edge[i]) px_[i] = c;
}

uint32_t Rng::Next() {
  // xorshift64*, high half.
  s_ ^= s_ >> 12;
  s_ ^= s_ << 25;
  s_ ^= s_ >> 27;
  return uint32_t((s_ * 0x2545F4914F6CDD1Dull) >> 32);
}

static double LatticeValue(int x, int y, uint32_t seed) {
  // Unsigned arithmetic wraps, so the hash is well defined for any input.
  uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return (h & 0xFFFFFF) / 16777215.0;
}

double PeriodicNoise(double x, double y, int periodX, int periodY, uint32_t seed) {
  int xi = int(std::floor(x)), yi = int(std::floor(y));
  double fx = x - xi, fy = y - yi;
  // The remainder of a negative number is negative in C++, so -1 with period 4 goes through -1 + 4
  // to 3. Periods must be above zero.
  auto wrap = [](int v, int p) { return ((v % p) + p) % p; };
  auto v = [&](int i, int j) { return LatticeValue(wrap(i, periodX), wrap(j, periodY), seed); };
  // Slope is zero at both ends, which hides creases between cells.
  auto smooth = [](double t) { return t * t * (3 - 2 * t); };
  double sx = smooth(fx), sy = smooth(fy);
  double a = v(xi, yi) + (v(xi + 1, yi) - v(xi, yi)) * sx;
  double b = v(xi, yi + 1) + (v(xi + 1, yi + 1) - v(xi, yi + 1)) * sx;
  return a + (b - a) * sy;
}

}  // namespace art
