/*
 * Splits recipe text into words line by line, then turns words into numbers and named options.
 * ParseRecipeText keeps the file name and line number with each line, and Options copies them so
 * that later messages can still point at the source. A caller runs Options::Parse once, takes each
 * key it knows, and ends with CheckAllTaken, which works because every Take call erases what it
 * found.
 */
#include "tools/art/recipe_text.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace art {

bool ParseRecipeText(const std::string& text, const std::string& name, std::vector<RecipeLine>* lines,
                     std::string* error) {
  std::istringstream in(text);
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    ++number;
    // The file is opened in binary mode, so a CRLF ending leaves a carriage return here that would
    // otherwise stick to the last word.
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    RecipeLine line;
    line.file = name;
    line.number = number;
    size_t i = 0;
    while (i < raw.size() && (raw[i] == ' ' || raw[i] == '\t')) line.indent += raw[i++] == '\t' ? 2 : 1;
    std::string word;
    bool inWord = false, quoted = false;
    for (; i < raw.size(); ++i) {
      char c = raw[i];
      if (quoted) {
        if (c == '"') {
          quoted = false;
        } else {
          word += c;
        }
        continue;
      }
      // "# ..." at the start of a word is a comment; "#RRGGBB" is a colour.
      if (c == '#' && !inWord) {
        // A # that ends the line counts as followed by a space, so it starts a comment too. Inside
        // a word, as in a#b, it is an ordinary character.
        char next = i + 1 < raw.size() ? raw[i + 1] : ' ';
        if (next == ' ' || next == '\t' || next == '#') break;
      }
      if (c == '"') {
        // Setting inWord here lets "" yield an empty word. A quote may also open mid-word: name="a
        // b" becomes the single word name=a b.
        quoted = inWord = true;
        continue;
      }
      if (c == ' ' || c == '\t') {
        if (inWord) line.words.push_back(word);
        word.clear();
        inWord = false;
        continue;
      }
      word += c;
      inWord = true;
    }
    if (quoted) {
      *error = line.Where() + ": unterminated quoted text";
      return false;
    }
    if (inWord) line.words.push_back(word);
    // Lines without words are dropped but still counted, so callers may read words[0] unchecked
    // and line numbers match the file.
    if (!line.words.empty()) lines->push_back(std::move(line));
  }
  return true;
}

bool ReadRecipeFile(const std::string& path, std::vector<RecipeLine>* lines, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = path + ": cannot read";
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return ParseRecipeText(ss.str(), path, lines, error);
}

bool ParseInt(const std::string& s, int* out) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  // Base 0 accepts prefixes: 0x10 is 16, and a leading zero means octal, so 010 is 8.
  long v = std::strtol(s.c_str(), &end, 0);
  // long may be wider than int, hence the explicit range, which also excludes -2147483648. On
  // failure *out is left untouched.
  if (errno || *end || v < -2147483647L || v > 2147483647L) return false;
  *out = int(v);
  return true;
}

bool ParseDouble(const std::string& s, double* out) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  double v = std::strtod(s.c_str(), &end);
  if (errno || *end) return false;
  *out = v;
  return true;
}

bool Options::Parse(const RecipeLine& line, size_t from, std::string* error) {
  where_ = line.Where();
  for (size_t i = from; i < line.words.size(); ++i) {
    const std::string& w = line.words[i];
    size_t eq = w.find('=');
    if (eq == std::string::npos || eq == 0) {
      *error = where_ + ": expected key=value, found \"" + w + "\"";
      return false;
    }
    std::string key = w.substr(0, eq);
    if (values_.count(key)) {
      *error = where_ + ": \"" + key + "\" given twice";
      return false;
    }
    // Only the first = splits the word, so a=b=c stores b=c under a, and a= stores an empty value.
    values_[key] = w.substr(eq + 1);
  }
  return true;
}

bool Options::TakeDouble(const char* key, double fallback, double* out, std::string* error) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    *out = fallback;
    return true;
  }
  bool ok = ParseDouble(it->second, out);
  if (!ok) *error = where_ + ": " + key + "=" + it->second + " is not a number";
  // Erased even when the number is bad; the message above has to be built first because it reads
  // the entry.
  values_.erase(it);
  return ok;
}

bool Options::TakeInt(const char* key, int fallback, int* out, std::string* error) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    *out = fallback;
    return true;
  }
  bool ok = ParseInt(it->second, out);
  if (!ok) *error = where_ + ": " + key + "=" + it->second + " is not a whole number";
  values_.erase(it);
  return ok;
}

std::string Options::TakeString(const char* key, const std::string& fallback) {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  std::string v = it->second;
  values_.erase(it);
  return v;
}

bool Options::CheckAllTaken(std::string* error) const {
  if (values_.empty()) return true;
  *error = where_ + ": unknown option \"" + values_.begin()->first + "\"";
  return false;
}

}  // namespace art
