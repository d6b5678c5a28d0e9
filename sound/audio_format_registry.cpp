/*
 * Searches a fixed table from the front, comparing extensions with TextEqualsNoCase. Register
 * takes the matching entry or the first free one, and only Clear empties entries, all at once, so
 * used entries stay contiguous and a lookup can stop at the first empty one. Stored and returned
 * readers both come from CreateInstance, so the caller's own reader is not kept.
 */
#include "sound/audio_format_registry.h"

#include <cstdlib>
#include <cstring>

CAudioFormatRegistry gAudioFormatRegistry;

namespace {

bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
unsigned char Fold(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }

}  // namespace

bool TextEqualsNoCase(const char* a, const char* b) {
  if (!a || !b) return a == b;
  const auto* p = reinterpret_cast<const unsigned char*>(a);
  const auto* q = reinterpret_cast<const unsigned char*>(b);
  for (;;) {
    // Tested before folding because a second byte can look like an ASCII letter: 83 41 and 83 61
    // are different characters.
    if (IsLeadByte(*p) || IsLeadByte(*q)) {
      // A double-byte character: both bytes must match exactly.
      if (*p != *q) return false;
      ++p, ++q;
      if (*p != *q) return false;
      if (*p == 0) return true;
      ++p, ++q;
      continue;
    }
    if (Fold(*p) != Fold(*q)) return false;
    if (*p == 0) return true;
    ++p, ++q;
  }
}

bool CAudioFormatRegistry::Register(const char* extension, CQaAudioFile& reader) {
  if (!extension) return false;
  for (Entry& e : entries) {
    if (e.prototype && !TextEqualsNoCase(e.extension, extension)) continue;
    // Both new objects are made before the old pair is released, so a failure leaves the existing
    // registration intact.
    char* copy = strdup(extension);
    if (!copy) return false;
    CQaAudioFile* prototype = reader.CreateInstance();
    if (!prototype) {
      std::free(copy);
      return false;
    }
    DestroyAudioFile(e.prototype);
    std::free(e.extension);
    e.prototype = prototype;
    e.extension = copy;
    return true;
  }
  return false;
}

CQaAudioFile* CAudioFormatRegistry::CreateForExtension(const char* extension) {
  if (!extension) return nullptr;
  for (Entry& e : entries) {
    if (!e.extension) return nullptr;
    if (TextEqualsNoCase(e.extension, extension))
      return e.prototype ? e.prototype->CreateInstance() : nullptr;
  }
  return nullptr;
}

void CAudioFormatRegistry::Clear() {
  for (Entry& e : entries) {
    DestroyAudioFile(e.prototype);
    std::free(e.extension);
    e = Entry{};
  }
}
