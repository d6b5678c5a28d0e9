// Skills and abilities a battle unit holds, their effective levels, and the stats
// derived from the bases through them.
#include <cstdint>
#include <cstring>

#include "battle/battle_unit.h"
#include "battle/unit_levels.h"

namespace {

using unit_levels::kMaxLevel;

template <typename T>
T Clamp(T v, T lo, T hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}

// The stats limit themselves to 0..999; sums are taken wide so that bases from a
// damaged enemy file cannot overflow.
int Stat(int64_t v) { return static_cast<int>(Clamp<int64_t>(v, 0, 999)); }

}  // namespace

// Stops at the first slot that is free or already holds the id. A positive level is stored there
// but never lowers a held one: 3 over 5 stays 5. A level of 0 or less empties that slot. When no
// slot fits, nothing is stored.
void CBattleUnit::SetSkill(int id, int level) {
  // Ids name skills 0..126 and abilities 127..253; nothing else fits a slot.
  if (id < 0 || id > kLastAbilityId) return;
  ForgetLevels();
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
    // Slots are signed bytes, which cannot hold 253; counted from 0, the last ability is 126.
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


// Called by Levels() when the slots differ from the copy or the table is not valid. The copy must
// keep the order Levels() compares: ids then levels for skills and abilities, then status kinds
// and turns. Statuses are included because seal, paralysis and skill-up change the levels.
void CBattleUnit::RebuildLevels() {
  LevelTable& t = levelTable_;
  constexpr size_t kSkills = sizeof skillIds, kAbilities = sizeof abilityIds, kStatuses = sizeof statusKinds;
  int8_t* const skillCopy = t.slots;
  int8_t* const abilityCopy = skillCopy + 2 * kSkills;
  int8_t* const statusCopy = abilityCopy + 2 * kAbilities;
  std::memcpy(skillCopy, skillIds, kSkills);
  std::memcpy(skillCopy + kSkills, skillLevels, kSkills);
  std::memcpy(abilityCopy, abilityIds, kAbilities);
  std::memcpy(abilityCopy + kAbilities, abilityLevels, kAbilities);
  std::memcpy(statusCopy, statusKinds, kStatuses);
  std::memcpy(statusCopy + kStatuses, statusTurns, kStatuses);

  // An id left at -1 is not held, and LevelOf answers 0 for it.
  std::memset(t.posOfId, -1, sizeof t.posOfId);
  // Counting down lets a lower slot overwrite a higher one with the same id.
  for (int i = kUnitSkillSlots - 1; i >= 0; --i)  // the first slot holding an id wins
    if (skillIds[i] >= 0 && skillIds[i] < kFirstAbilityId) t.posOfId[skillIds[i]] = static_cast<int8_t>(i);
  for (int i = kUnitAbilitySlots - 1; i >= 0; --i)
    if (abilityIds[i] >= 0 && abilityIds[i] + kFirstAbilityId <= kLastAbilityId)
      t.posOfId[abilityIds[i] + kFirstAbilityId] = static_cast<int8_t>(kUnitSkillSlots + i);
  // The doubler's own level is never doubled; every other slot's is, while it is above 0.
  const int doublerPos = t.posOfId[ABILITY_SKILL_DOUBLER];
  // The doubler's level is worked out first, with no doubling, because the other slots need it.
  // Seal brings it to 0, which ends the doubling.
  const int doubler = doublerPos >= 0 ? Clamp(ComputeLevelAt(doublerPos, 0), 0, kMaxLevel) : 0;
  for (int pos = 0; pos < kUnitSkillSlots + kUnitAbilitySlots; ++pos) {
    const bool isDoubler = pos >= kUnitSkillSlots &&
                           abilityIds[pos - kUnitSkillSlots] == ABILITY_SKILL_DOUBLER - kFirstAbilityId;
    // Set even when no doubler is held; LevelAt also checks the doubler's position before marking
    // it known.
    t.doubledAt[pos] = !isDoubler;
    t.atPos[pos] = static_cast<int16_t>(ComputeLevelAt(pos, isDoubler ? 0 : doubler));
  }
  t.valid = true;
}

// The order matters: an ability at 5 falls to 3 under paralysis, rises to 6 with skill-up, and
// doubles to 12, cut to 10. A sealed ability stays at 0, since skill-up needs a level above 0. A
// free slot can give a negative result, which LevelOf turns into 0.
int CBattleUnit::ComputeLevelAt(int pos, int doubler) const {
  int level;
  if (pos < kUnitSkillSlots)
    level = skillLevels[pos];
  else
    level = StatusTurns(STATUS_SEAL) > 0 ? 0 : abilityLevels[pos - kUnitSkillSlots];
  if (StatusTurns(STATUS_PARALYSIS) > 0) level = (level + 1) / 2;
  if (StatusTurns(STATUS_SKILL_UP) > 0 && level > 0) level += 3;
  if (doubler > 0) level *= 2;
  return level > kMaxLevel ? kMaxLevel : level;
}

// Not a pure read: LevelOf marks a held ability as known, and possibly the doubler too.
int CBattleUnit::SkillLevel(int id) {
  if (id < 0 || id > kLastAbilityId) return 0;
  return LevelOf(Levels(), id);
}

// Unlike SkillLevel, this does not mark the slot's own ability as known, and negative levels are
// passed through.
int CBattleUnit::SkillLevelAt(int pos) {
  if (pos < 0 || pos >= kUnitSkillSlots + kUnitAbilitySlots) return -1;
  return LevelAt(Levels(), pos);
}

// The penalty shrinks as the level of 150 grows: 108 at level 1, none at 10. Base 300 with 143 at
// 5 and 150 at 4 gives 300 + 30 - 72 = 258. A filled slot has at least 1.
int CBattleUnit::MaxHp() {
  if (who < 0 || who == kEnemyWhoBase) return 0;
  int64_t v = int64_t(maxHpBase) + 6 * SkillLevel(143);
  int frail = SkillLevel(150);
  if (frail > 0) v -= 12 * (10 - frail);
  return static_cast<int>(Clamp<int64_t>(v, 1, 99999));
}

// Reading a stat marks it as known, here and in the other stat methods.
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

// Speed-up counts twice, through half of Speed() and as its own 15, which ink does not quarter.
// Base 80 and speed 60 give 110, or 27 with ink; with speed-up as well, 125 / 4 + 15 = 46.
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

int CBattleUnit::Speed() { return SpeedBy(Levels()); }

// Takes the table from the caller so that one tick can share it; the table must be fetched after
// the last slot change.
int CBattleUnit::SpeedBy(const LevelTable& t) {
  known[kKnownStats + 4] = true;
  int64_t v = int64_t(speedBase) + 3 * LevelOf(t, 148);
  int frail = LevelOf(t, 155);
  if (frail > 0) v -= 6 * (10 - frail);
  if (StatusTurns(STATUS_SPEED_UP) > 0) v += 30;
  return Stat(v);
}

// Fractions are kept until the end: base 10 with 149 and 156 both at 5 gives 10 + 2.33 - 3.5,
// returned as 8. Unlike the other penalties, 156 still costs 1 at level 10. Ability 140 overrides
// everything with 0.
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

// The slowdown is 2.0 at level 1 of 185 and still 0.2 at level 10.
double CBattleUnit::TimeScale() {
  double t = baseTimeScale + 0.1 * SkillLevel(184);
  int slow = SkillLevel(185);
  if (slow > 0) t -= 0.2 * (11 - slow);
  return t;
}
