// The HelpId space: one integer for everything a help or detail window explains.
// Each range names rows of one table; every id from 256 up also has a help page,
// page = id - 256.
#pragma once

#include "core/help_ids.h"

namespace helpid {

enum Kind {
  kNothing,
  kSkill,          // 0..126, gSkillTable
  kAbility,        // 127..253, ability id - 127
  kLocation,       // 256..383, gLocationTable
  kBonus,          // 384..511, gBonusTable
  kCharacter,      // 512..527, gCharacterTable
  kCondition,      // 528..543, row k names battle condition k + 1
  kStatus,         // 544..575, a StatusKind
  kFieldSkill,     // 576..591, gFieldSkillNames
  kFormation,      // 592..607, gFormationNames
  kEnemy,          // 612..1023, the enemy number
  kTitle,          // 1024 and up, gHelpTitleNames
};

struct Resolved {
  Kind kind;
  int row;     // index into the range's table
  bool exists; // the row is one the table holds
};

// The range an id falls in and its row. Negative ids, 254, 255 and 608..611 name nothing.
Resolved Resolve(int id);

}  // namespace helpid
