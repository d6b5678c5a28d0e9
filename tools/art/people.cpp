// people.txt: how each person looks, and which field, battle and face pictures show them.
#include <cctype>
#include <set>

#include "tools/art/figures.h"
#include "tools/art/picture_parts.h"
#include "tools/art/recipe_text.h"

namespace art {

namespace {

// digits followed by at most one of "mf": the numbering of the sprite files.
bool ValidSpriteNumber(const std::string& s, size_t digits) {
  // The length test comes first so that s[digits] exists when it is read. With two digits, "00"
  // and "00m" pass, while "0m" and "00x" fail.
  if (s.size() != digits && s.size() != digits + 1) return false;
  for (size_t i = 0; i < digits; ++i)
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
  return s.size() == digits || s[digits] == 'm' || s[digits] == 'f';
}

}  // namespace

// Works through the recipe in one pass, so a look must be defined above the lines that use it. A
// failure stops at once, but files and people keep what earlier lines added. Faces and standees
// that no line names are left untouched and not reported.
bool DrawPeople(const std::string& recipePath, std::vector<OutputFile>* files, PeopleArt* people, std::string* error) {
  std::vector<RecipeLine> lines;
  if (!ReadRecipeFile(recipePath, &lines, error)) return false;
  std::map<std::string, Look> looks;
  std::set<std::string> written;
  for (const RecipeLine& line : lines) {
    const std::string& verb = line.words[0];
    // Checks only the least number of words, since traits may follow. It must run before lookOf,
    // which reads words[2] unchecked.
    auto need = [&](size_t n, const char* form) {
      if (line.words.size() >= n) return true;
      *error = line.Where() + ": expected " + form;
      return false;
    };
    // The look named by words[2], with the line's own traits from words[3] on.
    auto lookOf = [&](Look* out) {
      auto it = looks.find(line.words[2]);
      if (it == looks.end()) {
        *error = line.Where() + ": no look named \"" + line.words[2] + "\"";
        return false;
      }
      return ParseLook(line, 3, it->second, out, error);
    };
    // The set holds output paths as well as keys such as "face3", so each picture can be drawn
    // only once. "00" and "00m" count as different pictures.
    auto claim = [&](const std::string& path) {
      if (written.insert(path).second) return true;
      *error = line.Where() + ": " + path + " is drawn twice";
      return false;
    };
    if (verb == "look") {
      if (!need(2, "look NAME [like=LOOK] traits...")) return false;
      Look base;
      size_t from = 2;
      // The like= word counts only right after the name; elsewhere it goes to ParseLook with the
      // traits.
      if (line.words.size() > 2 && line.words[2].rfind("like=", 0) == 0) {
        auto it = looks.find(line.words[2].substr(5));
        if (it == looks.end()) {
          *error = line.Where() + ": no look named \"" + line.words[2].substr(5) + "\"";
          return false;
        }
        // The base is a copy taken before the new look is stored, so a look cannot be like itself.
        base = it->second;
        from = 3;
      }
      if (looks.count(line.words[1])) {
        *error = line.Where() + ": look \"" + line.words[1] + "\" defined twice";
        return false;
      }
      Look look;
      if (!ParseLook(line, from, base, &look, error)) return false;
      looks[line.words[1]] = look;
    } else if (verb == "field" || verb == "battle") {
      if (!need(3, verb == "field" ? "field NN[m|f] LOOK [traits...]" : "battle NNN[m|f] LOOK [traits...]"))
        return false;
      const bool field = verb == "field";
      if (!ValidSpriteNumber(line.words[1], field ? 2 : 3)) {
        *error = line.Where() + ": \"" + line.words[1] + "\" is not a sprite number (" +
                 (field ? "two" : "three") + " digits, then m or f for the hero)";
        return false;
      }
      Look look;
      if (!lookOf(&look)) return false;
      if (field) {
        std::string path = "character/mapcharacter" + line.words[1];
        if (!claim(path)) return false;
        files->push_back(SpriteFile(path, FieldSheet(look)));
      } else {
        std::string path = "battle/battlecharacter" + line.words[1];
        // One claim covers both sheets, since the a and b files are always made together.
        if (!claim(path)) return false;
        files->push_back(SpriteFile(path + "a", BattleSheetA(look)));
        files->push_back(SpriteFile(path + "b", BattleSheetB(look)));
      }
    } else if (verb == "face" || verb == "formation") {
      if (!need(3, verb == "face" ? "face INDEX LOOK" : "formation SLOT LOOK")) return false;
      int index = 0;
      const int limit = verb == "face" ? 18 : 3;
      // This range check guards the indexing of faces and standees below: a face may be 0 to 17, a
      // formation slot 0 to 2.
      if (!ParseInt(line.words[1], &index) || index < 0 || index >= limit) {
        *error = line.Where() + ": " + verb + " number must be 0 to " + std::to_string(limit - 1);
        return false;
      }
      Look look;
      if (!lookOf(&look)) return false;
      // The key is built from the parsed number rather than the word, so two spellings of one
      // number would still clash.
      if (!claim(verb + std::to_string(index))) return false;
      if (verb == "face") {
        people->faces[index] = Face(look);
      } else {
        people->standees[index] = Standee(look);
      }
    } else {
      *error = line.Where() + ": unknown line \"" + verb + "\" (look, field, battle, face, formation)";
      return false;
    }
  }
  return true;
}

}  // namespace art
