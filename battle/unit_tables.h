// The battle's name tables and the aptitude grades, and the status kinds.
#pragma once
#include <array>
#include <cstdint>

#include "core/tables.h"

// Timed statuses a battle unit can carry; other kinds below 32 have no name and no effect.
enum : int {
  STATUS_SLEEP = 0,
  STATUS_POISON = 1,
  STATUS_SEAL = 2,
  STATUS_PANIC = 3,
  STATUS_PARALYSIS = 4,
  STATUS_OVERWORK = 5,
  STATUS_ROT = 6,
  STATUS_POWER_UP = 8,
  STATUS_GUARD_UP = 9,
  STATUS_SPEED_UP = 10,
  STATUS_SKILL_UP = 11,
  STATUS_GUARD = 12,
  STATUS_CHARGE = 13,
  STATUS_DIVE = 16,
  STATUS_INK = 17,
};
using StatusKind = int;

constexpr int kStatusKindCount = 32;
constexpr int kAbilityCount = kLastAbilityId - kFirstAbilityId + 1;  // 127
constexpr int kEnemyNameCount = 135;                                // enemy numbers 0..134
constexpr int kSkillAndAbilityCount = kLastAbilityId + 1;           // 254 ids

// Display names, Shift-JIS, NUL-terminated. Row 0 of the enemy names is a single space;
// ability n is entry n - 127; a kind or id without a name has an empty entry.
extern const char gEnemyNames[kEnemyNameCount][kTableTextSize];
extern const char gAbilityNames[kAbilityCount][kTableTextSize];
extern const char gStatusNames[kStatusKindCount][kTableTextSize];

// How well each character learns each skill or ability: 0 best to 6, 9 unsuited.
// A level granted by equipment becomes (level * (11 - grade) + 5) / 10, kept in 1..10.
extern const std::array<std::array<int8_t, kSkillAndAbilityCount>, kCharacterCount> gAptitudeTable;
