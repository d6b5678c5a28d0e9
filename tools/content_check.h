// The content check: reads the world's sources (content/) beside the data the build
// made from them and finds what would spoil a player's game although every single
// file compiles: maps nobody can reach, files that a script or map names and that
// are not there, texts that do not fit their window with the game's own font, and
// the event commands and window types the world never uses.
#pragma once
#include <string>
#include <vector>

namespace content {

struct ContentCheckOptions {
  std::string contentDir;  // the sources: map/, event/, enemy/, help/, art/
  std::string dataDir;     // the built data folder
  // Unused event commands, window types and field skills are failures instead of notes.
  bool requireCoverage = false;
};

struct ContentCheckReport {
  std::vector<std::string> errors;  // "file:line: message"
  std::vector<std::string> notes;   // what the world covers, line by line
};

ContentCheckReport CheckContent(const ContentCheckOptions& options);

}  // namespace content
