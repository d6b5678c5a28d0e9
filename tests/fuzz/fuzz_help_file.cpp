// Untrusted bytes as a help file: the reader keeps to its text buffer, ends the
// text within it, and gives at most eight related ids. The first byte chooses
// the wanted chunk and whether a related list (and the gauge topic) is read.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "menus/help_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const int wanted = data[0] & 0x3F;
  const bool related = (data[0] & 0x40) != 0;
  const bool gauge = (data[0] & 0x80) != 0;
  // A stream over a copy, since fmemopen wants a writable buffer; an empty file
  // still needs one byte of room.
  const size_t length = size - 1;
  char* bytes = static_cast<char*>(std::malloc(length ? length : 1));
  if (length) std::memcpy(bytes, data + 1, length);
  std::FILE* file = length ? fmemopen(bytes, length, "rb") : std::tmpfile();
  if (!file) {
    std::free(bytes);
    return 0;
  }

  // The buffer is exactly the screens' size, so ASan sees any write past it.
  char* text = static_cast<char*>(std::malloc(help::kTextBufferSize));
  help::Entry entry;
  help::ReadStream(file, wanted, related, gauge, text, &entry);
  if (std::memchr(text, 0, help::kTextBufferSize) == nullptr) std::abort();
  if (std::strlen(text) > size_t(help::kTextLimit)) std::abort();
  if (entry.relatedCount < 0 || entry.relatedCount > help::kMaxRelated) std::abort();
  if (!related && entry.relatedCount != 0) std::abort();

  std::fclose(file);
  std::free(text);
  std::free(bytes);
  return 0;
}
