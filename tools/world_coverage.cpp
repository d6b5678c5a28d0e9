#include "tools/world_coverage.h"

#include <cstdio>
#include <sstream>

#include "battle/battle.h"
#include "battle/battle_ids.h"
#include "battle/enemy_file.h"
#include "battle/enemy_io.h"
#include "battle/unit_tables.h"
#include "core/battle_conditions.h"
#include "core/tables.h"
#include "platform/text.h"
#include "tools/data_builders.h"
#include "tools/tool_io.h"
#include "world/name_tables.h"

namespace content {
namespace {

constexpr int kEnemyPictureBase = 100;  // enemy n is drawn by battle picture 100 + n
constexpr int kConditionsPerKind = 32;  // a battle's condition argument: kind * 32 + condition
constexpr int kNamedConditions = 11;    // conditions 1..11 have a name, a rule and a help page
// Abilities that hand skills to their holder when a battle sets the unit up.
constexpr int kFreeSpaceAbility = 128;    // the free-space skill, any skill the party knows
constexpr int kFreeSpaceFirst = 16, kFreeSpaceLast = 78;  // the skills the free space can hold
constexpr int kBladeAbility = 134;        // skills 17, 19 and 22
constexpr int kSpellAbility = 141;        // skills 32 to 37
// Locations and battlefields the field turns into a condition (the battle command's rule).
constexpr int kSunnyLocations[] = {14, 17};
constexpr int kMagicLocation = 28, kFrostLocation = 34, kGaleLocation = 38;
constexpr int kGaleField = 14, kWaterfallField = 12;

std::string Utf8(const char* sjis) { return plat::Cp932ToUtf8(sjis); }

// The enemy record its source builds, or none when the source is missing or broken
// (the content check reports those by themselves).
std::optional<EnemyFileRecord> ReadEnemy(const std::string& path) {
  std::string source, why;
  if (!ReadTextFile(path, &source, &why)) return std::nullopt;
  std::vector<int32_t> words;
  std::vector<std::string> errors;
  if (!BuildEnemy(source, path, &words, &errors) || words.size() != size_t(kEnemyFileWords)) return std::nullopt;
  EnemyFileRecord r;
  DecodeEnemyRecord(words.data(), &r);
  return r;
}

// Battle picture recipes by picture number: "monster NNN FORM colours..." and
// "battle NNN LOOK traits..." lines, comments and spacing left out.
std::map<int, std::string> PictureRecipes(const std::string& artDir) {
  std::map<int, std::string> recipes;
  for (const char* file : {"monsters.txt", "people.txt"}) {
    std::string source, why;
    if (!ReadTextFile(artDir + "/" + file, &source, &why)) continue;
    for (std::string line : SplitLines(source)) {
      std::istringstream in(line);
      std::string kind, number, word, recipe;
      if (!(in >> kind >> number) || (kind != "monster" && kind != "battle")) continue;
      int32_t n;
      if (!ParseInt(number, &n)) continue;  // people's pictures carry a sex: not an enemy's
      // A comment is a word of its own beginning with '#'; colours are "body=#RRGGBB".
      while (in >> word && word[0] != '#') recipe += " " + word;
      recipes[n] = kind + recipe;
    }
  }
  return recipes;
}

// Who can show an action: an enemy's name or a member's, and how.
using Shown = std::map<int, std::string>;

void Show(Shown* shown, int id, const std::string& who) {
  if (id > 0 && id < kSkillCount && !shown->count(id)) (*shown)[id] = who;
}

// Actions the party can take with what the world gives it.
void PartyActions(const WorldFacts& facts, Shown* shown) {
  std::set<int> known;  // skills and abilities of the goods handed out
  for (int e : facts.goods) {
    const CItemData* row = e < kWeaponIndexBase ? &gItemTable[e] : &gWeaponTable[e - kWeaponIndexBase];
    for (int i = 0; i < 4; ++i)
      if (row->skill[i] >= 0) known.insert(row->skill[i]);
  }
  for (int c : facts.members) {
    if (c < 0 || c >= kCharacterCount) continue;
    const std::string who = Utf8(gCharacterTable[c].GetName());
    std::set<int> held{gCharacterTable[c].GetInnateSkill(0)};
    for (int e : facts.goods) {
      const bool weapon = e >= kWeaponIndexBase;
      const CItemData* row = weapon ? &gWeaponTable[e - kWeaponIndexBase] : &gItemTable[e];
      if (weapon && gWeaponTable[e - kWeaponIndexBase].usable[c] <= 0) continue;
      for (int i = 0; i < 4; ++i)
        if (row->skill[i] >= 0) held.insert(row->skill[i]);
    }
    for (int id : held) Show(shown, id, who);
    if (held.count(kBladeAbility))
      for (int id : {17, 19, 22}) Show(shown, id, who);
    if (held.count(kSpellAbility))
      for (int id = 32; id <= 37; ++id) Show(shown, id, who);
    if (held.count(kFreeSpaceAbility))
      for (int id : known)
        if (id >= kFreeSpaceFirst && id <= kFreeSpaceLast) Show(shown, id, who + " (free space)");
  }
}

// The conditions a battle can be fought in: its own argument, or what the field of
// its map makes of the weather, the darkness, the location and the battlefield.
std::set<int> BattleConditions(const WorldFacts& facts, const WorldFacts::Battle& b) {
  std::set<int> out;
  if (!b.condition) return out;
  const int own = int(*b.condition % kConditionsPerKind);
  if (own > 0) return {own};
  if (facts.snowyMaps.count(b.map)) out.insert(CONDITION_SNOW);
  if (facts.darkMaps.count(b.map)) out.insert(CONDITION_DARKNESS);
  if (auto it = facts.locations.find(b.map); it != facts.locations.end())
    for (int loc : it->second) {
      for (int sunny : kSunnyLocations)
        if (loc == sunny) out.insert(CONDITION_SUNSHINE);
      if (loc == kMagicLocation) out.insert(CONDITION_MAGIC_FIELD);
      if (loc == kFrostLocation) out.insert(CONDITION_FROST);
      if (loc == kGaleLocation && b.field == kGaleField) out.insert(CONDITION_GALE);
    }
  if (b.field == kWaterfallField) out.insert(CONDITION_WATERFALL);
  return out;
}

}  // namespace

CoverageReport WorldCoverage(const WorldFacts& facts, const std::string& contentDir) {
  CoverageReport report;
  const std::string enemyDir = contentDir + "/enemy";
  auto gap = [&](const std::string& where, const std::string& message) {
    report.gaps.push_back(where + ":0: " + message);
  };

  // The enemies fought, and what each can do: a skill it holds that its action table
  // gives a priority above 0 on some turn.
  std::set<int> enemies;
  for (const WorldFacts::Battle& b : facts.battles)
    for (int e : b.enemies)
      if (e > 0 && e < kEnemyNameCount) enemies.insert(e);
  Shown shown;
  for (int e : enemies) {
    char file[32];
    std::snprintf(file, sizeof file, "/enemy%03d.txt", e);
    std::optional<EnemyFileRecord> r = ReadEnemy(enemyDir + file);
    if (!r) continue;
    const std::string who = Utf8(gEnemyNames[e]) + " (enemy " + std::to_string(e) + ")";
    for (int s = 0; s < kEnemySkillPairs; ++s) {
      if (r->skillLevel[s] <= 0) continue;
      bool chosen = false;
      for (int row = 0; row < kEnemyAiRows; ++row) chosen = chosen || int8_t(r->aiPriority[row][s] & 0xFF) > 0;
      if (chosen) Show(&shown, r->skillId[s], who);
    }
  }
  PartyActions(facts, &shown);
  // Boarding the machine puts getting off it in the unit's list.
  if (shown.count(ACTION_BOARD)) Show(&shown, ACTION_GET_OFF, shown[ACTION_BOARD]);
  int actions = 0, seen = 0;
  std::string missing;
  for (int id = 0; id < kSkillCount; ++id) {
    if (!CBattle::HandlerFor(id)) continue;
    ++actions;
    if (shown.count(id)) ++seen;
    else missing += " " + std::to_string(id) + " " + Utf8(gSkillTable[id].name) + ",";
  }
  if (!missing.empty()) missing.pop_back();
  report.notes.push_back("battle actions shown by an enemy or the party: " + std::to_string(seen) + " of " +
                         std::to_string(actions) + (missing.empty() ? "" : "; never shown:" + missing));
  if (!missing.empty()) gap(enemyDir, "battle actions no enemy or party member shows:" + missing);

  // Battle conditions.
  std::set<int> met;
  for (const WorldFacts::Battle& b : facts.battles)
    for (int c : BattleConditions(facts, b)) met.insert(c);
  std::string unmet;
  int metNamed = 0;
  for (int c = 1; c <= kNamedConditions; ++c) {
    if (met.count(c)) ++metNamed;
    else unmet += " " + std::to_string(c) + " " + Utf8(gBattleConditionNames[c - 1].text) + ",";
  }
  if (!unmet.empty()) unmet.pop_back();
  report.notes.push_back("battle conditions met: " + std::to_string(metNamed) + " of " +
                         std::to_string(kNamedConditions) + (unmet.empty() ? "" : "; never met:" + unmet));
  if (!unmet.empty()) gap(contentDir + "/event", "battle conditions no battle meets:" + unmet);

  // Enemies with pictures of their own: a recipe that no other enemy fought shares.
  std::map<int, std::string> recipes = PictureRecipes(contentDir + "/art");
  std::map<std::string, int> uses;
  for (int e : enemies)
    if (recipes.count(kEnemyPictureBase + e)) ++uses[recipes[kEnemyPictureBase + e]];
  int own = 0;
  std::string shared;
  for (int e : enemies) {
    auto it = recipes.find(kEnemyPictureBase + e);
    if (it != recipes.end() && uses[it->second] == 1) ++own;
    else shared += " " + std::to_string(e) + " " + Utf8(gEnemyNames[e]) + ",";
  }
  if (!shared.empty()) shared.pop_back();
  report.notes.push_back("enemies fought: " + std::to_string(enemies.size()) + ", " + std::to_string(own) +
                         " with a picture of their own" +
                         (shared.empty() ? "" : "; without one (no recipe or a shared one):" + shared));
  if (own < kEnemiesNeeded)
    gap(enemyDir, std::to_string(own) + " enemies with pictures of their own are fought; the world needs " +
                      std::to_string(kEnemiesNeeded));

  // Goods: a report only.
  int items = 0, weapons = 0;
  std::string itemRows, weaponRows;
  for (int e : facts.goods) {
    const bool weapon = e >= kWeaponIndexBase;
    (weapon ? weapons : items) += 1;
    (weapon ? weaponRows : itemRows) += " " + std::to_string(weapon ? e - kWeaponIndexBase : e);
  }
  report.notes.push_back("goods handed out by gifts, chests and newcomers (the markets resell them): " +
                         std::to_string(items) + " of " + std::to_string(kItemRowsFilled) + " item rows, " +
                         std::to_string(weapons) + " of " + std::to_string(kWeaponRowCount) + " weapons" +
                         (items ? "; item rows" + itemRows : "") + (weapons ? "; weapon rows" + weaponRows : ""));
  return report;
}

}  // namespace content
