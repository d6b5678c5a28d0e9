// Untrusted bytes as the settings file: the display mode and the pad assignment
// read from it are safe to use, and writing back what was read changes nothing in
// a file that holds all eight words.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/settings_file.h"
#include "framework/dx_system.h"
#include "platform/files.h"
#include "tests/fuzz/fuzz_support.h"

namespace {


int WordAt(const uint8_t* data, size_t size, size_t index) {
  if (size < 4 * (index + 1)) return -1;
  const uint8_t* b = data + 4 * index;
  return int(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fuzz::WorkFolder folder("settings", "save");
  folder.Enter();
  fuzz::WriteBytes(plat::HostPath(kSettingsFilePath), data, size);

  int mode = 0;
  int pad[11] = {3, 0, 1, 2, 4, 5, 6, 7, 8, 9, 10};
  if (!ReadDisplayMode(&mode) || !ReadPadAssignment(pad)) std::abort();
  if (mode != WordAt(data, size, 0)) __builtin_trap();
  for (int i = 4; i <= 10; ++i) {
    if (pad[i] != WordAt(data, size, size_t(i - 3))) __builtin_trap();
    gDx.GetPad(pad[i]);  // any index reads as idle or a real counter
  }

  if (!WriteDisplayMode(mode) || !WritePadAssignment(pad)) std::abort();
  if (size >= 32) {
    std::vector<uint8_t> after;
    plat::ReadWholeFile(kSettingsFilePath, after);
    if (after.size() != size || std::memcmp(after.data(), data, size) != 0) __builtin_trap();
  }
  folder.Leave();
  return 0;
}
