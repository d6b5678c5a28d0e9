/*
 * Turns a readable help source into the bytes of one help file, a run of chunks each ended by '*'.
 * The output's name picks the family and the block of 32 entry numbers; the source lines are then
 * gathered into a map by slot, and the slots are written in order. Errors pile up in one
 * Diagnostics object, so a single run reports as many as it can, and bytes are handed over only
 * when there were none.
 */
#include <map>

#include "tools/data_builders.h"
#include "tools/tool_io.h"

namespace content {
namespace {

constexpr int kEntriesPerFile = 32;
constexpr size_t kHelpTextMax = 500;  // bytes before a chunk's '*'
constexpr int kRelatedMax = 8;

struct Family {
  const char* prefix;
  bool related;    // two chunks per entry: text, related-id list
  int64_t limit;   // entry numbers below this exist
};
const Family kFamilies[] = {
    {"item", false, 384},
    {"skill", true, 254},
    {"help", true, INT32_MAX},
};

struct Entry {
  int line = 0;
  std::vector<int64_t> related;
  std::vector<std::string> lines;
};

}  // namespace

// Both ends of a range count, and the gaps between ranges are refused, so 253 passes while 254 and
// 255 do not. Enemy n sits at 612 + n.
bool HelpIdNamesSomething(int64_t id) {
  struct Range {
    int64_t lo, hi;
  } ranges[] = {
      {0, 253},      // skills and abilities
      {256, 319},    // locations
      {384, 447},    // prize bonuses
      {512, 527},    // characters
      {528, 543},    // battle conditions
      {544, 575},    // statuses
      {576, 587},    // field skills
      {592, 601},    // formations
      {613, 746},    // enemies 1..134
      {1024, 1086},  // titled topics
  };
  for (const Range& r : ranges)
    if (id >= r.lo && id <= r.hi) return true;
  return false;
}

bool BuildHelp(const std::string& source, const std::string& sourceName,
               const std::string& outputName, std::vector<uint8_t>* bytes,
               std::vector<std::string>* errors) {
  bytes->clear();
  Diagnostics diag(sourceName);
  // The family and file number come from the output's name.
  std::string base = outputName.substr(outputName.find_last_of("/\\") + 1);
  const Family* family = nullptr;
  int32_t fileNumber = -1;
  for (const Family& f : kFamilies) {
    std::string p = f.prefix;
    if (base.compare(0, p.size(), p) == 0 && base.size() > p.size() && ParseInt(base.substr(p.size()), &fileNumber) &&
        base[p.size()] != '-' && base[p.size()] != '+')
      family = &f;
  }
  // The product is widened to 64 bits because a large file number times 32 would overflow an int.
  // For skills, file 7 starts at 224 and passes; file 8 would start at 256, past the limit of 254.
  if (!family || fileNumber < 0 || int64_t(fileNumber) * kEntriesPerFile >= family->limit) {
    diag.Error(1, "output name '" + base + "' is not a help file (itemNN, skillN or helpNN)");
    *errors = diag.Messages();
    return false;
  }

  // Map nodes stay put when others are inserted, so cur remains valid while entries are added.
  std::map<int, Entry> entries;  // by entry number within the file
  Entry* cur = nullptr;
  bool expectRelated = false;
  std::vector<std::string> lines = SplitLines(source);
  for (size_t n = 0; n < lines.size(); ++n) {
    int line = int(n + 1);
    const std::string& raw = lines[n];
    // Only a '#' in the first column makes a comment; an indented one is kept as help text.
    if (!raw.empty() && raw[0] == '#') continue;
    std::string t = Trim(raw);
    if (!t.empty() && t.front() == '[' && t.back() == ']') {
      int32_t id;
      if (!ParseInt(Trim(t.substr(1, t.size() - 2)), &id) || id < 0) {
        diag.Error(line, "bad entry header " + t);
        cur = nullptr;
        continue;
      }
      // Entry 70 belongs to file 2 (70 / 32) and lands in slot 6 (70 % 32).
      if (id / kEntriesPerFile != fileNumber || id >= family->limit) {
        diag.Error(line, "entry " + std::to_string(id) + " does not belong in " + base);
        cur = nullptr;
        continue;
      }
      auto [it, fresh] = entries.emplace(id % kEntriesPerFile, Entry{});
      if (!fresh) {
        diag.Error(line, "entry " + std::to_string(id) + " given twice");
        cur = nullptr;
        continue;
      }
      cur = &it->second;
      cur->line = line;
      expectRelated = true;
      continue;
    }
    if (!cur) {
      if (!t.empty()) diag.Error(line, "text before the first [N] entry header");
      continue;
    }
    if (expectRelated && t.compare(0, 8, "related:") == 0) {
      expectRelated = false;
      if (!family->related) {
        diag.Error(line, "item help has no related list");
        continue;
      }
      std::string list = t.substr(8);
      size_t start = 0;
      while (start <= list.size()) {
        size_t comma = list.find(',', start);
        std::string item = Trim(list.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        int32_t id;
        // A bare "related:" is a valid empty list. After at least one accepted id, a trailing
        // comma leaves an empty item that is reported.
        if (item.empty() && comma == std::string::npos && cur->related.empty()) break;
        if (!ParseInt(item, &id) || id < 0 || item[0] == '-' || item[0] == '+' ||
            item.find_first_not_of("0123456789") != std::string::npos) {
          diag.Error(line, "bad related id '" + item + "'");
        } else if (!HelpIdNamesSomething(id)) {
          diag.Error(line, "related id " + item + " names nothing");
        } else {
          cur->related.push_back(id);
        }
        if (comma == std::string::npos) break;
        start = comma + 1;
      }
      if (cur->related.size() > size_t(kRelatedMax))
        diag.Error(line, "more than 8 related ids (only the first 8 are read)");
      continue;
    }
    // Any text line, even a blank one, closes the chance for a related list; a later "related:" is
    // plain text.
    expectRelated = false;
    std::string l = raw;
    while (!l.empty() && (l.back() == ' ' || l.back() == '\t' || l.back() == '\r')) l.pop_back();
    cur->lines.push_back(l);
  }

  // The last file of a family may be short: skill file 7 holds 254 - 224 = 30 entries.
  int count = kEntriesPerFile;
  if (family->limit - int64_t(fileNumber) * kEntriesPerFile < count)
    count = int(family->limit - int64_t(fileNumber) * kEntriesPerFile);
  std::string out;
  for (int k = 0; k < count; ++k) {
    auto it = entries.find(k);
    std::string text, related;
    if (it != entries.end()) {
      Entry& e = it->second;
      while (!e.lines.empty() && Trim(e.lines.back()).empty()) e.lines.pop_back();
      size_t first = 0;
      while (first < e.lines.size() && Trim(e.lines[first]).empty()) ++first;
      std::string utf8;
      for (size_t i = first; i < e.lines.size(); ++i) utf8 += (i > first ? "\n" : "") + e.lines[i];
      std::string why;
      // The checks run on the converted bytes, since the limit counts Shift-JIS bytes. No second
      // byte of a Shift-JIS character equals '*', so a plain byte search finds only real
      // asterisks.
      if (!ToCp932(utf8, &text, &why)) {
        diag.Error(e.line, why);
      } else if (text.find('*') != std::string::npos) {
        diag.Error(e.line, "help text holds '*', which ends an entry");
      } else if (text.size() > kHelpTextMax) {
        diag.Error(e.line, "text too long: " + std::to_string(text.size()) +
                               " bytes in Shift-JIS, at most 500");
      }
      for (size_t i = 0; i < e.related.size(); ++i) related += (i ? "," : "") + std::to_string(e.related[i]);
    }
    // Missing entries still write their terminators, because an entry is found by its position
    // alone. A skill entry "ab" related to 3 and 7 gives "ab*3,7*"; an absent one gives "**".
    out += text + "*";
    if (family->related) out += related + "*";
  }
  *errors = diag.Messages();
  if (!diag.Ok()) return false;
  bytes->assign(out.begin(), out.end());
  return true;
}

}  // namespace content
