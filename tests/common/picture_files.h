// Small picture files built by tests: BMP (12- or 40-byte header; 8, 24 or 32
// bits per pixel) and uncompressed 32-bit DDS.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace testutil {

using Bytes = std::vector<uint8_t>;

inline void PutLe(Bytes& b, size_t at, uint32_t v, int bytes) {
  if (b.size() < at + bytes) b.resize(at + bytes);
  for (int i = 0; i < bytes; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

// Colour of the pixel at (x, y), y counted from the top, as 0xRRGGBB (for 8 bits
// per pixel, the palette index).
using PixelFn = std::function<uint32_t(int x, int y)>;

// A bottom-up BMP file; the 8-bit palette maps index i to `palette(i)`.
inline Bytes MakeBmp(int width, int height, int bits, const PixelFn& pixel, int headerSize = 40,
                     const PixelFn& palette = nullptr) {
  const int entry = headerSize == 12 ? 3 : 4;
  const size_t offset = 14 + headerSize + (bits == 8 ? 256 * entry : 0);
  const size_t stride = (size_t(width) * (bits / 8) + 3) / 4 * 4;
  Bytes b(offset + stride * height, 0);
  b[0] = 'B';
  b[1] = 'M';
  PutLe(b, 2, uint32_t(b.size()), 4);
  PutLe(b, 10, uint32_t(offset), 4);
  PutLe(b, 14, uint32_t(headerSize), 4);
  if (headerSize == 12) {
    PutLe(b, 18, width, 2);
    PutLe(b, 20, height, 2);
    PutLe(b, 22, 1, 2);
    PutLe(b, 24, bits, 2);
  } else {
    PutLe(b, 18, width, 4);
    PutLe(b, 22, height, 4);
    PutLe(b, 26, 1, 2);
    PutLe(b, 28, bits, 2);
  }
  if (bits == 8)
    for (int i = 0; i < 256; ++i) {
      uint32_t c = palette ? palette(i, 0) : uint32_t(i * 0x010101);
      size_t at = 14 + headerSize + size_t(i) * entry;
      b[at] = uint8_t(c);
      b[at + 1] = uint8_t(c >> 8);
      b[at + 2] = uint8_t(c >> 16);
    }
  for (int y = 0; y < height; ++y) {
    uint8_t* row = b.data() + offset + stride * (height - 1 - y);
    for (int x = 0; x < width; ++x) {
      uint32_t c = pixel(x, y);
      if (bits == 8) {
        row[x] = uint8_t(c);
      } else {
        uint8_t* p = row + x * (bits / 8);
        p[0] = uint8_t(c);
        p[1] = uint8_t(c >> 8);
        p[2] = uint8_t(c >> 16);
      }
    }
  }
  return b;
}

// An uncompressed 32-bit DDS file with alpha; pixel(x, y) is 0xAARRGGBB.
inline Bytes MakeDds(int width, int height, const PixelFn& pixel) {
  Bytes b(128 + size_t(width) * height * 4, 0);
  PutLe(b, 0, 0x20534444, 4);  // "DDS "
  PutLe(b, 4, 124, 4);
  PutLe(b, 8, 0x100F, 4);  // caps, height, width, pitch, pixel format
  PutLe(b, 12, height, 4);
  PutLe(b, 16, width, 4);
  PutLe(b, 20, width * 4, 4);
  PutLe(b, 76, 32, 4);
  PutLe(b, 80, 0x41, 4);  // RGB with alpha
  PutLe(b, 88, 32, 4);
  PutLe(b, 92, 0x00FF0000, 4);
  PutLe(b, 96, 0x0000FF00, 4);
  PutLe(b, 100, 0x000000FF, 4);
  PutLe(b, 104, 0xFF000000, 4);
  PutLe(b, 108, 0x1000, 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) PutLe(b, 128 + (size_t(y) * width + x) * 4, pixel(x, y), 4);
  return b;
}

}  // namespace testutil
