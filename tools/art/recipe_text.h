// Reading the readable recipe files of content/art: lines, words, key=value options.
#pragma once
#include <map>
#include <string>
#include <vector>

namespace art {

// One meaningful line: its words (a "quoted text" is one word, quotes removed) and where it was.
struct RecipeLine {
  std::string file;
  int number = 0;
  std::vector<std::string> words;
  // Number of leading spaces (tabs count as 2), for indented blocks.
  int indent = 0;
  std::string Where() const { return file + ":" + std::to_string(number); }
};

// Reads a file into lines; a word "#" (or "# ...") starts a comment, blank lines are skipped;
// "#RRGGBB" stays a word.
// False with error "file: cannot read" when it cannot be read.
bool ReadRecipeFile(const std::string& path, std::vector<RecipeLine>* lines, std::string* error);
// The same from text in memory.
bool ParseRecipeText(const std::string& text, const std::string& name, std::vector<RecipeLine>* lines,
                     std::string* error);

// Whole-string number parsing.
bool ParseInt(const std::string& s, int* out);
bool ParseDouble(const std::string& s, double* out);

// Options written as key=value words; Take* remove what they read, so leftovers are errors.
class Options {
 public:
  // Reads words[from..]; false (error set) when a word has no '=' or a key repeats.
  bool Parse(const RecipeLine& line, size_t from, std::string* error);
  bool TakeDouble(const char* key, double fallback, double* out, std::string* error);
  bool TakeInt(const char* key, int fallback, int* out, std::string* error);
  std::string TakeString(const char* key, const std::string& fallback);
  // False (error set) when an option was not recognised.
  bool CheckAllTaken(std::string* error) const;

 private:
  std::string where_;
  std::map<std::string, std::string> values_;
};

}  // namespace art
