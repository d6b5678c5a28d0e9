#include "tools/art/picture_files.h"


namespace art {

namespace {

void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

Color FileColor(Color c, Keying keying) {
  Color rgb = c & 0xFFFFFF;
  const Color key = kColorKey & 0xFFFFFF;
  if (keying == Keying::kSprite && AlphaOf(c) == 0) return key;
  // A drawn pixel must never read back as transparent, nor a surface hold the key.
  if (rgb == key) rgb = 0x008081;
  return rgb;
}

}  // namespace

std::vector<uint8_t> EncodeBmp24(const Image& image, Keying keying) {
  const int w = image.width(), h = image.height();
  const uint32_t row = uint32_t(w * 3 + 3) & ~3u;
  const uint32_t dataSize = row * uint32_t(h);
  std::vector<uint8_t> out;
  out.reserve(54 + dataSize);
  out.push_back('B');
  out.push_back('M');
  Put32(out, 54 + dataSize);  // file size
  Put32(out, 0);              // reserved
  Put32(out, 54);             // pixel data offset
  Put32(out, 40);             // header size
  Put32(out, uint32_t(w));
  Put32(out, uint32_t(h));
  Put16(out, 1);   // planes
  Put16(out, 24);  // bits per pixel
  Put32(out, 0);   // no compression
  Put32(out, dataSize);
  Put32(out, 2835);  // 72 dpi
  Put32(out, 2835);
  Put32(out, 0);
  Put32(out, 0);
  for (int y = h - 1; y >= 0; --y) {
    for (int x = 0; x < w; ++x) {
      Color c = FileColor(image.Get(x, y), keying);
      out.push_back(uint8_t(c));
      out.push_back(uint8_t(c >> 8));
      out.push_back(uint8_t(c >> 16));
    }
    for (uint32_t pad = uint32_t(w) * 3; pad < row; ++pad) out.push_back(0);
  }
  return out;
}

std::vector<uint8_t> EncodeDdsArgb(const Image& image) {
  const uint32_t w = uint32_t(image.width()), h = uint32_t(image.height());
  std::vector<uint8_t> out;
  out.reserve(128 + w * h * 4);
  for (char c : {'D', 'D', 'S', ' '}) out.push_back(uint8_t(c));
  Put32(out, 124);                             // header size
  Put32(out, 0x1 | 0x2 | 0x4 | 0x8 | 0x1000);  // caps, height, width, pitch, pixel format
  Put32(out, h);
  Put32(out, w);
  Put32(out, w * 4);  // pitch
  Put32(out, 0);      // depth
  Put32(out, 0);      // mip levels
  for (int i = 0; i < 11; ++i) Put32(out, 0);
  Put32(out, 32);           // pixel format size
  Put32(out, 0x1 | 0x40);   // alpha pixels, RGB
  Put32(out, 0);            // no FourCC
  Put32(out, 32);           // bits per pixel
  Put32(out, 0x00FF0000);   // red
  Put32(out, 0x0000FF00);   // green
  Put32(out, 0x000000FF);   // blue
  Put32(out, 0xFF000000);   // alpha
  Put32(out, 0x1000);       // texture
  for (int i = 0; i < 4; ++i) Put32(out, 0);
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x) Put32(out, image.Get(int(x), int(y)));
  return out;
}

}  // namespace art
