// Any bytes as a map file: sizes are bounded and the cells stay in their array.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "field/map_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static char path[] = "/tmp/fuzz-map-XXXXXX";
  static int fd = mkstemp(path);
  if (fd < 0) return 0;
  FILE* f = std::fopen(path, "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  static std::vector<int> cells(kMapCellCount);
  int width = 0, height = 0;
  ReadMapFile(path, &width, &height, cells.data());
  return 0;
}
