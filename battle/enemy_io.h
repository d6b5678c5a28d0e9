// Reading and rewriting enemy files "data\enemy\enemy%03d.ene".
#pragma once
#include <cstddef>
#include <cstdint>

#include "battle/enemy_file.h"

// Path of enemy n's file into out (at least 32 bytes).
void EnemyFilePath(int number, char* out, size_t size);

// Splits the 543 words of an enemy file into a record, words exactly as stored.
void DecodeEnemyRecord(const int32_t* words, EnemyFileRecord* record);

// Reads the whole file of enemy n; a word past the end of a short file reads -1.
// False when the file cannot be opened.
bool ReadEnemyFile(int number, EnemyFileRecord* record);

// Rewrites, in place, the largest damage when `largestLoss` is above the stored one,
// and each set known flag as 10. Nothing else in the file is written; a file that
// cannot be opened for update is left alone. False when it could not be opened.
bool WriteEnemyKnowledge(int number, int largestLoss, const bool* known);
