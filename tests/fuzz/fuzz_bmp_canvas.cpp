// Untrusted sprite and picture files through the square-canvas loader, the
// texture loader and the surface loader (all read the file themselves).
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "framework/dx_system.h"
#include "platform/image.h"

namespace {

std::string gDir;

void RemoveDir() {
  std::remove((gDir + "/sprite.bmp").c_str());
  rmdir(gDir.c_str());
}

const std::string& FilePath() {
  static const std::string path = [] {
    char dir[] = "/tmp/quillon-fuzz-XXXXXX";
    if (!mkdtemp(dir)) __builtin_trap();
    gDir = dir;
    std::atexit(RemoveDir);
    return gDir + "/sprite.bmp";
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = FilePath();
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);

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
