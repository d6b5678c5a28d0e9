// The help file reader shared by the item and skill details, the help window and
// the world map.
#include "menus/help_file.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "core/tables.h"
#include "core/window.h"
#include "menus/id_names.h"
#include "platform/files.h"

namespace help {

const char kMissingText[] = "\nヘルプが用意されていません。";
const char kTooLongText[] = "\nヘルプ文が長すぎます。";

namespace {

// The value of a token's leading decimal number, 0 if it has none; out-of-range
// values are clamped rather than left to atoi.
int TokenValue(const char* token) {
  long v = std::strtol(token, nullptr, 10);
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

void SetText(char* text, const char* message) {
  std::strncpy(text, message, kTextBufferSize - 1);
  text[kTextBufferSize - 1] = 0;
}

}  // namespace

void FileName(Family family, int n, char* out, int size) {
  const int file = n / kEntriesPerFile;
  switch (family) {
    case Family::kItem:
      std::snprintf(out, size_t(size), "data\\help\\item%02d", file);
      break;
    case Family::kSkill:
      std::snprintf(out, size_t(size), "data\\help\\skill%d", file);
      break;
    case Family::kPage:
      std::snprintf(out, size_t(size), "data\\help\\help%02d", file);
      break;
  }
}

void ReadStream(std::FILE* file, int wantedChunk, bool readRelated, bool addGaugeTopic, char* text,
                Entry* entry) {
  *entry = Entry{};
  // The text: chunks before the wanted one are read into the same buffer and dropped.
  // Past the end of the file every read counts as one more byte, so a file that
  // ends early runs into the length limit.
  int i = 0;
  int chunk = 0;
  for (;;) {
    const int c = std::fgetc(file);
    if (c == '*') {
      if (chunk == wantedChunk) {
        text[i] = 0;
        break;
      }
      if (chunk < INT_MAX) ++chunk;
      i = 0;
      continue;
    }
    text[i] = c == EOF ? 0 : static_cast<char>(c);
    if (++i > kTextLimit) {
      SetText(text, kTooLongText);
      return;
    }
  }
  if (!readRelated) return;

  // The related list: up to 8 tokens, each at most 60 bytes ended by ',' or '*'.
  // The end of the file ends the list as '*' would.
  int ender = -1;  // index of the token that ended the list
  bool byStar = false;
  for (int k = 0; k < kMaxRelated; ++k) {
    char token[64];
    int len = 0;
    int delimiter = 0;
    while (len < kTokenLimit) {
      const int c = std::fgetc(file);
      if (c == EOF) {
        delimiter = EOF;
        break;
      }
      token[len++] = static_cast<char>(c);
      if (c == ',' || c == '*') {
        delimiter = c;
        break;
      }
    }
    token[len] = 0;
    entry->related[k] = TokenValue(token);
    if (delimiter == '*' || delimiter == EOF) {
      const int held = delimiter == '*' ? len - 1 : len;
      entry->relatedCount = k + (held > 0 ? 1 : 0);
      ender = k;
      byStar = delimiter == '*';
      break;
    }
  }
  if (ender < 0) entry->relatedCount = kMaxRelated;
  if (addGaugeTopic && byStar && ender < kMaxRelated - 1) entry->related[entry->relatedCount++] = helpid::kActionGauge;
}

void ReadEntry(Family family, int n, bool readRelated, char* text, Entry* entry) {
  *entry = Entry{};
  char path[64];
  FileName(family, n, path, sizeof path);
  std::FILE* file = plat::OpenFile(path, "rb");
  if (!file) {
    SetText(text, kMissingText);
    return;
  }
  const int k = n % kEntriesPerFile;
  const bool related = readRelated && family != Family::kItem;
  const int wanted = family == Family::kItem ? k : 2 * k;
  const bool gauge = family == Family::kSkill && n >= 0 && n < kSkillCount;
  ReadStream(file, wanted, related, gauge, text, entry);
  std::fclose(file);
}

void SetupReadingWindow(CWindow* window, Family family, int n, bool readRelated) {
  window->mode = n;
  FreeText(window);
  char* text = new char[kTextBufferSize];
  text[0] = 0;
  window->buffers[0] = text;
  Entry entry;
  ReadEntry(family, n, readRelated, text, &entry);
  if (!readRelated) return;
  window->params[kRelatedCountParam] = entry.relatedCount;
  for (int k = 0; k < kMaxRelated; ++k) window->params[kRelatedParam + k] = entry.related[k];
}

void FreeText(CWindow* window) {
  delete[] static_cast<char*>(window->buffers[0]);
  window->buffers[0] = nullptr;
}

}  // namespace help
