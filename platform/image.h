// Picture decoders: BMP and DDS files to ARGB pixels.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/surface.h"

namespace plat {

// A complete BMP file: a 12-byte core header or a 40-, 52-, 56-, 108- or
// 124-byte info header; 8 bits with a palette, 16 bits (5-5-5, or the file's
// channel masks), 24 bits, 32 bits (opaque, or through the file's masks with
// alpha when it has an alpha mask); rows bottom-up or top-down. False, leaving
// out empty, for anything malformed or compressed.
bool DecodeBmp(const uint8_t* data, size_t size, Surface* out);

// A DDS file: uncompressed 32-bit with channel masks, or DXT1/3/5.
bool DecodeDds(const uint8_t* data, size_t size, Surface* out);

// Pixels equal to the key in all four channels become transparent black.
void ApplyColorKey(Surface* image, uint32_t key);

}  // namespace plat
