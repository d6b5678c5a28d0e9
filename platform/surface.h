// Pixel storage of the software device: surfaces and textures are ARGB images.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat {

// Row-major, top row first, one 0xAARRGGBB word per pixel.
struct Surface {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;

  Surface() = default;
  Surface(int w, int h, uint32_t fill = 0) : width(w), height(h), pixels(size_t(w) * size_t(h), fill) {}
  uint32_t* Row(int y) { return pixels.data() + size_t(y) * size_t(width); }
  const uint32_t* Row(int y) const { return pixels.data() + size_t(y) * size_t(width); }
};

// A texture is one level of pixels; render-target textures are drawn into.
struct Texture {
  Surface level0;
  bool renderTarget = false;
};

}  // namespace plat
