/*
 * Turns the text of a map source into the words of a map file. BuildMap walks the lines with one
 * index: tile and include lines fill a Legend until a grid line, and each non-blank line after it
 * is a row whose characters are looked up in that Legend. Errors are collected rather than ending
 * the build at the first one, and words is filled only when there are none.
 */
#include <filesystem>
#include <map>

#include "field/map_file.h"
#include "tools/data_builders.h"
#include "tools/tool_io.h"

namespace content {
namespace {

struct Legend {
  std::map<char, int32_t> values;
};

// Whitespace-separated words of a line.
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> w;
  for (size_t i = 0; i < line.size();) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
    if (j > i) w.push_back(line.substr(i, j - i));
    i = j;
  }
  return w;
}

// A rejected line adds nothing to the legend, so a symbol it meant to define is also reported as
// unknown wherever the grid uses it.
void ReadLegendLine(Diagnostics& diag, int line, const std::vector<std::string>& w, Legend* legend) {
  if (w.size() < 3 || w[1].size() != 1) {
    diag.Error(line, "a tile line is: tile SYMBOL VALUE [name]");
    return;
  }
  char sym = w[1][0];
  // Bytes above ASCII fail one of the two tests whether char is signed or not.
  if (sym <= ' ' || sym > '~') {
    diag.Error(line, "tile symbols are single printable ASCII characters");
    return;
  }
  int32_t v;
  if (!ParseInt(w[2], &v)) {
    diag.Error(line, "bad tile value '" + w[2] + "'");
    return;
  }
  if (v < 0 || v > kCellMaxValue) {
    diag.Error(line, "tile value " + w[2] + " is out of range (0..1023)");
    return;
  }
  // emplace never overwrites: after "tile a 5", a line "tile a 7" is reported and a stays 5.
  // Included files share the legend, so clashes between files are caught too.
  if (!legend->values.emplace(sym, v).second)
    diag.Error(line, std::string("tile symbol '") + sym + "' defined twice");
}

// Used on trimmed lines, so one that gets past it has a first word for w[0]. Grid rows skip this
// test, which lets '#' be a tile symbol.
bool IsComment(const std::string& t) { return t.empty() || t[0] == '#'; }

// Includes don't nest, since an include line inside a legend is an error. An unreadable file is
// reported at the including line, but errors inside it carry its own path and line numbers.
void ReadLegendFile(Diagnostics& parent, int line, const std::string& path, Legend* legend,
                    std::vector<std::string>* errors) {
  std::string text, why;
  if (!ReadTextFile(path, &text, &why)) {
    parent.Error(line, "include " + path + ": " + why);
    return;
  }
  Diagnostics diag(path);
  std::vector<std::string> lines = SplitLines(text);
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string t = Trim(lines[i]);
    if (IsComment(t)) continue;
    std::vector<std::string> w = Words(t);
    if (w[0] == "tile") ReadLegendLine(diag, int(i + 1), w, legend);
    else diag.Error(int(i + 1), "a legend holds only tile lines");
  }
  errors->insert(errors->end(), diag.Messages().begin(), diag.Messages().end());
}

}  // namespace

bool BuildMap(const std::string& source, const std::string& sourceName,
              std::vector<int32_t>* words, std::vector<std::string>* errors) {
  words->clear();
  errors->clear();
  Diagnostics diag(sourceName);
  std::vector<std::string> included;
  Legend legend;
  std::vector<std::string> lines = SplitLines(source);
  size_t i = 0;
  bool grid = false;
  for (; i < lines.size(); ++i) {
    std::string t = Trim(lines[i]);
    if (IsComment(t)) continue;
    std::vector<std::string> w = Words(t);
    if (w[0] == "grid" && w.size() == 1) {
      grid = true;
      ++i;
      break;
    }
    if (w[0] == "tile") {
      ReadLegendLine(diag, int(i + 1), w, &legend);
    } else if (w[0] == "include" && w.size() == 2) {
      // Relative to the map source, not the working folder: "include t.txt" in maps/a.txt reads
      // maps/t.txt.
      std::filesystem::path p = std::filesystem::path(sourceName).parent_path() / w[1];
      ReadLegendFile(diag, int(i + 1), p.string(), &legend, &included);
    } else {
      diag.Error(int(i + 1), "expected tile, include or grid");
    }
  }
  if (!grid) diag.Error(int(lines.size()), "no grid");

  std::vector<int32_t> cells;
  int width = -1, height = 0;
  for (; grid && i < lines.size(); ++i) {
    // Only the right end is cut. A leading space counts as a column and is then an unknown symbol,
    // because the legend can't define it.
    std::string row = lines[i];
    while (!row.empty() && (row.back() == ' ' || row.back() == '\t' || row.back() == '\r')) row.pop_back();
    if (row.empty()) continue;
    if (width < 0) width = int(row.size());
    if (int(row.size()) != width) {
      diag.Error(int(i + 1), "row is " + std::to_string(row.size()) + " tiles wide, the first row " +
                                 std::to_string(width));
      continue;
    }
    for (char c : row) {
      auto it = legend.values.find(c);
      if (it == legend.values.end()) {
        diag.Error(int(i + 1), std::string("unknown tile symbol '") + c + "'");
        // The filler lets the rest of the row be checked; it is never encoded, as the error stops
        // the build.
        cells.push_back(0);
      } else {
        cells.push_back(it->second);
      }
    }
    ++height;
  }
  if (grid && height == 0) diag.Error(int(lines.size()), "the grid has no rows");
  if (width > kMapMaxSize || height > kMapMaxSize)
    diag.Error(int(lines.size()), "map of " + std::to_string(width) + "x" + std::to_string(height) +
                                      " tiles is larger than 256x256");

  errors->insert(errors->end(), included.begin(), included.end());
  errors->insert(errors->end(), diag.Messages().begin(), diag.Messages().end());
  if (!errors->empty()) return false;
  *words = EncodeMapFile(width, height, cells);
  return true;
}

}  // namespace content
