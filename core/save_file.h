// Save slots "save\save0" to "save\save5": their paths and the head of a slot file
// that the slot screens show. The stream itself is written and read by
// CGameState::WriteSave and CGameState::ReadSave (save_file.cpp).
#pragma once
#include <cstddef>

constexpr int kSaveSlotCount = 6;
// Format version the writer stores in word 0 (version * 256 + location byte).
constexpr int kSaveVersion = 1;
// Word at which the hero's name begins (byte 52).
constexpr int kSaveNameWord = 13;
// Words after the name: 2668 in version 1, 40 fewer without the market block.
constexpr int kSaveWordsAfterName = 2668;
constexpr int kSaveMarketWords = 40;
// The location byte stored when there is no location (-1).
constexpr int kSaveNoLocation = 255;

// "save\save%d" of a slot into out.
void SaveSlotPath(int slot, char* out, size_t size);

// What a slot screen shows of a save file.
struct SaveSlotHeader {
  int location = -1;  // location row, -1 none
  int playTime = 0;   // frames
  char name[32] = {}; // hero's name, cut before a character that would not fit whole
};

// Reads the head of a slot's file; false when the file does not open. A short or
// damaged file gives whatever its first words hold.
bool ReadSaveSlotHeader(int slot, SaveSlotHeader* out);
