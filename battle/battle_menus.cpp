// The battle's menus: which entries each menu phase lists, and the line-up and
// action phases that move on by themselves when there is nothing to choose.
#include "battle/battle_menus.h"

#include "battle/battle.h"
#include "battle/battle_unit.h"
#include "core/game_state.h"
#include "core/tables.h"

namespace {
constexpr int kMenuCapacity = 16;  // entries held in CBattle::menuCodes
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
    case PHASE_PREPARATION:
      for (int code : {MENU_LOOK, MENU_EQUIPMENT, MENU_ITEMS, MENU_FORMATION, MENU_START}) AddMenuCode(code);
      break;
    case PHASE_TURN_MENU:
      for (int code : {MENU_FIGHT, MENU_SWAP, MENU_RETRY, MENU_LOOK}) AddMenuCode(code);
      break;
    case PHASE_PREPARATION_LOOK:
    case PHASE_TURN_LOOK:
      for (int s = 0; s < kStageSlots + kEnemyUnits; ++s)
        if (GetUnit(s)) AddMenuCode(MENU_UNIT + s);
      for (int i = 0; i < kBenchSlots; ++i)
        if (GetUnit(SLOT_BENCH + i)) AddMenuCode(MENU_BENCH + i);
      if (condition >= 1 && condition <= 16) AddMenuCode(MENU_CONDITION);
      break;
    case PHASE_LINEUP:
    case PHASE_LINEUP + 1:
    case PHASE_LINEUP_LAST:
      if (BuildLineupMenu(previous)) return;
      break;
    case PHASE_ACTIONS:
    case PHASE_ACTIONS + 2:
    case PHASE_ACTIONS_LAST:
      if (BuildActionMenu(previous)) return;
      break;
    case PHASE_TARGETS:
    case PHASE_TARGETS + 2:
    case PHASE_TARGETS_LAST:
      BuildTargetMenu();
      break;
    default:
      break;
  }
  menuCursor = 0;
}

bool CBattle::BuildLineupMenu(int previous) {
  if (phase == PHASE_LINEUP) {
    if (previous == PHASE_TURN_MENU || previous == PHASE_FIGHT)
      for (int s = 0; s < kStageSlots; ++s) savedStage[s] = stage[s];
    for (int s = 0; s < kStageSlots; ++s) PutOnStage(nullptr, s);
  }
  int k = 0;
  for (int i = 0; i < kBenchSlots; ++i)
    if (GetUnit(SLOT_BENCH + i)) {
      AddMenuCode(MENU_BENCH + i);
      ++k;
    }
  AddMenuCode(k == kBenchSlots ? MENU_NOBODY : MENU_BENCH + k);
  // Nobody is left to put on the stage: the battle is lost. Only the first slot's
  // list decides; later slots list just "nobody" once the last member stands on stage.
  if (phase == PHASE_LINEUP && menuCount <= 1) {
    state->PlayBgm(0);
    SetPhase(PHASE_DEFEAT);
    menuCursor = 0;
    return true;
  }
  return false;
}

bool CBattle::BuildActionMenu(int previous) {
  const int m = (phase - PHASE_ACTIONS) / 2;
  CBattleUnit* u = GetUnit(m);
  if (!u) {
    // A fallen member is skipped in the direction the player is going.
    if (phase >= previous)
      SetPhase(phase + 2);
    else
      SetPhase(phase == PHASE_ACTIONS ? PHASE_TURN_MENU : phase - 2);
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
  const int m = (phase - PHASE_TARGETS) / 2;
  const int a = chosenAction[m];
  if (a == ACTION_REVIVE_ALLY) {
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
  if (u && u->SkillLevel(ABILITY_MIRRORED_TARGETS) > 0) {
    if (row.targetsOtherSingle) addLiving(0);
    if (row.targetsOwnSingle) addLiving(3);
    if (row.targetsOtherAll) AddMenuCode(MENU_PARTY_SIDE);
    if (row.targetsOwnAll) AddMenuCode(MENU_ENEMY_SIDE);
  }
  if (menuCount == 0) AddMenuCode(MENU_EXECUTE);
}
