// The unit's level table looked up inline, for the files whose per-tick paths
// read levels (unit_skills.cpp, unit_motion.cpp, turn_flow.cpp): the check that the table still
// stands is a few wide compares, and a function that reads several levels with
// nothing written between takes the table once.
#pragma once
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "battle/battle_unit.h"

namespace unit_levels {

constexpr int kMaxLevel = 10;  // the highest effective level

// The bits in which n bytes (known at compile time) differ: straight-line
// word compares, no library call.
template <size_t N>
[[gnu::always_inline]] inline uint64_t Diff(const int8_t* copy, const int8_t* from) {
  uint64_t diff = 0;
  size_t i = 0;
  for (; i + 8 <= N; i += 8) {
    uint64_t x, y;
    std::memcpy(&x, copy + i, 8);
    std::memcpy(&y, from + i, 8);
    diff |= x ^ y;
  }
  if constexpr (N % 8 >= 4) {
    uint32_t x, y;
    std::memcpy(&x, copy + i, 4);
    std::memcpy(&y, from + i, 4);
    diff |= x ^ y;
    i += 4;
  }
  if constexpr (N % 4 >= 2) {
    uint16_t x, y;
    std::memcpy(&x, copy + i, 2);
    std::memcpy(&y, from + i, 2);
    diff |= uint16_t(x ^ y);
    i += 2;
  }
  if constexpr (N % 2 == 1) diff |= uint8_t(copy[i] ^ from[i]);
  return diff;
}

#if defined(__SSE2__)
// The same for a run of at least 16 bytes, 16 at a time; the last block overlaps
// the one before it when n is not a multiple of 16.
template <size_t N>
[[gnu::always_inline]] inline uint64_t DiffWide(const int8_t* copy, const int8_t* from) {
  static_assert(N >= 16);
  auto block = [&](size_t i) {
    return _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(copy + i)),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i)));
  };
  __m128i diff = block(N - 16);
#pragma GCC unroll 8
  for (size_t i = 0; i + 16 < N; i += 16) diff = _mm_or_si128(diff, block(i));
  return uint64_t(_mm_movemask_epi8(_mm_cmpeq_epi8(diff, _mm_setzero_si128())) ^ 0xFFFF);
}
#else
template <size_t N>
[[gnu::always_inline]] inline uint64_t DiffWide(const int8_t* copy, const int8_t* from) {
  return Diff<N>(copy, from);
}
#endif

}  // namespace unit_levels

[[gnu::always_inline]] inline const CBattleUnit::LevelTable& CBattleUnit::Levels() {
  using unit_levels::Diff;
  using unit_levels::DiffWide;
  LevelTable& t = levelTable_;
#if !defined(QUILLON_CHECK_TRUSTED_LEVELS)
  if (levelsTrusted_) [[likely]]
    return t;
#endif
  // The slots the levels come from, side by side: the table stands while they do.
  constexpr size_t kSkills = sizeof skillIds, kAbilities = sizeof abilityIds, kStatuses = sizeof statusKinds;
  int8_t* const skillCopy = t.slots;
  int8_t* const abilityCopy = skillCopy + 2 * kSkills;
  int8_t* const statusCopy = abilityCopy + 2 * kAbilities;
  constexpr size_t kAll = 2 * (kSkills + kAbilities + kStatuses);
  // The six arrays are declared one after another, as the copy keeps them, so one
  // straight compare of the whole run does (the test folds away when compiled).
  auto at = [](const int8_t* p) { return reinterpret_cast<uintptr_t>(p); };
  const uintptr_t run = at(skillIds);
  const bool together = at(skillLevels) == run + kSkills && at(abilityIds) == run + 2 * kSkills &&
                        at(abilityLevels) == run + 2 * kSkills + kAbilities &&
                        at(statusKinds) == run + 2 * (kSkills + kAbilities) &&
                        at(statusTurns) == run + 2 * (kSkills + kAbilities) + kStatuses;
  const uint64_t diff =
      together ? DiffWide<kAll>(t.slots, reinterpret_cast<const int8_t*>(run))
               : Diff<kSkills>(skillCopy, skillIds) | Diff<kSkills>(skillCopy + kSkills, skillLevels) |
                     Diff<kAbilities>(abilityCopy, abilityIds) |
                     Diff<kAbilities>(abilityCopy + kAbilities, abilityLevels) |
                     Diff<kStatuses>(statusCopy, statusKinds) | Diff<kStatuses>(statusCopy + kStatuses, statusTurns);
#if defined(QUILLON_CHECK_TRUSTED_LEVELS)
  // The sanitized build compares even a trusted table: a slot written behind the
  // unit's back while trusted stops the program.
  if (levelsTrusted_ && diff != 0) __builtin_trap();
#endif
  if (diff != 0 || !t.valid) [[unlikely]]
    RebuildLevels();
  levelsTrusted_ = levelsTrustedWhileOn_;
  return t;
}

inline int CBattleUnit::LevelAt(const LevelTable& t, int pos) {
  // Every slot but the doubler's own looks the doubler up, which makes it known.
  const int doublerPos = t.posOfId[ABILITY_SKILL_DOUBLER];
  if (t.doubledAt[pos] && doublerPos >= 0) known[kKnownAbilities + doublerPos - kUnitSkillSlots] = true;
  return t.atPos[pos];
}

inline int CBattleUnit::LevelOf(const LevelTable& t, int id) {
  const int pos = t.posOfId[id];
  if (pos < 0) return 0;
  // Looking an ability up makes it known to the player.
  if (pos >= kUnitSkillSlots) known[kKnownAbilities + pos - kUnitSkillSlots] = true;
  const int level = LevelAt(t, pos);
  return level < 0 ? 0 : (level > unit_levels::kMaxLevel ? unit_levels::kMaxLevel : level);
}


template <size_t N>
[[gnu::always_inline]] inline void CBattleUnit::SkillLevels(const int (&ids)[N], int (&levels)[N]) {
  const LevelTable& t = Levels();
  for (size_t i = 0; i < N; ++i) levels[i] = ids[i] < 0 || ids[i] > kLastAbilityId ? 0 : LevelOf(t, ids[i]);
}
