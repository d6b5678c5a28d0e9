#include "core/packed_text.h"

#include "platform/files.h"

namespace {

// Bytes at p, p+1, p+2 of a text; fields after its terminator hold 128.
template <typename Emit>
void PackWords(const char* text, Emit emit) {
  bool ended = false;
  for (int p = 0; p < 510 && !ended; p += 3) {
    int32_t word = 0;
    for (int k = 0; k < 3; ++k) {
      int field = 128;
      if (!ended) {
        signed char c = static_cast<signed char>(text[p + k]);
        field = c + 128;
        if (c == 0) ended = true;
      }
      word += field << (10 * k);
    }
    emit(word);
  }
}

// Unpacks words given by next() into text; returns nothing, always terminates.
template <typename Next>
void UnpackWords(char* text, size_t size, Next next) {
  if (size == 0) return;
  size_t out = 0;
  bool ended = false;
  for (int p = 0; p < 500 && !ended; p += 3) {
    int32_t w = next();
    for (int k = 0; k < 3; ++k) {
      int value = w % 1024 - 128;  // keeps the sign of w, like the runtime's division
      if (out + 1 < size) text[out++] = static_cast<char>(value);
      if (value == 0) {
        ended = true;
        break;
      }
      w /= 1024;
    }
  }
  text[out < size ? out : size - 1] = 0;
}

}  // namespace

void WritePackedText(const char* text, FILE* file) {
  PackWords(text, [&](int32_t w) { plat::PutW(w, file); });
}

void ReadPackedText(char* text, FILE* file, size_t bufferSize) {
  UnpackWords(text, bufferSize, [&] { return plat::GetW(file); });
}

std::vector<int32_t> PackText(const char* text) {
  std::vector<int32_t> words;
  PackWords(text, [&](int32_t w) { words.push_back(w); });
  return words;
}

void UnpackText(const std::vector<int32_t>& words, size_t* pos, char* text, size_t bufferSize) {
  UnpackWords(text, bufferSize, [&]() -> int32_t { return *pos < words.size() ? words[(*pos)++] : ((*pos)++, -1); });
}
