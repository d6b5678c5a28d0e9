// The wavetable synthesiser's inner loop: one voice's sample points, stepped
// in 32.32 fixed point and linearly interpolated, times a gain ramp per side,
// added into a block's left and right accumulators.
//
// The portable kernel and the vector ones (SSE2, AVX2 and AVX-512 with 32-bit
// gathers, chosen by what the processor has) give bit-identical results: the
// same operations in the same order on every frame, with no fused multiply-add
// (this file's sources are built with floating-point contraction off).
#pragma once
#include <cstdint>

namespace plat::synth {

// One span of a voice within a block.
struct VoiceSpan {
  // The span reads data[k] and data[k + 1] for k = (frac + i * step) >> 32,
  // i in [0, n): the caller keeps them inside the sample data. A vector
  // kernel may also read up to kSpanOverRead points past data[k + 1] (the
  // values are not used), so the data needs that much room after it.
  const int16_t* data;
  uint32_t frac;
  uint64_t step;           // < 2^38, and n * step < 2^62
  int first, n;            // block frames [first, first + n)
  float gainL, gainR;      // gains at block frame 0 (sample points are ±32768 at full scale)
  float slopeL, slopeR;    // gain change per block frame
};

constexpr int kSpanOverRead = 32;

using MixSpanFn = void (*)(const VoiceSpan& span, float* left, float* right);

enum class MixKernel { kPortable, kSse2, kAvx2, kAvx512 };

// True when this processor can run the kernel.
bool HasMixKernel(MixKernel k);
MixSpanFn MixSpanKernel(MixKernel k);  // portable when the processor lacks k
// The best kernel this processor runs (the portable one when told so).
MixSpanFn ActiveMixSpan();
// Test seam: the best kernel up to `limit` from now on.
void LimitMixKernel(MixKernel limit);

}  // namespace plat::synth
