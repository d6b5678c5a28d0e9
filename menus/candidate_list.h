// The roster shared by the aptitude and equippable lists: the six party slots
// and the candidates, characters who may join now but stand in no party slot,
// kept in params entry 0 (count) and entries 1 to 16 (character rows).
#pragma once
#include "core/window.h"

class CGameState;

namespace roster {

constexpr int kCountParam = 0;
constexpr int kFirstParam = 1;
constexpr int kShownSlots = 6;  // party slots 0..5

// Fills the window's candidate list in the fixed candidate order.
void BuildCandidates(const CGameState* state, CWindow* window);
int CandidateCount(const CWindow* window);
// Top of the lists: 190 - 11 per candidate, at most 150.
int ListTop(int candidates);

}  // namespace roster
