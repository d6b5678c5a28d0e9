// Layout of an enemy file "data\enemy\enemy%03d.ene": 543 little-endian words.
#pragma once
#include <cstdint>
#include <vector>

constexpr int kEnemyFileWords = 543;
constexpr int kEnemyFileBytes = kEnemyFileWords * 4;

constexpr int kEnemyStatCount = 7;  // max HP, attack, defence, accuracy, evasion, speed, endurance
constexpr int kEnemySkillPairs = 16;    // (skill id 0..126, level)
constexpr int kEnemyAbilityPairs = 32;  // (ability id - 127, level)
constexpr int kEnemyAiRows = 8;         // row (turn - 1) mod 8
constexpr int kEnemyAiSlots = 16;       // one entry per skill slot
constexpr int kEnemyAiEntryWords = 3;   // priority (low byte, signed), single flag, all flag
constexpr int kEnemyKnownFlags = 55;
constexpr int kEnemyAbilityIdBase = 127;
constexpr int kEnemyKnownWritten = 10;  // what the battle writes for a learned flag

// Word positions.
constexpr int kEnemyWordStats = 0;
constexpr int kEnemyWordSkills = kEnemyWordStats + kEnemyStatCount;                  // 7
constexpr int kEnemyWordAbilities = kEnemyWordSkills + 2 * kEnemySkillPairs;         // 39
constexpr int kEnemyWordAi = kEnemyWordAbilities + 2 * kEnemyAbilityPairs;           // 103
constexpr int kEnemyWordLargestDamage =
    kEnemyWordAi + kEnemyAiRows * kEnemyAiSlots * kEnemyAiEntryWords;                 // 487
constexpr int kEnemyWordKnown = kEnemyWordLargestDamage + 1;                          // 488

// Byte offsets the battle rewrites in place after a battle.
constexpr int kEnemyOffsetLargestDamage = kEnemyWordLargestDamage * 4;  // 1948
constexpr int kEnemyOffsetKnown = kEnemyWordKnown * 4;                  // 1952

static_assert(kEnemyWordKnown + kEnemyKnownFlags == kEnemyFileWords, "enemy file is 543 words");
static_assert(kEnemyOffsetLargestDamage == 1948 && kEnemyOffsetKnown == 1952, "rewrite offsets");

// First word of the action-table entry for a row and skill slot.
constexpr int EnemyAiWord(int row, int slot) {
  return kEnemyWordAi + (row * kEnemyAiSlots + slot) * kEnemyAiEntryWords;
}

// An enemy record as stored; unused pairs hold level 0.
struct EnemyFileRecord {
  int32_t stats[kEnemyStatCount] = {};
  int32_t skillId[kEnemySkillPairs] = {};
  int32_t skillLevel[kEnemySkillPairs] = {};
  int32_t abilityId[kEnemyAbilityPairs] = {};  // stored form: ability id - 127
  int32_t abilityLevel[kEnemyAbilityPairs] = {};
  int32_t aiPriority[kEnemyAiRows][kEnemyAiSlots] = {};
  int32_t aiSingle[kEnemyAiRows][kEnemyAiSlots] = {};
  int32_t aiAll[kEnemyAiRows][kEnemyAiSlots] = {};
  int32_t largestDamage = 0;
  int32_t known[kEnemyKnownFlags] = {};
};

inline std::vector<int32_t> EncodeEnemyRecord(const EnemyFileRecord& r) {
  std::vector<int32_t> w(kEnemyFileWords, 0);
  for (int i = 0; i < kEnemyStatCount; ++i) w[kEnemyWordStats + i] = r.stats[i];
  for (int i = 0; i < kEnemySkillPairs; ++i) {
    w[kEnemyWordSkills + 2 * i] = r.skillId[i];
    w[kEnemyWordSkills + 2 * i + 1] = r.skillLevel[i];
  }
  for (int i = 0; i < kEnemyAbilityPairs; ++i) {
    w[kEnemyWordAbilities + 2 * i] = r.abilityId[i];
    w[kEnemyWordAbilities + 2 * i + 1] = r.abilityLevel[i];
  }
  for (int row = 0; row < kEnemyAiRows; ++row)
    for (int s = 0; s < kEnemyAiSlots; ++s) {
      w[EnemyAiWord(row, s)] = r.aiPriority[row][s];
      w[EnemyAiWord(row, s) + 1] = r.aiSingle[row][s];
      w[EnemyAiWord(row, s) + 2] = r.aiAll[row][s];
    }
  w[kEnemyWordLargestDamage] = r.largestDamage;
  for (int i = 0; i < kEnemyKnownFlags; ++i) w[kEnemyWordKnown + i] = r.known[i];
  return w;
}
