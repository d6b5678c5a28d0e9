// Event commands of the map and the party: cells, map changes, joining and
// leaving, the party change screen and the two-party organisation.
#include <cstdint>
#include <utility>

#include "core/game_state.h"
#include "core/sound_effects.h"
#include "core/tables.h"
#include "field/event_commands.h"
#include "field/field.h"

namespace {

constexpr int kEquipSlots = 4;
constexpr int kNoWeapon = 255;

// The second party of the two-party organisation: led by character 1, who
// starts with weapon row 12, waiting on map 434 at tile (9, 13).
constexpr int kSecondLeader = 1;
constexpr int kSwitchPartySkill = 11;
constexpr int kSecondLeaderWeapon = 12;
constexpr int kSecondPartyMap = 434;
constexpr int kSecondPartyTileX = 9;
constexpr int kSecondPartyTileY = 13;

// Tests the limits of the cell array, not the size of the current map; the cell commands call it
// before they work out an index.
bool InCellArray(int x, int y) { return x >= 0 && x < kMapMaxSize && y >= 0 && y < kMapMaxSize; }

}  // namespace

void CField::CmdJoinParty() {
  const int c = ArgValue(0);
  const int w = ArgValue(1);
  int items[kEquipSlots];
  // Script numbers are one higher than the stored ones: 5 becomes 4, and 0 becomes -1, the mark of
  // an empty slot. The weapon below is shifted the same way.
  for (int k = 0; k < kEquipSlots; ++k) items[k] = WrapSub(ArgValue(2 + k), 1);
  state->JoinParty(c, WrapSub(w, 1), items);
  Next();
}

void CField::CmdLeaveParty() {
  const int c = ArgValue(0);
  for (int slot = 0; slot < kPartySlots; ++slot)
    if (state->party[slot] == c) state->LeaveParty(slot, 1);
  Next();
}

void CField::CmdOpenMemberChange() {
  state->OpenWindow(WND_MEMBER_CHANGE, 0);
  WaitThenContinue(1);
}

void CField::CmdGetCell() {
  int operand = ArgWord(0);
  int* target = ResolveOperand(&operand);
  const int x = ArgValue(1), y = ArgValue(2);
  // Outside the array the target variable keeps its old value.
  if (InCellArray(x, y)) *target = cells[MapCellIndex(x, y)];
  Next();
}

void CField::CmdSetCell() {
  const int v = ArgValue(0), x = ArgValue(1), y = ArgValue(2);
  if (InCellArray(x, y)) cells[MapCellIndex(x, y)] = v;
  Next();
}

void CField::CmdChangeMap() {
  const int map = ArgValue(0), x = ArgValue(1), y = ArgValue(2);
  state->nextMap = map;
  state->transitionKind = 0;
  state->mapLoadPending = 1;
  state->startTileX = x;
  state->startTileY = y;
  state->transitionCounter = 1;
  heldDir = -1;
  // The script ends here instead of calling Next, so commands after a map change do not run.
  StopScript();
}

void CField::CmdReturnToTitle() {
  state->titlePending = 1;
  // Replaces a battle mode that may still be set from an earlier request.
  state->nextMode = MODE_FIELD;
  state->transitionKind = 0;
  state->transitionCounter = 1;
  heldDir = -1;
  StopScript();
}

void CField::CmdSplitParty() {
  state->reserveParty[0] = kSecondLeader;
  for (int s = 1; s < kPartySlots; ++s) state->reserveParty[s] = -1;

  // Everyone who may change leaves; the hero and the fixed members stay.
  int i = 1;
  // LeaveParty moves later members up, so i advances only past someone who stays. If slots 1 and 2
  // hold a member who may change and a fixed one, the first leaves, the second moves into slot 1
  // and is kept, and i becomes 2.
  for (int k = 0; k < kPartySlots - 1; ++k) {
    const int c = state->party[i];
    if (c < 0) continue;
    if (c < kCharacterCount && state->available[c] != 0)
      state->LeaveParty(i, 1);
    else
      i += 1;
  }

  state->OpenWindow(WND_DUAL_PARTY, 0);

  // The learned flag also guards the gift, so a later split does not hand out the weapon again.
  // The saved weapon is what FieldSkillSwitchParty equips when this leader comes in.
  if (state->fieldSkillLearned[kSwitchPartySkill] == 0) {
    state->fieldSkillLearned[kSwitchPartySkill] = 1;
    state->GainItem(kWeaponIdBase + kSecondLeaderWeapon, 1);
    state->savedWeapon[kSecondLeader] = kSecondLeaderWeapon;
  }

  state->otherMap = kSecondPartyMap;
  state->otherTileX = kSecondPartyTileX;
  state->otherTileY = kSecondPartyTileY;
  WaitThenContinue(1);
}

void CField::CmdEndSplit() {
  // A leader above 0 means the other party is in front. The switch must come before the reserve is
  // cleared, because it takes the returning members from there.
  if (state->party[0] > 0) FieldSkillSwitchParty();
  for (int s = 0; s < kPartySlots; ++s) state->reserveParty[s] = -1;
  Next();
}

void CField::FieldSkillSwitchParty() {
  CGameState& s = *state;
  if (s.reserveParty[0] < 0) {
    s.PlaySe(SE_REFUSE);
    EndFieldSkill();
    return;
  }

  // The party leaves slot by slot; LeaveParty keeps what each member wore.
  int8_t left[kPartySlots];
  // Slot 0 is read each time because the rest move up after every departure.
  for (int k = 0; k < kPartySlots; ++k) {
    left[k] = s.party[0];
    s.LeaveParty(0, 1);
  }

  for (int i = 0; i < kPartySlots; ++i) {
    const int v = s.reserveParty[i];
    s.reserveParty[i] = left[i];
    s.party[i] = int8_t(v);
    // The slot is emptied first, so nothing worn by its previous member carries over to the new
    // one or stays in a vacant slot.
    s.partyWeapon[i] = kNoWeapon;
    for (int j = 0; j < kEquipSlots; ++j) s.partyEquip[i][j] = -1;
    if (v < 0 || v >= kCharacterCount) continue;
    // The cast turns a saved 255 into -1, which gives the index just below kWeaponIndexBase. Place
    // 0 is the weapon, so the other saved pieces go to j + 1.
    s.Equip(i, 0, kWeaponIndexBase + int8_t(s.savedWeapon[v]), 0);
    for (int j = 0; j < kEquipSlots; ++j) s.Equip(i, j + 1, s.savedEquip[v][j], 0);
  }

  // The party that leaves waits where it entered this map.
  std::swap(s.startTileX, s.otherTileX);
  std::swap(s.startTileY, s.otherTileY);
  // Each switch exchanges the two places, so a second one leads back to the first party's map and
  // tile.
  std::swap(s.nextMap, s.otherMap);

  s.leaderCharacter = s.party[0];
  s.leaderChanged = 1;
  s.transitionKind = 0;
  s.mapLoadPending = 1;
  s.transitionCounter = 1;
  heldDir = -1;
  EndFieldSkill();
}
