// The battle's menu box: entry codes, and the formation spots the menus, the
// scene and the formation window share.
#pragma once

// Stage slot s of formation f stands at x = 288 - gFormationX[f][s],
// y = gFormationY[f][s] in the unit box.
constexpr int kFormationSlots = 3;
extern const int gFormationX[10][kFormationSlots];
extern const int gFormationY[10][kFormationSlots];

// The name of formation f (formation 0's for a number outside 0..9), and of battle
// condition c (null for a condition without a name row).
const char* FormationName(int f);
const char* BattleConditionName(int c);

// Entry codes of CBattle::menuCodes.
enum : int {
  MENU_FIGHT = 0,
  MENU_SWAP = 1,
  MENU_RETRY = 2,
  MENU_LOOK = 3,
  MENU_EQUIPMENT = 4,
  MENU_ITEMS = 5,
  MENU_FORMATION = 6,
  MENU_START = 7,
  MENU_NOBODY = 8,
  MENU_LOAD = 9,
  MENU_CONDITION = 31,
  MENU_UNIT = 32,        // + UnitSlot 0..5
  MENU_PARTY_SIDE = 38,
  MENU_ENEMY_SIDE = 39,
  MENU_BENCH = 40,       // + bench member 0..7
  MENU_EXECUTE = 50,
  MENU_PARTY_UNIT = 128, // + party slot 0..7, alive or not
  MENU_ACTION = 256,     // + 16 * action id + level
};

