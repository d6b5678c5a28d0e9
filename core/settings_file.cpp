// Reading and in-place rewriting of the settings file.
#include "core/settings_file.h"

#include <cstdio>

#include "platform/files.h"

const char kSettingsFilePath[] = "save\\fullscreen";

namespace {

constexpr int kFirstPadEntry = 4;
constexpr int kLastPadEntry = 10;

// Writes count words at byte offset; the file is opened "r+b" so it is never created.
bool RewriteWords(long offset, const int* words, int count) {
  FILE* f = plat::OpenFile(kSettingsFilePath, "r+b");
  if (!f) return false;
  bool ok = std::fseek(f, offset, SEEK_SET) == 0;
  for (int i = 0; ok && i < count; ++i) plat::PutW(words[i], f);
  ok = ok && !std::ferror(f);
  return std::fclose(f) == 0 && ok;
}

}  // namespace

bool ReadDisplayMode(int* mode) {
  FILE* f = plat::OpenFile(kSettingsFilePath, "rb");
  if (!f) return false;
  *mode = plat::GetW(f);
  std::fclose(f);
  return true;
}

bool ReadPadAssignment(int* padMap) {
  FILE* f = plat::OpenFile(kSettingsFilePath, "rb");
  if (!f) return false;
  std::fseek(f, 4, SEEK_SET);
  for (int i = kFirstPadEntry; i <= kLastPadEntry; ++i) padMap[i] = plat::GetW(f);
  std::fclose(f);
  return true;
}

bool WriteDisplayMode(int mode) { return RewriteWords(0, &mode, 1); }

bool WritePadAssignment(const int* padMap) {
  return RewriteWords(4, padMap + kFirstPadEntry, kLastPadEntry - kFirstPadEntry + 1);
}
