/*
 * Checks a game world's text sources against each other and against the finished data files, and
 * returns the errors and notes it gathers. Help entries, drawable tile values and maps are read
 * first, because the scripts are judged against them. Each event script is then compiled to a
 * command listing, and the constant arguments in it drive checks for pictures, sounds, help texts,
 * enemies, map changes and message sizes. The same pass fills sets of opcodes, skills, companions,
 * map exits and world facts. Those sets feed the later steps: the walk from map 0 and the coverage
 * counts, which become errors only when full coverage is asked for.
 */
#include "tools/content_check.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

#include "core/locations.h"
#include "core/tables.h"
#include "core/window.h"
#include "field/event_signatures.h"
#include "platform/font.h"
#include "tools/data_builders.h"
#include "tools/event_script.h"
#include "tools/tool_io.h"
#include "tools/world_coverage.h"

namespace content {
namespace {

namespace fs = std::filesystem;

// The game's message font (font slot 0).
constexpr int kFontHeight = 15;
// What a message's "$n" and "$fN" become at their widest: a six-character name, a
// five-digit count.
constexpr char kHeroNameStandIn[] = "\x83\x80\x83\x80\x83\x80\x83\x80\x83\x80\x83\x80";  // ムムムムムム
constexpr char kNumberStandIn[] = "99999";

// Operand-free opcodes and argument positions of the commands the check reads.
enum : int {
  OP_CHOICE = 6, OP_GIVE_ITEM = 17, OP_MONEY = 18, OP_JOIN = 19, OP_LEARN_FIELD_SKILL = 20,
  OP_LOCATION = 21, OP_MARKET = 22, OP_BACKGROUND = 27, OP_MEMBER_CHANGE = 28, OP_DONATION = 29,
  OP_SPLIT_PARTY = 30, OP_CHANGE_MAP = 48, OP_BATTLE = 49, OP_MUSIC = 51, OP_SOUND = 52,
  OP_DARKNESS = 53, OP_WEATHER = 55,
  OP_CHAR_INIT = 64, OP_CHAR_SPRITE = 68, OP_TEXT = 96, OP_HELP_LINK = 104,
};
constexpr int kSecondPartyMap = 434;  // where the split party's second half waits
constexpr int kMoneyHelpLink = 3129;  // the help link of a money message
// Field skills are numbered 1 to this count. Number 11 is also credited by the split-party
// command, without a learn command.
constexpr int kFieldSkillCount = 11;
// What a whole world holds at the least: maps, and companions who join the hero.
constexpr int kMapsNeeded = 12, kCompanionsNeeded = 7;
// File numbers under data/bgm, written with two digits, so 8 means bgm/08.ogg. A battle's fourth
// argument picks among them: divided by 32 it gives the kind, and the remainder gives the
// condition. So 35 is kind 1 and plays 16, 18 plays 24, and 5 plays 8. The kind is tested first,
// so 50 (kind 1, condition 18) plays 16.
constexpr int kBattleMusic = 8, kStoryBattleMusic = 16, kBossBattleMusic = 24;
constexpr int kDarknessOff = 2;  // the darkness command's "off"; wide and narrow light a spotlight

// Writes into a report owned by the caller, which must outlive it. Duplicates are recognised by
// the whole text, file and line included, so the same message on two lines is kept twice. Errors
// from the map builder, the script compiler and the coverage check already carry their own text
// and are pushed straight to the report, past this filter.
struct Reporter {
  ContentCheckReport* report;
  std::set<std::string> seen;  // a battle with the same enemy twice reports it once
  void Error(const std::string& file, int line, const std::string& message) {
    std::string e = file + ":" + std::to_string(line) + ": " + message;
    if (seen.insert(e).second) report->errors.push_back(e);
  }
  void Note(const std::string& message) { report->notes.push_back(message); }
};

// Pads with zeros to at least the given width but does not cut longer numbers: Num(7, 3) is "007"
// and Num(1234, 3) is "1234". File names are built from this, so the widths must match the names
// in the data folders.
std::string Num(int n, int width) {
  char b[16];
  std::snprintf(b, sizeof b, "%0*d", width, n);
  return b;
}

// Numbered sources of a folder: "map0003.txt" -> 3.
std::map<int, std::string> NumberedSources(const std::string& dir, const std::string& prefix) {
  std::map<int, std::string> out;
  // With an error code, a folder that cannot be opened gives an empty loop instead of an
  // exception. The result is then an empty map, and CheckContent reports that there is no map 0.
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) {
    std::string name = e.path().filename().string();
    // Asks for at least one character between prefix and extension: "map.txt" has 7 characters and
    // is skipped, "map1.txt" has 8 and goes on. The length test must come first, since the substr
    // calls rely on it.
    if (name.size() <= prefix.size() + 4 || name.compare(0, prefix.size(), prefix) != 0 ||
        name.substr(name.size() - 4) != ".txt")
      continue;
    std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - 4);
    // Letters or signs between prefix and extension rule a file out, so a name such as
    // "map3_old.txt" is passed over without an error.
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) continue;
    out[std::stoi(digits)] = e.path().string();
  }
  return out;
}

// A folder of that name, or an error while asking, counts as not existing.
bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

// ---------------------------------------------------------------------------
// Help sources.

enum class HelpFamily { Item, Skill, Page };

struct HelpEntry {
  std::string file;
  int line = 0;                                 // the entry's header
  std::vector<std::pair<int, std::string>> text;  // source line, UTF-8 text
  // Number of links in the entry's "related:" line. The window check turns it into height.
  int related = 0;
};

// The key holds family and number together, so item 5 and skill 5 are separate entries.
struct HelpIndex {
  std::map<std::pair<HelpFamily, int>, HelpEntry> entries;
  // An entry with a header but no text counts as absent, so a link to it is reported just like a
  // link to a missing one. The pointer leads into the map and holds as long as the index does.
  const HelpEntry* Find(HelpFamily f, int n) const {
    auto it = entries.find({f, n});
    return it == entries.end() || it->second.text.empty() ? nullptr : &it->second;
  }
};

// Reads the help files line by line with one current entry: a numbered header opens it and the
// lines below are added to it. The start of the file name chooses the family, so several files may
// share one family. A number given twice keeps the text read last, because the header resets the
// entry.
HelpIndex ReadHelp(const std::string& dir, Reporter& r) {
  HelpIndex index;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) {
    std::string name = e.path().filename().string();
    HelpFamily family;
    if (name.rfind("item", 0) == 0) family = HelpFamily::Item;
    else if (name.rfind("skill", 0) == 0) family = HelpFamily::Skill;
    else if (name.rfind("help", 0) == 0) family = HelpFamily::Page;
    else continue;
    std::string source, why;
    const std::string path = e.path().string();
    if (!ReadTextFile(path, &source, &why)) {
      r.Error(path, 1, why);
      continue;
    }
    std::vector<std::string> lines = SplitLines(source);
    HelpEntry* cur = nullptr;
    bool headerJustRead = false;
    for (size_t i = 0; i < lines.size(); ++i) {
      const std::string& raw = lines[i];
      // Comments are recognised in the first column only; an indented '#' is text. Skipping them
      // here, before the header flag is touched, allows a comment between a header and its
      // "related:" line.
      if (!raw.empty() && raw[0] == '#') continue;
      std::string t = Trim(raw);
      if (t.size() > 2 && t.front() == '[' && t.back() == ']') {
        int32_t n;
        // Cleared before the number is parsed, so that text under a header that is not a number is
        // dropped instead of being added to the entry before it.
        cur = nullptr;
        if (ParseInt(t.substr(1, t.size() - 2), &n)) {
          cur = &index.entries[{family, n}];
          *cur = HelpEntry{path, int(i + 1), {}, 0};
          headerJustRead = true;
        }
        continue;
      }
      if (!cur) continue;
      // Counts as a link list only directly under the header, comments aside. After a blank line
      // or any text the same words are ordinary help text.
      if (headerJustRead && t.rfind("related:", 0) == 0) {
        std::string list = Trim(t.substr(8));
        // Links are counted by their commas: "3, 7, 12" has two commas and gives 3. An empty list
        // gives 0, which the comma rule alone would turn into 1.
        cur->related = list.empty() ? 0 : int(std::count(list.begin(), list.end(), ',')) + 1;
        headerJustRead = false;
        continue;
      }
      headerJustRead = false;
      // Blank lines before the first text are dropped, and those after the last are removed at the
      // end of the file. Blank lines in between stay, because they add to the height of the
      // window.
      if (t.empty() && cur->text.empty()) continue;
      // The untrimmed line is stored, since leading spaces take up width when it is measured.
      cur->text.push_back({int(i + 1), raw});
    }
    // Goes over the entries of earlier files again as well, which changes nothing, as their ends
    // are already trimmed.
    for (auto& [key, entry] : index.entries)
      while (!entry.text.empty() && Trim(entry.text.back().second).empty()) entry.text.pop_back();
  }
  return index;
}

// ---------------------------------------------------------------------------
// Measuring with the game's font.

class Measure {
 public:
  // The font lives exactly as long as this object. CheckContent creates one and uses it for its
  // whole run.
  Measure() : font_(plat::CreateFont(kFontHeight, " ")) {}
  ~Measure() { plat::DestroyFont(font_); }
  // When this is false, CheckContent reports it once and skips every size check, so the remaining
  // checks still run.
  bool Ok() const { return plat::FontHasFace(font_); }
  // Size of a Shift-JIS text.
  void Size(const std::string& sjis, int* w, int* h) { plat::MeasureText(font_, sjis, w, h); }
  int LineHeight() const { return plat::FontLineHeight(font_); }

 private:
  plat::Font* font_;
};

// A message as it can be shown at its widest: "$n" and "$fN" replaced.
std::string Expanded(const std::string& sjis) {
  std::string out;
  for (size_t i = 0; i < sjis.size(); ++i) {
    unsigned char c = (unsigned char)sjis[i];
    // Copies both bytes of a double-byte character together. A second byte can have a value that
    // also starts a pair, so reading byte by byte would lose step and could swallow a following
    // '$'.
    if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) {
      out += sjis.substr(i, 2);
      ++i;
    } else if (c == '$' && i + 1 < sjis.size() && sjis[i + 1] == 'n') {
      out += kHeroNameStandIn;
      ++i;
    } else if (c == '$' && i + 1 < sjis.size() && sjis[i + 1] == 'f') {
      // Steps over the 'f' and then all digits after it, so "$f12" becomes one "99999". A digit
      // meant as plain text right behind the number would be taken as part of it.
      ++i;
      while (i + 1 < sjis.size() && sjis[i + 1] >= '0' && sjis[i + 1] <= '9') ++i;
      out += kNumberStandIn;
    } else {
      // Single-byte characters stay as they are, including a '$' followed by anything other than
      // 'n' or 'f'.
      out += char(c);
    }
  }
  return out;
}

// ---------------------------------------------------------------------------
// Maps.

struct MapInfo {
  // One map as BuildMap delivers it. The cell at (x, y) is cells[y * width + x].
  std::string file;
  int width = 0, height = 0;
  std::vector<int32_t> cells;  // row by row
  int gridLine = 0;            // the source line of row 0
};

// Collects the tile values named in the first column of the tile art list. An unreadable list is
// reported and gives an empty set, after which the tiles used on the maps are reported as well.
std::set<int> TileValuesWithArt(const std::string& artTiles, Reporter& r) {
  std::set<int> values;
  std::string source, why;
  if (!ReadTextFile(artTiles, &source, &why)) {
    r.Error(artTiles, 1, why);
    return values;
  }
  for (const std::string& raw : SplitLines(source)) {
    std::string t = Trim(raw);
    // Only lines that start with a digit describe tiles; blank lines, headings and comments fall
    // out here.
    if (t.empty() || t[0] < '0' || t[0] > '9') continue;
    std::string cell = t.substr(0, t.find_first_of(" \t"));
    size_t dash = cell.find('-');
    int32_t lo, hi;
    if (dash == std::string::npos) {
      if (ParseInt(cell, &lo)) values.insert(lo);
    } else if (ParseInt(cell.substr(0, dash), &lo) && ParseInt(cell.substr(dash + 1), &hi)) {
      // Both ends of a range belong to it: "16-19" adds 16, 17, 18 and 19. A range written
      // backwards adds nothing.
      for (int v = lo; v <= hi; ++v) values.insert(v);
    }
  }
  return values;
}

// ---------------------------------------------------------------------------
// Which window types the world opens, beyond those every game reaches through
// the title and the field menu.

struct WindowNeed {
  int type;
  const char* what;
};

}  // namespace

// Works through to the end whatever it finds, so one run shows as many problems as possible. A
// source that cannot be read or built is reported and left out of the steps that need its
// contents. No errors in the report means that no check failed; values computed at run time are
// mostly passed over.
ContentCheckReport CheckContent(const ContentCheckOptions& o) {
  ContentCheckReport report;
  Reporter r{&report, {}};
  const std::string mapDir = o.contentDir + "/map", eventDir = o.contentDir + "/event",
                    enemyDir = o.contentDir + "/enemy", data = o.dataDir;
  Measure measure;
  if (!measure.Ok()) r.Error(o.contentDir, 0, "no font to measure texts with (install fonts-ipafont-gothic)");

  HelpIndex help = ReadHelp(o.contentDir + "/help", r);
  std::set<int> tileArt = TileValuesWithArt(o.contentDir + "/art/tiles.txt", r);

  // Maps and their scripts.
  std::map<int, std::string> mapSources = NumberedSources(mapDir, "map");
  std::map<int, std::string> eventSources = NumberedSources(eventDir, "event");
  // Holds only the maps that were built, while mapSources lists every map file found. Tests for
  // existence use mapSources, so a map with a broken source is not also reported as missing.
  std::map<int, MapInfo> maps;
  for (const auto& [n, path] : mapSources) {
    std::string source, why;
    std::vector<int32_t> words;
    std::vector<std::string> errors;
    if (!ReadTextFile(path, &source, &why)) {
      r.Error(path, 1, why);
      continue;
    }
    if (!BuildMap(source, path, &words, &errors) || words.size() < 2) {
      for (const std::string& e : errors) report.errors.push_back(e);
      continue;
    }
    // The built words are the width, the height and then the cells.
    MapInfo m{path, words[0], words[1], std::vector<int32_t>(words.begin() + 2, words.end()), 0};
    std::vector<std::string> lines = SplitLines(source);
    for (size_t i = 0; i < lines.size(); ++i)
      if (Trim(lines[i]) == "grid") m.gridLine = int(i + 2);
    // Each value without a picture is reported once per map, at the first cell that uses it, so a
    // whole area of it does not flood the report.
    std::set<int> reported;
    for (int y = 0; y < m.height; ++y)
      for (int x = 0; x < m.width; ++x) {
        int v = m.cells[size_t(y) * m.width + x];
        if (!tileArt.count(v) && reported.insert(v).second)
          r.Error(path, m.gridLine + y, "tile value " + std::to_string(v) + " at (" + std::to_string(x) + ", " +
                                            std::to_string(y) + ") has no picture in art/tiles.txt");
      }
    maps[n] = std::move(m);
    if (!eventSources.count(n)) r.Error(path, 1, "map " + std::to_string(n) + " has no event script (event" + Num(n, 4) + ".txt)");
  }
  for (const auto& [n, path] : eventSources)
    if (!mapSources.count(n)) r.Error(path, 1, "event script of map " + std::to_string(n) + ", which has no map source");

  // What the scripts do.
  std::set<int> opcodesUsed, fieldSkills, companions;
  WorldFacts facts;  // what the battles and hand-outs add up to
  std::map<int, std::set<int>> exits;  // map -> maps it changes to
  // Translates a link number to a help entry and reports it if there is no text. Weapons share the
  // item family from entry 256 on: link 1024 - 768 = 256. Link 2053 is skill 5. The money link
  // 3129 gives id 1081 and so help page 825.
  auto needHelp = [&](const std::string& file, int line, int64_t link, const char* why) {
    // A help link as the field opens it: items, weapons, then help ids.
    bool ok = true;
    std::string what;
    if (link < 1024) {
      ok = help.Find(HelpFamily::Item, int(link)) != nullptr;
      what = "item help entry " + std::to_string(link);
    } else if (link < 2048) {
      ok = help.Find(HelpFamily::Item, int(link - 768)) != nullptr;
      what = "item help entry " + std::to_string(link - 768);
    } else {
      int64_t id = link - 2048;
      if (id < 254) {
        ok = help.Find(HelpFamily::Skill, int(id)) != nullptr;
        what = "skill help entry " + std::to_string(id);
      } else {
        ok = help.Find(HelpFamily::Page, int(id - 256)) != nullptr;
        what = "help page " + std::to_string(id - 256);
      }
    }
    if (!ok) r.Error(file, line, std::string(why) + " needs " + what + ", which no help source gives");
  };
  // The path is relative to the data folder and must include the extension, if the file has one.
  auto needData = [&](const std::string& file, int line, const std::string& rel, const std::string& what) {
    if (!Exists(data + "/" + rel)) r.Error(file, line, what + ": data/" + rel + " is missing");
  };
  // The sprite number's range selects the file family, and the rest is the number in it: 7 is
  // mapcharacter07, 105 is mapobject005, 515 is battlecharacter003a and 1027 is fieldskill03.
  // Sprite 0 needs both of its files.
  auto needSprite = [&](const std::string& file, int line, int64_t s) {
    const std::string what = "sprite " + std::to_string(s);
    if (s == 0) {
      needData(file, line, "character/mapcharacter00m", what);
      needData(file, line, "character/mapcharacter00f", what);
    } else if (s < 99) {
      needData(file, line, "character/mapcharacter" + Num(int(s), 2), what);
    } else if (s < 512) {
      needData(file, line, "character/mapobject" + Num(int(s - 100), 3), what);
    } else if (s < 1024) {
      needData(file, line, "battle/battlecharacter" + Num(int(s - 512), 3) + "a", what);
    } else {
      needData(file, line, "character/fieldskill" + Num(int(s - 1024), 2), what);
    }
  };
  // Checks a message at its widest, with 4 px added each way. In the fixed 620 px area a text of
  // 616 px just fits and one of 617 px does not.
  auto fitPopup = [&](const std::string& file, int line, const std::string& sjis, bool followsMap, int mapNo) {
    if (!measure.Ok()) return;
    int w = 0, h = 0;
    measure.Size(Expanded(sjis), &w, &h);
    int areaW = 620, areaH = 460;
    // An area that follows the map is 32 px per tile less 20: a map of 15x10 tiles gives 460x300.
    // A map that was not built falls back to the fixed area; the count test also keeps maps[mapNo]
    // from adding an empty entry.
    if (followsMap && maps.count(mapNo)) {
      areaW = maps[mapNo].width * 32 - 20;
      areaH = maps[mapNo].height * 32 - 20;
    }
    if (w + 4 > areaW || h + 4 > areaH)
      r.Error(file, line, "message of " + std::to_string(w + 4) + "x" + std::to_string(h + 4) +
                              " px does not fit its " + std::to_string(areaW) + "x" + std::to_string(areaH) +
                              " area (at its widest, with a six-character name)");
  };

  // Where a map change puts the player must lie inside that map and let the player stand.
  struct Arrival {
    std::string file;
    int line, map, x, y;
  };
  // Filled only by map changes whose map and both coordinates are constants, and checked after all
  // scripts are read.
  std::vector<Arrival> arrivals;

  for (const auto& [n, path] : eventSources) {
    std::string source, why;
    if (!ReadTextFile(path, &source, &why)) {
      r.Error(path, 1, why);
      continue;
    }
    std::vector<EventCommandListing> listing;
    EventCompileOptions options;
    // The compiler fills the listing through this pointer. The checks below use the listing; the
    // compiled words are not needed.
    options.listing = &listing;
    std::vector<int32_t> words;
    std::vector<std::string> errors;
    // A script that fails to compile adds no exits, skills or facts. Maps reached only through it
    // are then reported as unreachable too, so its own errors should be cleared first.
    if (!CompileEventScript(source, path, &words, &errors, options)) {
      for (const std::string& e : errors) report.errors.push_back(e);
      continue;
    }
    for (const EventCommandListing& c : listing) {
      opcodesUsed.insert(c.opcode);
      // Gives an empty value for an argument that is absent or not a constant. Each use must test
      // it before reading it; apart from the target of a map change, such arguments are passed
      // over without an error.
      auto arg = [&](size_t i) { return i < c.constants.size() ? c.constants[i] : std::nullopt; };
      switch (c.opcode) {
        case OP_CHANGE_MAP:
          if (!arg(0)) {
            r.Error(path, c.line, "a map change to a computed map: the check cannot follow it");
          } else {
            exits[n].insert(int(*arg(0)));
            if (arg(1) && arg(2)) arrivals.push_back({path, c.line, int(*arg(0)), int(*arg(1)), int(*arg(2))});
            if (!mapSources.count(int(*arg(0))))
              r.Error(path, c.line, "map change to map " + std::to_string(*arg(0)) + ", which has no map source");
          }
          break;
        case OP_SPLIT_PARTY:
          // The waiting map is entered without a map change command, so it is added as an exit
          // here; otherwise the walk from map 0 could miss it.
          exits[n].insert(kSecondPartyMap);
          if (!mapSources.count(kSecondPartyMap))
            r.Error(path, c.line, "the split party waits on map 434, which has no map source");
          fieldSkills.insert(11);
          break;
        case OP_BATTLE:
          // The battle is recorded before its enemies are known, and the loop adds them through
          // back(). Arguments 0 to 2 are enemy numbers, and zero means no enemy. Enemy 7 needs
          // enemy007.txt, battlecharacter107a and 107b, and help page 363, from 612 + 7 - 256.
          facts.battles.push_back({path, c.line, n, {}, arg(3), arg(4)});
          for (size_t i = 0; i < 3; ++i)
            if (arg(i) && *arg(i) > 0) {
              int e = int(*arg(i));
              facts.battles.back().enemies.push_back(e);
              if (!Exists(enemyDir + "/enemy" + Num(e, 3) + ".txt"))
                r.Error(path, c.line, "enemy " + std::to_string(e) + " has no source (enemy/enemy" + Num(e, 3) + ".txt)");
              needData(path, c.line, "battle/battlecharacter" + Num(100 + e, 3) + "a", "enemy " + std::to_string(e));
              needData(path, c.line, "battle/battlecharacter" + Num(100 + e, 3) + "b", "enemy " + std::to_string(e));
              needHelp(path, c.line, 2048 + 612 + e, "enemy");
            }
          if (arg(4)) needData(path, c.line, "battlefield/battlefield" + Num(int(*arg(4)), 2) + ".bmp", "battlefield");
          // The battle's music: story battles (kind 1) have their own, the fight in condition 18 too.
          if (arg(3))
            needData(path, c.line,
                     "bgm/" + Num(*arg(3) / 32 == 1 ? kStoryBattleMusic : *arg(3) % 32 == 18 ? kBossBattleMusic
                                                                                            : kBattleMusic, 2) + ".ogg",
                     "battle music");
          break;
        case OP_CHAR_INIT:
          if (arg(4)) needSprite(path, c.line, *arg(4));
          break;
        case OP_CHAR_SPRITE:
          if (arg(1)) needSprite(path, c.line, *arg(1));
          break;
        case OP_WEATHER:
          // One such command anywhere in the script marks the whole map, whatever conditions
          // surround it.
          if (arg(0) && *arg(0) > 0) facts.snowyMaps.insert(n);
          break;
        case OP_DARKNESS:
          if (arg(0) && *arg(0) != kDarknessOff) facts.darkMaps.insert(n);
          break;
        case OP_BACKGROUND:
          if (arg(0)) needData(path, c.line, "background/bg" + std::to_string(*arg(0)) + ".bmp", "background");
          break;
        case OP_MUSIC:
          if (arg(0)) needData(path, c.line, "bgm/" + Num(int(*arg(0)), 2) + ".ogg", "music");
          break;
        case OP_SOUND:
          if (arg(0)) needData(path, c.line, "wave/" + Num(int(*arg(0)), 2) + ".wav", "sound effect");
          break;
        case OP_LOCATION:
          // The range test protects the table lookups below; a number outside it adds nothing to
          // the facts.
          if (arg(0) && *arg(0) >= 0 && *arg(0) < kLocationCount) {
            const int loc = int(*arg(0));
            facts.locations[n].insert(loc);
            if (!gLocationTable[loc].name[0]) r.Error(path, c.line, "location " + std::to_string(loc) + " has no name");
            needData(path, c.line, "bgm/" + Num(gLocationTable[loc].music, 2) + ".ogg",
                     "music of location " + std::to_string(loc));
            // Adding 2048 and 256 lands on the help page with the location's own number: location
            // 5 gives link 2309 and page 5. These low pages are measured as world map descriptions
            // further down.
            needHelp(path, c.line, 2048 + 256 + loc, "the location's world map");
          }
          break;
        case OP_GIVE_ITEM:
          // An even third argument is the case that needs the item's help entry; with an odd one
          // the link is not checked.
          if (arg(0) && arg(2) && *arg(2) % 2 == 0) needHelp(path, c.line, *arg(0), "the item message");
          // A negative index means the id stands for no item row, so it is kept out of the goods.
          if (arg(0) && ItemIndexFromId(int(*arg(0))) >= 0) facts.goods.insert(ItemIndexFromId(int(*arg(0))));
          break;
        case OP_MONEY:
          if (arg(1) && *arg(1) % 2 == 0) needHelp(path, c.line, kMoneyHelpLink, "the money message");
          break;
        case OP_HELP_LINK:
          if (arg(0)) needHelp(path, c.line, *arg(0), "help link");
          break;
        case OP_LEARN_FIELD_SKILL:
          if (arg(0)) fieldSkills.insert(int(*arg(0)));
          break;
        case OP_JOIN:
          // Member 0 does not count as a companion but is passed on in the facts.
          if (arg(0) && *arg(0) > 0) companions.insert(int(*arg(0)));
          if (arg(0)) facts.members.insert(int(*arg(0)));
          // What a newcomer brings can be looked at in every equipment screen.
          if (arg(1) && *arg(1) > 0) {
            // The argument is one-based, with 0 for no weapon: 3 gives link 1026 and so item help
            // entry 258. The goods index is shifted by one in the same way.
            needHelp(path, c.line, 1024 + *arg(1) - 1, "the weapon a newcomer brings");
            if (*arg(1) <= kWeaponRowCount) facts.goods.insert(kWeaponIndexBase + int(*arg(1)) - 1);
          }
          for (size_t i = 2; i < 6; ++i)
            if (arg(i) && *arg(i) > 0) {
              // Also one-based: 5 stands for item 4. The row limit on the next line keeps numbers
              // beyond the item table out of the goods.
              needHelp(path, c.line, *arg(i) - 1, "the item a newcomer brings");
              if (*arg(i) <= kItemRowCount) facts.goods.insert(int(*arg(i)) - 1);
            }
          break;
        case OP_TEXT:
          // An even fifth argument ties the message area to the size of the map the script belongs
          // to.
          if (c.texts.size() > 5) fitPopup(path, c.line, c.texts[5], arg(4) && *arg(4) % 2 == 0, n);
          break;
        case OP_CHOICE:
          if (measure.Ok() && c.texts.size() > 4) {
            int w1 = 0, w2 = 0, h = 0;
            measure.Size(c.texts[3], &w1, &h);
            measure.Size(c.texts[4], &w2, &h);
            if (std::max(w1, w2) + 40 > 620)
              r.Error(path, c.line, "choice box of " + std::to_string(std::max(w1, w2) + 40) + " px is wider than the screen");
          }
          break;
      }
    }
  }

  // Targets that were not built are skipped, as their own errors are already in the report. Tile
  // values from 256 up block walking, so an arrival on value 255 passes and one on 256 is
  // reported.
  for (const Arrival& a : arrivals) {
    auto it = maps.find(a.map);
    if (it == maps.end()) continue;
    const MapInfo& m = it->second;
    const std::string where = "map change to (" + std::to_string(a.x) + ", " + std::to_string(a.y) + ") of map " +
                              std::to_string(a.map);
    if (a.x >= m.width || a.y >= m.height)
      r.Error(a.file, a.line, where + ": outside the map's " + std::to_string(m.width) + "x" + std::to_string(m.height) + " tiles");
    else if (m.cells[size_t(a.y) * m.width + a.x] >= 256)
      r.Error(a.file, a.line, where + ": the player would stand on tile value " +
                                  std::to_string(m.cells[size_t(a.y) * m.width + a.x]) + ", which blocks walking");
  }

  // Every map from map 0 on.
  std::set<int> reached;
  std::vector<int> todo;
  if (mapSources.count(0)) todo.push_back(0);
  else r.Error(mapDir, 0, "there is no map 0 (map0000.txt), where a new game begins");
  // Follows the exits until no new map turns up. A map already in the set is dropped when taken
  // from the list, which ends the walk even where maps lead back to each other. Conditions in the
  // scripts are ignored: an exit counts if its command exists.
  while (!todo.empty()) {
    int m = todo.back();
    todo.pop_back();
    if (!reached.insert(m).second) continue;
    for (int next : exits[m]) todo.push_back(next);
  }
  for (const auto& [n, path] : mapSources)
    if (!reached.count(n)) r.Error(path, 1, "map " + std::to_string(n) + " cannot be reached from map 0 by any map change");

  // Help texts in their windows.
  if (measure.Ok())
    for (const auto& [key, e] : help.entries) {
      if (e.text.empty()) continue;
      std::string utf8, sjis, why;
      // The lines are joined again to measure the height of the whole text; the loop below
      // measures them one by one so that an error can name the widest source line.
      for (size_t i = 0; i < e.text.size(); ++i) utf8 += (i ? "\n" : "") + e.text[i].second;
      if (!ToCp932(utf8, &sjis, &why)) continue;  // the help builder reports it
      int w = 0, h = 0;
      measure.Size(sjis, &w, &h);
      int widest = 0, widestLine = e.line;
      for (const auto& [line, text] : e.text) {
        std::string s;
        int lw = 0, lh = 0;
        if (ToCp932(text, &s, &why)) measure.Size(s, &lw, &lh);
        if (lw > widest) widest = lw, widestLine = line;
      }
      const int n = key.second;
      int maxW = 0, maxH = 0, boxH = 0;
      std::string window;
      switch (key.first) {
        case HelpFamily::Item: {
          // Matches the link translation above, where weapon links begin at entry 256.
          const bool weapon = n >= 256;
          window = weapon ? "weapon detail" : "item detail";
          maxW = weapon ? 490 - 15 : 640 - 15;
          // With the 480 px limit this leaves 220 px of text height for an item and 198 px for a
          // weapon.
          boxH = h + 260 + (weapon ? 22 : 0);
          break;
        }
        case HelpFamily::Skill: {
          window = "skill detail";
          // Skills below 127 get one link row more, unless they already have 8 related links.
          // Skill 5 with 2 links has c = 3, so its box is h + 66 + 180 + 22 = h + 268. Skill 130
          // with none has c = 0 and gets h + 180 - 22 = h + 158.
          int c = e.related + (n < 127 && e.related < 8 ? 1 : 0);
          maxW = 640 - 15;
          boxH = h + 22 * c + 180 + (n < 127 ? 22 : 0) - (c == 0 ? 22 : 0);
          break;
        }
        case HelpFamily::Page:
          if (n < 64) {
            window = "world map description";
            maxW = 300;
            // Here the number of link rows comes from the location table and not from the entry's
            // "related:" line.
            boxH = 78 + h + 22 * gLocationTable[n].linkCount + 30;
          } else {
            window = "help window";
            maxW = 640 - 15;
            // Three related links give h + 66 + 85 = h + 151; without links the box is h + 63.
            boxH = e.related > 0 ? h + 22 * e.related + 85 : h + 63;
          }
          break;
      }
      maxH = 480;
      if (widest > maxW)
        r.Error(e.file, widestLine, "line of " + std::to_string(widest) + " px is wider than the " + window +
                                        " allows (" + std::to_string(maxW) + " px)");
      if (boxH > maxH)
        r.Error(e.file, e.line, "text of " + std::to_string(e.text.size()) + " lines makes the " + window + " " +
                                    std::to_string(boxH) + " px high, taller than the screen");
    }

  // Coverage.
  std::vector<int> allOpcodes;
  // Row 0 is left out, and a row whose first value is not positive defines no command.
  for (int row = 1; row < 128; ++row)
    if (gEventCommandSignatures[row][0] > 0) allOpcodes.push_back(gEventCommandSignatures[row][0]);
  std::vector<EventCommandInfo> commandNames = EventCommandTable();
  auto commandName = [&](int op) {
    for (const EventCommandInfo& i : commandNames)
      if (i.opcode == op) return std::string(i.name);
    // A command without a name in the table is shown by its number.
    return std::to_string(op);
  };
  // Each name is added with a leading space, so the list can follow a colon directly. An empty
  // string means that nothing is missing, which the coverage errors at the end test again.
  std::string missingCommands;
  int usedCommands = 0;
  for (int op : allOpcodes) {
    if (opcodesUsed.count(op)) ++usedCommands;
    else missingCommands += " " + commandName(op);
  }
  r.Note("event commands used: " + std::to_string(usedCommands) + " of " + std::to_string(allOpcodes.size()) +
         (missingCommands.empty() ? "" : "; never used:" + missingCommands));

  // Window types that only the world's content opens; the rest open from the title,
  // the field menu and the battle menus in every game.
  const bool battles = opcodesUsed.count(OP_BATTLE) > 0;
  const bool market = opcodesUsed.count(OP_MARKET) > 0;
  // One row for each window type that depends on the world, with the condition under which it
  // counts as opened. The conditions rest on the sets gathered from the scripts, so the table must
  // be built after the script loop.
  struct Opened {
    int type;
    const char* name;
    bool open;
  } world[] = {
      {WND_FIELD_SKILL_KEYS, "field-skill keys", !fieldSkills.empty()},
      {WND_FIELD_SKILL_CHOICE, "field-skill choice", !fieldSkills.empty()},
      {WND_RETRY, "retry prompt", battles},
      {WND_MAP_COORDS, "position screen", fieldSkills.count(10) > 0},
      {WND_MARKET, "market", market},
      {WND_MARKET_GOODS, "market goods", market},
      {WND_CONSIGN, "consignment", market},
      {WND_MARKET_CONFIRM, "market confirmation", market},
      {WND_RESERVE, "reservation", market},
      {WND_RESERVE_CANCEL, "reservation cancel", market},
      {WND_DONATE, "donation", opcodesUsed.count(OP_DONATION) > 0},
      {WND_DONATE_THANKS, "donation thanks", opcodesUsed.count(OP_DONATION) > 0},
      {WND_MEMBER_CHANGE, "member change", opcodesUsed.count(OP_MEMBER_CHANGE) > 0},
      {WND_MEMBER_CANDIDATE, "member candidates", opcodesUsed.count(OP_MEMBER_CHANGE) > 0},
      {WND_JOIN_REPLACE, "join replacement", companions.size() >= 6},
      {WND_DUAL_PARTY, "two-party screen", opcodesUsed.count(OP_SPLIT_PARTY) > 0},
      {WND_TWO_PARTY_CANDIDATE, "two-party candidates", opcodesUsed.count(OP_SPLIT_PARTY) > 0},
  };
  // Counts all window types, including those not in the table. The count starts full and loses one
  // for each closed row: a world lacking only the market command loses six and shows 40 of 46. A
  // new window type means raising this number.
  constexpr int kWindowTypeCount = 46;
  int openWindows = kWindowTypeCount;
  std::string missingWindows;
  for (const Opened& w : world)
    if (!w.open) {
      --openWindows;
      missingWindows += std::string(" ") + w.name;
    }
  r.Note("window types the world opens: " + std::to_string(openWindows) + " of " + std::to_string(kWindowTypeCount) +
         (missingWindows.empty() ? "" : "; never opened:" + missingWindows));
  std::string missingSkills;
  for (int s = 1; s <= kFieldSkillCount; ++s)
    if (!fieldSkills.count(s)) missingSkills += " " + std::to_string(s);
  r.Note("field skills learned: " + std::to_string(fieldSkills.size()) + " of " + std::to_string(kFieldSkillCount) +
         (missingSkills.empty() ? "" : "; never learned:" + missingSkills));
  r.Note("maps: " + std::to_string(reached.size()) + " reached from map 0, of " + std::to_string(mapSources.size()));
  // One is taken off the character count because member 0 is not among the companions.
  r.Note("companions who join: " + std::to_string(companions.size()) + " of " + std::to_string(kCharacterCount - 1));
  // Must come after the script loop, which gathers the facts it judges. Its notes are passed on in
  // every run, its gaps only when coverage is required.
  CoverageReport coverage = WorldCoverage(facts, o.contentDir);
  for (const std::string& n : coverage.notes) r.Note(n);
  // Without this option an unfinished world can still pass: what it lacks appears in the notes,
  // and only broken content counts as an error.
  if (o.requireCoverage) {
    if (!missingCommands.empty()) r.Error(eventDir, 0, "event commands the world never uses:" + missingCommands);
    if (!missingWindows.empty()) r.Error(eventDir, 0, "window types the world never opens:" + missingWindows);
    if (!missingSkills.empty()) r.Error(eventDir, 0, "field skills the world never teaches:" + missingSkills);
    if (int(reached.size()) < kMapsNeeded)
      r.Error(mapDir, 0, std::to_string(reached.size()) + " maps are reached; the world needs " + std::to_string(kMapsNeeded));
    if (int(companions.size()) < kCompanionsNeeded)
      r.Error(eventDir, 0, std::to_string(companions.size()) + " companions join; the world needs " +
                               std::to_string(kCompanionsNeeded));
    for (const std::string& g : coverage.gaps) report.errors.push_back(g);
  }
  return report;
}

}  // namespace content
