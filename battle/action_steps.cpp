/*
 * Gives the handlers a common start for step 1 and turns a target slot into a compact list of
 * units, so a handler can loop over one unit or a whole side alike.
 */
#include "battle/action_steps.h"

#include "battle/battle.h"
#include "battle/battle_unit.h"
#include "core/game_state.h"

void BeginAction(CBattleUnit* actor, int pose, int queue, bool walkOff) {
  if (pose >= 0) actor->SetPose(pose);
  actor->SetAction(queue, true);
  if (walkOff) actor->SetAiState(AI_WANDER);
}

void PlayBattleSound(CBattle& b, int n) {
  if (b.state) b.state->PlaySe(n);
}

int LivingSide(CBattle& b, int targetSlot, CBattleUnit* out[3]) {
  const int first = targetSlot == SLOT_ENEMY_SIDE ? kStageSlots : 0;
  // At most three pointers are written, and empty slots leave no gaps.
  int n = 0;
  for (int s = first; s < first + 3; ++s)
    if (CBattleUnit* u = b.GetUnit(s)) out[n++] = u;
  return n;
}

int ActionTargets(CBattle& b, int targetSlot, CBattleUnit* out[3]) {
  if (targetSlot == SLOT_PARTY_SIDE || targetSlot == SLOT_ENEMY_SIDE) return LivingSide(b, targetSlot, out);
  CBattleUnit* u = b.GetUnit(targetSlot);
  if (!u || u->GetHp() <= 0) return 0;
  out[0] = u;
  return 1;
}
