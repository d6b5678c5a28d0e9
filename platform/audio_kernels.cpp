#include "platform/audio_kernels.h"

#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "platform/cpu_features.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define PLAT_MIX_X86 1
#endif

namespace plat::mix {

namespace {

constexpr float kFrac = 1.f / 4294967296.f;  // a 32.32 position's fraction to [0, 1)

// ---- portable kernels ------------------------------------------------------

template <int Bits, int Ch>
void DirectPortable(const uint8_t* __restrict src, float* __restrict out, float gl, float gr, uint32_t n) {
  for (uint32_t i = 0; i < n; ++i) {
    out[2 * i] += SampleAt<Bits>(src, size_t(i) * Ch) * gl;
    out[2 * i + 1] += SampleAt<Bits>(src, size_t(i) * Ch + (Ch - 1)) * gr;
  }
}

template <int Bits, int Ch>
uint64_t InterpPortable(const uint8_t* __restrict data, float* __restrict out, uint64_t pos, uint64_t step,
                        uint32_t n, float gl, float gr) {
  for (uint32_t i = 0; i < n; ++i) {
    size_t idx = size_t(pos >> 32) * Ch;
    float t = float(uint32_t(pos)) * kFrac;
    float l0 = SampleAt<Bits>(data, idx), l1 = SampleAt<Bits>(data, idx + Ch);
    float r0 = SampleAt<Bits>(data, idx + Ch - 1), r1 = SampleAt<Bits>(data, idx + Ch + Ch - 1);
    out[2 * i] += (l0 + (l1 - l0) * t) * gl;
    out[2 * i + 1] += (r0 + (r1 - r0) * t) * gr;
    pos += step;
  }
  return pos;
}

// As the processor's rounding conversion does: out of range gives the lowest value.
int16_t ToPcm16Portable(float x) {
  const float v = x * 32768.f;
  if (!(v >= -2147483648.f && v < 2147483648.f)) return INT16_MIN;
  const long r = std::lrint(v);
  return int16_t(r < INT16_MIN ? INT16_MIN : (r > INT16_MAX ? INT16_MAX : r));
}

void PlanesToPcm16Portable(const float* const* planes, int channels, uint32_t frames, int16_t* dst) {
  for (uint32_t i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c) *dst++ = ToPcm16Portable(planes[c][i]);
}

const Kernels kPortable = {
    {DirectPortable<8, 1>, DirectPortable<8, 2>, DirectPortable<16, 1>, DirectPortable<16, 2>},
    {InterpPortable<8, 1>, InterpPortable<8, 2>, InterpPortable<16, 1>, InterpPortable<16, 2>},
    PlanesToPcm16Portable,
};

#ifdef PLAT_MIX_X86

// ---- SSE2: same-rate 16-bit sounds four frames at a time --------------------

template <int Ch>
void Direct16Sse2(const uint8_t* __restrict bytes, float* __restrict out, float gl, float gr, uint32_t n) {
  const int16_t* src = reinterpret_cast<const int16_t*>(bytes);
  const __m128 gains = _mm_setr_ps(gl, gr, gl, gr);
  uint32_t i = 0;
  for (; i + 4 <= n; i += 4) {
    __m128 a, b;  // frames i, i+1 and i+2, i+3 as left, right, left, right
    if constexpr (Ch == 2) {
      const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 2 * i));
      a = _mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpacklo_epi16(x, x), 16));
      b = _mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpackhi_epi16(x, x), 16));
    } else {
      const __m128i x = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(src + i));
      const __m128 m = _mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpacklo_epi16(x, x), 16));
      a = _mm_unpacklo_ps(m, m);
      b = _mm_unpackhi_ps(m, m);
    }
    _mm_storeu_ps(out + 2 * i, _mm_add_ps(_mm_loadu_ps(out + 2 * i), _mm_mul_ps(a, gains)));
    _mm_storeu_ps(out + 2 * i + 4, _mm_add_ps(_mm_loadu_ps(out + 2 * i + 4), _mm_mul_ps(b, gains)));
  }
  DirectPortable<16, Ch>(bytes + size_t(i) * 2 * Ch, out + 2 * size_t(i), gl, gr, n - i);
}

// Eight frames of one or two planes at a time: the conversion rounds as the
// portable one, and the saturating pack clips (the out-of-range value too).
void PlanesToPcm16Sse2(const float* const* planes, int channels, uint32_t frames, int16_t* dst) {
  if (channels != 1 && channels != 2) return PlanesToPcm16Portable(planes, channels, frames, dst);
  const __m128 scale = _mm_set1_ps(32768.f);
  auto eight = [&](const float* p) {
    return _mm_packs_epi32(_mm_cvtps_epi32(_mm_mul_ps(_mm_loadu_ps(p), scale)),
                           _mm_cvtps_epi32(_mm_mul_ps(_mm_loadu_ps(p + 4), scale)));
  };
  uint32_t i = 0;
  for (; i + 8 <= frames; i += 8) {
    const __m128i l = eight(planes[0] + i);
    if (channels == 1) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), l);
    } else {
      const __m128i r = eight(planes[1] + i);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 2 * i), _mm_unpacklo_epi16(l, r));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 2 * i + 8), _mm_unpackhi_epi16(l, r));
    }
  }
  const float* rest[2] = {planes[0] + i, channels == 2 ? planes[1] + i : nullptr};
  PlanesToPcm16Portable(rest, channels, frames - i, dst + size_t(i) * channels);
}

const Kernels kSse2 = {
    {DirectPortable<8, 1>, DirectPortable<8, 2>, Direct16Sse2<1>, Direct16Sse2<2>},
    {InterpPortable<8, 1>, InterpPortable<8, 2>, InterpPortable<16, 1>, InterpPortable<16, 2>},
    PlanesToPcm16Sse2,
};

// ---- AVX2: eight frames at a time; the last few go through the portable loop --

#define AVX2 __attribute__((target("avx2")))

// Lanes holding consecutive samples in their low bytes: sample K of each, as floats.
template <int Bits, int K>
AVX2 inline __m256 Sample8x(__m256i x) {
  if constexpr (Bits == 16) {
    __m256i v = K == 0 ? _mm256_srai_epi32(_mm256_slli_epi32(x, 16), 16) : _mm256_srai_epi32(x, 16);
    return _mm256_cvtepi32_ps(v);
  } else {
    __m256i v = _mm256_and_si256(_mm256_srli_epi32(x, 8 * K), _mm256_set1_epi32(0xFF));
    return _mm256_cvtepi32_ps(_mm256_sub_epi32(v, _mm256_set1_epi32(128)));
  }
}

// out[0..15] += l and r interleaved.
AVX2 inline void AddInterleaved8(float* out, __m256 l, __m256 r) {
  __m256 lo = _mm256_unpacklo_ps(l, r), hi = _mm256_unpackhi_ps(l, r);  // frames 0,1,4,5 | 2,3,6,7
  __m256 a = _mm256_permute2f128_ps(lo, hi, 0x20), b = _mm256_permute2f128_ps(lo, hi, 0x31);
  _mm256_storeu_ps(out, _mm256_add_ps(_mm256_loadu_ps(out), a));
  _mm256_storeu_ps(out + 8, _mm256_add_ps(_mm256_loadu_ps(out + 8), b));
}

// Eight frames of kBytes bytes, one per lane in its low bytes.
template <int kBytes>
AVX2 inline __m256i LoadFrames8(const uint8_t* p) {
  if constexpr (kBytes == 4) return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  else if constexpr (kBytes == 2) return _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
  else return _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
}

// Frame at[k] of the window w0 (frames 0..7) then w1 (frames shift..shift+7).
AVX2 inline __m256i PickFrames8(__m256i w0, __m256i w1, __m256i at, __m256i shift) {
  const __m256i fromW1 = _mm256_cmpgt_epi32(at, _mm256_set1_epi32(7));
  return _mm256_blendv_epi8(_mm256_permutevar8x32_epi32(w0, at),
                            _mm256_permutevar8x32_epi32(w1, _mm256_sub_epi32(at, shift)), fromW1);
}

template <int Bits, int Ch>
AVX2 void DirectAvx2(const uint8_t* __restrict src, float* __restrict out, float gl, float gr, uint32_t n) {
  constexpr int kBytes = Bits / 8 * Ch;
  const __m256 vgl = _mm256_set1_ps(gl), vgr = _mm256_set1_ps(gr);
  uint32_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i x = LoadFrames8<kBytes>(src + size_t(i) * kBytes);
    __m256 l = Sample8x<Bits, 0>(x);
    __m256 r = Ch == 2 ? Sample8x<Bits, 1>(x) : l;
    AddInterleaved8(out + 2 * size_t(i), _mm256_mul_ps(l, vgl), _mm256_mul_ps(r, vgr));
  }
  _mm256_zeroupper();  // see kAvx2
  DirectPortable<Bits, Ch>(src + size_t(i) * kBytes, out + 2 * size_t(i), gl, gr, n - i);
}

// The unsigned 32-bit lanes as floats, rounded once as a scalar conversion
// rounds: both halves are exact, so their sum is the only rounding.
AVX2 inline __m256 U32ToFloat8(__m256i x) {
  __m256 hi = _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_srli_epi32(x, 16)), _mm256_set1_ps(65536.f));
  __m256 lo = _mm256_cvtepi32_ps(_mm256_and_si256(x, _mm256_set1_epi32(0xFFFF)));
  return _mm256_add_ps(hi, lo);
}

template <int Bits, int Ch>
AVX2 uint64_t InterpAvx2(const uint8_t* __restrict data, float* __restrict out, uint64_t pos, uint64_t step,
                         uint32_t n, float gl, float gr) {
  constexpr int kBytes = Bits / 8 * Ch;
  const __m256 vgl = _mm256_set1_ps(gl), vgr = _mm256_set1_ps(gr), frac = _mm256_set1_ps(kFrac);
  const int* base = reinterpret_cast<const int*>(data);
  // Positions of frames 0..3 and 4..7, stepped by eight frames.
  __m256i p0 = _mm256_setr_epi64x(int64_t(pos), int64_t(pos + step), int64_t(pos + 2 * step),
                                  int64_t(pos + 3 * step));
  __m256i p1 = _mm256_add_epi64(p0, _mm256_set1_epi64x(int64_t(4 * step)));
  const __m256i step8 = _mm256_set1_epi64x(int64_t(8 * step));
  uint32_t i = 0;
  for (; i + 8 <= n; i += 8) {
    // Whole frames (high halves) and fractions (low halves) in frame order.
    __m256i hi = _mm256_castps_si256(
        _mm256_shuffle_ps(_mm256_castsi256_ps(p0), _mm256_castsi256_ps(p1), _MM_SHUFFLE(3, 1, 3, 1)));
    __m256i lo = _mm256_castps_si256(
        _mm256_shuffle_ps(_mm256_castsi256_ps(p0), _mm256_castsi256_ps(p1), _MM_SHUFFLE(2, 0, 2, 0)));
    hi = _mm256_permute4x64_epi64(hi, _MM_SHUFFLE(3, 1, 2, 0));
    lo = _mm256_permute4x64_epi64(lo, _MM_SHUFFLE(3, 1, 2, 0));
    const __m256 t = _mm256_mul_ps(U32ToFloat8(lo), frac);
    __m256 l0, l1, r0, r1;
    // The frames these lanes read and the next ones, when they span at most 16
    // frames: one or two loads of eight frames that end at the last one needed
    // (so nothing past it is read), and a permute per side. Else a gather.
    const uint64_t p = pos + uint64_t(i) * step;
    const uint32_t first = uint32_t(p >> 32);
    const uint32_t need = uint32_t((p + 7 * step) >> 32) + 2 - first;
    if (need <= 16 && first + need >= 8) {
      const uint8_t* end = data + size_t(first + need) * kBytes;  // just past the last frame needed
      const __m256i rel = _mm256_sub_epi32(hi, _mm256_set1_epi32(int(first)));
      __m256i x0, x1;
      if (need <= 8) {
        const __m256i w = LoadFrames8<kBytes>(end - 8 * kBytes);
        const __m256i at = _mm256_add_epi32(rel, _mm256_set1_epi32(int(8 - need)));
        x0 = _mm256_permutevar8x32_epi32(w, at);
        x1 = _mm256_permutevar8x32_epi32(w, _mm256_add_epi32(at, _mm256_set1_epi32(1)));
      } else {
        const __m256i w0 = LoadFrames8<kBytes>(data + size_t(first) * kBytes);
        const __m256i w1 = LoadFrames8<kBytes>(end - 8 * kBytes);
        const __m256i shift = _mm256_set1_epi32(int(need - 8));  // w1's first frame, from the first
        x0 = PickFrames8(w0, w1, rel, shift);
        x1 = PickFrames8(w0, w1, _mm256_add_epi32(rel, _mm256_set1_epi32(1)), shift);
      }
      if constexpr (Ch == 2) {
        l0 = Sample8x<Bits, 0>(x0), r0 = Sample8x<Bits, 1>(x0);
        l1 = Sample8x<Bits, 0>(x1), r1 = Sample8x<Bits, 1>(x1);
      } else {
        l0 = Sample8x<Bits, 0>(x0), l1 = Sample8x<Bits, 0>(x1), r0 = l0, r1 = l1;
      }
    } else {
      const __m256i at = _mm256_mullo_epi32(hi, _mm256_set1_epi32(kBytes));  // byte offsets
      // One word holds the frame and, for frames under four bytes, the next one.
      const __m256i x = _mm256_i32gather_epi32(base, at, 1);
      if constexpr (kBytes == 4) {
        const __m256i y = _mm256_i32gather_epi32(base + 1, at, 1);
        l0 = Sample8x<16, 0>(x), r0 = Sample8x<16, 1>(x), l1 = Sample8x<16, 0>(y), r1 = Sample8x<16, 1>(y);
      } else if constexpr (Ch == 2) {
        l0 = Sample8x<8, 0>(x), r0 = Sample8x<8, 1>(x), l1 = Sample8x<8, 2>(x), r1 = Sample8x<8, 3>(x);
      } else {
        l0 = Sample8x<Bits, 0>(x), l1 = Sample8x<Bits, 1>(x), r0 = l0, r1 = l1;
      }
    }
    const __m256 l = _mm256_add_ps(l0, _mm256_mul_ps(_mm256_sub_ps(l1, l0), t));
    const __m256 r = Ch == 2 ? _mm256_add_ps(r0, _mm256_mul_ps(_mm256_sub_ps(r1, r0), t)) : l;
    AddInterleaved8(out + 2 * size_t(i), _mm256_mul_ps(l, vgl), _mm256_mul_ps(r, vgr));
    p0 = _mm256_add_epi64(p0, step8);
    p1 = _mm256_add_epi64(p1, step8);
  }
  _mm256_zeroupper();  // see kAvx2
  return InterpPortable<Bits, Ch>(data, out + 2 * size_t(i), pos + uint64_t(i) * step, step, n - i, gl, gr);
}

#undef AVX2

// The AVX2 kernels end in the portable loop, which the compiler reaches by a
// jump that leaves the vector registers' upper halves in use. Every SSE
// instruction after that (the portable loop's, and the Ogg decoder's until the
// next clearing) pays for the mixed state, which cost the mixer and the
// decoder about half again their time; so each kernel clears them first.
const Kernels kAvx2 = {
    {DirectAvx2<8, 1>, DirectAvx2<8, 2>, DirectAvx2<16, 1>, DirectAvx2<16, 2>},
    {InterpAvx2<8, 1>, InterpAvx2<8, 2>, InterpAvx2<16, 1>, InterpAvx2<16, 2>},
    PlanesToPcm16Sse2,
};

// ---- AVX-512: sixteen frames at a time, the last few under a mask -----------

#define AVX512 __attribute__((target("avx512f,avx512bw,avx512vl")))

// All lanes. (The zero-masking forms keep the compiler from seeing undefined lanes.)
constexpr __mmask16 kAll = 0xFFFF;

template <int Bits, int K>
AVX512 inline __m512 Sample16x(__m512i x) {
  if constexpr (Bits == 16) {
    __m512i v = K == 0 ? _mm512_maskz_srai_epi32(kAll, _mm512_maskz_slli_epi32(kAll, x, 16), 16)
                       : _mm512_maskz_srai_epi32(kAll, x, 16);
    return _mm512_maskz_cvtepi32_ps(kAll, v);
  } else {
    __m512i v = _mm512_and_si512(_mm512_maskz_srli_epi32(kAll, x, 8 * K), _mm512_set1_epi32(0xFF));
    return _mm512_maskz_cvtepi32_ps(kAll, _mm512_sub_epi32(v, _mm512_set1_epi32(128)));
  }
}

// out[0 .. 2 frames) += l and r interleaved, for frames ≤ 16.
AVX512 inline void AddInterleaved16(float* out, __m512 l, __m512 r, uint32_t frames) {
  const __m512i first = _mm512_setr_epi32(0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
  const __m512i second = _mm512_setr_epi32(8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31);
  const __m512 a = _mm512_permutex2var_ps(l, first, r), b = _mm512_permutex2var_ps(l, second, r);
  if (frames == 16) {
    _mm512_storeu_ps(out, _mm512_add_ps(_mm512_loadu_ps(out), a));
    _mm512_storeu_ps(out + 16, _mm512_add_ps(_mm512_loadu_ps(out + 16), b));
    return;
  }
  const uint32_t floats = 2 * frames;
  const __mmask16 ma = floats >= 16 ? __mmask16(0xFFFF) : __mmask16((1u << floats) - 1);
  const __mmask16 mb = floats <= 16 ? __mmask16(0) : __mmask16((1u << (floats - 16)) - 1);
  _mm512_mask_storeu_ps(out, ma, _mm512_add_ps(_mm512_maskz_loadu_ps(ma, out), a));
  _mm512_mask_storeu_ps(out + 16, mb, _mm512_add_ps(_mm512_maskz_loadu_ps(mb, out + 16), b));
}

AVX512 inline __mmask16 FirstLanes(uint32_t k) { return k >= 16 ? __mmask16(0xFFFF) : __mmask16((1u << k) - 1); }

// Up to sixteen frames of kBytes bytes, one per lane in its low bytes; the
// lanes outside m read nothing and hold 0.
template <int kBytes>
AVX512 inline __m512i LoadFrames16(const uint8_t* p, __mmask16 m) {
  if constexpr (kBytes == 4) return _mm512_maskz_loadu_epi32(m, p);
  else if constexpr (kBytes == 2) return _mm512_maskz_cvtepu16_epi32(kAll, _mm256_maskz_loadu_epi16(m, p));
  else return _mm512_maskz_cvtepu8_epi32(kAll, _mm_maskz_loadu_epi8(m, p));
}

template <int Bits, int Ch>
AVX512 void DirectAvx512(const uint8_t* __restrict src, float* __restrict out, float gl, float gr, uint32_t n) {
  constexpr int kBytes = Bits / 8 * Ch;
  const __m512 vgl = _mm512_set1_ps(gl), vgr = _mm512_set1_ps(gr);
  for (uint32_t i = 0; i < n; i += 16) {
    const uint32_t k = n - i < 16 ? n - i : 16;
    const __mmask16 m = FirstLanes(k);
    const __m512i x = LoadFrames16<kBytes>(src + size_t(i) * kBytes, m);
    __m512 l = Sample16x<Bits, 0>(x);
    __m512 r = Ch == 2 ? Sample16x<Bits, 1>(x) : l;
    AddInterleaved16(out + 2 * size_t(i), _mm512_mul_ps(l, vgl), _mm512_mul_ps(r, vgr), k);
  }
}

template <int Bits, int Ch>
AVX512 uint64_t InterpAvx512(const uint8_t* __restrict data, float* __restrict out, uint64_t pos, uint64_t step,
                             uint32_t n, float gl, float gr) {
  constexpr int kBytes = Bits / 8 * Ch;
  const __m512 vgl = _mm512_set1_ps(gl), vgr = _mm512_set1_ps(gr), frac = _mm512_set1_ps(kFrac);
  // Positions of frames 0..7 and 8..15, stepped by sixteen frames.
  int64_t start[8];
  for (int k = 0; k < 8; ++k) start[k] = int64_t(pos + uint64_t(k) * step);
  __m512i p0 = _mm512_loadu_si512(start);
  __m512i p1 = _mm512_add_epi64(p0, _mm512_set1_epi64(int64_t(8 * step)));
  const __m512i step16 = _mm512_set1_epi64(int64_t(16 * step));
  const __m512i odd = _mm512_setr_epi32(1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31);
  const __m512i even = _mm512_setr_epi32(0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
  for (uint32_t i = 0; i < n; i += 16) {
    const uint32_t k = n - i < 16 ? n - i : 16;
    const __mmask16 m = FirstLanes(k);
    const __m512i whole = _mm512_permutex2var_epi32(p0, odd, p1);
    const __m512 t = _mm512_mul_ps(_mm512_maskz_cvtepu32_ps(kAll, _mm512_permutex2var_epi32(p0, even, p1)), frac);
    __m512 l0, l1, r0, r1;
    // The frames these lanes read, and the next ones, as a window of at most
    // 32 frames from the first: two plain loads and a permute per side (the
    // usual case, resampling up or a little down); else a gather per lane.
    const uint64_t p = pos + uint64_t(i) * step;
    const uint32_t first = uint32_t(p >> 32);
    const uint32_t need = uint32_t((p + uint64_t(k - 1) * step) >> 32) + 2 - first;
    if (need <= 32) {
      const uint8_t* w = data + size_t(first) * kBytes;
      const __m512i w0 = LoadFrames16<kBytes>(w, FirstLanes(need));
      const __m512i w1 =
          need > 16 ? LoadFrames16<kBytes>(w + 16 * kBytes, FirstLanes(need - 16)) : _mm512_setzero_si512();
      const __m512i rel = _mm512_sub_epi32(whole, _mm512_set1_epi32(int(first)));
      const __m512i x0 = _mm512_permutex2var_epi32(w0, rel, w1);
      const __m512i x1 = _mm512_permutex2var_epi32(w0, _mm512_add_epi32(rel, _mm512_set1_epi32(1)), w1);
      if constexpr (Ch == 2) {
        l0 = Sample16x<Bits, 0>(x0), r0 = Sample16x<Bits, 1>(x0);
        l1 = Sample16x<Bits, 0>(x1), r1 = Sample16x<Bits, 1>(x1);
      } else {
        l0 = Sample16x<Bits, 0>(x0), l1 = Sample16x<Bits, 0>(x1), r0 = l0, r1 = l1;
      }
    } else {
      const __m512i at = _mm512_mullo_epi32(whole, _mm512_set1_epi32(kBytes));  // byte offsets
      // One word holds the frame and, for frames under four bytes, the next one.
      const __m512i x = _mm512_mask_i32gather_epi32(_mm512_setzero_si512(), m, at, data, 1);
      if constexpr (kBytes == 4) {
        const __m512i y = _mm512_mask_i32gather_epi32(_mm512_setzero_si512(), m, at, data + 4, 1);
        l0 = Sample16x<16, 0>(x), r0 = Sample16x<16, 1>(x), l1 = Sample16x<16, 0>(y), r1 = Sample16x<16, 1>(y);
      } else if constexpr (Ch == 2) {
        l0 = Sample16x<8, 0>(x), r0 = Sample16x<8, 1>(x), l1 = Sample16x<8, 2>(x), r1 = Sample16x<8, 3>(x);
      } else {
        l0 = Sample16x<Bits, 0>(x), l1 = Sample16x<Bits, 1>(x), r0 = l0, r1 = l1;
      }
    }
    const __m512 l = _mm512_add_ps(l0, _mm512_mul_ps(_mm512_sub_ps(l1, l0), t));
    const __m512 r = Ch == 2 ? _mm512_add_ps(r0, _mm512_mul_ps(_mm512_sub_ps(r1, r0), t)) : l;
    AddInterleaved16(out + 2 * size_t(i), _mm512_mul_ps(l, vgl), _mm512_mul_ps(r, vgr), k);
    p0 = _mm512_add_epi64(p0, step16);
    p1 = _mm512_add_epi64(p1, step16);
  }
  return pos + uint64_t(n) * step;
}

#undef AVX512

const Kernels kAvx512 = {
    {DirectAvx512<8, 1>, DirectAvx512<8, 2>, DirectAvx512<16, 1>, DirectAvx512<16, 2>},
    {InterpAvx512<8, 1>, InterpAvx512<8, 2>, InterpAvx512<16, 1>, InterpAvx512<16, 2>},
    PlanesToPcm16Sse2,
};

bool Has(MixKernelSet k) {
  switch (k) {
    case MixKernelSet::kPortable:
    case MixKernelSet::kSse2: return true;
    case MixKernelSet::kAvx2: return CpuHasAvx2();
    case MixKernelSet::kAvx512: return CpuHasAvx512Vl();
  }
  return false;
}

#else

bool Has(MixKernelSet k) { return k == MixKernelSet::kPortable; }

#endif

const Kernels* Of(MixKernelSet k) {
  if (!Has(k)) return nullptr;
  switch (k) {
#ifdef PLAT_MIX_X86
    case MixKernelSet::kSse2: return &kSse2;
    case MixKernelSet::kAvx2: return &kAvx2;
    case MixKernelSet::kAvx512: return &kAvx512;
#endif
    default: return &kPortable;
  }
}

MixKernelSet Widest(MixKernelSet wanted) {
  for (MixKernelSet k : {MixKernelSet::kAvx512, MixKernelSet::kAvx2, MixKernelSet::kSse2})
    if (int(k) <= int(wanted) && Has(k)) return k;
  return MixKernelSet::kPortable;
}

// Read by the mixing thread while a test may switch sets.
std::atomic<MixKernelSet> gActive{Widest(MixKernelSet::kAvx512)};

}  // namespace

}  // namespace plat::mix

namespace plat {

bool MixKernelSetAvailable(MixKernelSet set) { return mix::Has(set); }
void UseMixKernelSet(MixKernelSet set) { mix::gActive.store(mix::Widest(set), std::memory_order_relaxed); }
MixKernelSet ActiveMixKernelSet() { return mix::gActive.load(std::memory_order_relaxed); }
const mix::Kernels& ActiveMixKernels() { return *mix::Of(ActiveMixKernelSet()); }
const mix::Kernels& MixKernelsOf(MixKernelSet set) {
  const mix::Kernels* k = mix::Of(set);
  return k ? *k : mix::kPortable;
}

}  // namespace plat
