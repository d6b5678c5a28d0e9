// Name tables of the battle that the battle, the menus and the help pages show:
// battle conditions, formations and prize bonuses.
#pragma once
#include <cstdint>

#include "core/tables.h"

// One stored name: Shift-JIS, NUL-terminated, in kTableTextSize bytes.
struct CTableName {
  constexpr CTableName() = default;
  constexpr CTableName(const char* name) { tables_detail::CopyRowText(text, name); }
  char text[kTableTextSize] = {};
};
static_assert(sizeof(CTableName) == kTableTextSize);

// Row c - 1 names battle condition c; the rows of conditions 12 to 16 are empty.
constexpr int kBattleConditionRows = 16;
extern const CTableName gBattleConditionNames[kBattleConditionRows];

// Formations 0 to 9.
constexpr int kFormationCount = 10;
extern const CTableName gFormationNames[kFormationCount];

// A prize bonus: its name and the percent each count of it adds to the prize factor.
// Rows with an empty name have percent 0 and are never set.
struct CBonusData {
  constexpr CBonusData() = default;
  constexpr CBonusData(const char* name_, int32_t percent_) : percent(percent_) {
    tables_detail::CopyRowText(name, name_);
  }
  char name[kTableTextSize] = {};
  int32_t percent = 0;
};
static_assert(sizeof(CBonusData) == 28);

constexpr int kBonusRows = 64;
extern const CBonusData gBonusTable[kBonusRows];
