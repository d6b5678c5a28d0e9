/*
 * Turns the text of an enemy source into the words of an enemy file. Each line is cut into words
 * and dispatched on its first one, filling a single record while faults collect in a shared
 * Diagnostics. Reading goes on after a fault, so one run can report several. Action-table rows are
 * set aside and resolved in a second pass, because they refer to skills by the slots that the
 * first pass hands out. The record is encoded only if no fault was found.
 */
#include <cstring>
#include <set>

#include "battle/enemy_file.h"
#include "tools/data_builders.h"
#include "tools/table_names.h"
#include "tools/tool_io.h"

namespace content {
namespace {

// The order is the index into rec.stats, and BuildEnemy relies on hp being first to give it a
// different minimum.
const char* const kStatNames[kEnemyStatCount] = {"hp",      "attack", "defense",  "accuracy",
                                                 "evasion", "speed",  "endurance"};
constexpr int kStatMax = 99999;

// Runs of separators count as one and empty pieces are dropped, so "a,,b" split at "," gives just
// "a" and "b".
std::vector<std::string> Words(const std::string& s, const char* seps) {
  std::vector<std::string> w;
  std::string cur;
  for (char c : s) {
    if (std::strchr(seps, c)) {
      if (!cur.empty()) w.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) w.push_back(cur);
  return w;
}

// Both bounds are inclusive. *v may already be written when the range test fails, so the value
// counts only when the answer is true.
bool Number(Diagnostics& diag, int line, const std::string& s, int64_t lo, int64_t hi,
            const char* what, int32_t* v) {
  if (!ParseInt(s, v)) {
    diag.Error(line, std::string("bad number '") + s + "' for " + what);
    return false;
  }
  if (*v < lo || *v > hi) {
    diag.Error(line, "value " + s + " is out of range for " + what + " (" + std::to_string(lo) +
                         ".." + std::to_string(hi) + ")");
    return false;
  }
  return true;
}

// A skill or ability by its id or its table name.
bool IdOrName(Diagnostics& diag, int line, const std::string& s, TableKind kind, int64_t lo, int64_t hi,
              const char* what, int32_t* v) {
  // A first byte of 0x80 or above, as in UTF-8 text outside ASCII, marks a table name. Anything
  // else must parse as a number, so an ASCII word is reported as a bad one.
  if (!s.empty() && (unsigned char)s[0] >= 0x80) {
    int id;
    std::string why;
    if (!LookUpTableName(kind, s, &id, &why)) {
      diag.Error(line, why);
      return false;
    }
    *v = id;
    return true;
  }
  return Number(diag, line, s, lo, hi, what, v);
}

}  // namespace

bool BuildEnemy(const std::string& source, const std::string& sourceName,
                std::vector<int32_t>* words, std::vector<std::string>* errors) {
  // Cleared before any parsing so that a failed build leaves no words from an earlier call.
  words->clear();
  Diagnostics diag(sourceName);
  EnemyFileRecord rec;
  bool haveStat[kEnemyStatCount] = {};
  int skills = 0, abilities = 0;
  std::set<int> skillIds, abilityIds;
  struct AiLine {
    int line;
    std::string text;
  };
  std::vector<AiLine> aiLines;  // read after every skill line has given its slot

  std::vector<std::string> lines = SplitLines(source);
  for (size_t n = 0; n < lines.size(); ++n) {
    int line = int(n + 1);
    std::string t = Trim(lines[n]);
    size_t hash = t.find('#');
    // A '#' anywhere starts a comment, so "hp 50 # boss" is read as "hp 50". Lines left empty are
    // skipped before w[0] is read.
    if (hash != std::string::npos) t = Trim(t.substr(0, hash));
    if (t.empty()) continue;
    std::vector<std::string> w = Words(t, " \t");
    const std::string& key = w[0];
    int stat = -1;
    for (int i = 0; i < kEnemyStatCount; ++i)
      if (key == kStatNames[i]) stat = i;
    if (stat >= 0) {
      if (w.size() != 2) {
        diag.Error(line, key + " takes one number");
      } else if (haveStat[stat]) {
        // hp must be at least 1, while the other stats may be 0. The stat is marked as given only
        // after its number passes, so a rejected value is also reported as missing at the end.
        diag.Error(line, key + " given twice");
      } else if (Number(diag, line, w[1], stat == 0 ? 1 : 0, kStatMax, kStatNames[stat], &rec.stats[stat])) {
        haveStat[stat] = true;
      }
    } else if (key == "skill" || key == "ability") {
      bool skill = key == "skill";
      int32_t id, level;
      if (w.size() != 3) {
        diag.Error(line, key + " takes an id and a level");
        continue;
      }
      // Skills take ids 0 to 126 and abilities 127 to 253, so the two ranges never overlap.
      if (!IdOrName(diag, line, w[1], skill ? TableKind::Skill : TableKind::Ability, skill ? 0 : 127,
                    skill ? 126 : 253, skill ? "skill id" : "ability id", &id) ||
          !Number(diag, line, w[2], 1, 10, "level", &level))
        continue;
      std::set<int>& seen = skill ? skillIds : abilityIds;
      if (!seen.insert(id).second) {
        diag.Error(line, key + " " + w[1] + " listed twice");
        continue;
      }
      int& count = skill ? skills : abilities;
      int limit = skill ? kEnemySkillPairs : kEnemyAbilityPairs;
      if (count >= limit) {
        diag.Error(line, "more than " + std::to_string(limit) + " " + key + " lines");
        continue;
      }
      if (skill) {
        rec.skillId[count] = id;
        rec.skillLevel[count] = level;
      } else {
        // Abilities are stored relative to their base id, unlike skills, whose ids go in
        // unchanged.
        rec.abilityId[count] = id - kEnemyAbilityIdBase;
        rec.abilityLevel[count] = level;
      }
      // Only an accepted line uses up a slot, so slots stay contiguous from 0.
      ++count;
    } else if (key == "largest_damage") {
      if (w.size() != 2) diag.Error(line, "largest_damage takes one number");
      else Number(diag, line, w[1], 0, INT32_MAX, "largest_damage", &rec.largestDamage);
    } else if (key == "known") {
      for (size_t i = 1; i < w.size(); ++i) {
        int32_t f;
        if (Number(diag, line, w[i], 0, kEnemyKnownFlags - 1, "known flag", &f)) rec.known[f] = kEnemyKnownWritten;
      }
    } else if (key == "ai") {
      // Drops the leading "ai" and keeps the rest: "ai 2-4: 5 10" leaves " 2-4: 5 10".
      aiLines.push_back({line, t.substr(2)});
    } else {
      diag.Error(line, "unknown field '" + key + "'");
    }
  }
  for (int i = 0; i < kEnemyStatCount; ++i)
    if (!haveStat[i]) diag.Error(int(lines.size()), std::string("missing ") + kStatNames[i]);

  // Action-table rows; a skill's slot is its place among the skill lines.
  for (const AiLine& a : aiLines) {
    size_t colon = a.text.find(':');
    if (colon == std::string::npos) {
      diag.Error(a.line, "an ai line is: ai TURNS: SKILL PRIORITY [single] [all], ...");
      continue;
    }
    std::string turns = Trim(a.text.substr(0, colon));
    int first = 1, last = kEnemyAiRows;
    if (turns != "all") {
      std::vector<std::string> r = Words(turns, "-");
      int32_t lo, hi;
      // The empty test comes first because front() and back() need a non-empty string. A single
      // turn such as "3" gives one word, which serves as both r[0] and r.back().
      if (r.empty() || r.size() > 2 || turns.front() == '-' || turns.back() == '-' ||
          !Number(diag, a.line, r[0], 1, kEnemyAiRows, "turn", &lo) ||
          !Number(diag, a.line, r.back(), 1, kEnemyAiRows, "turn", &hi))
        continue;
      if (hi < lo) {
        diag.Error(a.line, "turn range " + turns + " runs backwards");
        continue;
      }
      first = lo;
      last = hi;
    }
    for (const std::string& entryText : Words(a.text.substr(colon + 1), ",")) {
      std::vector<std::string> e = Words(entryText, " \t");
      if (e.empty()) continue;
      int32_t id, priority;
      if (e.size() < 2) {
        diag.Error(a.line, "an ai entry is: SKILL PRIORITY [single] [all]");
        continue;
      }
      if (!IdOrName(diag, a.line, e[0], TableKind::Skill, 0, 126, "skill id", &id) ||
          !Number(diag, a.line, e[1], -128, 127, "priority", &priority))
        continue;
      int slot = -1;
      // Only filled slots are searched, so the contents of an unused slot can't match an id.
      // Duplicate skills were refused earlier, so at most one slot fits.
      for (int s = 0; s < skills; ++s)
        if (rec.skillId[s] == id) slot = s;
      if (slot < 0) {
        diag.Error(a.line, "ai names skill " + e[0] + ", which the enemy does not hold");
        continue;
      }
      // The flag loop runs to the end even after a bad word, so each unknown flag is reported
      // before the entry is dropped.
      bool single = false, all = false, ok = true;
      for (size_t k = 2; k < e.size(); ++k) {
        if (e[k] == "single") single = true;
        else if (e[k] == "all") all = true;
        else {
          diag.Error(a.line, "unknown ai flag '" + e[k] + "' (single or all)");
          ok = false;
        }
      }
      if (!ok) continue;
      // Turns count from 1 and rows from 0: turns 2-4 fill rows 1, 2 and 3. A later entry for the
      // same skill and turn replaces the priority and both flags, so "all" can come first and
      // single turns override it.
      for (int row = first - 1; row < last; ++row) {
        rec.aiPriority[row][slot] = priority;
        rec.aiSingle[row][slot] = single;
        rec.aiAll[row][slot] = all;
      }
    }
  }
  *errors = diag.Messages();
  if (!diag.Ok()) return false;
  *words = EncodeEnemyRecord(rec);
  return true;
}

}  // namespace content
