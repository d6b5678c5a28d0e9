// The action gauge and its modes, the current and queued action, damage, death and
// revival, and an enemy's choice of action from its table.
#include <cstdlib>

#include "battle/battle_unit.h"

// Keeps a unit's gauge, its current and queued action and its HP consistent. A gauge of 100 or
// more starts mode 1 with a faster time scale; paying for an action then turns it into mode 2, and
// the next update empties the gauge. An action set while a step is running waits in the queue
// until SetStep ends that step. Damage can break the running action off, and the choosers at the
// end fill it from the skill slots the gauge can afford.
void CBattleUnit::UpdateGaugeMode() {
  if (gaugeMode == 2) gauge = 0;
  gaugeMode = 0;
  baseTimeScale = 1.0;
  if (gauge >= 100) {
    gaugeMode = 1;
    baseTimeScale = 3.0;
  }
}

// Lasts until UpdateGaugeMode sets the base again; a full-gauge 3.0 drops to 1.0.
void CBattleUnit::SlowDown(bool flag) {
  if (flag) baseTimeScale -= 2.0;
}

void CBattleUnit::SetAction(int next, bool pay) {
  if (pay) {
    // The price is that of the action being left, not of next, so it is read before action
    // changes.
    int cost = ActionRecord(action).gaugeCost;
    if ((gaugeMode == 1 || gaugeMode == 2) && cost > 0) gaugeMode = 2;
    AddGauge(-cost);
  }
  if (step <= 0)
    action = next;
  else
    queuedAction = next;
}

void CBattleUnit::SetStep(int n) {
  step = n;
  // -1 marks an empty queue, since 0 is itself a valid action.
  if (n <= 0 && queuedAction >= 0) {
    action = queuedAction;
    queuedAction = -1;
  }
}

void CBattleUnit::ResetAction() {
  action = 0;
  step = 0;
  queuedAction = 0;
  charge = 0;
  aiState = 7;
}

int CBattleUnit::AddGauge(int amount) {
  // Only gains are halved, costs are not: 15 becomes 7. The halved amount is what the caller gets
  // back.
  if (amount >= 0 && StatusTurns(STATUS_OVERWORK) > 0) amount /= 2;
  SetGauge(gauge + amount);
  return amount;
}

void CBattleUnit::TakeDamage(int amount, int mode, int direction, double knock, int roll) {
  // Taken before the subtraction; the last-stand test at the end needs the HP from before the hit.
  const bool wasFull = hp >= MaxHp();
  hp -= amount;
  if (amount > 0) {
    for (int i = 0; i < kUnitStatusSlots; ++i) {
      if (statusTurns[i] <= 0) continue;
      if (statusKinds[i] == STATUS_PANIC) {
        SetAction(0, false);
        statusKinds[i] = statusTurns[i] = -1;
      } else if (statusKinds[i] == STATUS_SLEEP) {
        statusKinds[i] = statusTurns[i] = -1;
      }
    }
    ForgetLevels();  // damage wakes and calms
  }
  const bool knocked = mode == 0 && amount > 0 && knock > 0;
  if (knocked || mode == 1) {
    pose = mode == 1 ? POSE_GUARD : POSE_KNOCKED;
    knockTimer = static_cast<int>(128 * knock + 64);
    // The unit faces against the push: direction 1 moves it right and gives facing 1, direction -1
    // gives 3.
    facing = 2 - direction;
    vx = direction * knock / 4;
    vy = 0;
    charge = 0;
    step = -10;  // the running action is broken off; a queued one stays queued
    if (knocked) NextStatusIcon();
  }
  if (AiState() >= 7 && queuedAction < 0) SetAiState(16);

  const int top = MaxHp();
  if (hp > top) hp = top;
  if (top - hp > largestLoss) largestLoss = top - hp;
  if (hp <= 0) {
    known[kKnownDefeated] = true;
    // Only a unit hit at full HP can hold on with 1 HP. At level 2 the bound is 16, so a roll of
    // 85 or more saves it.
    if (wasFull && 100 - roll < 8 * SkillLevel(176))
      hp = 1;
    else
      Die();
  }
}

void CBattleUnit::Die() {
  hp = 0;
  pose = POSE_DOWN;
  action = 0;
  queuedAction = -1;
  step = -10;
  charge = 0;
  knockTimer = 0;
  shownStatus = -1;
}

void CBattleUnit::Revive(int newHp) {
  hp = newHp;
  pose = POSE_STAND;
  knockTimer = 0;
  gauge = 0;
}

void CBattleUnit::TakeChosenSlot(int slot) {
  SetAction(skillIds[slot], false);
  SetActionLevel(SkillLevelAt(slot));
  known[kKnownSkills + slot] = true;
}

void CBattleUnit::ChooseAiAction(int turn, bool* single, bool* all) {
  // The table repeats after kUnitAiRows turns, starting with row 0 on turn 1; the second modulo
  // keeps the row from going negative.
  const int row = ((turn - 1) % kUnitAiRows + kUnitAiRows) % kUnitAiRows;
  // Slots by priority, highest first; equal priorities keep slot order.
  int order[kUnitSkillSlots];
  for (int s = 0; s < kUnitSkillSlots; ++s) {
    int at = s;
    while (at > 0 && aiPriority[row][order[at - 1]] < aiPriority[row][s]) {
      order[at] = order[at - 1];
      --at;
    }
    order[at] = s;
  }
  // Each pass handles one group of equal priority. With priorities 5, 9, 9, 2, slots 1 and 2 are
  // drawn first in random order, then slot 0, then slot 3. If nothing is affordable, the action
  // and both flags stay as they were.
  for (int first = 0; first < kUnitSkillSlots;) {
    int end = first;
    while (end < kUnitSkillSlots && aiPriority[row][order[end]] == aiPriority[row][order[first]])
      ++end;
    // Draw from the group until an affordable skill comes up or the group is used up.
    int group[kUnitSkillSlots];
    int count = 0;
    for (int i = first; i < end; ++i) group[count++] = order[i];
    while (count > 0) {
      int pick = std::rand() % count;
      int s = group[pick];
      if (skillIds[s] >= 0 && ActionRecord(skillIds[s]).gaugeCost <= gauge) {
        TakeChosenSlot(s);
        if (single) *single = aiSingle[row][s];
        if (all) *all = aiAll[row][s];
        return;
      }
      for (int i = pick; i + 1 < count; ++i) group[i] = group[i + 1];
      --count;
    }
    first = end;
  }
}

// Ignores the priorities: every affordable slot is equally likely, and with none the unit rests.
void CBattleUnit::ChooseRandomAction() {
  int affordable[kUnitSkillSlots];
  int count = 0;
  for (int s = 0; s < kUnitSkillSlots; ++s)
    if (skillIds[s] >= 0 && ActionRecord(skillIds[s]).gaugeCost <= gauge) affordable[count++] = s;
  if (count == 0) {
    SetAction(0, false);
    return;
  }
  TakeChosenSlot(affordable[std::rand() % count]);
}
