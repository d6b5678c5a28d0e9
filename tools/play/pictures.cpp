// Frames written as pictures: PNG through libpng, BMP through SDL. Each is written
// beside its target and renamed into place, so a failed write leaves no half file.
#include <SDL.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "tools/play/session.h"

namespace play {

namespace {

bool WritePng(const std::string& path, const uint32_t* argb, int w, int h) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  std::vector<uint8_t> row(size_t(w) * 3);
  bool ok = false;
  // libpng reports an error by jumping back here with a nonzero value, which skips the block and
  // leaves ok false. The row buffer is created before this point so that the jump passes over no
  // destructor.
  if (png && info && !setjmp(png_jmpbuf(png))) {
    png_init_io(png, f);
    png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y) {
      const uint32_t* src = argb + size_t(y) * w;
      for (int x = 0; x < w; ++x) {
        // Drops the top byte and stores red first: 0x00FF8000 becomes 255, 128, 0.
        row[3 * x] = uint8_t(src[x] >> 16);
        row[3 * x + 1] = uint8_t(src[x] >> 8);
        row[3 * x + 2] = uint8_t(src[x]);
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    ok = true;
  }
  png_destroy_write_struct(&png, &info);
  // fclose comes first so the file is closed even after a failure; its result counts because
  // buffered data may only be written now.
  return std::fclose(f) == 0 && ok;
}

bool WriteBmp(const std::string& path, const uint32_t* argb, int w, int h) {
  // The surface borrows the caller's pixels, so freeing it leaves them in place.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(argb), w, h, 32, w * 4,
                                                      SDL_PIXELFORMAT_ARGB8888);
  if (!s) return false;
  // 24 bits, so that no viewer reads the unused alpha as transparency.
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_BGR24, 0);
  SDL_FreeSurface(s);
  if (!rgb) return false;
  bool ok = SDL_SaveBMP(rgb, path.c_str()) == 0;
  SDL_FreeSurface(rgb);
  return ok;
}

}  // namespace

bool WritePicture(const std::string& path, const uint32_t* argb, int width, int height, std::string* error) {
  if (!argb) {
    *error = "no frame has been drawn";
    return false;
  }
  std::string temp = path + ".part";
  // Tested on path because temp ends in ".part". The match is case-sensitive, and any other ending
  // gives a PNG.
  bool bmp = path.size() > 4 && path.compare(path.size() - 4, 4, ".bmp") == 0;
  bool ok = bmp ? WriteBmp(temp, argb, width, height) : WritePng(temp, argb, width, height);
  std::error_code ec;
  if (ok) std::filesystem::rename(temp, path, ec);
  if (!ok || ec) {
    // This call overwrites ec, so the outcome has to be decided before it.
    std::filesystem::remove(temp, ec);
    *error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace play
