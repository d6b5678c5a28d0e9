#include "platform/synth_voice_mix.h"

#include "platform/cpu_features.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define PLAT_SYNTH_X86 1
#endif

#include <cstring>
#include <initializer_list>

namespace plat::synth {

namespace {

// One frame of a span, exactly as every kernel computes it.
inline void MixFrame(const VoiceSpan& s, int i, float* left, float* right) {
  uint64_t p = uint64_t(s.frac) + uint64_t(i) * s.step;
  uint32_t k = uint32_t(p >> 32);
  float f = float(int32_t(uint32_t(p) >> 8)) * (1.0f / 16777216.0f);
  float a = float(s.data[k]), b = float(s.data[k + 1]);
  float v = a + f * (b - a);
  float j = float(s.first + i);
  float gl = s.gainL + j * s.slopeL;
  float gr = s.gainR + j * s.slopeR;
  left[s.first + i] = left[s.first + i] + v * gl;
  right[s.first + i] = right[s.first + i] + v * gr;
}

void MixSpanPortable(const VoiceSpan& s, float* left, float* right) {
  for (int i = 0; i < s.n; ++i) MixFrame(s, i, left, right);
}

#ifdef PLAT_SYNTH_X86

// Lane positions: whole part and fraction of frac + lane * step, and the
// whole and fractional part of `lanes` steps.
struct LaneSteps {
  uint32_t whole[16], fraction[16];
  uint32_t stepWhole, stepFraction;
};

void StartLanes(const VoiceSpan& s, int lanes, LaneSteps* l) {
  for (int i = 0; i < lanes; ++i) {
    uint64_t p = uint64_t(s.frac) + uint64_t(i) * s.step;
    l->whole[i] = uint32_t(p >> 32);
    l->fraction[i] = uint32_t(p);
  }
  uint64_t st = uint64_t(lanes) * s.step;
  l->stepWhole = uint32_t(st >> 32);
  l->stepFraction = uint32_t(st);
}

// SSE2: four frames at a time; the sample pairs are read one by one (there is
// no gather), as one 32-bit load each: the point and its neighbour.
void MixSpanSse2(const VoiceSpan& s, float* left, float* right) {
  LaneSteps l;
  StartLanes(s, 4, &l);
  __m128i whole = _mm_loadu_si128(reinterpret_cast<const __m128i*>(l.whole));
  __m128i frac = _mm_loadu_si128(reinterpret_cast<const __m128i*>(l.fraction));
  const __m128i stepWhole = _mm_set1_epi32(int(l.stepWhole)), stepFrac = _mm_set1_epi32(int(l.stepFraction));
  const __m128i sign = _mm_set1_epi32(int(0x80000000u));
  const __m128 scale = _mm_set1_ps(1.0f / 16777216.0f);
  const __m128 gl = _mm_set1_ps(s.gainL), gr = _mm_set1_ps(s.gainR);
  const __m128 sl = _mm_set1_ps(s.slopeL), sr = _mm_set1_ps(s.slopeR);
  __m128 j = _mm_add_ps(_mm_set1_ps(float(s.first)), _mm_setr_ps(0, 1, 2, 3));
  const __m128 four = _mm_set1_ps(4.0f);
  int i = 0;
  for (; i + 4 <= s.n; i += 4) {
    alignas(16) uint32_t k[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(k), whole);
    int32_t pair[4];
    for (int q = 0; q < 4; ++q) std::memcpy(&pair[q], s.data + k[q], 4);
    __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pair));
    __m128 a = _mm_cvtepi32_ps(_mm_srai_epi32(_mm_slli_epi32(x, 16), 16));
    __m128 b = _mm_cvtepi32_ps(_mm_srai_epi32(x, 16));
    __m128 f = _mm_mul_ps(_mm_cvtepi32_ps(_mm_srli_epi32(frac, 8)), scale);
    __m128 v = _mm_add_ps(a, _mm_mul_ps(f, _mm_sub_ps(b, a)));
    __m128 g0 = _mm_add_ps(gl, _mm_mul_ps(j, sl));
    __m128 g1 = _mm_add_ps(gr, _mm_mul_ps(j, sr));
    float* L = left + s.first + i;
    float* R = right + s.first + i;
    _mm_storeu_ps(L, _mm_add_ps(_mm_loadu_ps(L), _mm_mul_ps(v, g0)));
    _mm_storeu_ps(R, _mm_add_ps(_mm_loadu_ps(R), _mm_mul_ps(v, g1)));
    // Step: the fraction wraps (unsigned compare through the sign bit) into a carry.
    __m128i next = _mm_add_epi32(frac, stepFrac);
    __m128i carry = _mm_cmplt_epi32(_mm_xor_si128(next, sign), _mm_xor_si128(frac, sign));
    whole = _mm_sub_epi32(_mm_add_epi32(whole, stepWhole), carry);
    frac = next;
    j = _mm_add_ps(j, four);
  }
  for (; i < s.n; ++i) MixFrame(s, i, left, right);
}

#define AVX2 __attribute__((target("avx2")))

// AVX2: eight frames at a time, each pair of points fetched by one gather lane
// (a 32-bit read at the 16-bit index).
AVX2 void MixSpanAvx2(const VoiceSpan& s, float* left, float* right) {
  LaneSteps l;
  StartLanes(s, 8, &l);
  __m256i whole = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(l.whole));
  __m256i frac = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(l.fraction));
  const __m256i stepWhole = _mm256_set1_epi32(int(l.stepWhole)), stepFrac = _mm256_set1_epi32(int(l.stepFraction));
  const __m256i sign = _mm256_set1_epi32(int(0x80000000u));
  const __m256 scale = _mm256_set1_ps(1.0f / 16777216.0f);
  const __m256 gl = _mm256_set1_ps(s.gainL), gr = _mm256_set1_ps(s.gainR);
  const __m256 sl = _mm256_set1_ps(s.slopeL), sr = _mm256_set1_ps(s.slopeR);
  __m256 j = _mm256_add_ps(_mm256_set1_ps(float(s.first)), _mm256_setr_ps(0, 1, 2, 3, 4, 5, 6, 7));
  const __m256 eight = _mm256_set1_ps(8.0f);
  const int* base = reinterpret_cast<const int*>(s.data);
  int i = 0;
  for (; i + 8 <= s.n; i += 8) {
    __m256i x = _mm256_i32gather_epi32(base, whole, 2);
    __m256 a = _mm256_cvtepi32_ps(_mm256_srai_epi32(_mm256_slli_epi32(x, 16), 16));
    __m256 b = _mm256_cvtepi32_ps(_mm256_srai_epi32(x, 16));
    __m256 f = _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_srli_epi32(frac, 8)), scale);
    __m256 v = _mm256_add_ps(a, _mm256_mul_ps(f, _mm256_sub_ps(b, a)));
    __m256 g0 = _mm256_add_ps(gl, _mm256_mul_ps(j, sl));
    __m256 g1 = _mm256_add_ps(gr, _mm256_mul_ps(j, sr));
    float* L = left + s.first + i;
    float* R = right + s.first + i;
    _mm256_storeu_ps(L, _mm256_add_ps(_mm256_loadu_ps(L), _mm256_mul_ps(v, g0)));
    _mm256_storeu_ps(R, _mm256_add_ps(_mm256_loadu_ps(R), _mm256_mul_ps(v, g1)));
    __m256i next = _mm256_add_epi32(frac, stepFrac);
    __m256i carry = _mm256_cmpgt_epi32(_mm256_xor_si256(frac, sign), _mm256_xor_si256(next, sign));
    whole = _mm256_sub_epi32(_mm256_add_epi32(whole, stepWhole), carry);
    frac = next;
    j = _mm256_add_ps(j, eight);
  }
  for (; i < s.n; ++i) MixFrame(s, i, left, right);
}

#undef AVX2

#define AVX512 __attribute__((target("avx512f,avx512bw")))

// GCC 12 warns of an uninitialised value inside its own AVX-512 shift and
// convert intrinsics here; there is none.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

// AVX-512: sixteen frames at a time, the last ones under a lane mask. When
// sixteen frames span fewer than 32 points (a step below 2, the usual case) the
// pairs are picked from one 64-byte load by a word permute instead of gathered.
AVX512 void MixSpanAvx512(const VoiceSpan& s, float* left, float* right) {
  LaneSteps l;
  StartLanes(s, 16, &l);
  __m512i whole = _mm512_loadu_si512(l.whole);
  __m512i frac = _mm512_loadu_si512(l.fraction);
  const __m512i stepWhole = _mm512_set1_epi32(int(l.stepWhole)), stepFrac = _mm512_set1_epi32(int(l.stepFraction));
  const __m512 scale = _mm512_set1_ps(1.0f / 16777216.0f);
  const __m512 gl = _mm512_set1_ps(s.gainL), gr = _mm512_set1_ps(s.gainR);
  const __m512 sl = _mm512_set1_ps(s.slopeL), sr = _mm512_set1_ps(s.slopeR);
  __m512 j = _mm512_add_ps(_mm512_set1_ps(float(s.first)),
                           _mm512_setr_ps(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15));
  const __m512 sixteen = _mm512_set1_ps(16.0f);
  const int* base = reinterpret_cast<const int*>(s.data);
  // Lane 15 lies at most 15 steps (plus one for the fraction) past lane 0.
  const bool near = ((uint64_t(15) * s.step) >> 32) + 2 < 32;
  const __m512i pairHigh = _mm512_set1_epi32(1 << 16);
  for (int i = 0; i < s.n; i += 16) {
    const __mmask16 m = s.n - i >= 16 ? __mmask16(0xFFFF) : __mmask16((1u << (s.n - i)) - 1);
    __m512i x;
    if (near) {
      // Word k of the 32 loaded is point first + k; lane i takes words rel, rel + 1.
      const uint32_t first = uint32_t(_mm_cvtsi128_si32(_mm512_castsi512_si128(whole)));
      const __m512i rel = _mm512_sub_epi32(whole, _mm512_set1_epi32(int(first)));
      const __m512i words = _mm512_add_epi32(_mm512_add_epi32(rel, _mm512_slli_epi32(rel, 16)), pairHigh);
      x = _mm512_permutexvar_epi16(words, _mm512_loadu_si512(s.data + first));
    } else {
      x = _mm512_mask_i32gather_epi32(_mm512_setzero_si512(), m, whole, base, 2);
    }
    __m512 a = _mm512_cvtepi32_ps(_mm512_srai_epi32(_mm512_slli_epi32(x, 16), 16));
    __m512 b = _mm512_cvtepi32_ps(_mm512_srai_epi32(x, 16));
    __m512 f = _mm512_mul_ps(_mm512_cvtepi32_ps(_mm512_srli_epi32(frac, 8)), scale);
    __m512 v = _mm512_add_ps(a, _mm512_mul_ps(f, _mm512_sub_ps(b, a)));
    __m512 g0 = _mm512_add_ps(gl, _mm512_mul_ps(j, sl));
    __m512 g1 = _mm512_add_ps(gr, _mm512_mul_ps(j, sr));
    float* L = left + s.first + i;
    float* R = right + s.first + i;
    _mm512_mask_storeu_ps(L, m, _mm512_add_ps(_mm512_maskz_loadu_ps(m, L), _mm512_mul_ps(v, g0)));
    _mm512_mask_storeu_ps(R, m, _mm512_add_ps(_mm512_maskz_loadu_ps(m, R), _mm512_mul_ps(v, g1)));
    __m512i next = _mm512_add_epi32(frac, stepFrac);
    __mmask16 carry = _mm512_cmplt_epu32_mask(next, frac);
    const __m512i stepped = _mm512_add_epi32(whole, stepWhole);
    whole = _mm512_mask_add_epi32(stepped, carry, stepped, _mm512_set1_epi32(1));
    frac = next;
    j = _mm512_add_ps(j, sixteen);
  }
}

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
#undef AVX512

#endif

MixKernel gLimit = MixKernel::kAvx512;

}  // namespace

bool HasMixKernel(MixKernel k) {
#ifdef PLAT_SYNTH_X86
  switch (k) {
    case MixKernel::kPortable:
    case MixKernel::kSse2: return true;
    case MixKernel::kAvx2: return CpuHasAvx2();
    case MixKernel::kAvx512: return CpuHasAvx512();
  }
  return false;
#else
  return k == MixKernel::kPortable;
#endif
}

MixSpanFn MixSpanKernel(MixKernel k) {
  if (!HasMixKernel(k)) return MixSpanPortable;
  switch (k) {
#ifdef PLAT_SYNTH_X86
    case MixKernel::kSse2: return MixSpanSse2;
    case MixKernel::kAvx2: return MixSpanAvx2;
    case MixKernel::kAvx512: return MixSpanAvx512;
#endif
    default: return MixSpanPortable;
  }
}

MixSpanFn ActiveMixSpan() {
  for (MixKernel k : {MixKernel::kAvx512, MixKernel::kAvx2, MixKernel::kSse2})
    if (int(k) <= int(gLimit) && HasMixKernel(k)) return MixSpanKernel(k);
  return MixSpanPortable;
}

void LimitMixKernel(MixKernel limit) { gLimit = limit; }

}  // namespace plat::synth
