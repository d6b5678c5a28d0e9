// Picture file encoders: BMP for sprites and surfaces, DDS for the spotlight mask.
#pragma once
#include <cstdint>
#include <vector>

#include "tools/art/image.h"

namespace art {

// How a picture's transparent pixels reach the file.
enum class Keying {
  kSprite,   // alpha 0 becomes the colour key; opaque pixels never equal it
  kSurface,  // fully opaque; a pixel that would equal the key is nudged off it
};

// A complete 24-bit BMP (40-byte header, rows bottom-up, padded to 4 bytes).
std::vector<uint8_t> EncodeBmp24(const Image& image, Keying keying);

// An uncompressed 32-bit DDS with alpha (A8R8G8B8 masks), one level.
std::vector<uint8_t> EncodeDdsArgb(const Image& image);

}  // namespace art
