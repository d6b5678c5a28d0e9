// Mixing kernels of the sound device (internal to audio*.cpp and its tests).
//
// Each kernel adds one voice's frames, scaled by its left and right gains, into
// interleaved stereo floats. Every set gives bit-identical sums: each sample
// goes through the same float operations in the same order (no fused
// multiply-add: the file is built without contraction), only several at once.
#pragma once
#include <cstddef>
#include <cstdint>

namespace plat::mix {

// The sample layouts a ring can hold: 8-bit unsigned or 16-bit signed, mono or stereo.
enum Layout : int { k8Mono, k8Stereo, k16Mono, k16Stereo, kLayouts };
constexpr int LayoutOf(int bits, int channels) { return (bits == 16 ? 2 : 0) + (channels == 2 ? 1 : 0); }

// Bytes a ring keeps readable after its end: a vector kernel fetches whole
// 32-bit words, whose bytes past the next frame it never uses.
constexpr uint32_t kRingPadBytes = 4;

// Sample i of a ring of Bits-bit samples, full scale 128 or 32768.
template <int Bits>
inline float SampleAt(const uint8_t* p, size_t i) {
  if constexpr (Bits == 16) return float(reinterpret_cast<const int16_t*>(p)[i]);
  else return float(int(p[i]) - 128);
}

struct Kernels {
  // Same rate: out[2i] += left(frame i) × gl and out[2i+1] += right(frame i) × gr
  // for i < n, src pointing at frame 0 (a mono frame is both sides).
  void (*direct[kLayouts])(const uint8_t* src, float* out, float gl, float gr, uint32_t n);
  // Resampled: frame i is read at p = pos + i × step (32.32 fixed point, in
  // frames from data), its sides interpolated linearly towards the next frame
  // by the fraction t = low 32 bits of p / 2^32: out += (s0 + (s1 - s0) × t) × gain.
  // Every p read must lie below (frames - 1) << 32, so the next frame is in the
  // ring. Answers pos + n × step.
  uint64_t (*interp[kLayouts])(const uint8_t* data, float* out, uint64_t pos, uint64_t step, uint32_t n,
                               float gl, float gr);
  // Decoded sound to 16-bit PCM: frames frames of channels planes (full scale
  // 1.0) interleaved into dst, each sample × 32768 rounded to the nearest (even
  // on a tie) and clipped; a sample too large for 32 bits, or NaN, gives -32768.
  void (*toPcm16)(const float* const* planes, int channels, uint32_t frames, int16_t* dst);
};

}  // namespace plat::mix

namespace plat {

// The mixing kernels: the widest set the processor has is used. Tests and
// benchmarks can ask for a narrower one.
enum class MixKernelSet { kPortable, kSse2, kAvx2, kAvx512 };
bool MixKernelSetAvailable(MixKernelSet set);
// Uses the widest available set up to the one asked for.
void UseMixKernelSet(MixKernelSet set);
MixKernelSet ActiveMixKernelSet();
const mix::Kernels& ActiveMixKernels();
// The kernels of one set (the portable ones when the set is not available).
const mix::Kernels& MixKernelsOf(MixKernelSet set);

}  // namespace plat
