// BMP and DDS decoding of small pictures built here, the colour key, and malformed files.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/image.h"
#include "platform/surface.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Stores the low 16 bits of `v` at byte `at`, low byte first. A write past the end grows the
// buffer, so passing `b.size()` as `at` appends; a write inside it changes only those two bytes.
void Put16(Bytes& b, size_t at, uint32_t v) {
  if (b.size() < at + 2) b.resize(at + 2);
  b[at] = uint8_t(v);
  b[at + 1] = uint8_t(v >> 8);
}
// Two 16-bit halves, low half first: 0x11223344 is stored as 44 33 22 11. Both halves go through
// Put16, so this too appends when `at` is the current size.
void Put32(Bytes& b, size_t at, uint32_t v) {
  Put16(b, at, v & 0xFFFF);
  Put16(b, at + 2, v >> 16);
}

// A picture given top row first, as 0xRRGGBB (or palette indexes for 8 bits).
struct Picture {
  // `pixels` must hold width * height values in row order, because MakeBmp indexes it by y * width
  // + x without checking its size.
  int width, height;
  std::vector<uint32_t> pixels;
};

// A BMP file of the picture: bottom-up rows padded with 0xEE bytes, so that padding read as
// pixels shows. For 8 bits, `palette` holds 0xRRGGBB entries.
Bytes MakeBmp(int headerSize, int bits, const Picture& pic, const std::vector<uint32_t>& palette = {},
              bool topDown = false) {
  // With the 12-byte header a palette entry is three bytes; with the larger header it is four, the
  // last one unused.
  const size_t entry = headerSize == 12 ? 3 : 4;
  // The pixels start right after the 14-byte file header, the info header and, for 8 bits, the
  // palette. A 40-byte header with five palette entries gives 14 + 40 + 20 = 74.
  const size_t offset = 14 + headerSize + (bits == 8 ? palette.size() * entry : 0);
  const size_t rowData = size_t(pic.width) * (bits / 8);
  // Rounds a row up to a multiple of four bytes. Three 24-bit pixels take 9 bytes and are stored
  // in 12; five 8-bit pixels take 5 and are stored in 8.
  const size_t stride = (rowData + 3) / 4 * 4;
  // Everything starts as filler, so each header field below has to be written explicitly; whatever
  // is left untouched in the pixel area is the row padding.
  Bytes b(offset + stride * pic.height, 0xEE);
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 2, uint32_t(b.size()));
  Put32(b, 6, 0);
  Put32(b, 10, uint32_t(offset));
  Put32(b, 14, uint32_t(headerSize));
  if (headerSize == 12) {
    // The 12-byte header keeps width and height as 16-bit values, which puts the plane count and
    // the bit depth at 22 and 24 instead of 26 and 28.
    Put16(b, 18, pic.width);
    Put16(b, 20, pic.height);
    Put16(b, 22, 1);
    Put16(b, 24, bits);
  } else {
    Put32(b, 18, pic.width);
    // A negative height marks rows stored top first. This applies only to the 40-byte layout; the
    // branch above ignores `topDown`, so a 12-byte header must not be combined with it.
    Put32(b, 22, uint32_t(topDown ? -pic.height : pic.height));
    Put16(b, 26, 1);
    Put16(b, 28, bits);
    // Clears bytes 30 to 53, the rest of a 40-byte header, which would otherwise hold filler. The
    // compression field at 30 becomes 0, meaning plain pixels.
    for (size_t at = 30; at < 54; at += 4) Put32(b, at, 0);
    // The number of palette entries, written after the loop above because that loop clears the
    // same field. It tells a reader how many entries really precede the pixels.
    Put32(b, 46, bits == 8 ? uint32_t(palette.size()) : 0);
  }
  for (size_t i = 0; i < palette.size() && bits == 8; ++i) {
    const size_t at = 14 + headerSize + i * entry;
    // Palette entries are stored blue, green, red, which is the low byte of 0xRRGGBB first.
    b[at] = uint8_t(palette[i]);
    b[at + 1] = uint8_t(palette[i] >> 8);
    b[at + 2] = uint8_t(palette[i] >> 16);
    if (entry == 4) b[at + 3] = 0;
  }
  for (int y = 0; y < pic.height; ++y) {
    // The picture is given top row first, so a bottom-up file needs the row number mirrored: with
    // two rows, picture row 0 goes to file row 1.
    const int fileRow = topDown ? y : pic.height - 1 - y;
    uint8_t* row = b.data() + offset + stride * fileRow;
    for (int x = 0; x < pic.width; ++x) {
      const uint32_t p = pic.pixels[size_t(y) * pic.width + x];
      if (bits == 8) {
        row[x] = uint8_t(p);
      } else {
        uint8_t* px = row + x * (bits / 8);
        px[0] = uint8_t(p);
        px[1] = uint8_t(p >> 8);
        px[2] = uint8_t(p >> 16);
        if (bits == 32) px[3] = 0x00;  // the unused byte, zero as most writers leave it
      }
    }
  }
  return b;
}

// Sets the alpha byte to 255, giving the pixels a decoder should produce from colours that carry
// no alpha.
std::vector<uint32_t> Opaque(const std::vector<uint32_t>& rgb) {
  std::vector<uint32_t> out;
  for (uint32_t c : rgb) out.push_back(0xFF000000u | c);
  return out;
}

// Every byte differs from the others, so swapped channels, columns or rows change the result. The
// width of 3 makes a 24-bit row 9 bytes long, which needs three bytes of padding.
const Picture kColours = {3, 2, {0x102030, 0x405060, 0x708090,  //
                                 0xA0B0C0, 0xD0E0F0, 0x010203}};

TEST(BmpDecode, TrueColourBothHeaderSizes) {
  // 3 pixels of 3 bytes leave a padded row; two rows show the bottom-up order.
  for (int header : {12, 40})
    for (int bits : {24, 32}) {
      // The 32-bit files carry 0 in their fourth byte, yet the expected pixels have alpha 255, so
      // that byte must not be taken as alpha.
      SCOPED_TRACE(testing::Message() << header << "-byte header, " << bits << " bits");
      const Bytes file = MakeBmp(header, bits, kColours);
      plat::Surface s;
      ASSERT_TRUE(plat::DecodeBmp(file.data(), file.size(), &s));
      EXPECT_EQ(s.width, 3);
      EXPECT_EQ(s.height, 2);
      EXPECT_EQ(s.pixels, Opaque(kColours.pixels));
    }
}

TEST(BmpDecode, PaletteBothHeaderSizes) {
  const std::vector<uint32_t> palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0x123456};
  // Five pixels per row leave three padding bytes at 8 bits. The second row reverses the first and
  // the third repeats entries, so a shifted or flipped row shows.
  const Picture indexes = {5, 3, {0, 1, 2, 3, 4,  //
                                  4, 3, 2, 1, 0,  //
                                  1, 1, 4, 4, 2}};
  for (int header : {12, 40}) {
    SCOPED_TRACE(header);
    const Bytes file = MakeBmp(header, 8, indexes, palette);
    plat::Surface s;
    ASSERT_TRUE(plat::DecodeBmp(file.data(), file.size(), &s));
    ASSERT_EQ(s.width, 5);
    ASSERT_EQ(s.height, 3);
    std::vector<uint32_t> want;
    for (uint32_t i : indexes.pixels) want.push_back(0xFF000000u | palette[i]);
    EXPECT_EQ(s.pixels, want);
  }
}

TEST(BmpDecode, IndexPastTheFilesPaletteReadsBlack) {
  // The file has two palette entries and the second pixel asks for entry 7. The decoder must
  // accept the file and answer opaque black for that pixel, not read the bytes that follow the
  // palette.
  const Bytes file = MakeBmp(40, 8, {2, 1, {0, 7}}, {0x00FF00, 0x0000FF});
  plat::Surface s;
  ASSERT_TRUE(plat::DecodeBmp(file.data(), file.size(), &s));
  EXPECT_EQ(s.pixels, (std::vector<uint32_t>{0xFF00FF00u, 0xFF000000u}));
}

TEST(BmpDecode, TopDownRowsAndUnpaddedLastRow) {
  const Bytes file = MakeBmp(40, 24, kColours, {}, true);
  plat::Surface s;
  ASSERT_TRUE(plat::DecodeBmp(file.data(), file.size(), &s));
  EXPECT_EQ(s.pixels, Opaque(kColours.pixels));

  // Some writers drop the padding after the last row in the file.
  Bytes cut = MakeBmp(40, 24, kColours);
  // Each row is 9 bytes of pixels and 3 of padding, so this removes exactly the padding of the
  // last stored row and no pixel data.
  cut.resize(cut.size() - 3);
  ASSERT_TRUE(plat::DecodeBmp(cut.data(), cut.size(), &s));
  EXPECT_EQ(s.pixels, Opaque(kColours.pixels));
  // One byte more takes the red byte of the last stored pixel, which is the top right one in a
  // bottom-up file. Missing pixel data must be refused, although missing padding is not.
  cut.resize(cut.size() - 1);
  EXPECT_FALSE(plat::DecodeBmp(cut.data(), cut.size(), &s));
}

TEST(ColorKey, ExactMatchesBecomeTransparentBlack) {
  // The second and third pixels miss the key by one in blue and one in red, so a comparison with
  // any tolerance, or of some channels only, would clear them too.
  const Picture pic = {4, 1, {0x008080, 0x008081, 0x018080, 0x008080}};
  const Bytes file = MakeBmp(40, 24, pic);
  plat::Surface s;
  ASSERT_TRUE(plat::DecodeBmp(file.data(), file.size(), &s));
  plat::ApplyColorKey(&s, 0xFF008080u);
  EXPECT_EQ(s.pixels, (std::vector<uint32_t>{0, 0xFF008081u, 0xFF018080u, 0}));

  // The alpha channel must match too.
  plat::Surface t(2, 1);
  // The same colour with alpha 0x80 stays as it is; only the fully equal value is cleared to 0,
  // colour bits included.
  t.pixels = {0x80008080u, 0xFF008080u};
  plat::ApplyColorKey(&t, 0xFF008080u);
  EXPECT_EQ(t.pixels, (std::vector<uint32_t>{0x80008080u, 0}));
}

TEST(BmpDecode, MalformedFilesAnswerFalse) {
  // The edits below use the byte positions MakeBmp writes. This file is 78 bytes long: 54 of
  // headers and two rows of 12. Claiming 3 rows would need 36 pixel bytes, and a width of 5 needs
  // rows of 16, so both run past the end.
  const Bytes good = MakeBmp(40, 24, kColours);
  const Bytes good8 = MakeBmp(40, 8, {2, 2, {0, 1, 1, 0}}, {0, 0xFFFFFF});
  struct Case {
    const char* name;
    Bytes base;
    std::function<void(Bytes&)> edit;
  } cases[] = {
      {"empty", good, [](Bytes& b) { b.clear(); }},
      {"magic only", good, [](Bytes& b) { b.resize(2); }},
      {"cut in the header", good, [](Bytes& b) { b.resize(40); }},
      {"wrong magic", good, [](Bytes& b) { b[0] = 'X'; }},
      {"missing first byte", good, [](Bytes& b) { b.erase(b.begin()); }},
      {"header size 20", good, [](Bytes& b) { Put32(b, 14, 20); }},
      {"header size 124 over a 40-byte one", good, [](Bytes& b) { Put32(b, 14, 124); }},
      {"header size 64", good, [](Bytes& b) { Put32(b, 14, 64); }},
      {"15 bits", good, [](Bytes& b) { Put16(b, 28, 15); }},
      {"4 bits", good, [](Bytes& b) { Put16(b, 28, 4); }},
      {"0 bits", good, [](Bytes& b) { Put16(b, 28, 0); }},
      {"width 0", good, [](Bytes& b) { Put32(b, 18, 0); }},
      {"negative width", good, [](Bytes& b) { Put32(b, 18, uint32_t(-3)); }},
      {"height 0", good, [](Bytes& b) { Put32(b, 22, 0); }},
      {"lowest height", good, [](Bytes& b) { Put32(b, 22, 0x80000000u); }},
      {"absurd width", good, [](Bytes& b) { Put32(b, 18, 0x7FFFFFFF); }},
      {"absurd height", good, [](Bytes& b) { Put32(b, 22, 1000000); }},
      {"more rows than the file", good, [](Bytes& b) { Put32(b, 22, 3); }},
      {"wider than the file", good, [](Bytes& b) { Put32(b, 18, 5); }},
      {"pixel offset 0", good, [](Bytes& b) { Put32(b, 10, 0); }},
      {"pixel offset in the header", good, [](Bytes& b) { Put32(b, 10, 30); }},
      {"pixel offset past the end", good, [](Bytes& b) { Put32(b, 10, uint32_t(b.size() + 1)); }},
      {"pixel offset huge", good, [](Bytes& b) { Put32(b, 10, 0xFFFFFFF0u); }},
      {"pixels cut", good, [](Bytes& b) { b.resize(b.size() - 10); }},
      {"compressed", good, [](Bytes& b) { Put32(b, 30, 1); }},
      {"bit fields", good, [](Bytes& b) { Put32(b, 30, 3); }},
      {"palette of 300", good8, [](Bytes& b) { Put32(b, 46, 300); }},
      {"core header cut", MakeBmp(12, 24, kColours), [](Bytes& b) { b.resize(25); }},
      {"core header rows past the file", MakeBmp(12, 24, kColours), [](Bytes& b) { Put16(b, 20, 1000); }},
      {"core header absurd width", MakeBmp(12, 24, kColours), [](Bytes& b) { Put16(b, 18, 0xFFFF); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case edits its own copy, since many of them share one base file.
    Bytes b = c.base;
    c.edit(b);
    // The surface starts with a size and pixels, so the checks below prove that a failed decode
    // empties its output and does not leave the old picture in place.
    plat::Surface s(2, 2, 0x12345678u);
    EXPECT_FALSE(plat::DecodeBmp(b.data(), b.size(), &s));
    EXPECT_EQ(s.width, 0);
    EXPECT_EQ(s.height, 0);
    EXPECT_TRUE(s.pixels.empty());
  }
  plat::Surface s;
  // Null pointers must also answer false: missing data even when the size claims 100 bytes, and a
  // missing output surface even when the file is good.
  EXPECT_FALSE(plat::DecodeBmp(nullptr, 100, &s));
  EXPECT_FALSE(plat::DecodeBmp(good.data(), good.size(), nullptr));
}

// A BMP with the larger info headers (or 40 bytes followed by masks): pixels given top row
// first as raw 16- or 32-bit values, masks red, green, blue and alpha.
Bytes MakeMaskedBmp(int headerSize, int bits, uint32_t compression, const uint32_t (&masks)[4], int width,
                    const std::vector<uint32_t>& raw) {
  // The height follows from the number of values, so `raw` must hold a whole number of rows.
  const int height = int(raw.size()) / width;
  // With a 40-byte header the masks are extra bytes behind it: 12 for three masks (compression 3)
  // or 16 for four (compression 6). Larger headers contain the mask fields themselves, so they
  // need nothing extra.
  const size_t extra = headerSize == 40 && compression == 3 ? 12 : headerSize == 40 && compression == 6 ? 16 : 0;
  const size_t offset = 14 + headerSize + extra;
  const size_t stride = (size_t(width) * (bits / 8) + 3) / 4 * 4;
  Bytes b(offset + stride * height, 0xEE);
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 2, uint32_t(b.size()));
  Put32(b, 6, 0);
  Put32(b, 10, uint32_t(offset));
  Put32(b, 14, uint32_t(headerSize));
  Put32(b, 18, uint32_t(width));
  Put32(b, 22, uint32_t(height));
  Put16(b, 26, 1);
  Put16(b, 28, uint32_t(bits));
  Put32(b, 30, compression);
  // Clears everything from the compression field's end up to the pixels. The header sizes used
  // here make that distance a multiple of four, so the last write stops exactly at `offset` and
  // leaves the pixel area alone.
  for (size_t at = 34; at < offset; at += 4) Put32(b, at, 0);
  // The masks start at byte 54 in both layouts. The end check drops the alpha mask when only three
  // fit: after a 40-byte header the pixels then start at 66, while a fourth mask would reach 70.
  if (headerSize > 40 || extra)
    for (int i = 0; i < 4 && 54 + 4 * size_t(i) + 4 <= offset; ++i) Put32(b, 54 + 4 * i, masks[i]);
  if (headerSize >= 108) Put32(b, 70, 0x73524742);  // colour space "sRGB"
  for (int y = 0; y < height; ++y) {
    uint8_t* row = b.data() + offset + stride * (height - 1 - y);
    for (int x = 0; x < width; ++x) {
      const uint32_t v = raw[size_t(y) * width + x];
      // Writes the low bytes of each value, lowest first, so 16-, 24- and 32-bit pixels share this
      // loop.
      for (int k = 0; k < bits / 8; ++k) row[x * (bits / 8) + k] = uint8_t(v >> (8 * k));
    }
  }
  return b;
}

// What image editors write by default: the 108- and 124-byte headers, bit fields, 16-bit pixels.
TEST(BmpDecode, LargerHeadersMasksAndSixteenBits) {
  constexpr uint32_t kNoMasks[4] = {0, 0, 0, 0};
  constexpr uint32_t k565[4] = {0xF800, 0x07E0, 0x001F, 0};
  constexpr uint32_t k555[4] = {0x7C00, 0x03E0, 0x001F, 0};
  constexpr uint32_t k4444[4] = {0x0F00, 0x00F0, 0x000F, 0xF000};
  constexpr uint32_t kArgb[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
  constexpr uint32_t kRgba[4] = {0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF};
  constexpr uint32_t kXrgb[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0};
  constexpr uint32_t k1010102[4] = {0x3FF00000, 0x000FFC00, 0x000003FF, 0xC0000000};
  // Full, empty and middle values of each channel, three pixels per row, two rows.
  const std::vector<uint32_t> raw565 = {0xF800, 0x07E0, 0x001F, 0xFFFF, 0x0000, 0x8410};
  // Channels are widened to the full 0 to 255 range. In 0x8410 red and blue are 16 of 31, which
  // becomes 0x84, and green is 32 of 63, which becomes 0x82.
  const std::vector<uint32_t> want565 = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF,
                                         0xFFFFFFFF, 0xFF000000, 0xFF848284};
  // The value 0x8000 sets only the bit no 5-5-5 mask covers, and it must read as opaque black:
  // that bit is not alpha.
  const std::vector<uint32_t> raw555 = {0x7C00, 0x03E0, 0x001F, 0x7FFF, 0x8000, 0x4210};
  const std::vector<uint32_t> want555 = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF,
                                         0xFFFFFFFF, 0xFF000000, 0xFF848484};
  const std::vector<uint32_t> argb = {0x80112233, 0xFF445566, 0x00778899, 0x01AABBCC, 0xFEDDEEFF, 0x7F010203};
  std::vector<uint32_t> opaque;
  for (uint32_t c : argb) opaque.push_back(c | 0xFF000000u);
  std::vector<uint32_t> rgba;
  // Moves alpha from the top byte to the bottom one: 0x80112233 becomes 0x11223380. Decoding with
  // the matching masks has to give back the original.
  for (uint32_t c : argb) rgba.push_back(c << 8 | c >> 24);
  // Some cases store an alpha mask or alpha bits that must be ignored: when compression is 0 the
  // masks do not count, and without a stored alpha mask the pixels come out opaque. In the 10-bit
  // case blue is 512 of 1023, about 127.6, and is expected rounded to 0x80.
  struct Case {
    const char* name;
    int header, bits;
    uint32_t compression;
    const uint32_t (&masks)[4];
    std::vector<uint32_t> raw, want;
  } cases[] = {
      {"124 bytes, 16-bit 5-6-5", 124, 16, 3, k565, raw565, want565},
      {"108 bytes, 16-bit 5-6-5", 108, 16, 3, k565, raw565, want565},
      {"40 bytes and masks, 16-bit 5-6-5", 40, 16, 3, k565, raw565, want565},
      {"40 bytes, plain 16 bits are 5-5-5", 40, 16, 0, kNoMasks, raw555, want555},
      {"124 bytes, plain 16 bits are 5-5-5", 124, 16, 0, kNoMasks, raw555, want555},
      {"40 bytes and masks, 16-bit 5-5-5", 40, 16, 3, k555, raw555, want555},
      {"124 bytes, 16-bit 4-4-4-4 with alpha", 124, 16, 3, k4444, {0xF123, 0x0FFF}, {0xFF112233, 0x00FFFFFF}},
      {"124 bytes, 32-bit with alpha", 124, 32, 3, kArgb, argb, argb},
      {"108 bytes, 32-bit with alpha", 108, 32, 3, kArgb, argb, argb},
      {"56 bytes, 32-bit with alpha", 56, 32, 3, kArgb, argb, argb},
      {"124 bytes, 32-bit red in the top byte", 124, 32, 3, kRgba, rgba, argb},
      {"40 bytes and four masks", 40, 32, 6, kArgb, argb, argb},
      {"40 bytes and three masks: opaque", 40, 32, 3, kArgb, argb, opaque},
      {"124 bytes, 32-bit without an alpha mask", 124, 32, 3, kXrgb, argb, opaque},
      {"124 bytes, plain 32 bits are opaque", 124, 32, 0, kArgb, argb, opaque},
      {"124 bytes, 10-bit channels", 124, 32, 3, k1010102, {0xFFFFFFFF, 0x3FF00000 | 0x200}, {0xFFFFFFFF, 0x00FF0080}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Six values make two rows of three, which at 16 bits also gives padded rows; the cases with
    // two values make a single row.
    const int width = c.raw.size() == 6 ? 3 : 2;
    const Bytes file = MakeMaskedBmp(c.header, c.bits, c.compression, c.masks, width, c.raw);
    plat::Surface s;
    ASSERT_TRUE(plat::DecodeBmp(file.data(), file.size(), &s));
    EXPECT_EQ(s.width, width);
    EXPECT_EQ(s.height, int(c.raw.size()) / width);
    EXPECT_EQ(s.pixels, c.want);
  }
  // A 124-byte header before plain 24-bit pixels.
  Bytes pal = MakeMaskedBmp(124, 24, 0, kNoMasks, 3, {0x102030, 0x405060, 0x708090});
  plat::Surface s;
  ASSERT_TRUE(plat::DecodeBmp(pal.data(), pal.size(), &s));
  EXPECT_EQ(s.pixels, (std::vector<uint32_t>{0xFF102030, 0xFF405060, 0xFF708090}));
}

TEST(BmpDecode, MasksItCannotReadAreRefused) {
  constexpr uint32_t k565[4] = {0xF800, 0x07E0, 0x001F, 0};
  // The pixel values do not matter, because every file here has to be refused for its header or
  // masks.
  const std::vector<uint32_t> raw = {1, 2, 3, 4};
  struct Case {
    const char* name;
    Bytes file;
  } cases[] = {
      {"mask with a gap", MakeMaskedBmp(124, 16, 3, {0xF801, 0x07E0, 0x001E, 0}, 2, raw)},
      {"overlapping masks", MakeMaskedBmp(124, 32, 3, {0x00FF0000, 0x0001FF00, 0x000000FF, 0}, 2, raw)},
      {"alpha over a colour", MakeMaskedBmp(124, 32, 3, {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00FF0000}, 2, raw)},
      {"mask beyond 16 bits", MakeMaskedBmp(124, 16, 3, {0x1F800, 0x07E0, 0x001F, 0}, 2, raw)},
      {"no red mask", MakeMaskedBmp(124, 16, 3, {0, 0x07E0, 0x001F, 0}, 2, raw)},
      {"bit fields on 24 bits", MakeMaskedBmp(124, 24, 3, k565, 2, raw)},
      {"bit fields on 8 bits", MakeMaskedBmp(124, 8, 3, k565, 2, raw)},
      {"run-length pixels", MakeMaskedBmp(124, 8, 1, k565, 2, raw)},
      {"PNG pixels", MakeMaskedBmp(124, 32, 5, k565, 2, raw)},
      {"masks cut by the end of the file", [&] {
         // The masks fill bytes 54 to 65, so cutting at 60 keeps red and splits the green mask in
         // half.
         Bytes b = MakeMaskedBmp(40, 16, 3, k565, 2, raw);
         b.resize(60);
         return b;
       }()},
      {"pixel offset inside the masks", [&] {
         Bytes b = MakeMaskedBmp(40, 16, 3, k565, 2, raw);
         // This file keeps its full length; only the pixel offset is wrong, pointing into the
         // masks that end at 66.
         Put32(b, 10, 60);
         return b;
       }()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plat::Surface s(2, 2, 0x12345678u);
    EXPECT_FALSE(plat::DecodeBmp(c.file.data(), c.file.size(), &s));
    EXPECT_TRUE(s.pixels.empty());
  }
}

// --- DDS ---

constexpr uint32_t kAlphaPixels = 0x1, kFourCcFlag = 0x4, kRgb = 0x40;

// Packs four characters so that Put32 writes them in reading order, the first one in the lowest
// byte. The string must have at least four characters.
uint32_t FourCc(const char* s) {
  return uint32_t(uint8_t(s[0])) | uint32_t(uint8_t(s[1])) << 8 | uint32_t(uint8_t(s[2])) << 16 |
         uint32_t(uint8_t(s[3])) << 24;
}

Bytes DdsHeader(int width, int height, uint32_t pfFlags, uint32_t fourCc, uint32_t bits = 0,
                uint32_t r = 0, uint32_t g = 0, uint32_t b = 0, uint32_t a = 0) {
  // Four bytes of magic and a 124-byte header. Fields not set below stay 0, and pixel data is
  // appended after byte 128 by the caller.
  Bytes h(128, 0);
  Put32(h, 0, FourCc("DDS "));
  Put32(h, 4, 124);
  Put32(h, 8, 0x1007);  // caps, height, width, pixel format
  Put32(h, 12, uint32_t(height));
  Put32(h, 16, uint32_t(width));
  // The pixel format structure begins here with its own size, 32. Its flags, four-character code,
  // bit count and channel masks follow in that order.
  Put32(h, 76, 32);
  Put32(h, 80, pfFlags);
  Put32(h, 84, fourCc);
  Put32(h, 88, bits);
  Put32(h, 92, r);
  Put32(h, 96, g);
  Put32(h, 100, b);
  Put32(h, 104, a);
  Put32(h, 108, 0x1000);
  return h;
}

TEST(DdsDecode, UncompressedMasks) {
  struct Case {
    const char* name;
    // `raw` and `want` are equal only where the masks match the surface's own layout. With red in
    // the low byte, 0x11223344 must become 0x11443322. In the 10-bit case red is 512 of 1023,
    // about 127.6, and is expected as 0x7F, so this decoder rounds down; alpha 1 of 3 gives 0x55.
    uint32_t flags, r, g, b, a;
    std::vector<uint32_t> raw, want;
  } cases[] = {
      {"A8R8G8B8", kRgb | kAlphaPixels, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u,
       {0x11223344u, 0x80FF0000u, 0x00000000u, 0xFFFFFFFFu},
       {0x11223344u, 0x80FF0000u, 0x00000000u, 0xFFFFFFFFu}},
      {"A8B8G8R8", kRgb | kAlphaPixels, 0xFF, 0xFF00, 0xFF0000, 0xFF000000u,
       {0x11223344u, 0x80FF0000u, 0x00000000u, 0xFFFFFFFFu},
       {0x11443322u, 0x800000FFu, 0x00000000u, 0xFFFFFFFFu}},
      {"X8R8G8B8 (alpha mask without the alpha flag)", kRgb, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u,
       {0x11223344u, 0x80FF0000u, 0x00000000u, 0xFFFFFFFFu},
       {0xFF223344u, 0xFFFF0000u, 0xFF000000u, 0xFFFFFFFFu}},
      // Channels of other widths scale to 0..255: 2-bit alpha, 10-bit colour, red lowest.
      {"A2B10G10R10", kRgb | kAlphaPixels, 0x3FF, 0xFFC00, 0x3FF00000, 0xC0000000u,
       {0xC0000000u | 1023u << 20 | 512u, 0x40000000u | 1023u << 10 | 1u, 0, 0xFFFFFFFFu},
       {0xFF7F00FFu, 0x5500FF00u, 0, 0xFFFFFFFFu}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes file = DdsHeader(2, 2, c.flags, 0, 32, c.r, c.g, c.b, c.a);
    // Writing at the current size appends, so the four pixels follow the header directly, top row
    // first.
    for (uint32_t p : c.raw) Put32(file, file.size(), p);
    plat::Surface s;
    ASSERT_TRUE(plat::DecodeDds(file.data(), file.size(), &s));
    ASSERT_EQ(s.width, 2);
    ASSERT_EQ(s.height, 2);
    EXPECT_EQ(s.pixels, c.want);
  }
}

// A DXT1 colour block with end points c0 and c1 and the 16 2-bit indexes, row by row.
void Dxt1Block(Bytes& b, uint16_t c0, uint16_t c1, const int index[16]) {
  // The first pixel's index sits in the lowest two bits, and the sixteen indexes fill exactly 32
  // bits.
  uint32_t bits = 0;
  for (int i = 0; i < 16; ++i) bits |= uint32_t(index[i] & 3) << (2 * i);
  // The position is taken before the first write because each write grows the buffer. The block
  // adds eight bytes in all.
  const size_t at = b.size();
  Put16(b, at, c0);
  Put16(b, at + 2, c1);
  Put32(b, at + 4, bits);
}

TEST(DdsDecode, Dxt1FourAndThreeColourBlocks) {
  // The first two rows use all four indexes, in both directions, so a reversed bit order within a
  // row shows as wrong colours.
  const int idx[16] = {0, 1, 2, 3, 3, 2, 1, 0, 0, 0, 0, 0, 1, 1, 1, 1};
  Bytes file = DdsHeader(8, 4, kFourCcFlag, FourCc("DXT1"));
  Dxt1Block(file, 0xF800, 0x001F, idx);  // red > blue: four colours
  Dxt1Block(file, 0x001F, 0xF800, idx);  // blue < red: three colours and transparent
  plat::Surface s;
  ASSERT_TRUE(plat::DecodeDds(file.data(), file.size(), &s));
  ASSERT_EQ(s.width, 8);
  ASSERT_EQ(s.height, 4);
  const uint32_t red = 0xFFFF0000u, blue = 0xFF0000FFu;
  // With c0 greater than c1 as 16-bit numbers, the two middle colours lie at thirds: 2 * 255 / 3 =
  // 0xAA of the nearer end and 0x55 of the other.
  const uint32_t four[4] = {red, blue, 0xFFAA0055u, 0xFF5500AAu};
  // With c0 not greater than c1, index 2 is the halfway colour, 255 / 2 = 0x7F rounded down, and
  // index 3 is transparent black.
  const uint32_t three[4] = {blue, red, 0xFF7F007Fu, 0x00000000u};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      SCOPED_TRACE(testing::Message() << x << "," << y);
      EXPECT_EQ(s.Row(y)[x], four[idx[y * 4 + x]]);
      // The second block covers columns 4 to 7, which also checks that blocks are laid out from
      // left to right.
      EXPECT_EQ(s.Row(y)[x + 4], three[idx[y * 4 + x]]);
    }
}

TEST(DdsDecode, Dxt1PartialBlocksAtTheEdges) {
  // 5x6 needs 2x2 blocks; each block is one flat colour.
  const int zero[16] = {};
  Bytes file = DdsHeader(5, 6, kFourCcFlag, FourCc("DXT1"));
  const uint16_t colours[4] = {0xF800, 0x07E0, 0x001F, 0xFFFF};
  // All indexes are 0, so each block shows its c0 throughout. The blocks come in the order top
  // left, top right, bottom left, bottom right.
  for (uint16_t c : colours) Dxt1Block(file, c, 0, zero);
  plat::Surface s;
  ASSERT_TRUE(plat::DecodeDds(file.data(), file.size(), &s));
  ASSERT_EQ(s.width, 5);
  ASSERT_EQ(s.height, 6);
  // One pixel from each block, chosen near its borders. The right-hand blocks have only column 4
  // inside the picture and the lower ones only rows 4 and 5; the rest of each block must be
  // dropped.
  EXPECT_EQ(s.Row(0)[0], 0xFFFF0000u);
  EXPECT_EQ(s.Row(3)[4], 0xFF00FF00u);
  EXPECT_EQ(s.Row(5)[3], 0xFF0000FFu);
  EXPECT_EQ(s.Row(5)[4], 0xFFFFFFFFu);
}

TEST(DdsDecode, Dxt3AndDxt5Alpha) {
  const int zero[16] = {};
  // DXT3: 4-bit alpha per pixel, low nibble first.
  Bytes dxt3 = DdsHeader(4, 4, kFourCcFlag, FourCc("DXT3"));
  // Pixel i gets alpha i, two pixels to a byte: the first byte is 0x10 and the last 0xFE.
  for (int i = 0; i < 8; ++i) dxt3.push_back(uint8_t((2 * i) | (2 * i + 1) << 4));
  Dxt1Block(dxt3, 0x001F, 0xF800, zero);  // c0 <= c1 still means four colours outside DXT1
  plat::Surface s;
  ASSERT_TRUE(plat::DecodeDds(dxt3.data(), dxt3.size(), &s));
  // A 4-bit alpha is widened by multiplying by 17, so 15 becomes 255. The colour is the pure blue
  // of c0, as every index is 0.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(s.pixels[i], uint32_t(i * 17) << 24 | 0x0000FFu) << i;

  // DXT5: two end points and 3-bit indexes.
  struct Case {
    // If a0 is greater than a1, six values are spaced between them: index 2 is (6 * 200 + 60) / 7
    // = 180. Otherwise there are four, index 2 being (4 * 60 + 200) / 5 = 88, and indexes 6 and 7
    // stand for 0 and 255.
    uint8_t a0, a1;
    uint32_t table[8];
  } cases[] = {
      {200, 60, {200, 60, 180, 160, 140, 120, 100, 80}},
      {60, 200, {60, 200, 88, 116, 144, 172, 0, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.a0));
    Bytes dxt5 = DdsHeader(4, 4, kFourCcFlag, FourCc("DXT5"));
    dxt5.push_back(c.a0);
    dxt5.push_back(c.a1);
    uint64_t bits = 0;
    // Sixteen 3-bit indexes take 48 bits, written below as six bytes, lowest first. Counting
    // modulo 8 uses each table entry twice, and some indexes straddle two bytes.
    for (int i = 0; i < 16; ++i) bits |= uint64_t(i % 8) << (3 * i);
    for (int i = 0; i < 6; ++i) dxt5.push_back(uint8_t(bits >> (8 * i)));
    Dxt1Block(dxt5, 0xFFFF, 0, zero);
    ASSERT_TRUE(plat::DecodeDds(dxt5.data(), dxt5.size(), &s));
    for (int i = 0; i < 16; ++i) EXPECT_EQ(s.pixels[i], c.table[i % 8] << 24 | 0xFFFFFFu) << i;
  }
}

TEST(DdsDecode, MalformedFilesAnswerFalse) {
  Bytes good = DdsHeader(4, 4, kFourCcFlag, FourCc("DXT1"));
  // A 4 x 4 picture is one DXT1 block of eight bytes; the uncompressed base below needs 2 * 2 * 4
  // = 16. Neither has a byte to spare, so cutting one or claiming a larger picture must fail.
  good.resize(128 + 8);
  Bytes raw = DdsHeader(2, 2, kRgb, 0, 32, 0xFF0000, 0xFF00, 0xFF);
  raw.resize(128 + 16);
  {
    // Both bases must decode first; otherwise the cases below could fail for a reason other than
    // their edit.
    plat::Surface s;
    ASSERT_TRUE(plat::DecodeDds(good.data(), good.size(), &s));
    ASSERT_TRUE(plat::DecodeDds(raw.data(), raw.size(), &s));
  }
  // `base` is a reference to one of the two files above, and the loop copies it before editing.
  // The 24-bit case would need only 12 of the 16 pixel bytes, so it is the format that is refused
  // there, not the length.
  struct Case {
    const char* name;
    const Bytes& base;
    std::function<void(Bytes&)> edit;
  } cases[] = {
      {"empty", good, [](Bytes& b) { b.clear(); }},
      {"header cut", good, [](Bytes& b) { b.resize(127); }},
      {"wrong magic", good, [](Bytes& b) { b[3] = 'X'; }},
      {"header size", good, [](Bytes& b) { Put32(b, 4, 100); }},
      {"pixel format size", good, [](Bytes& b) { Put32(b, 76, 24); }},
      {"width 0", good, [](Bytes& b) { Put32(b, 16, 0); }},
      {"height 0", good, [](Bytes& b) { Put32(b, 12, 0); }},
      {"absurd width", good, [](Bytes& b) { Put32(b, 16, 0xFFFFFFFFu); }},
      {"absurd height", good, [](Bytes& b) { Put32(b, 12, 100000); }},
      {"blocks cut", good, [](Bytes& b) { b.resize(b.size() - 1); }},
      {"more blocks than the file", good, [](Bytes& b) { Put32(b, 16, 8); }},
      {"DXT2", good, [](Bytes& b) { Put32(b, 84, FourCc("DXT2")); }},
      {"DX10", good, [](Bytes& b) { Put32(b, 84, FourCc("DX10")); }},
      {"no format flags", good, [](Bytes& b) { Put32(b, 80, 0); }},
      {"pixels cut", raw, [](Bytes& b) { b.resize(b.size() - 1); }},
      {"more rows than the file", raw, [](Bytes& b) { Put32(b, 12, 3); }},
      {"24 bits", raw, [](Bytes& b) { Put32(b, 88, 24); }},
      {"0 bits", raw, [](Bytes& b) { Put32(b, 88, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes b = c.base;
    c.edit(b);
    // As in the BMP cases, the output starts filled so that a failed decode is seen to empty it.
    plat::Surface s(2, 2, 0x12345678u);
    EXPECT_FALSE(plat::DecodeDds(b.data(), b.size(), &s));
    EXPECT_EQ(s.width, 0);
    EXPECT_TRUE(s.pixels.empty());
  }
}

}  // namespace
