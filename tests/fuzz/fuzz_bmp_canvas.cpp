// Untrusted sprite and picture files through the square-canvas loader, the
// texture loader and the surface loader (all read the file themselves).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "framework/dx_system.h"
#include "platform/image.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fuzz::WorkFolder folder("canvas", "");
  static const std::string path = folder.path() + "/sprite.bmp";
  fuzz::WriteBytes(path, data, size);

  uint8_t* image = nullptr;
  int w = 0, h = 0, n = 0;
  if (gDx.LoadBmpPow2(path.c_str(), &image, &w, &h, &n)) {
    // Always a square power-of-two side of at least 8.
    if (w != h || w < 8 || (w & (w - 1)) != 0 || n <= 0) __builtin_trap();
    plat::Surface picture;
    if (plat::DecodeBmp(image, size_t(n), &picture) && (picture.width != w || picture.height != w))
      __builtin_trap();  // what decodes is the square
    std::free(image);
  }

  CTexture texture;
  gDx.LoadTexture(&texture, path.c_str(), 0xFF008080u);
  texture.Release();
  FreeTextureCache();

  CSurface surface;
  gDx.LoadSurface(&surface, path.c_str());
  return 0;
}
