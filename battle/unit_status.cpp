// Timed statuses of a battle unit: giving, counting down, curing, and the status
// whose icon is shown above the unit.
#include "battle/battle_unit.h"

namespace {

// Turns are kept in signed bytes; longer counts than this never come from a rule.
constexpr int kMaxStoredTurns = 127;

}  // namespace

int CBattleUnit::AddStatus(int kind, double t) {
  if (kind < 0 || kind >= kStatusKindCount) return 0;
  // Resistance to sleep, poison, seal, panic, paralysis, overwork and rot (169..175).
  if (kind <= 7) t -= 0.5 * SkillLevel(169 + kind);
  int frail = SkillLevel(178);
  if (frail > 0) t = (2.1 - 0.1 * frail) * t;

  if (static_cast<int>(t) > 0) {
    if (kind == STATUS_PARALYSIS) actionLevel = (actionLevel + 1) / 2;
    if (kind == STATUS_SKILL_UP) actionLevel = actionLevel * 2 > 10 ? 10 : actionLevel * 2;
  }

  int result = 0;
  for (int i = 0; i < kUnitStatusSlots; ++i) {
    if (statusTurns[i] >= 0 && statusKinds[i] != kind) continue;
    statusKinds[i] = static_cast<int8_t>(kind);
    if (statusTurns[i] < t) {
      int turns = static_cast<int>(t);
      statusTurns[i] = static_cast<int8_t>(turns > kMaxStoredTurns ? kMaxStoredTurns : turns);
    } else {
      t = statusTurns[i];
    }
    result = static_cast<int>(t);
    break;
  }
  ForgetLevels();

  int top = MaxHp();
  if (hp > top) hp = top;
  NextStatusIcon();
  return result < 0 ? 0 : result;
}

bool CBattleUnit::CureStatuses() {
  bool cured = false;
  for (int i = 0; i < kUnitStatusSlots; ++i) {
    if (statusTurns[i] <= 0) continue;
    const bool panic = statusKinds[i] == STATUS_PANIC;
    statusKinds[i] = -1;
    statusTurns[i] = -1;
    cured = true;
    if (panic) {
      SetAction(0, false);
      charge = 0;
    }
  }
  ForgetLevels();
  return cured;
}

void CBattleUnit::EndTurn() {
  charge = 0;
  queuedAction = 0;
  for (int i = 0; i < kUnitStatusSlots; ++i) {
    statusTurns[i] = static_cast<int8_t>(statusTurns[i] - 1);
    if (statusTurns[i] <= 0) {
      statusKinds[i] = -1;
      statusTurns[i] = -1;
    }
  }
  ForgetLevels();
  UpdateGaugeMode();
  NextStatusIcon();
}

void CBattleUnit::NextStatusIcon() {
  for (int n = 0; n < 7; ++n) {
    const bool wrap = shownStatus < 0 || shownStatus >= kUnitStatusSlots - 1;
    shownStatus = static_cast<int8_t>(wrap ? 0 : shownStatus + 1);
    if (statusTurns[shownStatus] > 0) return;
  }
  shownStatus = -1;
}
