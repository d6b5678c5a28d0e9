// What the action handlers share: the opening of step 1, the sound, and the lists
// of units an action reaches.
#pragma once

class CBattle;
class CBattleUnit;

// Step 1's opening: the pose (a negative one keeps the pose), the payment that queues
// `queue` to follow, and the walk away from the target.
void BeginAction(CBattleUnit* actor, int pose, int queue, bool walkOff);

// Sound effect n, when the battle has a game state.
void PlayBattleSound(CBattle& b, int n);

// The units an action aimed at a slot acts on: the living units of a side for the
// side slots 6 and 7, else the one unit of the slot while it lives.
int ActionTargets(CBattle& b, int targetSlot, CBattleUnit* out[3]);

// The living units of a side in slot order: target slot 7 names the enemies, every
// other slot the stage. Answers how many were written to out.
int LivingSide(CBattle& b, int targetSlot, CBattleUnit* out[3]);
