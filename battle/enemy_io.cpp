/*
 * Turns an enemy number into a path, reads that enemy's file into a record, and writes back what a
 * battle has taught the player. Reading takes all the words in file order and then sorts them into
 * fields by the positions in enemy_file.h. Writing skips the record and patches single words at
 * fixed offsets, so the two paths share only the path builder and the layout constants.
 */
#include "battle/enemy_io.h"

#include <cstdio>

#include "platform/files.h"

// Pads the number with zeros to three digits, so enemy 7 becomes enemy007.ene.
void EnemyFilePath(int number, char* out, size_t size) {
  std::snprintf(out, size, "data\\enemy\\enemy%03d.ene", number);
}

void DecodeEnemyRecord(const int32_t* w, EnemyFileRecord* r) {
  for (int i = 0; i < kEnemyStatCount; ++i) r->stats[i] = w[kEnemyWordStats + i];
  for (int i = 0; i < kEnemySkillPairs; ++i) {
    r->skillId[i] = w[kEnemyWordSkills + 2 * i];
    r->skillLevel[i] = w[kEnemyWordSkills + 2 * i + 1];
  }
  for (int i = 0; i < kEnemyAbilityPairs; ++i) {
    r->abilityId[i] = w[kEnemyWordAbilities + 2 * i];
    r->abilityLevel[i] = w[kEnemyWordAbilities + 2 * i + 1];
  }
  for (int row = 0; row < kEnemyAiRows; ++row)
    for (int s = 0; s < kEnemyAiSlots; ++s) {
      r->aiPriority[row][s] = w[EnemyAiWord(row, s)];
      r->aiSingle[row][s] = w[EnemyAiWord(row, s) + 1];
      r->aiAll[row][s] = w[EnemyAiWord(row, s) + 2];
    }
  r->largestDamage = w[kEnemyWordLargestDamage];
  for (int i = 0; i < kEnemyKnownFlags; ++i) r->known[i] = w[kEnemyWordKnown + i];
}

bool ReadEnemyFile(int number, EnemyFileRecord* record) {
  char path[64];
  EnemyFilePath(number, path, sizeof path);
  FILE* f = plat::OpenFile(path, "rb");
  if (!f) return false;
  int32_t words[kEnemyFileWords];
  for (int32_t& w : words) w = plat::GetW(f);
  std::fclose(f);
  DecodeEnemyRecord(words, record);
  return true;
}

bool WriteEnemyKnowledge(int number, int largestLoss, const bool* known) {
  char path[64];
  EnemyFilePath(number, path, sizeof path);
  FILE* f = plat::OpenFile(path, "r+b");
  if (!f) return false;
  // Reading the stored value moves the file position past it, so a second seek is needed before
  // writing; C also demands one between a read and a write on the same stream.
  if (std::fseek(f, kEnemyOffsetLargestDamage, SEEK_SET) == 0) {
    int stored = plat::GetW(f);
    if (stored < largestLoss && std::fseek(f, kEnemyOffsetLargestDamage, SEEK_SET) == 0)
      plat::PutW(largestLoss, f);
  }
  for (int i = 0; i < kEnemyKnownFlags; ++i) {
    // An unset flag is skipped, not written as 0, so knowledge from earlier battles survives.
    if (!known[i]) continue;
    if (std::fseek(f, kEnemyOffsetKnown + 4 * i, SEEK_SET) == 0) plat::PutW(kEnemyKnownWritten, f);
  }
  std::fclose(f);
  return true;
}
