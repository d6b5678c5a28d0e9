// Pixel kernels of the software device (internal to gfx*.cpp).
//
// Every kernel works on one span of 32-bit ARGB pixels. The portable and the
// AVX2 versions give bit-identical results: all products of two 8-bit values
// are divided by 255 with rounding, exactly.
#pragma once
#include <cstdint>

namespace plat::gfx {

// round(x / 255) for 0 <= x <= 65025.
inline uint32_t Div255(uint32_t x) { return ((x + 128) * 257) >> 16; }

enum class BlendKind : uint8_t {
  kCopy,      // blending off, or one / zero
  kAlpha,     // source alpha / inverse source alpha
  kAdd,       // source alpha / one
  kInvAlpha,  // inverse source alpha / source alpha
  kGeneric,   // any other pair of factors
};

struct BlendState {
  BlendKind kind = BlendKind::kCopy;
  uint8_t srcFactor = 1;  // BlendFactor values, used by kGeneric
  uint8_t dstFactor = 0;
};

// A span of texels stepped through a texture in 32.32 fixed point (wrapping at
// its sides), each combined with one diffuse colour, then blended.
struct TexturedSpan {
  const uint32_t* texels;  // the texture, row-major
  int width, height;
  bool pow2x, pow2y;       // sides that wrap with a mask
  int64_t u, v;            // texel coordinates of the first pixel centre
  int64_t du, dv;          // their steps per pixel
  uint32_t color;
  bool selectDiffuse;      // the diffuse colour only, alpha still texel × diffuse
  uint32_t* fetched;       // scratch room for n texels
  uint32_t* shaded;        // and for n combined colours
};

// One row of a textured triangle: its first pixel, its length and the texel
// coordinates of its first pixel centre.
struct TexturedRow {
  uint32_t* dst;
  int n;
  int64_t u, v;
};

struct Kernels {
  // dst[i] = blend(src[i], dst[i]).
  void (*blendSpan)(uint32_t* dst, const uint32_t* src, int n, const BlendState& b);
  // dst[i] = blend(color, dst[i]).
  void (*blendConst)(uint32_t* dst, uint32_t color, int n, const BlendState& b);
  // out[i] = texel[i] × color, per channel.
  void (*modulateConst)(uint32_t* out, const uint32_t* texel, uint32_t color, int n);
  // For each row, in order: dst[i] = blend(the texel at (u + i du, v + i dv)
  // combined with the colour, dst[i]); t gives all but the rows' own u and v.
  void (*texturedRows)(const TexturedRow* rows, int count, const TexturedSpan& t, const BlendState& b);
  // Text: dst[i] = the colour (its alpha times coverage[i] / 255) blended over
  // dst[i] with source alpha and inverse source alpha.
  void (*coverageSpan)(uint32_t* dst, const uint8_t* coverage, int n, uint32_t color);
};

// The kernels in use (AVX2 when available and enabled), and the portable ones.
const Kernels& ActiveKernels();
const Kernels& PortableKernels();

// One pixel of each operation, shared by the kernels' tails and the rasteriser.
uint32_t BlendPixel(uint32_t src, uint32_t dst, const BlendState& b);
inline uint32_t SelectDiffusePixel(uint32_t texel, uint32_t color) {
  return (color & 0x00FFFFFFu) | Div255((texel >> 24) * (color >> 24)) << 24;
}
// A texel index wrapped into 0 .. size - 1.
inline int Wrap(int64_t i, int size, bool pow2) {
  if (pow2) return int(i & (size - 1));
  int64_t r = i % size;
  return int(r < 0 ? r + size : r);
}
// The texels of a span, one by one.
void FetchTexels(const TexturedSpan& t, int n, uint32_t* out);
inline uint32_t ModulatePixel(uint32_t t, uint32_t c) {
  uint32_t out = 0;
  for (int s = 0; s < 32; s += 8) out |= Div255(((t >> s) & 255) * ((c >> s) & 255)) << s;
  return out;
}

}  // namespace plat::gfx
