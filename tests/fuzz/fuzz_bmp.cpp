// Untrusted BMP bytes through the decoder and the colour key.
#include <cstddef>
#include <cstdint>

#include "platform/image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  plat::Surface image;
  if (plat::DecodeBmp(data, size, &image)) {
    if (image.pixels.size() != size_t(image.width) * size_t(image.height)) __builtin_trap();
    plat::ApplyColorKey(&image, 0xFF008080u);
  } else if (image.width || image.height || !image.pixels.empty()) {
    __builtin_trap();  // a refusal leaves the picture empty
  }
  return 0;
}
