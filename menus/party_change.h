// Pieces shared by the party change screens: the candidate list kept in a window's
// params, moving over slot rows, and putting a candidate into or taking a member out
// of a main-party slot.
#pragma once
#include "menus/screen_common.h"

namespace partychange {

constexpr int kCountParam = 0;   // entries in the list, the removal entry included
constexpr int kFirstParam = 1;   // entries 1..16: character rows, then 0 for removal
constexpr int kListParams = 17;  // entries 0..16, copied into a candidate window
constexpr int kSideParam = 18;   // two parties: 0 the main party, 1 the second
constexpr int kJoinerParam = 18;
constexpr int kJoinWeaponParam = 13;
constexpr int kJoinItemsParam = 14;  // entries 14..17
constexpr int kRemoval = 0;
constexpr int kRows = 5;         // slot rows 0..4 stand for party slots 1..5

// Fills entries 0..16 with the characters who may change and stand in no slot of
// the main party (and, with `bothParties`, none of the second), then the removal entry.
void BuildCandidates(const CGameState* state, CWindow* window, bool bothParties);
int EntryCount(const CWindow* window);
// The list entry under the window's cursor, or -1 when the cursor is off the list.
int EntryAt(const CWindow* window);
// The character row of a slot, -1 when empty.
int MemberOf(const int8_t* slots, int slot);
// Whether a character is fixed in its slot (its available entry is 0).
bool IsFixed(const CGameState* state, int character);
// Opens a candidate window of `type` for the opener's cursor row with its list.
CWindow* OpenCandidates(CGameState* state, CWindow* opener, int type);

// BTN_DOWN / BTN_UP over slot rows: the cursor runs over the filled slots and the
// first empty one below them. True when the button was such a move.
bool MoveOverSlots(CGameState* state, CWindow* window, int button, const int8_t* slots);

// A candidate takes main-party slot `slot`: its member leaves with its equipment
// remembered, and the candidate wears what it wore when it left, where copies are free.
void PutIntoParty(CGameState* state, int slot, int character);
// The member of `slot` leaves and later members move up.
void RemoveFromParty(CGameState* state, int slot);

// The cursor cell drawn half transparent on the slot being changed.
void DrawSlotMarker(CGameState* state, int x, int y);

}  // namespace partychange
