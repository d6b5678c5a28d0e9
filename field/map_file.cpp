#include "field/map_file.h"

#include <cstdio>

#include "platform/files.h"

bool ReadMapFile(const char* path, int* width, int* height, int* cells) {
  FILE* f = plat::OpenFile(path, "rb");
  if (!f) return false;
  int w = plat::GetW(f);
  int h = plat::GetW(f);
  *width = w;
  *height = h;
  bool ended = std::feof(f) != 0;
  // Rows of no width hold no words: a huge height then has nothing to walk.
  if (w <= 0) h = 0;
  for (int y = 0; y < h; ++y) {
    // Past the end every word reads -1; the rows still inside the array take it
    // without reading on, so a bad size in a short file cannot stall the load.
    if (ended && y >= kMapMaxSize) break;
    for (int x = 0; x < w; ++x) {
      if (ended && x >= kMapMaxSize) break;
      int v = ended ? -1 : plat::GetW(f);
      if (!ended && std::feof(f)) ended = true;
      if (x < kMapMaxSize && y < kMapMaxSize) cells[MapCellIndex(x, y)] = v;
    }
  }
  std::fclose(f);
  return true;
}

std::vector<int32_t> EncodeMapFile(int width, int height, const std::vector<int32_t>& rowCells) {
  std::vector<int32_t> words;
  words.reserve(2 + rowCells.size());
  words.push_back(width);
  words.push_back(height);
  words.insert(words.end(), rowCells.begin(), rowCells.end());
  return words;
}
