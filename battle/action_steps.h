// What the action handlers share: the opening of step 1, the sound, and the list
// of living units on the side a target slot names.
#pragma once

class CBattle;
class CBattleUnit;

// Step 1's opening: the pose (a negative one keeps the pose), the payment that queues
// `queue` to follow, and the walk away from the target.
void BeginAction(CBattleUnit* actor, int pose, int queue, bool walkOff);

// Sound effect n, when the battle has a game state.
void PlayBattleSound(CBattle& b, int n);

// The living units of a side in slot order: target slot 7 names the enemies, every
// other slot the stage. Answers how many were written to out.
int LivingSide(CBattle& b, int targetSlot, CBattleUnit* out[3]);
