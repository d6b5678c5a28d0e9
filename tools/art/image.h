// An ARGB pixel image with the few drawing operations the picture generator needs.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace art {

// 0xAARRGGBB; alpha 0 is transparent (the colour key in sprite files).
using Color = uint32_t;

constexpr Color kClear = 0x00000000;
// The colour key every sprite and icon texture is loaded with.
constexpr Color kColorKey = 0xFF008080;

Color Rgb(int r, int g, int b);
int RedOf(Color c);
int GreenOf(Color c);
int BlueOf(Color c);
int AlphaOf(Color c);
// Each channel times f (1.0 keeps it), clamped; alpha unchanged.
Color Shade(Color c, double f);
// Straight mix of two colours, t = 0 gives a, 1 gives b.
Color Mix(Color a, Color b, double t);
// Parses "#RRGGBB" or "#AARRGGBB"; false for anything else.
bool ParseColor(const std::string& text, Color* out);

class Image {
 public:
  Image() = default;
  Image(int w, int h, Color fill = kClear);

  int width() const { return w_; }
  int height() const { return h_; }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }
  Color Get(int x, int y) const { return Inside(x, y) ? px_[size_t(y) * w_ + x] : kClear; }
  void Set(int x, int y, Color c) {
    if (Inside(x, y)) px_[size_t(y) * w_ + x] = c;
  }
  bool Opaque(int x, int y) const { return AlphaOf(Get(x, y)) != 0; }
  const std::vector<Color>& pixels() const { return px_; }

  // Source-over blend of c (its alpha) onto the pixel.
  void Blend(int x, int y, Color c);
  void Fill(Color c);
  // Rectangle with inclusive corners, clipped.
  void FillRect(int x0, int y0, int x1, int y1, Color c);
  void Line(int x0, int y0, int x1, int y1, Color c);
  void FillCircle(double cx, double cy, double r, Color c);
  void FillEllipse(double cx, double cy, double rx, double ry, Color c);
  // Copies the opaque pixels of src with its top-left at (x, y).
  void Paste(const Image& src, int x, int y);
  // Copies every pixel of a region of src (transparent ones too).
  void CopyRegion(const Image& src, int sx, int sy, int w, int h, int dx, int dy);
  Image Crop(int x, int y, int w, int h) const;
  Image MirrorX() const;
  // Each pixel becomes an f × f block.
  Image Scale(int f) const;
  // Quarter turn clockwise.
  Image RotateRight() const;
  // Every transparent pixel next to an opaque one (4 neighbours) takes colour c.
  void Outline(Color c);

 private:
  int w_ = 0;
  int h_ = 0;
  std::vector<Color> px_;
};

// A small deterministic generator, so every build writes the same pictures and sounds.
class Rng {
 public:
  explicit Rng(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
  uint32_t Next();
  // 0 .. n - 1 (n > 0).
  int Below(int n) { return int(Next() % uint32_t(n)); }
  // [0, 1).
  double Unit() { return (Next() >> 8) * (1.0 / 16777216.0); }

 private:
  uint64_t s_;
};

// Value noise that repeats every period cells in x and y; 0..1.
double PeriodicNoise(double x, double y, int periodX, int periodY, uint32_t seed);

}  // namespace art
