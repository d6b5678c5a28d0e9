// DDS decoder: the top level of an uncompressed 32-bit picture with channel masks, or of a
// DXT1, DXT3 or DXT5 block-compressed one. Other layouts are refused.
#include <cstdint>
#include <utility>

#include "platform/image.h"

namespace plat {
namespace {

// Caps both sides, so a size that passes can be cast to int and the 64-bit byte counts below
// cannot overflow.
constexpr int64_t kMaxSide = 16384;
constexpr size_t kHeaderEnd = 128;  // magic (4) + header (124)

constexpr uint32_t kPfAlphaPixels = 0x1;
constexpr uint32_t kPfFourCc = 0x4;
constexpr uint32_t kPfRgb = 0x40;

// Packs four characters in the order Le32 reads them from the file, first character in the lowest
// byte, so a header field can be compared directly.
constexpr uint32_t FourCc(char a, char b, char c, char d) {
  return uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 |
         uint32_t(uint8_t(d)) << 24;
}

uint32_t Le16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t Le32(const uint8_t* p) { return Le16(p) | Le16(p + 2) << 16; }

bool Fail(Surface* out) {
  *out = Surface();
  return false;
}

// One channel of a masked pixel, scaled to 0..255.
struct Channel {
  uint32_t mask = 0;
  int shift = 0;
  uint32_t max = 0;

  // The shift is the number of zero bits below the mask, and max is the field's largest value:
  // 0x00FF0000 gives shift 16 and max 255. A zero mask returns first, because the loop below would
  // never meet a set bit.
  explicit Channel(uint32_t m) : mask(m) {
    if (!m) return;
    while (!((m >> shift) & 1u)) ++shift;
    max = m >> shift;
  }
  // An absent channel yields the caller's default, which also keeps the division away from a max
  // of 0. The product is 64-bit because a wide mask times 255 overflows 32 bits. The result is
  // rounded down: 16 in a 5-bit field gives 16 * 255 / 31 = 131.
  uint32_t Get(uint32_t pixel, uint32_t none) const {
    if (!mask) return none;
    const uint32_t v = (pixel & mask) >> shift;
    return max == 255 ? v : uint32_t(uint64_t(v) * 255 / max);
  }
};

// Repeats each field's top bits in its empty low bits, so full scale reaches 255: red 31 becomes
// 248 | 7 = 255, and 16 becomes 128 | 4 = 132.
uint32_t Rgb565(uint32_t c) {
  const uint32_t r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
  return (r << 3 | r >> 2) << 16 | (g << 2 | g >> 4) << 8 | (b << 3 | b >> 2);
}

// Weighted mean of the three colour bytes, rounded down. Bytes 255 and 0 with weights 2 and 1 give
// 510 / 3 = 170. The top byte comes out 0, so callers put the alpha in themselves.
uint32_t Mix(uint32_t a, uint32_t b, uint32_t wa, uint32_t wb) {
  uint32_t out = 0;
  for (int s = 0; s < 24; s += 8) {
    const uint32_t ca = (a >> s) & 255, cb = (b >> s) & 255;
    out |= ((ca * wa + cb * wb) / (wa + wb)) << s;
  }
  return out;
}

// A colour block: two 5:6:5 end points and 2-bit indexes. The three-colour mode with a
// transparent fourth entry exists only in DXT1.
void ColourBlock(const uint8_t* b, bool allowThreeColour, uint32_t rgba[16]) {
  const uint32_t c0 = Le16(b), c1 = Le16(b + 2);
  uint32_t table[4];
  table[0] = 0xFF000000u | Rgb565(c0);
  table[1] = 0xFF000000u | Rgb565(c1);
  // The order of the raw 16-bit end points selects the mode, so they are compared before
  // expansion. Equal end points fall into the three-colour mode when it is allowed.
  if (c0 > c1 || !allowThreeColour) {
    table[2] = 0xFF000000u | Mix(table[0], table[1], 2, 1);
    table[3] = 0xFF000000u | Mix(table[0], table[1], 1, 2);
  } else {
    table[2] = 0xFF000000u | Mix(table[0], table[1], 1, 1);
    table[3] = 0;
  }
  // Pixel 0 has the lowest two bits, and pixels run left to right, then down.
  const uint32_t bits = Le32(b + 4);
  for (int i = 0; i < 16; ++i) rgba[i] = table[(bits >> (2 * i)) & 3];
}

void SetAlpha(uint32_t& p, uint32_t a) { p = (p & 0x00FFFFFFu) | a << 24; }

// DXT3: 4-bit explicit alpha per pixel.
void ExplicitAlpha(const uint8_t* b, uint32_t rgba[16]) {
  for (int i = 0; i < 16; ++i) {
    // The even pixel of each byte is in the low four bits. Multiplying by 17 spreads 0..15 exactly
    // over 0..255: 8 gives 136, 15 gives 255.
    const uint32_t a = (b[i / 2] >> (4 * (i & 1))) & 15;
    SetAlpha(rgba[i], a * 17);
  }
}

// DXT5: two alpha end points and 3-bit indexes into eight interpolated values.
void InterpolatedAlpha(const uint8_t* b, uint32_t rgba[16]) {
  const uint32_t a0 = b[0], a1 = b[1];
  uint32_t table[8] = {a0, a1};
  // With a0 > a1 there are six steps between the end points: 255 and 0 give 1530 / 7 = 218 for
  // entry 2. Otherwise there are four steps, and the last two entries are fixed at 0 and 255.
  if (a0 > a1) {
    for (uint32_t i = 1; i <= 6; ++i) table[i + 1] = ((7 - i) * a0 + i * a1) / 7;
  } else {
    for (uint32_t i = 1; i <= 4; ++i) table[i + 1] = ((5 - i) * a0 + i * a1) / 5;
    table[6] = 0;
    table[7] = 255;
  }
  // Sixteen 3-bit indexes fill 48 bits, more than a 32-bit word holds, so the six bytes are
  // gathered into one 64-bit value.
  uint64_t bits = 0;
  for (int i = 0; i < 6; ++i) bits |= uint64_t(b[2 + i]) << (8 * i);
  for (int i = 0; i < 16; ++i) SetAlpha(rgba[i], table[(bits >> (3 * i)) & 7]);
}

}  // namespace

bool DecodeDds(const uint8_t* data, size_t size, Surface* out) {
  if (!out) return false;
  // Covers every fixed header read below. Each failure empties out, and a picture is moved there
  // only once it is complete.
  if (!data || size < kHeaderEnd) return Fail(out);
  if (Le32(data) != FourCc('D', 'D', 'S', ' ')) return Fail(out);
  if (Le32(data + 4) != 124 || Le32(data + 76) != 32) return Fail(out);

  // Held in 64 bits, so a field above the int range stays positive and fails the kMaxSide test.
  const int64_t height = Le32(data + 12);
  const int64_t width = Le32(data + 16);
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return Fail(out);

  const uint32_t pfFlags = Le32(data + 80);
  const uint8_t* pixels = data + kHeaderEnd;
  const uint64_t avail = size - kHeaderEnd;

  if (pfFlags & kPfFourCc) {
    const uint32_t code = Le32(data + 84);
    int kind;
    if (code == FourCc('D', 'X', 'T', '1')) kind = 1;
    else if (code == FourCc('D', 'X', 'T', '3')) kind = 3;
    else if (code == FourCc('D', 'X', 'T', '5')) kind = 5;
    else return Fail(out);
    const uint64_t blockBytes = kind == 1 ? 8 : 16;
    // Partial blocks count as whole ones: a width of 5 needs (5 + 3) / 4 = 2 blocks.
    const uint64_t bw = uint64_t(width + 3) / 4, bh = uint64_t(height + 3) / 4;
    if (bw * bh * blockBytes > avail) return Fail(out);

    Surface image{int(width), int(height)};
    const uint8_t* block = pixels;
    for (uint64_t by = 0; by < bh; ++by) {
      for (uint64_t bx = 0; bx < bw; ++bx, block += blockBytes) {
        uint32_t rgba[16];
        if (kind == 1) {
          ColourBlock(block, true, rgba);
        } else {
          // In DXT3 and DXT5 the alpha half comes first and the colour half second. Colours must
          // be decoded first, since ColourBlock writes whole pixels and the alpha functions then
          // replace only the top byte.
          ColourBlock(block + 8, false, rgba);
          if (kind == 3) ExplicitAlpha(block, rgba);
          else InterpolatedAlpha(block, rgba);
        }
        // Blocks at the right and bottom edges may reach past the picture.
        for (int py = 0; py < 4; ++py) {
          const int64_t y = int64_t(by) * 4 + py;
          if (y >= height) break;
          uint32_t* row = image.Row(int(y));
          for (int px = 0; px < 4; ++px) {
            const int64_t x = int64_t(bx) * 4 + px;
            if (x < width) row[x] = rgba[py * 4 + px];
          }
        }
      }
    }
    *out = std::move(image);
    return true;
  }

  if (!(pfFlags & kPfRgb) || Le32(data + 88) != 32) return Fail(out);
  const uint64_t stride = uint64_t(width) * 4;
  if (stride * uint64_t(height) > avail) return Fail(out);
  const Channel r(Le32(data + 92)), g(Le32(data + 96)), b(Le32(data + 100));
  // Without the alpha flag the mask field is ignored, and the zero mask makes Get return 255, an
  // opaque pixel.
  const Channel a((pfFlags & kPfAlphaPixels) ? Le32(data + 104) : 0);

  Surface image{int(width), int(height)};
  for (int64_t y = 0; y < height; ++y) {
    const uint8_t* src = pixels + stride * uint64_t(y);
    uint32_t* row = image.Row(int(y));
    for (int64_t x = 0; x < width; ++x, src += 4) {
      const uint32_t p = Le32(src);
      row[x] = a.Get(p, 255) << 24 | r.Get(p, 0) << 16 | g.Get(p, 0) << 8 | b.Get(p, 0);
    }
  }
  *out = std::move(image);
  return true;
}

}  // namespace plat
