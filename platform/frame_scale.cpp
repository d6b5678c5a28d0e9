#include "platform/frame_scale.h"

#include <algorithm>
#include <cstring>

namespace plat {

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
      for (int i = 0; i < dw; ++i) out[i] = in[i] | 0xFF000000u;
    else
      for (int i = 0; i < dw; ++i) out[i] = in[col[i]] | 0xFF000000u;
    last = sy;
  }
}

}  // namespace plat
