// Random target choice from an action's target flags.
#include <cstdlib>
#include <utility>

#include "battle/battle.h"

// Turns the target flags of the unit's current action into a list of slots and whole-side codes,
// draws one at random and stores it in the unit. The action must therefore be set before the call.
// When the list stays empty, -1 is returned and the old target is kept.
int CBattle::ChooseTarget(CBattleUnit* u, bool partySide, bool nearestOnly, bool singles, bool wholes) {
  if (!u) return -1;
  const CSkillData& row = ActionRecord(u->GetAction());
  const bool ownSingle = row.targetsOwnSingle != 0, otherSingle = row.targetsOtherSingle != 0;
  const bool ownAll = row.targetsOwnAll != 0, otherAll = row.targetsOtherAll != 0;
  // An action with only one sort of target overrides the caller's choice, so a whole-side action
  // still finds its target when wholes is false.
  if (!ownSingle && !otherSingle) wholes = true;
  if (!ownAll && !otherAll) singles = true;

  bool partySingles = false, enemySingles = false, partyWhole = false, enemyWhole = false;
  if (singles) {
    if (ownSingle) (partySide ? partySingles : enemySingles) = true;
    if (otherSingle) (partySide ? enemySingles : partySingles) = true;
  }
  if (wholes) {
    if (ownAll) (partySide ? partyWhole : enemyWhole) = true;
    if (otherAll) (partySide ? enemyWhole : partyWhole) = true;
  }
  const bool panic = u->StatusTurns(STATUS_PANIC) > 0;
  if (panic) {
    std::swap(partySingles, enemySingles);
    std::swap(partyWhole, enemyWhole);
  }
  const bool nearest = nearestOnly && !panic;

  int list[10];
  int n = 0;
  // FindNearestOpponent searches the side opposite the slot it is given, hence pseudoSlot 3 for
  // the party and 0 for the enemies. The nearest unit is entered twice to weigh as much as a whole
  // side.
  const auto addSide = [&](int pseudoSlot, int first) {
    if (nearest) {
      int x = u->GetX(), y = u->GetY(), s = pseudoSlot;
      FindNearestOpponent(&x, &y, &s);
      if (s != pseudoSlot) {
        list[n++] = s;
        list[n++] = s;
      }
    } else {
      for (int s = first; s < first + 3; ++s)
        if (GetUnit(s)) list[n++] = s;
    }
  };
  if (partySingles) addSide(3, 0);
  if (enemySingles) addSide(0, 3);
  if (partyWhole) {
    list[n++] = SLOT_PARTY_SIDE;
    list[n++] = SLOT_PARTY_SIDE;
  }
  if (enemyWhole) {
    list[n++] = SLOT_ENEMY_SIDE;
    list[n++] = SLOT_ENEMY_SIDE;
  }
  if (n == 0) return -1;
  const int t = list[std::rand() % n];
  u->SetTarget(t);
  return t;
}
