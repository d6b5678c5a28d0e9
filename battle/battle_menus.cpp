// The battle's menus: which entries each menu phase lists, and the line-up and
// action phases that move on by themselves when there is nothing to choose.
#include "battle/battle_menus.h"

#include "battle/battle.h"
#include "battle/battle_unit.h"
#include "core/game_state.h"
#include "core/tables.h"

namespace {
constexpr int kMenuCapacity = 16;  // entries held in CBattle::menuCodes
constexpr int kBenchSlots = 8;
constexpr int kBenchSlotBase = 8;  // UnitSlot of bench member 0
constexpr int kPartySlots = 8;
}  // namespace

int CBattle::MenuCodeAt(int row) const {
  if (row >= 0 && row < kMenuCapacity) return menuCodes[row];
  if (row == kMenuCapacity) return menuOverflowCode;
  return -1;
}

void CBattle::AddMenuCode(int code) {
  // A member with all 16 skill slots filled lists 17 entries: the last one is kept
  // beside the 16 codes.
  if (menuCount < kMenuCapacity)
    menuCodes[menuCount++] = code;
  else if (menuCount == kMenuCapacity) {
    menuOverflowCode = code;
    ++menuCount;
  }
}

void CBattle::BuildMenu(int previous) {
  menuCount = 0;
  switch (phase) {
    case 1:
      for (int code : {MENU_LOOK, MENU_EQUIPMENT, MENU_ITEMS, MENU_FORMATION, MENU_START}) AddMenuCode(code);
      break;
    case 2:
      for (int code : {MENU_FIGHT, MENU_SWAP, MENU_RETRY, MENU_LOOK}) AddMenuCode(code);
      break;
    case 3:
    case 4:
      for (int s = 0; s < 6; ++s)
        if (GetUnit(s)) AddMenuCode(MENU_UNIT + s);
      for (int i = 0; i < kBenchSlots; ++i)
        if (GetUnit(kBenchSlotBase + i)) AddMenuCode(MENU_BENCH + i);
      if (condition >= 1 && condition <= 16) AddMenuCode(MENU_CONDITION);
      break;
    case 8:
    case 9:
    case 10:
      if (BuildLineupMenu(previous)) return;
      break;
    case 16:
    case 18:
    case 20:
      if (BuildActionMenu(previous)) return;
      break;
    case 17:
    case 19:
    case 21:
      BuildTargetMenu();
      break;
    default:
      break;
  }
  menuCursor = 0;
}

bool CBattle::BuildLineupMenu(int previous) {
  if (phase == 8) {
    if (previous == 2 || previous == 32)
      for (int s = 0; s < 3; ++s) savedStage[s] = stage[s];
    for (int s = 0; s < 3; ++s) PutOnStage(nullptr, s);
  }
  int k = 0;
  for (int i = 0; i < kBenchSlots; ++i)
    if (GetUnit(kBenchSlotBase + i)) {
      AddMenuCode(MENU_BENCH + i);
      ++k;
    }
  AddMenuCode(k == kBenchSlots ? MENU_NOBODY : MENU_BENCH + k);
  // Nobody is left to put on the stage: the battle is lost. Only the first slot's
  // list decides; later slots list just "nobody" once the last member stands on stage.
  if (phase == PHASE_LINEUP && menuCount <= 1) {
    state->PlayBgm(0);
    SetPhase(512);
    menuCursor = 0;
    return true;
  }
  return false;
}

bool CBattle::BuildActionMenu(int previous) {
  const int m = (phase - 16) / 2;
  CBattleUnit* u = GetUnit(m);
  if (!u) {
    // A fallen member is skipped in the direction the player is going.
    if (phase >= previous)
      SetPhase(phase + 2);
    else
      SetPhase(phase == 16 ? 2 : phase - 2);
    menuCursor = 0;
    return true;
  }
  SetHighlight(m);
  for (int pos = 0; pos < kUnitSkillSlots; ++pos) {
    int id = u->SkillIdAt(pos);
    if (id <= 0 || id >= kSkillCount) continue;  // an empty slot, or no action
    AddMenuCode(MENU_ACTION + 16 * id + u->SkillLevelAt(pos));
  }
  AddMenuCode(MENU_ACTION);
  return false;
}

void CBattle::BuildTargetMenu() {
  const int m = (phase - 17) / 2;
  const int a = chosenAction[m];
  if (a == kReviveAction) {
    for (int i = 0; i < kPartySlots; ++i)
      if (party[i].who >= 0) AddMenuCode(MENU_PARTY_UNIT + i);
    return;
  }
  const CSkillData& row = ActionRecord(a);
  auto addLiving = [this](int first) {
    for (int s = first; s < first + 3; ++s)
      if (GetUnit(s)) AddMenuCode(MENU_UNIT + s);
  };
  if (row.targetsOwnSingle) addLiving(0);
  if (row.targetsOtherSingle) addLiving(3);
  if (row.targetsOwnAll) AddMenuCode(MENU_PARTY_SIDE);
  if (row.targetsOtherAll) AddMenuCode(MENU_ENEMY_SIDE);
  CBattleUnit* u = GetUnit(m);
  if (u && u->SkillLevel(kMirroredTargetsAbility) > 0) {
    if (row.targetsOtherSingle) addLiving(0);
    if (row.targetsOwnSingle) addLiving(3);
    if (row.targetsOtherAll) AddMenuCode(MENU_PARTY_SIDE);
    if (row.targetsOwnAll) AddMenuCode(MENU_ENEMY_SIDE);
  }
  if (menuCount == 0) AddMenuCode(MENU_EXECUTE);
}
