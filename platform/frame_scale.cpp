#include "platform/frame_scale.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace plat {

namespace {

// A frame row shown as it is, its alpha made opaque: four pixels at a time
// where the processor has SSE2 (every x86-64 does).
void OpaqueRow(uint32_t* out, const uint32_t* in, int n) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i opaque = _mm_set1_epi32(int(0xFF000000u));
  for (; i + 4 <= n; i += 4)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                     _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i)), opaque));
#endif
  for (; i < n; ++i) out[i] = in[i] | 0xFF000000u;
}

}  // namespace

Rect FramePlacement(int fw, int fh, int ww, int wh) {
  if (fw <= 0 || fh <= 0 || ww <= 0 || wh <= 0) return {0, 0, 0, 0};
  // Full width when the window is relatively taller, else full height; the
  // width then follows the height, so no column is stretched for a spare pixel.
  int h = int(std::min<int64_t>(int64_t(ww) * fh / fw, wh));
  int w = int(std::min<int64_t>(int64_t(h) * fw / fh, ww));
  int x = (ww - w) / 2, y = (wh - h) / 2;
  return {x, y, x + w, y + h};
}

void ScaleFrame(const uint32_t* frame, int fw, int fh, uint32_t* window, int pitchBytes, const Rect& to,
                std::vector<int>* columns) {
  const int dw = to.right - to.left, dh = to.bottom - to.top;
  if (dw <= 0 || dh <= 0 || fw <= 0 || fh <= 0) return;
  auto row = [&](int y) { return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(window) + size_t(y) * pitchBytes) + to.left; };
  // The frame pixel nearest to each window pixel centre.
  columns->resize(size_t(dw));
  int* col = columns->data();
  for (int i = 0; i < dw; ++i) col[i] = int((int64_t(2 * i + 1) * fw) / (int64_t(2) * dw));
  int last = -1;
  for (int j = 0; j < dh; ++j) {
    int sy = int((int64_t(2 * j + 1) * fh) / (int64_t(2) * dh));
    uint32_t* out = row(to.top + j);
    if (sy == last) {
      std::memcpy(out, row(to.top + j - 1), size_t(dw) * 4);
      continue;
    }
    const uint32_t* in = frame + size_t(sy) * fw;
    if (dw == fw)
      OpaqueRow(out, in, dw);
    else
      for (int i = 0; i < dw; ++i) out[i] = in[col[i]] | 0xFF000000u;
    last = sy;
  }
}

}  // namespace plat
