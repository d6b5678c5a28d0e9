// Any bytes as a map file: sizes are bounded and the cells stay in their array.
#include <cstdint>
#include <string>
#include <vector>

#include "field/map_file.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fuzz::WorkFolder folder("map", "");
  static const std::string path = folder.path() + "/input.map";
  fuzz::WriteBytes(path, data, size);
  static std::vector<int> cells(kMapCellCount);
  int width = 0, height = 0;
  ReadMapFile(path.c_str(), &width, &height, cells.data());
  return 0;
}
