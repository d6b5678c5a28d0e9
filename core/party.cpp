// Party membership: joining with an equipment offer or with what the character wore
// when it left, leaving with the equipment remembered, and keeping the leader valid.
#include <cstdint>

#include "core/game_state.h"
#include "core/tables.h"

namespace {

constexpr int kJoinSlots = 6;  // joining fills slots 0 to 5 only

}  // namespace

void CGameState::JoinParty(int character, int weapon, const int* items) {
  if (character < 0 || character >= kCharacterCount) return;
  static const int kNoItems[4] = {-1, -1, -1, -1};
  if (!items) items = kNoItems;

  // A character already in slots 0 to 5 never joins twice, even behind a gap.
  for (int j = 0; j < kJoinSlots; ++j)
    if (party[j] == character) return;

  int unavailable = 0;
  for (int j = 0; j < kJoinSlots; ++j) {
    int member = party[j];
    if (member >= 0 && member < kCharacterCount && available[member] == 0) ++unavailable;
    if (member != -1) continue;

    party[j] = static_cast<int8_t>(character);
    if (weapon >= 0) {
      // The offer is gained and worn as it stands.
      partyWeapon[j] = static_cast<uint8_t>(weapon);
      // A row past the table gains nothing (and its id is not computed).
      GainItem(weapon < kWeaponRowCount ? weapon + kWeaponIdBase : -1, 1);
      for (int k = 0; k < 4; ++k) {
        partyEquip[j][k] = items[k];
        GainItem(items[k], 1);
      }
    } else {
      partyWeapon[j] = 255;
      for (int k = 0; k < 4; ++k) partyEquip[j][k] = -1;
      // What Equip refuses (no free copy, no longer wieldable, none) stays off.
      Equip(j, 0, static_cast<int8_t>(savedWeapon[character]) + kWeaponIndexBase, 0);
      for (int k = 0; k < 4; ++k) Equip(j, k + 1, savedEquip[character][k], 0);
    }
    return;
  }

  if (unavailable == kJoinSlots) return;
  // The replacement screen offers slots 1 to 5 and cannot be closed: when every member there
  // is fixed it could neither complete nor refuse the join, so the join does nothing then too.
  int replaceable = 0;
  for (int j = 1; j < kJoinSlots; ++j) {
    int member = party[j];
    if (member >= 0 && member < kCharacterCount && available[member] != 0) ++replaceable;
  }
  if (replaceable == 0) return;
  CWindow* w = OpenWindow(WND_JOIN_REPLACE, character);
  while (w && w->type != WND_JOIN_REPLACE) w = w->previous;
  if (!w) return;
  w->params[13] = weapon;
  for (int k = 0; k < 4; ++k) w->params[14 + k] = items[k];
}

void CGameState::LeaveParty(int partySlot, uint8_t compact) {
  if (partySlot < 0 || partySlot >= kPartySlots || party[partySlot] == -1) return;
  int c = party[partySlot];
  if (c >= 0 && c < kCharacterCount) {
    savedWeapon[c] = partyWeapon[partySlot];
    for (int k = 0; k < 4; ++k) savedEquip[c][k] = partyEquip[partySlot][k];
  }
  party[partySlot] = -1;

  if (compact) {
    for (int q = partySlot + 1; q < kPartySlots; ++q) {
      party[q - 1] = party[q];
      partyWeapon[q - 1] = partyWeapon[q];
      for (int k = 0; k < 4; ++k) partyEquip[q - 1][k] = partyEquip[q][k];
    }
    party[kPartySlots - 1] = -1;
    partyWeapon[kPartySlots - 1] = 255;
    for (int k = 0; k < 4; ++k) partyEquip[kPartySlots - 1][k] = -1;
  }

  if (c == leaderCharacter) {
    for (int p = 0; p < kPartySlots; ++p) {
      if (party[p] != -1) {
        leaderCharacter = party[p];
        leaderChanged = 1;
        break;
      }
    }
  }
}
