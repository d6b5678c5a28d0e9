// BMP decoder: 12-byte (core) and 40-byte (info) headers, 8-bit palette, 24- and 32-bit pixels.
// The bytes come from files on disk, so every field is checked against the buffer before use.
#include <cstdint>
#include <utility>

#include "platform/image.h"

namespace plat {
namespace {

// Larger than any texture or surface the device could hold.
constexpr int64_t kMaxSide = 16384;

uint32_t Le16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t Le32(const uint8_t* p) { return Le16(p) | Le16(p + 2) << 16; }

bool Fail(Surface* out) {
  *out = Surface();
  return false;
}

}  // namespace

bool DecodeBmp(const uint8_t* data, size_t size, Surface* out) {
  if (!out) return false;
  if (!data || size < 14 + 12) return Fail(out);
  if (data[0] != 'B' || data[1] != 'M') return Fail(out);

  const uint64_t pixelOffset = Le32(data + 10);
  const uint32_t headerSize = Le32(data + 14);
  if (headerSize != 12 && headerSize != 40) return Fail(out);
  if (size < 14 + uint64_t(headerSize)) return Fail(out);

  int64_t width, height;
  uint32_t bits;
  uint32_t paletteCount;
  size_t paletteEntry;
  bool topDown = false;
  if (headerSize == 12) {
    width = Le16(data + 18);
    height = Le16(data + 20);
    bits = Le16(data + 24);
    paletteCount = 256;
    paletteEntry = 3;
  } else {
    width = int32_t(Le32(data + 18));
    height = int32_t(Le32(data + 22));
    bits = Le16(data + 28);
    const uint32_t compression = Le32(data + 30);
    if (compression != 0) return Fail(out);  // only uncompressed pixels
    const uint32_t used = Le32(data + 46);
    if (used > 256) return Fail(out);
    paletteCount = used ? used : 256;
    paletteEntry = 4;
    if (height < 0) {  // a negative height stores the rows top-down
      topDown = true;
      height = -height;
    }
  }
  if (bits != 8 && bits != 24 && bits != 32) return Fail(out);
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return Fail(out);

  const uint64_t headersEnd = 14 + uint64_t(headerSize);
  if (pixelOffset < headersEnd || pixelOffset > size) return Fail(out);

  // The palette lies between the header and the pixels; entries the file lacks read as black.
  uint32_t palette[256];
  for (uint32_t& c : palette) c = 0xFF000000u;
  if (bits == 8) {
    const uint64_t room = (pixelOffset - headersEnd) / paletteEntry;
    const uint32_t n = room < paletteCount ? uint32_t(room) : paletteCount;
    const uint8_t* p = data + headersEnd;
    for (uint32_t i = 0; i < n; ++i, p += paletteEntry)
      palette[i] = 0xFF000000u | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
  }

  // Rows are padded to 4 bytes; the last row in the file may lack its padding.
  const uint64_t bytesPerPixel = bits / 8;
  const uint64_t rowData = uint64_t(width) * bytesPerPixel;
  const uint64_t stride = (rowData + 3) & ~uint64_t(3);
  if (pixelOffset + stride * uint64_t(height - 1) + rowData > size) return Fail(out);

  Surface image{int(width), int(height)};
  for (int64_t i = 0; i < height; ++i) {
    const uint8_t* src = data + pixelOffset + stride * uint64_t(i);
    uint32_t* dst = image.Row(int(topDown ? i : height - 1 - i));
    switch (bits) {
      case 8:
        for (int64_t x = 0; x < width; ++x) dst[x] = palette[src[x]];
        break;
      case 24:
        for (int64_t x = 0; x < width; ++x, src += 3)
          dst[x] = 0xFF000000u | uint32_t(src[2]) << 16 | uint32_t(src[1]) << 8 | src[0];
        break;
      default:
        // The fourth byte of an uncompressed 32-bit pixel is unused: the picture is opaque.
        for (int64_t x = 0; x < width; ++x, src += 4)
          dst[x] = 0xFF000000u | uint32_t(src[2]) << 16 | uint32_t(src[1]) << 8 | src[0];
        break;
    }
  }
  *out = std::move(image);
  return true;
}

void ApplyColorKey(Surface* image, uint32_t key) {
  if (!image) return;
  for (uint32_t& p : image->pixels)
    if (p == key) p = 0;
}

}  // namespace plat
