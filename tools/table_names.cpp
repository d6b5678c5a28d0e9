/*
 * Finds the row number that belongs to a UTF-8 name by a linear search of one built-in table. View
 * reduces a table kind to an id range and a name getter, so LookUpTableName can run one loop
 * whatever the table. The name goes through ToCp932 first because the tables hold Shift-JIS, and
 * the comparison is then byte by byte.
 */
#include "tools/table_names.h"

#include <cstring>

#include "battle/unit_tables.h"
#include "core/tables.h"
#include "tools/tool_io.h"

namespace content {
namespace {

struct TableView {
  int first, count;                 // ids first .. first + count - 1
  const char* (*name)(int id);      // Shift-JIS name of an id, "" for none
};

const char* CharacterName(int id) { return gCharacterTable[id].GetName(); }
const char* ItemName(int id) { return gItemTable[id].name; }
const char* WeaponName(int id) { return gWeaponTable[id].name; }
const char* SkillName(int id) { return gSkillTable[id].name; }
// The array begins at the first ability, so kFirstAbilityId maps to element 0.
const char* AbilityName(int id) { return gAbilityNames[id - kFirstAbilityId]; }
const char* EnemyName(int id) { return gEnemyNames[id]; }

TableView View(TableKind kind) {
  switch (kind) {
    case TableKind::Character: return {0, kCharacterCount, CharacterName};
    case TableKind::Item: return {0, kItemRowCount, ItemName};
    case TableKind::Weapon: return {0, kWeaponRowCount, WeaponName};
    case TableKind::Skill: return {0, kSkillCount, SkillName};
    case TableKind::Ability: return {kFirstAbilityId, kAbilityCount, AbilityName};
    // Entry 0 is skipped, hence a count one less than the array's.
    case TableKind::Enemy: return {1, kEnemyNameCount - 1, EnemyName};
  }
  // The empty range keeps the search loop from calling the null getter.
  return {0, 0, nullptr};
}

}  // namespace

const char* TableKindName(TableKind kind) {
  switch (kind) {
    case TableKind::Character: return "character";
    case TableKind::Item: return "item";
    case TableKind::Weapon: return "weapon";
    case TableKind::Skill: return "skill";
    case TableKind::Ability: return "ability";
    case TableKind::Enemy: return "enemy";
  }
  return "?";
}

bool LookUpTableName(TableKind kind, const std::string& utf8Name, int* id, std::string* why) {
  std::string sjis;
  if (!ToCp932(utf8Name, &sjis, why)) return false;
  const TableView v = View(kind);
  int found = -1, matches = 0;
  for (int i = v.first; i < v.first + v.count; ++i) {
    const char* n = v.name(i);
    // Unnamed rows are skipped, so an empty name matches nothing. strncmp stops after
    // kTableTextSize bytes; the size test keeps a longer name from matching on its beginning
    // alone.
    if (n[0] && std::strncmp(n, sjis.c_str(), kTableTextSize) == 0 && sjis.size() < size_t(kTableTextSize)) {
      if (found < 0) found = i;
      // The search runs on after a hit to count duplicates.
      ++matches;
    }
  }
  if (matches == 0) {
    *why = std::string("no ") + TableKindName(kind) + " is named '" + utf8Name + "'";
    return false;
  }
  if (matches > 1) {
    *why = std::to_string(matches) + " " + TableKindName(kind) + " rows are named '" + utf8Name +
           "'; give the number";
    return false;
  }
  *id = found;
  return true;
}

}  // namespace content
