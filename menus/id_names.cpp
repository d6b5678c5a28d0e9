// The name service: the display name of any HelpId.
#include "menus/id_names.h"

#include <cstdio>

#include "core/game_state.h"
#include "core/locations.h"
#include "core/tables.h"
#include "battle/unit_tables.h"
#include "world/help_titles.h"
#include "world/menu_names.h"
#include "world/name_tables.h"

namespace helpid {

namespace {

// A half-open span of ids. Each base in the table equals the end before it, so a search from the
// bottom needs to test only the end.
struct Range {
  int end;   // first id past the range
  int base;  // first id of the range
  Kind kind;
  int rows;  // rows the source table holds
};

// In the order they are tested, from the bottom up.
constexpr Range kRanges[] = {
    {kFirstAbility, 0, kSkill, kSkillCount},
    {254, kFirstAbility, kAbility, kAbilityCount},
    {kFirstLocation, 254, kNothing, 0},
    {kFirstBonus, kFirstLocation, kLocation, kLocationCount},
    {kFirstCharacter, kFirstBonus, kBonus, kBonusRows},
    {kFirstCondition, kFirstCharacter, kCharacter, kCharacterCount},
    {kFirstStatus, kFirstCondition, kCondition, kBattleConditionRows},
    {kFirstFieldSkill, kFirstStatus, kStatus, kStatusKindCount},
    {kFirstFormation, kFirstFieldSkill, kFieldSkill, kFieldSkillCount},
    {608, kFirstFormation, kFormation, kFormationCount},
    {kFirstEnemy, 608, kNothing, 0},
    {kFirstTitle, kFirstEnemy, kEnemy, kEnemyNameCount},
};

}  // namespace

// Takes the first range whose end lies above the id: 130 passes the skills and gives ability row
// 3, while 610 lands in a gap of 0 rows and so does not exist. Kind and row are filled in even
// when exists is false, so a caller must check exists before indexing a table.
Resolved Resolve(int id) {
  // Without this test a negative id would match the skill range and count as existing with a
  // negative row.
  if (id < 0) return {kNothing, 0, false};
  for (const Range& r : kRanges)
    if (id < r.end) return {r.kind, id - r.base, id - r.base < r.rows};
  // Titles have no upper end in the id space, so the title count alone decides whether the row
  // exists.
  return {kTitle, id - kFirstTitle, id - kFirstTitle < kHelpTitleCount};
}

}  // namespace helpid

void CGameState::NameOfId(char* out, int id) {
  using namespace helpid;
  // Callers pass 256 bytes; every name is at most 32 bytes and a prefix 8.
  constexpr size_t kOut = 256;
  // Emptied first, so an id that names nothing yields an empty string and callers can draw the
  // result unchecked.
  out[0] = 0;
  const Resolved r = Resolve(id);
  // This keeps every table access below within its rows.
  if (!r.exists) return;
  switch (r.kind) {
    case kSkill:
      std::snprintf(out, kOut, "Ｃ．Ｓ．%s", gSkillTable[r.row].name);
      break;
    case kAbility:
      std::snprintf(out, kOut, "Ａ．Ｓ．%s", gAbilityNames[r.row]);
      break;
    case kLocation:
      std::snprintf(out, kOut, "%s", gLocationTable[r.row].name);
      break;
    case kBonus:
      std::snprintf(out, kOut, "%s", gBonusTable[r.row].name);
      break;
    case kCharacter:
      std::snprintf(out, kOut, "%s", gCharacterTable[r.row].GetName());
      break;
    case kCondition:
      std::snprintf(out, kOut, "%s", gBattleConditionNames[r.row].text);
      break;
    case kStatus:
      std::snprintf(out, kOut, "%s", gStatusNames[r.row]);
      break;
    case kFieldSkill:
      std::snprintf(out, kOut, "%s", gFieldSkillNames[r.row]);
      break;
    case kFormation:
      std::snprintf(out, kOut, "%s", gFormationNames[r.row].text);
      break;
    case kEnemy:
      std::snprintf(out, kOut, "%s", gEnemyNames[r.row]);
      break;
    case kTitle:
      std::snprintf(out, kOut, "%s", gHelpTitleNames[r.row].text);
      break;
    // Gaps hold 0 rows and have already returned above; the case only completes the switch.
    case kNothing:
      break;
  }
}
