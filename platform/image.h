// Picture decoders: BMP and DDS files to ARGB pixels.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/surface.h"

namespace plat {

// A complete BMP file (12- or 40-byte header; 8, 24 or 32 bits per pixel;
// rows bottom-up). False, leaving out empty, for anything malformed.
bool DecodeBmp(const uint8_t* data, size_t size, Surface* out);

// A DDS file: uncompressed 32-bit with channel masks, or DXT1/3/5.
bool DecodeDds(const uint8_t* data, size_t size, Surface* out);

// Pixels equal to the key in all four channels become transparent black.
void ApplyColorKey(Surface* image, uint32_t key);

}  // namespace plat
