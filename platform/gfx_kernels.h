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

struct Kernels {
  // dst[i] = blend(src[i], dst[i]).
  void (*blendSpan)(uint32_t* dst, const uint32_t* src, int n, const BlendState& b);
  // dst[i] = blend(color, dst[i]).
  void (*blendConst)(uint32_t* dst, uint32_t color, int n, const BlendState& b);
  // out[i] = texel[i] × color, per channel.
  void (*modulateConst)(uint32_t* out, const uint32_t* texel, uint32_t color, int n);
};

// The kernels in use (AVX2 when available and enabled), and the portable ones.
const Kernels& ActiveKernels();
const Kernels& PortableKernels();

// One pixel of each operation, shared by the kernels' tails and the rasteriser.
uint32_t BlendPixel(uint32_t src, uint32_t dst, const BlendState& b);
inline uint32_t ModulatePixel(uint32_t t, uint32_t c) {
  uint32_t out = 0;
  for (int s = 0; s < 32; s += 8) out |= Div255(((t >> s) & 255) * ((c >> s) & 255)) << s;
  return out;
}

}  // namespace plat::gfx
