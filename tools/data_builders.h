// Builders of the map, enemy and help files from their readable sources. Each
// answers false with "file:line: message" errors and no output when the source
// is wrong.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace content {

// A map source: legend lines "tile SYMBOL VALUE [name...]" (or "include FILE" of
// a shared legend, relative to the source), then "grid" and one line of symbols
// per row of tiles, every row as long as the first.
bool BuildMap(const std::string& source, const std::string& sourceName,
              std::vector<int32_t>* words, std::vector<std::string>* errors);

// An enemy source: "hp", "attack", "defense", "accuracy", "evasion", "speed" and
// "endurance" lines; "skill ID LEVEL" (in slot order) and "ability ID LEVEL"
// lines; "ai TURNS: SKILL PRIORITY [single] [all], ..." rows of the action table,
// TURNS being "all", a turn 1..8 or a range such as 2-4; optional
// "largest_damage N" and "known FLAG...".
bool BuildEnemy(const std::string& source, const std::string& sourceName,
                std::vector<int32_t>* words, std::vector<std::string>* errors);

// A help source for the file named by outputName ("item03", "skill1", "help24"):
// entries headed "[N]" with N the full item index, skill id or page number, then
// for skill and help files an optional "related: ID, ID..." line, then the text.
// Lines starting with '#' are comments.
bool BuildHelp(const std::string& source, const std::string& sourceName,
               const std::string& outputName, std::vector<uint8_t>* bytes,
               std::vector<std::string>* errors);

// Whether a help id names anything a help window can show.
bool HelpIdNamesSomething(int64_t id);

}  // namespace content
