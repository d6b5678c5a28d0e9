/*
 * Blends and shades runs of 32-bit ARGB pixels in software, with one table of kernels in plain C++
 * and, on x86, one for AVX2 and one for AVX-512. ActiveKernels picks the table from the wanted set
 * and what the processor reports, and callers then work through its function pointers. Textured
 * rows go through texel fetch, diffuse colour and blend, either as three passes over scratch
 * buffers or, for power-of-two textures with copy or alpha blending, in one vector loop. The
 * vector kernels hand the cases they don't speed up to the portable ones. The tables are
 * interchangeable only while their rounding agrees, so a change to the arithmetic of one has to be
 * made in the others too.
 */
#include "platform/gfx_kernels.h"

#include <algorithm>
#include <cstring>

#include "platform/cpu_features.h"
#include "platform/gfx.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
// Set only where the vector kernels below can be compiled; it also decides which version of Has is
// built and which tables ActiveKernels may return.
#define PLAT_GFX_X86 1
#endif

namespace plat::gfx {

namespace {

// Weights run from 0 to 255, with 255 standing for one, so the caller divides the weighted sum by
// 255. A value outside the enum counts as zero.
uint32_t Factor(uint8_t factor, uint32_t sa) {
  switch (BlendFactor(factor)) {
    case BlendFactor::kZero: return 0;
    case BlendFactor::kOne: return 255;
    case BlendFactor::kSrcAlpha: return sa;
    case BlendFactor::kInvSrcAlpha: return 255 - sa;
  }
  return 0;
}

}  // namespace

// Blends a single pixel for any kind, and is what the portable span kernels fall back on for kinds
// without a packed path. All four channels, alpha included, get the same formula, one byte per
// turn of k.
uint32_t BlendPixel(uint32_t s, uint32_t d, const BlendState& b) {
  uint32_t sa = s >> 24;
  uint32_t out = 0;
  switch (b.kind) {
    case BlendKind::kCopy:
      return s;
    case BlendKind::kAlpha:
      // Both shortcuts give what the formula would: a weight of 255 returns the source channel
      // unchanged and a weight of 0 the target's.
      if (sa == 255) return s;
      if (sa == 0) return d;
      for (int k = 0; k < 32; k += 8)
        out |= Div255(((s >> k) & 255) * sa + ((d >> k) & 255) * (255 - sa)) << k;
      return out;
    case BlendKind::kAdd:
      // Only the source is scaled by its alpha, so the sum can pass 255 and must be clamped before
      // the shift, or it would spill into the next channel. A scaled 200 over a target of 100
      // makes 300 and is stored as 255.
      for (int k = 0; k < 32; k += 8)
        out |= std::min<uint32_t>(255, Div255(((s >> k) & 255) * sa) + ((d >> k) & 255)) << k;
      return out;
    case BlendKind::kInvAlpha:
      // The weights of kAlpha swapped: they still add up to 255, so no clamp is needed.
      for (int k = 0; k < 32; k += 8)
        out |= Div255(((s >> k) & 255) * (255 - sa) + ((d >> k) & 255) * sa) << k;
      return out;
    case BlendKind::kGeneric: {
      uint32_t fs = Factor(b.srcFactor, sa), fd = Factor(b.dstFactor, sa);
      for (int k = 0; k < 32; k += 8) {
        // The two factors are independent and may both be 255, so x can reach 130050. With s = 200
        // and d = 100 at full weights, x is 76500, which divides to 300 and is clamped to 255.
        uint32_t x = ((s >> k) & 255) * fs + ((d >> k) & 255) * fd;
        out |= std::min<uint32_t>(255, (x + 127) / 255) << k;
      }
      return out;
    }
  }
  return s;
}

// Steps through the texture in 32.32 fixed point. The shift by 32 rounds down, also for negative
// coordinates (-0.25 gives -1), and Wrap then brings the index into the texture. The index is
// computed in size_t, so the row offset isn't limited to the range of int.
void FetchTexels(const TexturedSpan& t, int n, uint32_t* out) {
  int64_t u = t.u, v = t.v;
  for (int i = 0; i < n; ++i, u += t.du, v += t.dv)
    out[i] = t.texels[size_t(Wrap(v >> 32, t.height, t.pow2y)) * size_t(t.width) + size_t(Wrap(u >> 32, t.width, t.pow2x))];
}

namespace {

// Portable kernels: one pixel at a time.

// s × a + d × (255 - a) per channel, divided by 255: two channels per multiply,
// each in 16 bits of a 32-bit word ((y + (y >> 8)) >> 8 is Div255 exactly).
inline uint32_t LerpPacked(uint32_t s, uint32_t d, uint32_t a) {
  // The mask keeps two channels 16 bits apart. Since the weights add up to 255, each half holds at
  // most 255 × 255 + 128 = 65153, so nothing carries into its neighbour.
  const uint32_t m = 0x00FF00FFu, ia = 255 - a;
  uint32_t rb = (s & m) * a + (d & m) * ia + 0x00800080u;
  // Alpha and green are moved down into the low byte of each half before multiplying, as red and
  // blue already are.
  uint32_t ag = ((s >> 8) & m) * a + ((d >> 8) & m) * ia + 0x00800080u;
  // With s = 200, d = 100 and a = 128 a half holds 38300 + 128 = 38428; adding its high byte, 150,
  // gives 38578, whose high byte is the result, 150.
  rb = ((rb + ((rb >> 8) & m)) >> 8) & m;
  // No shift back here: the quotient lies in the high byte of each half, which is just where alpha
  // and green belong.
  ag = (ag + ((ag >> 8) & m)) & 0xFF00FF00u;
  return rb | ag;
}

// Copy uses memmove, so the two spans may overlap. For alpha, clear pixels aren't written and
// opaque ones are stored without reading the target; the remaining kinds go through BlendPixel.
void BlendSpanPortable(uint32_t* dst, const uint32_t* src, int n, const BlendState& b) {
  if (b.kind == BlendKind::kCopy) {
    std::memmove(dst, src, size_t(n) * 4);
    return;
  }
  if (b.kind == BlendKind::kAlpha) {
    for (int i = 0; i < n; ++i) {
      uint32_t s = src[i], a = s >> 24;
      if (a == 255)
        dst[i] = s;
      else if (a != 0)
        dst[i] = LerpPacked(s, dst[i], a);
    }
    return;
  }
  for (int i = 0; i < n; ++i) dst[i] = BlendPixel(src[i], dst[i], b);
}

// As BlendSpanPortable with one source colour, so the opaque and clear cases are decided once for
// the span instead of per pixel.
void BlendConstPortable(uint32_t* dst, uint32_t color, int n, const BlendState& b) {
  uint32_t a = color >> 24;
  if (b.kind == BlendKind::kCopy || (b.kind == BlendKind::kAlpha && a == 255)) {
    std::fill(dst, dst + n, color);
    return;
  }
  if (b.kind == BlendKind::kAlpha) {
    if (a != 0)
      for (int i = 0; i < n; ++i) dst[i] = LerpPacked(color, dst[i], a);
    return;
  }
  for (int i = 0; i < n; ++i) dst[i] = BlendPixel(color, dst[i], b);
}

void ModulateConstPortable(uint32_t* out, const uint32_t* texel, uint32_t color, int n) {
  for (int i = 0; i < n; ++i) out[i] = ModulatePixel(texel[i], color);
}

// Fetch, combine and blend as three passes through the given kernels.
void TexturedSpanPasses(uint32_t* dst, const TexturedSpan& t, int n, const BlendState& b,
                        void (*modulate)(uint32_t*, const uint32_t*, uint32_t, int),
                        void (*blend)(uint32_t*, const uint32_t*, int, const BlendState&)) {
  // The fetched and shaded buffers belong to the caller and must each hold at least n pixels. They
  // are overwritten on every call, so two threads can't share a span's buffers.
  FetchTexels(t, n, t.fetched);
  const uint32_t* src = t.fetched;
  // Tested before the white shortcut because a white diffuse colour still has to replace the
  // texel's colour here.
  if (t.selectDiffuse) {
    for (int i = 0; i < n; ++i) t.shaded[i] = SelectDiffusePixel(t.fetched[i], t.color);
    // A white, opaque diffuse colour multiplies every channel by 255 / 255, so that pass is
    // skipped and the fetched texels are blended directly.
    src = t.shaded;
  } else if (t.color != 0xFFFFFFFFu) {
    modulate(t.shaded, t.fetched, t.color, n);
    src = t.shaded;
  }
  blend(dst, src, n, b);
}

// Each row through the passes.
void TexturedRowsPasses(const TexturedRow* rows, int count, const TexturedSpan& t, const BlendState& b,
                        void (*modulate)(uint32_t*, const uint32_t*, uint32_t, int),
                        void (*blend)(uint32_t*, const uint32_t*, int, const BlendState&)) {
  // A working copy, since t is const: each row brings its own start coordinates, target and
  // length, while steps, texture, colour and scratch buffers are shared. The u and v held in t
  // itself are not used, and the buffers must fit the longest row.
  TexturedSpan span = t;
  for (int r = 0; r < count; ++r) {
    span.u = rows[r].u;
    span.v = rows[r].v;
    TexturedSpanPasses(rows[r].dst, span, rows[r].n, b, modulate, blend);
  }
}

void TexturedRowsPortable(const TexturedRow* rows, int count, const TexturedSpan& t, const BlendState& b) {
  TexturedRowsPasses(rows, count, t, b, ModulateConstPortable, BlendSpanPortable);
}

// The texel fetch vectorises for sides that are powers of two, the blend for copy and alpha.
bool OnePass(const TexturedSpan& t, const BlendState& b) {
  return t.pow2x && t.pow2y && (b.kind == BlendKind::kCopy || b.kind == BlendKind::kAlpha);
}

// The coverage scaled by the colour's alpha, as the source alpha.
inline uint32_t CoverageAlpha(uint32_t coverage, uint32_t alpha) {
  // The shortcut changes nothing but speed, as coverage × 255 / 255 is the coverage. Half coverage
  // of a half-clear colour, 128 × 128, gives 64.
  return alpha == 255 ? coverage : Div255(coverage * alpha);
}

// Paints one colour through a mask of one byte per pixel. The scaled coverage serves both as the
// blend weight and as the source's alpha channel; pixels where it comes to 0 are left untouched.
void CoverageSpanPortable(uint32_t* dst, const uint8_t* coverage, int n, uint32_t color) {
  const uint32_t alpha = color >> 24, rgb = color & 0x00FFFFFFu;
  for (int i = 0; i < n; ++i) {
    uint32_t a = CoverageAlpha(coverage[i], alpha);
    if (a) dst[i] = LerpPacked(a << 24 | rgb, dst[i], a);
  }
}

// Filled by position, so the order has to follow the members of Kernels; the same goes for the two
// vector tables.
const Kernels kPortable = {BlendSpanPortable, BlendConstPortable, ModulateConstPortable, TexturedRowsPortable,
                           CoverageSpanPortable};

#ifdef PLAT_GFX_X86

// AVX2 kernels: eight pixels at a time in 16-bit lanes, the same arithmetic.

#define AVX2 __attribute__((target("avx2")))

// Adding 128 and keeping the high half of a product with 257 is the same sum as y + (y >> 8),
// shifted down by 8. For x = 38300, 38428 × 257 >> 16 is 150. Lanes are unsigned, and x may be at
// most 65025 for the products used here.
AVX2 inline __m256i Div255x16(__m256i x) {
  return _mm256_mulhi_epu16(_mm256_add_epi16(x, _mm256_set1_epi16(128)), _mm256_set1_epi16(257));
}

// s × a + d × (255 - a) per channel, a being each pixel's alpha byte spread.
AVX2 inline __m256i LerpAlpha(__m256i s, __m256i d, __m256i aa) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i c255 = _mm256_set1_epi16(255);
  // Unpacking widens bytes to 16 bits within each 128-bit half, and the pack at the end also works
  // within halves, so the pixels come back in their order without a permute.
  __m256i al = _mm256_unpacklo_epi8(aa, zero), ah = _mm256_unpackhi_epi8(aa, zero);
  __m256i lo = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(s, zero), al),
                                _mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), _mm256_sub_epi16(c255, al)));
  __m256i hi = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(s, zero), ah),
                                _mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), _mm256_sub_epi16(c255, ah)));
  // The quotients are at most 255, so the saturating pack never clamps.
  return _mm256_packus_epi16(Div255x16(lo), Div255x16(hi));
}

AVX2 inline __m256i SpreadAlpha(__m256i s) {
  // The byte shuffle works inside each 128-bit half, hence the same indices twice. Bytes 3, 7, 11
  // and 15 are the alphas of a half's four pixels in little-endian order.
  const __m256i shuf = _mm256_setr_epi8(3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15, 3, 3, 3, 3, 7,
                                        7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15);
  return _mm256_shuffle_epi8(s, shuf);
}

// d × ia + term per channel, divided by 255.
AVX2 inline __m256i ConstOver(__m256i d, __m256i term, __m256i ia) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i m257 = _mm256_set1_epi16(257);
  // The term must already contain the rounding 128, which is why the division below multiplies by
  // 257 directly; going through Div255x16 would add it twice.
  __m256i lo = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), ia), term);
  __m256i hi = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), ia), term);
  return _mm256_packus_epi16(_mm256_mulhi_epu16(lo, m257), _mm256_mulhi_epu16(hi, m257));
}

// t × c per channel (c in 16-bit lanes), divided by 255.
AVX2 inline __m256i Modulate8(__m256i t, __m256i c) {
  const __m256i zero = _mm256_setzero_si256();
  __m256i lo = Div255x16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(t, zero), c));
  __m256i hi = Div255x16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(t, zero), c));
  return _mm256_packus_epi16(lo, hi);
}

// Lanes 0 to n - 1 of eight (0 < n < 8), for the span's last pixels.
AVX2 inline __m256i TailMask(int n) {
  // For n = 3, lanes 0, 1 and 2 become all ones and the rest zero. Masked loads and stores then
  // neither read nor write the pixels beyond the span.
  return _mm256_cmpgt_epi32(_mm256_set1_epi32(n), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}

// Only alpha blending is vectorised. Each block of eight is first tested for being wholly opaque
// or wholly clear, which saves the arithmetic and, for clear blocks, the write as well.
AVX2 void BlendSpanAvx2(uint32_t* dst, const uint32_t* src, int n, const BlendState& b) {
  if (b.kind != BlendKind::kAlpha) {
    BlendSpanPortable(dst, src, n, b);
    return;
  }
  const __m256i amask = _mm256_set1_epi32(int(0xFF000000u));
  const __m256i zero = _mm256_setzero_si256();
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
    __m256i a = _mm256_and_si256(s, amask);
    // A byte mask of -1 means all 32 bytes matched, so all eight pixels are opaque and the target
    // needn't be read.
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(a, amask)) == -1) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), s);
      continue;
    }
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(a, zero)) == -1) continue;
    __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
    // Mixed blocks need no special case: the lerp returns the source at alpha 255 and the target
    // at alpha 0.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), LerpAlpha(s, d, SpreadAlpha(s)));
  }
  // The same blend for the last one to seven pixels, without the shortcuts.
  if (i < n) {
    __m256i m = TailMask(n - i);
    __m256i s = _mm256_maskload_epi32(reinterpret_cast<const int*>(src + i), m);
    __m256i d = _mm256_maskload_epi32(reinterpret_cast<const int*>(dst + i), m);
    _mm256_maskstore_epi32(reinterpret_cast<int*>(dst + i), m, LerpAlpha(s, d, SpreadAlpha(s)));
  }
}

AVX2 void BlendConstAvx2(uint32_t* dst, uint32_t color, int n, const BlendState& b) {
  uint32_t a = color >> 24;
  // The portable kernel settles alphas 0 and 255 without any blending, and handles the other
  // kinds.
  if (b.kind != BlendKind::kAlpha || a == 0 || a == 255) {
    BlendConstPortable(dst, color, n, b);
    return;
  }
  const __m256i zero = _mm256_setzero_si256();
  __m256i c = _mm256_set1_epi32(int(color));
  // Source term c × a + 128 and destination weight 255 - a, per 16-bit lane.
  __m256i term = _mm256_add_epi16(
      _mm256_mullo_epi16(_mm256_unpacklo_epi8(c, zero), _mm256_set1_epi16(short(a))), _mm256_set1_epi16(128));
  // Only the target varies along the span, so the source's share is computed once. For a channel
  // of 200 at a = 128 the term is 25728 and ia is 127; over a target of 100 the sum is 38428,
  // giving 150 as in LerpPacked.
  __m256i ia = _mm256_set1_epi16(short(255 - a));
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), ConstOver(d, term, ia));
  }
  if (i < n) {
    __m256i m = TailMask(n - i);
    __m256i d = _mm256_maskload_epi32(reinterpret_cast<const int*>(dst + i), m);
    _mm256_maskstore_epi32(reinterpret_cast<int*>(dst + i), m, ConstOver(d, term, ia));
  }
}

AVX2 void ModulateConstAvx2(uint32_t* out, const uint32_t* texel, uint32_t color, int n) {
  const __m256i zero = _mm256_setzero_si256();
  // The repeated colour widens to the same lanes in every 64-bit group, so this one vector serves
  // both the low and the high halves in Modulate8.
  __m256i c = _mm256_unpacklo_epi8(_mm256_set1_epi32(int(color)), zero);
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    __m256i t = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(texel + i));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), Modulate8(t, c));
  }
  if (i < n) {
    __m256i m = TailMask(n - i);
    __m256i t = _mm256_maskload_epi32(reinterpret_cast<const int*>(texel + i), m);
    _mm256_maskstore_epi32(reinterpret_cast<int*>(out + i), m, Modulate8(t, c));
  }
}

// A row's coordinates lane by lane: lane k of lo holds a + k d, of hi a + (k + 4) d,
// from the steps k d and 4 d made once for all rows.
struct Steps4 {
  __m256i k, four;
};
AVX2 inline Steps4 MakeSteps4(int64_t d) {
  // The intrinsic takes its highest lane first, so lane 0 gets 0 and lane 3 gets 3 d.
  return {_mm256_set_epi64x(3 * d, 2 * d, d, 0), _mm256_set1_epi64x(4 * d)};
}
AVX2 inline void StepLanes4(int64_t a, const Steps4& s, __m256i* lo, __m256i* hi) {
  *lo = _mm256_add_epi64(_mm256_set1_epi64x(a), s.k);
  *hi = _mm256_add_epi64(*lo, s.four);
}

// The integer parts (odd 32-bit words) of eight 32.32 coordinates, in order.
AVX2 inline __m256i IntegerParts(__m256i lo, __m256i hi) {
  // The shuffle works per 128-bit half and leaves pixels in the order 0, 1, 4, 5, 2, 3, 6, 7; the
  // permute swaps the middle pairs to restore 0 to 7. Taking the upper word of a coordinate equals
  // the shift by 32 in FetchTexels.
  __m256 odd = _mm256_shuffle_ps(_mm256_castsi256_ps(lo), _mm256_castsi256_ps(hi), _MM_SHUFFLE(3, 1, 3, 1));
  return _mm256_permute4x64_epi64(_mm256_castps_si256(odd), _MM_SHUFFLE(3, 1, 2, 0));
}

// As the AVX-512 kernel below, eight pixels at a time.
AVX2 void TexturedRowsAvx2(const TexturedRow* rows, int count, const TexturedSpan& t, const BlendState& b) {
  if (!OnePass(t, b)) {
    TexturedRowsPasses(rows, count, t, b, ModulateConstAvx2, BlendSpanAvx2);
    return;
  }
  const __m256i zero = _mm256_setzero_si256();
  const __m256i amask = _mm256_set1_epi32(int(0xFF000000u));
  // For a power of two, the AND wraps negative coordinates as well: with a width of 8, -1 & 7 is
  // 7. OnePass has to hold for these masks and for the row shift to be valid.
  const __m256i umask = _mm256_set1_epi32(t.width - 1), vmask = _mm256_set1_epi32(t.height - 1);
  // Multiplying by the width becomes a shift. With a width of 64, row 3 and column 5 give 3 << 6 |
  // 5 = 197; the OR can stand for an addition because the column is always below the width.
  const __m128i rowShift = _mm_cvtsi32_si128(__builtin_ctz(unsigned(t.width)));
  const __m256i du8 = _mm256_set1_epi64x(8 * t.du), dv8 = _mm256_set1_epi64x(8 * t.dv);
  const Steps4 stepU = MakeSteps4(t.du), stepV = MakeSteps4(t.dv);
  // Selecting the diffuse colour needs the multiplication too, since alpha is still texture ×
  // diffuse; only a plain white colour can skip it.
  const bool modulate = t.selectDiffuse || t.color != 0xFFFFFFFFu;
  const __m256i c = _mm256_unpacklo_epi8(_mm256_set1_epi32(int(t.color)), zero);
  const __m256i rgb = _mm256_set1_epi32(int(t.color & 0x00FFFFFFu));
  const bool copy = b.kind == BlendKind::kCopy;
  const int* texels = reinterpret_cast<const int*>(t.texels);
  for (const TexturedRow* row = rows; row < rows + count; ++row) {
    uint32_t* dst = row->dst;
    const int n = row->n;
    __m256i u0, u1, v0, v1;
    StepLanes4(row->u, stepU, &u0, &u1);
    StepLanes4(row->v, stepV, &v0, &v1);
    for (int i = 0; i < n; i += 8) {
      // One loop serves full blocks and the tail, by way of the mask.
      __m256i m = n - i >= 8 ? _mm256_set1_epi32(-1) : TailMask(n - i);
      __m256i iu = _mm256_and_si256(IntegerParts(u0, u1), umask);
      __m256i iv = _mm256_and_si256(IntegerParts(v0, v1), vmask);
      __m256i at = _mm256_or_si256(_mm256_sll_epi32(iv, rowShift), iu);
      // Lanes outside the mask load nothing and take zero, so coordinates past the row's end never
      // reach the texture memory.
      __m256i s = _mm256_mask_i32gather_epi32(zero, texels, at, m, 4);
      // Both halves advance by eight pixels, not four, as together they cover one block.
      u0 = _mm256_add_epi64(u0, du8);
      u1 = _mm256_add_epi64(u1, du8);
      v0 = _mm256_add_epi64(v0, dv8);
      v1 = _mm256_add_epi64(v1, dv8);
      if (modulate) {
        s = Modulate8(s, c);
        // Keeps the multiplied alpha and puts the diffuse colour in place of the other three
        // channels.
        if (t.selectDiffuse) s = _mm256_or_si256(_mm256_and_si256(s, amask), rgb);
      }
      int* out = reinterpret_cast<int*>(dst + i);
      if (!copy) s = LerpAlpha(s, _mm256_maskload_epi32(out, m), SpreadAlpha(s));  // see the AVX-512 kernel
      _mm256_maskstore_epi32(out, m, s);
    }
  }
}

// The coverage scaled by the colour's alpha in 32-bit lanes, exactly as Div255.
AVX2 inline __m256i CoverageAlpha8(__m256i coverage, uint32_t alpha) {
  if (alpha == 255) return coverage;
  // Needs 32-bit lanes, as the product with 257 can reach 65153 × 257; that fits without overflow.
  // Coverage 128 at alpha 128 gives 16512 × 257 >> 16 = 64, as in the portable kernel.
  __m256i x = _mm256_add_epi32(_mm256_mullo_epi32(coverage, _mm256_set1_epi32(int(alpha))), _mm256_set1_epi32(128));
  return _mm256_srli_epi32(_mm256_mullo_epi32(x, _mm256_set1_epi32(257)), 16);
}

AVX2 void CoverageSpanAvx2(uint32_t* dst, const uint8_t* coverage, int n, uint32_t color) {
  const __m256i rgb = _mm256_set1_epi32(int(color & 0x00FFFFFFu));
  for (int i = 0; i < n; i += 8) {
    alignas(8) uint8_t tail[8] = {};
    const uint8_t* c = coverage + i;
    // The load below always reads eight bytes, so a shorter rest is first copied into a zeroed
    // buffer to avoid reading past the end of the coverage.
    if (n - i < 8) {
      std::memcpy(tail, c, size_t(n - i));
      c = tail;
    }
    __m256i m = n - i >= 8 ? _mm256_set1_epi32(-1) : TailMask(n - i);
    // Each coverage byte is widened to its own 32-bit lane, lining it up with its pixel.
    __m256i a = CoverageAlpha8(_mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(c))), color >> 24);
    __m256i s = _mm256_or_si256(_mm256_slli_epi32(a, 24), rgb);
    int* out = reinterpret_cast<int*>(dst + i);
    // A clear source leaves the target as it is, so no branch is needed.
    _mm256_maskstore_epi32(out, m, LerpAlpha(s, _mm256_maskload_epi32(out, m), SpreadAlpha(s)));
  }
}

#undef AVX2

const Kernels kAvx2 = {BlendSpanAvx2, BlendConstAvx2, ModulateConstAvx2, TexturedRowsAvx2, CoverageSpanAvx2};

// AVX-512 kernels: sixteen pixels at a time, the last ones under a mask.

#define AVX512 __attribute__((target("avx512f,avx512bw")))

// The same rounding as Div255x16; the 16-bit arithmetic at this width is what needs avx512bw
// besides avx512f.
AVX512 inline __m512i Div255x32(__m512i x) {
  return _mm512_mulhi_epu16(_mm512_add_epi16(x, _mm512_set1_epi16(128)), _mm512_set1_epi16(257));
}

AVX512 inline __m512i LerpAlpha16(__m512i s, __m512i d) {
  const __m512i zero = _mm512_setzero_si512();
  const __m512i c255 = _mm512_set1_epi16(255);
  // Each constant holds the alpha's byte index four times, with the first pixel's in the last
  // argument; the pattern repeats in every 128-bit part.
  const __m512i shuf = _mm512_set4_epi32(0x0F0F0F0F, 0x0B0B0B0B, 0x07070707, 0x03030303);
  __m512i aa = _mm512_shuffle_epi8(s, shuf);
  __m512i al = _mm512_unpacklo_epi8(aa, zero), ah = _mm512_unpackhi_epi8(aa, zero);
  __m512i lo = _mm512_add_epi16(_mm512_mullo_epi16(_mm512_unpacklo_epi8(s, zero), al),
                                _mm512_mullo_epi16(_mm512_unpacklo_epi8(d, zero), _mm512_sub_epi16(c255, al)));
  __m512i hi = _mm512_add_epi16(_mm512_mullo_epi16(_mm512_unpackhi_epi8(s, zero), ah),
                                _mm512_mullo_epi16(_mm512_unpackhi_epi8(d, zero), _mm512_sub_epi16(c255, ah)));
  return _mm512_packus_epi16(Div255x32(lo), Div255x32(hi));
}

AVX512 void BlendSpanAvx512(uint32_t* dst, const uint32_t* src, int n, const BlendState& b) {
  if (b.kind != BlendKind::kAlpha) {
    BlendSpanPortable(dst, src, n, b);
    return;
  }
  const __m512i amask = _mm512_set1_epi32(int(0xFF000000u));
  for (int i = 0; i < n; i += 16) {
    // The mask has one bit per pixel: three pixels left give (1 << 3) - 1, binary 111. The shift
    // is computed only for fewer than sixteen, and a span of n = 0 never enters the loop.
    __mmask16 m = n - i >= 16 ? __mmask16(0xFFFF) : __mmask16((1u << (n - i)) - 1);
    __m512i s = _mm512_maskz_loadu_epi32(m, src + i);
    __m512i a = _mm512_and_si512(s, amask);
    // Compared under m, so the zeroed lanes of a short block can't hide that all its real pixels
    // are opaque.
    __mmask16 opaque = _mm512_mask_cmpeq_epi32_mask(m, a, amask);
    if (opaque == m) {
      _mm512_mask_storeu_epi32(dst + i, m, s);
      continue;
    }
    if (_mm512_mask_test_epi32_mask(m, a, amask) == 0) continue;  // all clear
    __m512i d = _mm512_maskz_loadu_epi32(m, dst + i);
    _mm512_mask_storeu_epi32(dst + i, m, LerpAlpha16(s, d));
  }
}

AVX512 void BlendConstAvx512(uint32_t* dst, uint32_t color, int n, const BlendState& b) {
  uint32_t a = color >> 24;
  // The same split of work as in BlendConstAvx2, including the precomputed term with its rounding
  // 128.
  if (b.kind != BlendKind::kAlpha || a == 0 || a == 255) {
    BlendConstPortable(dst, color, n, b);
    return;
  }
  const __m512i zero = _mm512_setzero_si512();
  const __m512i m257 = _mm512_set1_epi16(257);
  __m512i term = _mm512_add_epi16(
      _mm512_mullo_epi16(_mm512_unpacklo_epi8(_mm512_set1_epi32(int(color)), zero), _mm512_set1_epi16(short(a))),
      _mm512_set1_epi16(128));
  __m512i ia = _mm512_set1_epi16(short(255 - a));
  for (int i = 0; i < n; i += 16) {
    __mmask16 m = n - i >= 16 ? __mmask16(0xFFFF) : __mmask16((1u << (n - i)) - 1);
    __m512i d = _mm512_maskz_loadu_epi32(m, dst + i);
    __m512i lo = _mm512_add_epi16(_mm512_mullo_epi16(_mm512_unpacklo_epi8(d, zero), ia), term);
    __m512i hi = _mm512_add_epi16(_mm512_mullo_epi16(_mm512_unpackhi_epi8(d, zero), ia), term);
    _mm512_mask_storeu_epi32(dst + i, m, _mm512_packus_epi16(_mm512_mulhi_epu16(lo, m257), _mm512_mulhi_epu16(hi, m257)));
  }
}

// t × c per channel (c in 16-bit lanes), divided by 255.
AVX512 inline __m512i Modulate16(__m512i t, __m512i c) {
  const __m512i zero = _mm512_setzero_si512();
  __m512i lo = Div255x32(_mm512_mullo_epi16(_mm512_unpacklo_epi8(t, zero), c));
  __m512i hi = Div255x32(_mm512_mullo_epi16(_mm512_unpackhi_epi8(t, zero), c));
  return _mm512_packus_epi16(lo, hi);
}

AVX512 void ModulateConstAvx512(uint32_t* out, const uint32_t* texel, uint32_t color, int n) {
  __m512i c = _mm512_unpacklo_epi8(_mm512_set1_epi32(int(color)), _mm512_setzero_si512());
  for (int i = 0; i < n; i += 16) {
    __mmask16 m = n - i >= 16 ? __mmask16(0xFFFF) : __mmask16((1u << (n - i)) - 1);
    __m512i t = _mm512_maskz_loadu_epi32(m, texel + i);
    _mm512_mask_storeu_epi32(out + i, m, Modulate16(t, c));
  }
}

// As Steps4: lane k of lo holds a + k d, of hi a + (k + 8) d.
struct Steps8 {
  __m512i k, eight;
};
AVX512 inline Steps8 MakeSteps8(int64_t d) {
  // Highest lane first here too, so lane 0 starts at the row's own coordinate.
  return {_mm512_set_epi64(7 * d, 6 * d, 5 * d, 4 * d, 3 * d, 2 * d, d, 0), _mm512_set1_epi64(8 * d)};
}
AVX512 inline void StepLanes(int64_t a, const Steps8& s, __m512i* lo, __m512i* hi) {
  *lo = _mm512_add_epi64(_mm512_set1_epi64(a), s.k);
  *hi = _mm512_add_epi64(*lo, s.eight);
}

// Sixteen pixels at a time in one pass: texel indices from the 32.32
// coordinates held in 64-bit lanes (their integer parts are the odd 32-bit
// words), a gather, the diffuse colour and the blend, all in registers. All
// the rows of a triangle in one call, so that one row's loads overlap the
// last one's arithmetic. Sides that are not powers of two, and blends other
// than copy and alpha, take the passes.
AVX512 void TexturedRowsAvx512(const TexturedRow* rows, int count, const TexturedSpan& t, const BlendState& b) {
  if (!OnePass(t, b)) {
    TexturedRowsPasses(rows, count, t, b, ModulateConstAvx512, BlendSpanAvx512);
    return;
  }
  const __m512i zero = _mm512_setzero_si512();
  const __m512i amask = _mm512_set1_epi32(int(0xFF000000u));
  // Indices 0 to 15 select words of the first operand and 16 to 31 of the second, so a single
  // permute collects all sixteen integer parts in pixel order.
  const __m512i high = _mm512_setr_epi32(1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31);
  const __m512i umask = _mm512_set1_epi32(t.width - 1), vmask = _mm512_set1_epi32(t.height - 1);
  const __m128i rowShift = _mm_cvtsi32_si128(__builtin_ctz(unsigned(t.width)));
  const __m512i du16 = _mm512_set1_epi64(16 * t.du);
  const __m512i dv16 = _mm512_set1_epi64(16 * t.dv);
  const Steps8 stepU = MakeSteps8(t.du), stepV = MakeSteps8(t.dv);
  const bool modulate = t.selectDiffuse || t.color != 0xFFFFFFFFu;
  const __m512i c = _mm512_unpacklo_epi8(_mm512_set1_epi32(int(t.color)), zero);
  const __m512i rgb = _mm512_set1_epi32(int(t.color & 0x00FFFFFFu));
  const bool copy = b.kind == BlendKind::kCopy;
  for (const TexturedRow* row = rows; row < rows + count; ++row) {
    uint32_t* dst = row->dst;
    const int n = row->n;
    __m512i u0, u1, v0, v1;
    StepLanes(row->u, stepU, &u0, &u1);
    StepLanes(row->v, stepV, &v0, &v1);
    for (int i = 0; i < n; i += 16) {
      __mmask16 m = n - i >= 16 ? __mmask16(0xFFFF) : __mmask16((1u << (n - i)) - 1);
      __m512i iu = _mm512_and_si512(_mm512_permutex2var_epi32(u0, high, u1), umask);
      __m512i iv = _mm512_and_si512(_mm512_permutex2var_epi32(v0, high, v1), vmask);
      // Wrapped row shifted by log2 of the width, with the wrapped column in the low bits; the
      // full mask leaves every lane in use.
      __m512i at = _mm512_or_si512(_mm512_maskz_sll_epi32(0xFFFF, iv, rowShift), iu);
      __m512i s = _mm512_mask_i32gather_epi32(zero, m, at, t.texels, 4);
      u0 = _mm512_add_epi64(u0, du16);
      u1 = _mm512_add_epi64(u1, du16);
      v0 = _mm512_add_epi64(v0, dv16);
      v1 = _mm512_add_epi64(v1, dv16);
      if (modulate) {
        s = Modulate16(s, c);
        if (t.selectDiffuse) s = _mm512_or_si512(_mm512_and_si512(s, amask), rgb);
      }
      // A copy stores straight away and so never reads the target.
      if (copy) {
        _mm512_mask_storeu_epi32(dst + i, m, s);
        continue;
      }
      // The blend of an opaque texel is the texel and of a clear one the target,
      // so sprite edges, where both meet, need no branch.
      __m512i d = _mm512_maskz_loadu_epi32(m, dst + i);
      _mm512_mask_storeu_epi32(dst + i, m, LerpAlpha16(s, d));
    }
  }
}

AVX512 void CoverageSpanAvx512(uint32_t* dst, const uint8_t* coverage, int n, uint32_t color) {
  const uint32_t alpha = color >> 24;
  const __m512i rgb = _mm512_set1_epi32(int(color & 0x00FFFFFFu));
  for (int i = 0; i < n; i += 16) {
    __mmask16 m = n - i >= 16 ? __mmask16(0xFFFF) : __mmask16((1u << (n - i)) - 1);
    // (The zero-masking forms keep the compiler from seeing undefined lanes.)
    __m512i bytes = _mm512_maskz_loadu_epi8(__mmask64(m), coverage + i);
    // The mask has only sixteen bits, so the bytes loaded all lie in the lowest 128-bit part, and
    // the load itself doesn't touch coverage beyond the span.
    __m512i a = _mm512_maskz_cvtepu8_epi32(0xFFFF, _mm512_maskz_extracti32x4_epi32(0xF, bytes, 0));
    if (alpha != 255) {  // Div255(coverage × alpha)
      __m512i x = _mm512_add_epi32(_mm512_mullo_epi32(a, _mm512_set1_epi32(int(alpha))), _mm512_set1_epi32(128));
      a = _mm512_maskz_srli_epi32(0xFFFF, _mm512_mullo_epi32(x, _mm512_set1_epi32(257)), 16);
    }
    __m512i s = _mm512_or_si512(_mm512_maskz_slli_epi32(0xFFFF, a, 24), rgb);
    __m512i d = _mm512_maskz_loadu_epi32(m, dst + i);
    _mm512_mask_storeu_epi32(dst + i, m, LerpAlpha16(s, d));  // a clear source keeps the target
  }
}

#undef AVX512

const Kernels kAvx512 = {BlendSpanAvx512, BlendConstAvx512, ModulateConstAvx512, TexturedRowsAvx512,
                         CoverageSpanAvx512};

// Answers for the processor alone, whatever set was asked for. A kernel's instructions would fault
// on a processor without them, so ActiveKernels checks here before handing out a vector table.
bool Has(KernelSet k) {
  switch (k) {
    case KernelSet::kPortable: return true;
    case KernelSet::kAvx2: return CpuHasAvx2();
    case KernelSet::kAvx512: return CpuHasAvx512();
  }
  return false;
}

#else

// Without x86 only the portable table is built, so only that set exists.
bool Has(KernelSet k) { return k == KernelSet::kPortable; }

#endif

// A wish, not a promise: it starts at the widest set, so by default the processor decides.
KernelSet gWanted = KernelSet::kAvx512;

}  // namespace

const Kernels& PortableKernels() { return kPortable; }

// Steps down until a set is available: with AVX-512 wanted on a processor that has only AVX2, the
// result is kAvx2. The choice is made anew on each call, so a reference taken earlier keeps
// pointing to its old table after UseKernelSet.
const Kernels& ActiveKernels() {
#ifdef PLAT_GFX_X86
  if (gWanted == KernelSet::kAvx512 && Has(KernelSet::kAvx512)) return kAvx512;
  if (gWanted != KernelSet::kPortable && Has(KernelSet::kAvx2)) return kAvx2;
#endif
  return kPortable;
}

}  // namespace plat::gfx

namespace plat {

bool KernelSetAvailable(KernelSet k) { return gfx::Has(k); }
// Asking for a set the processor lacks is allowed, since ActiveKernels falls back to a narrower
// one.
void UseKernelSet(KernelSet k) { gfx::gWanted = k; }

// Compares table addresses rather than returning gWanted, so it names the set really in use after
// any fallback.
KernelSet ActiveKernelSet() {
  const gfx::Kernels* k = &gfx::ActiveKernels();
#ifdef PLAT_GFX_X86
  if (k == &gfx::kAvx512) return KernelSet::kAvx512;
  if (k == &gfx::kAvx2) return KernelSet::kAvx2;
#endif
  (void)k;
  return KernelSet::kPortable;
}

}  // namespace plat
