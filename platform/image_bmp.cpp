// BMP decoder: the 12-byte core header and the 40-, 52-, 56-, 108- and 124-byte info headers;
// 8-bit palette, 16-bit (5-5-5 or channel masks), 24-bit, and 32-bit pixels (with masks, alpha
// included, when the file gives them). The bytes come from files on disk, so every field is
// checked against the buffer before use; compressed pixels and odd masks are refused.
#include <bit>
#include <cstdint>
#include <utility>

#include "platform/image.h"

namespace plat {
namespace {

// Larger than any texture or surface the device could hold.
constexpr int64_t kMaxSide = 16384;

// Compression kinds of the info headers that this decoder reads.
constexpr uint32_t kUncompressed = 0, kBitFields = 3, kAlphaBitFields = 6;
// Offsets of the channel masks within the larger info headers.
constexpr size_t kMaskAt = 14 + 40, kAlphaMaskAt = kMaskAt + 12;

uint32_t Le16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t Le32(const uint8_t* p) { return Le16(p) | Le16(p + 2) << 16; }

bool Fail(Surface* out) {
  *out = Surface();
  return false;
}

// One colour channel held in a bit mask of the pixel.
struct Channel {
  uint32_t mask = 0;
  int shift = 0;
  uint32_t max = 0;  // largest value in the mask, 0 for an absent channel
  int width = 0;
  uint8_t Read(uint32_t px) const {
    uint32_t v = (px & mask) >> shift;
    if (width >= 8) return uint8_t(v >> (width - 8));
    return uint8_t((v * 255 + max / 2) / max);
  }
};

// A mask is usable when its bits run on without a gap within the pixel.
bool MakeChannel(uint32_t mask, uint32_t bits, Channel* c) {
  if (mask == 0) return true;  // absent
  if (bits < 32 && (mask >> bits) != 0) return false;
  int shift = std::countr_zero(mask);
  uint32_t v = mask >> shift;
  if ((v & (v + 1)) != 0) return false;  // not contiguous
  c->mask = mask;
  c->shift = shift;
  c->max = v;
  c->width = std::popcount(v);
  return true;
}

// A pixel read through its channel masks; without an alpha mask it is opaque.
uint32_t Masked(uint32_t px, const Channel ch[4]) {
  uint32_t a = ch[3].mask ? ch[3].Read(px) : 255u;
  return a << 24 | uint32_t(ch[0].Read(px)) << 16 | uint32_t(ch[1].Read(px)) << 8 | ch[2].Read(px);
}

}  // namespace

bool DecodeBmp(const uint8_t* data, size_t size, Surface* out) {
  if (!out) return false;
  if (!data || size < 14 + 12) return Fail(out);
  if (data[0] != 'B' || data[1] != 'M') return Fail(out);

  const uint64_t pixelOffset = Le32(data + 10);
  const uint32_t headerSize = Le32(data + 14);
  if (headerSize != 12 && headerSize != 40 && headerSize != 52 && headerSize != 56 && headerSize != 108 &&
      headerSize != 124)
    return Fail(out);
  if (size < 14 + uint64_t(headerSize)) return Fail(out);
  uint64_t headersEnd = 14 + uint64_t(headerSize);

  int64_t width, height;
  uint32_t bits;
  uint32_t paletteCount;
  size_t paletteEntry;
  bool topDown = false;
  uint32_t masks[4] = {0, 0, 0, 0};  // red, green, blue, alpha
  bool withMasks = false;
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
    if (compression == kBitFields || compression == kAlphaBitFields) {
      if (bits != 16 && bits != 32) return Fail(out);
      withMasks = true;
      const int count = compression == kAlphaBitFields ? 4 : 3;
      if (headerSize == 40) {  // the masks follow the header
        headersEnd += 4 * uint64_t(count);
        if (size < headersEnd) return Fail(out);
        for (int i = 0; i < count; ++i) masks[i] = Le32(data + kMaskAt + 4 * i);
      } else {
        for (int i = 0; i < 3; ++i) masks[i] = Le32(data + kMaskAt + 4 * i);
        if (headerSize >= 56) masks[3] = Le32(data + kAlphaMaskAt);
      }
    } else if (compression != kUncompressed) {
      return Fail(out);  // run-length, JPEG or PNG pixels are not read
    }
    const uint32_t used = Le32(data + 46);
    if (used > 256) return Fail(out);
    paletteCount = used ? used : 256;
    paletteEntry = 4;
    if (height < 0) {  // a negative height stores the rows top-down
      topDown = true;
      height = -height;
    }
  }
  if (bits == 16 && !withMasks) {  // uncompressed 16-bit pixels are 5-5-5
    masks[0] = 0x7C00;
    masks[1] = 0x03E0;
    masks[2] = 0x001F;
    withMasks = true;
  }
  if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return Fail(out);
  if (headerSize == 12 && bits == 16) return Fail(out);
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return Fail(out);

  Channel ch[4];
  if (withMasks) {
    for (int i = 0; i < 4; ++i)
      if (!MakeChannel(masks[i], bits, &ch[i])) return Fail(out);
    if (!ch[0].mask || !ch[1].mask || !ch[2].mask) return Fail(out);
    for (int i = 0; i < 4; ++i)
      for (int j = i + 1; j < 4; ++j)
        if (masks[i] & masks[j]) return Fail(out);
  }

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
      case 16:
        for (int64_t x = 0; x < width; ++x, src += 2) dst[x] = Masked(Le16(src), ch);
        break;
      default:
        if (withMasks) {
          for (int64_t x = 0; x < width; ++x, src += 4) dst[x] = Masked(Le32(src), ch);
          break;
        }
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
