// Shared by the help, name and world map tests: help files written by the test,
// and the screens' texts with their colours.
#pragma once
#include <string>
#include <vector>

#include "platform/draw_log.h"
#include "tests/common/picture_files.h"
#include "tests/menus/title_fixture.h"

namespace helptest {

// One entry of a help file: its text and, for skill and help files, its related list
// as it stands in the file (without the closing '*').
struct Entry {
  std::string text;
  std::string related;
};

// Chunks ended by '*': one per entry, or text and related list with `related`.
inline std::vector<uint8_t> HelpBytes(const std::vector<Entry>& entries, bool related) {
  std::string out;
  for (const Entry& e : entries) {
    out += e.text + "*";
    if (related) out += e.related + "*";
  }
  return {out.begin(), out.end()};
}

// 32 entries whose texts are prefix + the entry number n (file * 32 + k).
inline std::vector<Entry> NumberedEntries(const std::string& prefix, int file, const std::string& related = "") {
  std::vector<Entry> v;
  for (int k = 0; k < 32; ++k) v.push_back({prefix + std::to_string(file * 32 + k), related});
  return v;
}

struct ColoredText {
  std::string text;
  int x, y;
  uint32_t color;
};

// The texts drawn since the draw log was cleared, with their colours; right-aligned
// texts by the edge given to DrawTextRight (which ends them 2 px left of it).
inline std::vector<ColoredText> LoggedTexts() {
  std::vector<ColoredText> out;
  for (const plat::DrawRecord& d : plat::DrawLog()) {
    if (d.kind != plat::DrawRecord::kText) continue;
    bool right = (d.format & DT_RIGHT) != 0;
    out.push_back({d.text, right ? d.dst[2] + 2 : d.dst[0], d.dst[1], d.color[0]});
  }
  return out;
}

}  // namespace helptest
