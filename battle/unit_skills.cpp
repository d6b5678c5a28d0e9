// Skills and abilities a battle unit holds, their effective levels, and the stats
// derived from the bases through them.
#include <cstdint>

#include "battle/battle_unit.h"

namespace {

constexpr int kMaxLevel = 10;

template <typename T>
T Clamp(T v, T lo, T hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}

// The stats limit themselves to 0..999; sums are taken wide so that bases from a
// damaged enemy file cannot overflow.
int Stat(int64_t v) { return static_cast<int>(Clamp<int64_t>(v, 0, 999)); }

}  // namespace

void CBattleUnit::SetSkill(int id, int level) {
  // Ids name skills 0..126 and abilities 127..253; nothing else fits a slot.
  if (id < 0 || id > kLastAbilityId) return;
  if (level > kMaxLevel) level = kMaxLevel;
  int8_t* ids;
  int8_t* levels;
  int slots;
  int8_t stored;
  if (id < kFirstAbilityId) {
    ids = skillIds;
    levels = skillLevels;
    // The last skill slot is kept for skill 0, the do-nothing action.
    slots = id == 0 ? kUnitSkillSlots : kUnitSkillSlots - 1;
    stored = static_cast<int8_t>(id);
  } else {
    ids = abilityIds;
    levels = abilityLevels;
    slots = kUnitAbilitySlots;
    stored = static_cast<int8_t>(id - kFirstAbilityId);
  }
  for (int i = 0; i < slots; ++i) {
    if (levels[i] >= 0 && ids[i] != stored) continue;
    if (level <= 0) {
      ids[i] = -1;
      levels[i] = -1;
    } else {
      ids[i] = stored;
      if (levels[i] < level) levels[i] = static_cast<int8_t>(level);
    }
    return;
  }
}

int CBattleUnit::SkillLevel(int id) {
  int level = 0;
  if (id >= 0 && id < kFirstAbilityId) {
    for (int i = 0; i < kUnitSkillSlots; ++i)
      if (skillIds[i] == id) {
        level = SkillLevelAt(i);
        break;
      }
  } else if (id >= kFirstAbilityId && id <= kLastAbilityId) {
    for (int i = 0; i < kUnitAbilitySlots; ++i)
      if (abilityIds[i] == id - kFirstAbilityId) {
        known[kKnownAbilities + i] = true;
        level = SkillLevelAt(kUnitSkillSlots + i);
        break;
      }
  }
  return Clamp(level, 0, kMaxLevel);
}

int CBattleUnit::SkillLevelAt(int pos) {
  int level;
  if (pos >= 0 && pos < kUnitSkillSlots) {
    level = skillLevels[pos];
  } else if (pos >= kUnitSkillSlots && pos < kUnitSkillSlots + kUnitAbilitySlots) {
    level = StatusTurns(STATUS_SEAL) > 0 ? 0 : abilityLevels[pos - kUnitSkillSlots];
  } else {
    return -1;
  }
  if (StatusTurns(STATUS_PARALYSIS) > 0) level = (level + 1) / 2;
  if (StatusTurns(STATUS_SKILL_UP) > 0 && level > 0) level += 3;
  const bool isDoubler = pos >= kUnitSkillSlots &&
                         abilityIds[pos - kUnitSkillSlots] == ABILITY_SKILL_DOUBLER - kFirstAbilityId;
  if (!isDoubler && SkillLevel(ABILITY_SKILL_DOUBLER) > 0) level *= 2;
  return level > kMaxLevel ? kMaxLevel : level;
}

int CBattleUnit::MaxHp() {
  if (who < 0 || who == kEnemyWhoBase) return 0;
  int64_t v = int64_t(maxHpBase) + 6 * SkillLevel(143);
  int frail = SkillLevel(150);
  if (frail > 0) v -= 12 * (10 - frail);
  return static_cast<int>(Clamp<int64_t>(v, 1, 99999));
}

int CBattleUnit::Attack() {
  known[kKnownStats + 0] = true;
  int64_t v = int64_t(attackBase) + 4 * SkillLevel(144);
  int frail = SkillLevel(151);
  if (frail > 0) v -= 8 * (10 - frail);
  if (SkillLevel(140) > 0) v += 50;
  return Stat(v);
}

int CBattleUnit::Defense() {
  known[kKnownStats + 1] = true;
  int64_t v = int64_t(defenseBase) + 4 * SkillLevel(145);
  int frail = SkillLevel(152);
  if (frail > 0) v -= 8 * (10 - frail);
  if (SkillLevel(140) > 0) v += 20;
  return Stat(v);
}

int CBattleUnit::Accuracy() {
  known[kKnownStats + 2] = true;
  int64_t v = int64_t(accuracyBase) + Speed() / 2 + 10 * SkillLevel(146);
  int frail = SkillLevel(153);
  if (frail > 0) v -= 20 * (10 - frail);
  if (StatusTurns(STATUS_INK) > 0) v /= 4;
  if (StatusTurns(STATUS_SPEED_UP) > 0) v += 15;
  return Stat(v);
}

int CBattleUnit::Evasion() {
  known[kKnownStats + 3] = true;
  int64_t v = int64_t(evasionBase) + Speed() / 2 + 6 * SkillLevel(147);
  int frail = SkillLevel(154);
  if (frail > 0) v -= 12 * (10 - frail);
  if (StatusTurns(STATUS_SPEED_UP) > 0) v += 15;
  return Stat(v);
}

int CBattleUnit::Speed() {
  known[kKnownStats + 4] = true;
  int64_t v = int64_t(speedBase) + 3 * SkillLevel(148);
  int frail = SkillLevel(155);
  if (frail > 0) v -= 6 * (10 - frail);
  if (StatusTurns(STATUS_SPEED_UP) > 0) v += 30;
  return Stat(v);
}

int CBattleUnit::Endurance() {
  known[kKnownStats + 5] = true;
  double v = enduranceBase;
  int strong = SkillLevel(149);
  if (strong > 0) v += (strong + 2) / 3.0;
  int frail = SkillLevel(156);
  if (frail > 0) v -= (12 - frail) / 2.0;
  v = Clamp(v, 0.0, 999.0);
  if (SkillLevel(140) > 0) v = 0;
  return static_cast<int>(v);
}

double CBattleUnit::TimeScale() {
  double t = baseTimeScale + 0.1 * SkillLevel(184);
  int slow = SkillLevel(185);
  if (slow > 0) t -= 0.2 * (11 - slow);
  return t;
}
