// Arbitrary quads, states and copies on the software device: any vertex
// values (huge, tiny, not numbers) must stay within the target and texture.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/gfx.h"

namespace {

// Turns the input bytes into a device, a texture, a spare surface and at most 64 steps, where a
// step is either a surface copy or one quad. Everything comes from a single Reader, which moves on
// just when enough bytes are left, so the first failed Get ends the run. No picture is compared: a
// fault shows as a crash or a sanitizer report.
struct Reader {
  const uint8_t* p;
  size_t n;
  template <typename T>
  bool Get(T* out) {
    if (n < sizeof(T)) return false;
    std::memcpy(out, p, sizeof(T));
    p += sizeof(T);
    n -= sizeof(T);
    return true;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Reader r{data, size};
  uint8_t dims[4];
  if (!r.Get(&dims)) return 0;
  // One plus a remainder keeps the sizes above zero: byte 0 gives width 1, byte 255 gives 1 + 63 =
  // 64.
  plat::Device dev(1 + dims[0] % 64, 1 + dims[1] % 48);
  plat::Texture tex;
  tex.level0 = plat::Surface(1 + dims[2] % 40, 1 + dims[3] % 24, 0x80FF8040u);
  plat::Surface other(1 + dims[3] % 17, 1 + dims[2] % 13, 0);

  const plat::BlendFactor factors[] = {plat::BlendFactor::kZero, plat::BlendFactor::kOne,
                                       plat::BlendFactor::kSrcAlpha, plat::BlendFactor::kInvSrcAlpha};
  for (int steps = 0; steps < 64; ++steps) {
    uint8_t op;
    if (!r.Get(&op)) break;
    // For example, op 0x4D blends with kSrcAlpha and kOne, modulates, uses the texture and draws
    // to the default target.
    dev.SetAlphaBlend(op & 1);
    dev.SetBlend(factors[(op >> 1) & 3], factors[(op >> 3) & 3]);
    dev.SetColorOp(op & 0x20 ? plat::ColorOp::kSelectDiffuse : plat::ColorOp::kModulate);
    dev.SetTexture(op & 0x40 ? &tex : nullptr);
    dev.SetRenderTarget(op & 0x80 ? &other : nullptr);
    uint8_t kind;
    if (!r.Get(&kind)) break;
    if (kind % 4 == 0) {  // a copy between the surfaces
      plat::Rect s, d;
      if (!r.Get(&s) || !r.Get(&d)) break;
      plat::Surface* src = kind & 4 ? &tex.level0 : dev.BackBuffer();
      plat::Surface* dst = kind & 8 ? &other : dev.BackBuffer();
      dev.StretchRect(src, &s, dst, &d);
      continue;
    }
    plat::Vertex v[4];
    for (plat::Vertex& x : v) {
      if (!r.Get(&x.x) || !r.Get(&x.y) || !r.Get(&x.color) || !r.Get(&x.u) || !r.Get(&x.v)) return 0;
      x.z = 0.5f;
      x.rhw = 1.0f;
    }
    dev.DrawQuad(v);
  }
  return 0;
}
