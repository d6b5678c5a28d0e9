// Pieces shared by the member list, member menu, equipment, who-equips and
// skill-holders screens: the before and after snapshot units kept in a window,
// member names, the four skill lines of a record and the unit status opener.
#pragma once
#include <cstdint>

#include "core/tables.h"
#include "menus/screen_common.h"

class CBattleUnit;

// The aptitude bar colours, indexed by the shown step 0..11 (11 - grade; 0 for
// grades above 8).
extern const uint32_t gAptitudeColors[12];

namespace members {

constexpr int kEquipSlots = 4;
constexpr int kNoWeapon = 255;

// Snapshots in buffers entries 0 (as equipped now) and 1 (with the change).
CBattleUnit* Before(CWindow* window);
CBattleUnit* After(CWindow* window);
// Creates both snapshots when missing; set-up is left to the caller.
void CreateSnapshots(CWindow* window);
// Deletes both snapshots and clears the pointers (the close notice may come twice).
void FreeSnapshots(CWindow* window);
// Sets a unit up from a party slot as a preview: battle condition 0, no formation.
void SetupPreview(CGameState* state, CBattleUnit* unit, int partySlot);

// The character row of a party slot, or -1 for an empty or invalid slot.
int CharacterOf(const CGameState* state, int partySlot);
// The character's name of a party slot; "" for an empty slot.
const char* MemberName(const CGameState* state, int partySlot);
// The weapon of a party slot as an ItemIndex, -1 for none.
int WeaponOf(const CGameState* state, int partySlot);
// Whether the character of a party slot may wield a weapon (an ItemIndex).
bool CanWield(const CGameState* state, int partySlot, int weaponIndex);

// Four skill lines of a record from (x, y), 22 px apart: each skill's name with its
// "SLv.%d " right-aligned at levelRight, or " - - - " (all four without a record).
void DrawSkillLines(const CItemData* record, int x, int y, int levelRight);

// A new unit set up from the party slot, its sprites loaded, shown by the unit
// status screen in mode 1, which owns it from then on.
void OpenUnitStatus(CGameState* state, int partySlot);

}  // namespace members
