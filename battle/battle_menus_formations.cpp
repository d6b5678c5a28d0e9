// Where the three stage members of each formation stand, and the names the menus show.
#include "battle/battle_menus.h"

#include "world/name_tables.h"

const int gFormationX[10][kFormationSlots] = {
    {180, 140, 140}, {32, 48, 48},   {280, 250, 250}, {160, 192, 224}, {80, 180, 180},
    {40, 150, 260},  {32, 280, 280}, {50, 50, 280},   {140, 180, 180}, {60, 110, 160},
};
const int gFormationY[10][kFormationSlots] = {
    {160, 60, 260},  {160, 120, 200}, {160, 20, 300},  {160, 160, 160}, {160, 100, 220},
    {160, 160, 160}, {160, 140, 180}, {100, 220, 160}, {160, 20, 300},  {20, 160, 300},
};

const char* FormationName(int f) { return gFormationNames[f >= 0 && f < kFormationCount ? f : 0].text; }

const char* BattleConditionName(int c) {
  return c >= 1 && c <= kBattleConditionRows ? gBattleConditionNames[c - 1].text : nullptr;
}
