// BMP header reading and the square power-of-two canvas for sprite pictures.
//
// Sprite files may lack their leading 'B'; every offset in such a file is one
// less (the shift). The files come from disk, so every size taken from a
// header is checked against the file's length before it is used.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "framework/dx_system.h"
#include "platform/files.h"
#include "platform/gfx.h"

namespace {

bool ReadAt(FILE* f, long offset, void* to, size_t n) {
  return offset >= 0 && std::fseek(f, offset, SEEK_SET) == 0 && std::fread(to, 1, n, f) == n;
}

uint32_t Le(const uint8_t* p, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | p[i];
  return v;
}

void PutLe(uint8_t* p, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) p[i] = uint8_t(v >> (8 * i));
}

int64_t FileLength(FILE* f) {
  if (std::fseek(f, 0, SEEK_END) != 0) return -1;
  long n = std::ftell(f);
  return n < 0 ? -1 : int64_t(n);
}

// The memory image returned by LoadBmpPow2 is freed with std::free.
uint8_t* Allocate(int64_t n) { return static_cast<uint8_t*>(std::calloc(size_t(n > 0 ? n : 1), 1)); }

}  // namespace

bool CDxSystem::ReadBmpSize(FILE* file, int* width, int* height, int shift) {
  if (!file || !width || !height) return false;
  uint8_t b[12];
  if (!ReadAt(file, 14 - shift, b, 4)) return false;
  uint32_t headerSize = Le(b, 4);
  if (headerSize == 12) {
    if (std::fread(b, 1, 4, file) != 4) return false;
    *width = int(Le(b, 2));
    *height = int(Le(b + 2, 2));
    return true;
  }
  if (headerSize == 40) {
    if (std::fread(b, 1, 8, file) != 8) return false;
    *width = int(Le(b, 4));
    *height = int(Le(b + 4, 4));
    return true;
  }
  return false;
}

bool CDxSystem::GetBmpSize(const char* path, int* width, int* height) {
  FILE* f = plat::OpenFile(path, "rb");
  if (!f) return false;
  bool ok = ReadBmpSize(f, width, height, 0);
  std::fclose(f);
  return ok;
}

bool CDxSystem::LoadBmpPow2(const char* path, uint8_t** buffer, int* width, int* height, int* size) {
  if (!buffer || !width || !height || !size) return false;
  FILE* f = plat::OpenFile(path, "rb");
  if (!f) return false;
  uint8_t* canvas = nullptr;
  auto fail = [&] {
    std::free(canvas);
    std::fclose(f);
    return false;
  };

  const int64_t length = FileLength(f);
  uint8_t magic[2];
  if (length < 0 || !ReadAt(f, 0, magic, 2)) return fail();
  int shift;
  if (magic[0] == 'B' && magic[1] == 'M')
    shift = 0;
  else if (magic[0] == 'M')
    shift = 1;  // the leading 'B' is missing
  else
    return fail();

  int w = 0, h = 0;
  if (!ReadBmpSize(f, &w, &h, shift) || w < 0) return fail();
  int side = 8;
  while (side < w && side <= plat::kMaxTextureSize) side *= 2;
  while (side < h && side <= plat::kMaxTextureSize) side *= 2;
  if (side > plat::kMaxTextureSize) return fail();

  uint8_t b[4];
  if (!ReadAt(f, 10 - shift, b, 4)) return fail();
  const int64_t dataOffset = Le(b, 4);
  if (!ReadAt(f, 14 - shift, b, 4)) return fail();
  const uint32_t headerSize = Le(b, 4);
  if (dataOffset == 0 || (headerSize != 12 && headerSize != 40)) return fail();
  if (!ReadAt(f, (headerSize == 12 ? 24 : 28) - shift, b, 2)) return fail();
  const int bytesPerPixel = int(Le(b, 2)) / 8;
  // The headers end before the pixel data, and both lie within the file.
  if (dataOffset < 14 + int64_t(headerSize) || dataOffset - shift > length) return fail();
  const int64_t canvasSize = int64_t(bytesPerPixel) * side * side + dataOffset;
  if (canvasSize > INT32_MAX) return fail();

  if (w == side && h == side) {
    // Already a square of the right size: the whole file, completed with its 'B'.
    int64_t total = length + shift;
    if (total > INT32_MAX) return fail();
    canvas = Allocate(total);
    if (!canvas) return fail();
    canvas[0] = 'B';
    if (!ReadAt(f, 0, canvas + shift, size_t(length))) return fail();
    std::fclose(f);
    *buffer = canvas;
    *width = *height = side;
    *size = int(total);
    return true;
  }

  // Headers and palette, then the picture's rows, bottom row first, so that
  // the picture shows in the canvas's top-left corner.
  const int64_t rowBytes = (int64_t(bytesPerPixel) * w + 3) & ~int64_t(3);
  const int64_t canvasRow = int64_t(bytesPerPixel) * side;
  const int64_t rows = h > 0 ? h : 0;
  if (dataOffset - shift + rowBytes * rows > length) return fail();  // cut short
  canvas = Allocate(canvasSize);
  if (!canvas) return fail();
  canvas[0] = 'B';
  if (!ReadAt(f, 0, canvas + shift, size_t(dataOffset - shift))) return fail();
  for (int64_t i = 0; i < rows; ++i) {
    uint8_t* row = canvas + dataOffset + canvasRow * (i + side - rows);
    if (rowBytes && std::fread(row, 1, size_t(rowBytes), f) != size_t(rowBytes)) return fail();
  }
  if (headerSize == 12) {
    PutLe(canvas + 18, uint32_t(side), 2);
    PutLe(canvas + 20, uint32_t(side), 2);
  } else {
    PutLe(canvas + 18, uint32_t(side), 4);
    PutLe(canvas + 22, uint32_t(side), 4);
  }
  std::fclose(f);
  *buffer = canvas;
  *width = *height = side;
  *size = int(canvasSize);
  return true;
}
