// The item list window's fields and flags, shared by the list and the menus and
// screens that rebuild it or pick from it.
#pragma once
#include "core/game_state.h"

namespace itemlist {

constexpr int kEntriesPerPage = 10;
constexpr int kFilterBox = -1;  // cursor values of the two header boxes
constexpr int kSortBox = -2;

// Opening flags (params[4]); the low 12 bits are a skill id + 1 (search by skill).
constexpr int kConsignPick = 0x1000;
constexpr int kReservationPick = 0x2000;
constexpr int kSkillSearchMask = 0xFFF;

// Filters (params[6]): the kind in bits 16..23, a skill id in the low 16 bits.
constexpr int kFilterAll = 0;
constexpr int kFilterFavourites = 0x10000;
constexpr int kFilterSkill = 0x20000;
constexpr int kFilterKindMask = 0xFF0000;

constexpr int kSkillLevelKey = 2;

// params of the list window.
constexpr int kPage = 1;
constexpr int kCount = 2;
constexpr int kFlags = 4;
constexpr int kSortKey = 5;
constexpr int kFilter = 6;

// Sets the list's sort key and filter and builds it again (back to page 1).
void Rebuild(CGameState* state, CWindow* list, int key, int filter);

}  // namespace itemlist
