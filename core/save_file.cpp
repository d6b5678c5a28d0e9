// Save files: one stream of little-endian 32-bit words per slot holding every saved
// field of the game state and the hero's sex and name.
//
// Word 0 is version * 256 + location byte. A game with no location yet (-1) stores
// the byte 255 under version 1, so the version survives and the reader gives -1 back.
// Files from before that rule stored 255 alone, which reads as version 0; the reader
// tells them from true version-0 files by their length, since they hold the market block.
//
// A slot is written into a new file of its own beside the slot ("save\save%d.XXXXXX",
// unique and created exclusively, so two games saving one slot never write into one
// file) and renamed over the old file only once every word is on disk, so an
// interrupted save leaves the previous game intact.
#include "core/save_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/game_state.h"
#include "core/packed_text.h"
#include "core/tables.h"
#include "platform/files.h"

namespace {

// A byte field as the stream holds it: its signed value widened.
int Widen(uint8_t b) { return static_cast<int8_t>(b); }
int Flag(uint8_t b) { return b != 0 ? 1 : 0; }

long FileSize(FILE* f) {
  long here = std::ftell(f);
  if (here < 0 || std::fseek(f, 0, SEEK_END) != 0) return -1;
  long size = std::ftell(f);
  std::fseek(f, here, SEEK_SET);
  return size;
}

// Flushes a written directory entry (the rename) to disk; failures are harmless.
void SyncDirectory(const char* path) {
  int fd = ::open(plat::HostPath(path).c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Bytes of a name that fit into size - 1, cut before a double-byte character that
// would not fit whole.
void CopyName(char* out, size_t size, const char* name) {
  size_t n = 0;
  while (name[n] != 0) {
    unsigned char c = static_cast<unsigned char>(name[n]);
    bool lead = ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) && name[n + 1] != 0;
    size_t width = lead ? 2 : 1;
    if (n + width > size - 1) break;
    n += width;
  }
  std::memcpy(out, name, n);
  out[n] = 0;
}

}  // namespace

void SaveSlotPath(int slot, char* out, size_t size) { std::snprintf(out, size, "save\\save%d", slot); }

bool ReadSaveSlotHeader(int slot, SaveSlotHeader* out) {
  *out = SaveSlotHeader{};
  char path[32];
  SaveSlotPath(slot, path, sizeof path);
  FILE* f = plat::OpenFile(path, "rb");
  if (!f) return false;
  int location = plat::GetW(f) & 0xFF;
  out->location = location == kSaveNoLocation ? -1 : location;
  out->playTime = plat::GetW(f);
  char name[kPackedTextReadLimit];
  std::fseek(f, kSaveNameWord * 4, SEEK_SET);
  ReadPackedText(name, f, sizeof name);
  std::fclose(f);
  CopyName(out->name, sizeof out->name, name);
  return true;
}

bool CGameState::WriteSave(FILE* file) {
  if (!file) return false;
  std::fseek(file, 0, SEEK_SET);
  auto put = [file](int word) { plat::PutW(word, file); };

  put(kSaveVersion * 256 + (location & 0xFF));
  put(playTime);
  put(money);
  put(nextMap);
  put(resumeBgm);
  put(otherMap);
  put(startTileX);
  put(startTileY);
  put(otherTileX);
  put(otherTileY);
  put(leaderCharacter);
  put(donationTotal);
  put(gCharacterTable[0].IsMale() ? 1 : 0);
  WritePackedText(gCharacterTable[0].GetName(), file);

  put(Flag(musicOn));
  put(Flag(soundOn));
  put(battleSpeed);
  put(Flag(battleCamera));
  put(hiSpeedRate);
  put(autoSave);
  put(backgroundId);
  put(formation);

  for (int p = 0; p < 8; ++p) {
    put(party[p]);
    put(Widen(partyWeapon[p]));
    for (int k = 0; k < 4; ++k) put(partyEquip[p][k]);
    put(reserveParty[p]);
  }
  for (int c = 0; c < kCharacterCount; ++c) {
    put(available[c]);
    put(Widen(savedWeapon[c]));
    for (int k = 0; k < 4; ++k) put(savedEquip[c][k]);
  }
  for (int e = 0; e < kItemIndexCount; ++e) {
    put(owned[e]);
    put(static_cast<int>(static_cast<uint32_t>(Flag(favourite[e])) + 2u * static_cast<uint32_t>(obtainedTime[e])));
    put(marketSupply[e]);
  }
  for (int m = 0; m < 16; ++m) {
    put(marketGoods[m]);
    put(marketPrice[m]);
  }
  for (int k = 0; k < 8; ++k) put(marketReserved[k]);

  for (int s = 0; s <= kLastAbilityId; ++s) put(Flag(skillKnown[s]));
  for (int s = 0; s < 12; ++s) put(Flag(fieldSkillLearned[s]));
  for (int s = 12; s < 16; ++s) put(0);
  for (int k = 0; k < 3; ++k) put(fieldSkillKey[k]);
  put(freeSpaceSkill);
  for (int c = 0; c < kCharacterCount; ++c) put(innateVariant[c]);
  put(resumeBgm);
  for (int v = 0; v < 1024; ++v) put(variables[v]);
  put(Flag(countDisplay));

  // A write error may only show when the buffer goes out, so every step is checked.
  bool ok = !std::ferror(file) && std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
  return std::fclose(file) == 0 && ok;
}

bool CGameState::WriteSaveSlot(int slot) {
  if (slot < 0 || slot >= kSaveSlotCount) return false;
  char path[32];
  SaveSlotPath(slot, path, sizeof path);
  std::string temp;
  FILE* f = plat::CreateFileBeside(path, &temp);
  if (!f) return false;
  bool ok = WriteSave(f);
  if (ok) ok = std::rename(temp.c_str(), plat::HostPath(path).c_str()) == 0;
  if (!ok) {
    std::remove(temp.c_str());
    return false;
  }
  SyncDirectory("save");
  return true;
}

bool CGameState::AutoSave() {
  if (lastSaveSlot < 0 || lastSaveSlot >= kSaveSlotCount) return false;
  return WriteSaveSlot(lastSaveSlot);
}

void CGameState::ReadSave(FILE* file) {
  if (!file) return;
  std::fseek(file, 0, SEEK_SET);
  auto get = [file] { return plat::GetW(file); };

  int head = get();
  int version = head >> 8;
  int locationByte = head & 0xFF;
  location = locationByte == kSaveNoLocation ? -1 : locationByte;
  playTime = get();
  money = get();
  nextMap = get();
  resumeBgm = get();
  otherMap = get();
  startTileX = get();
  startTileY = get();
  otherTileX = get();
  otherTileY = get();
  leaderCharacter = get();
  donationTotal = get();
  gCharacterTable[0].SetMale(get() != 0);
  char name[kPackedTextReadLimit];
  ReadPackedText(name, file, sizeof name);
  gCharacterTable[0].SetName(name);

  // A file that stored "no location" as 255 alone still holds the market block.
  bool hasMarket = version != 0;
  if (head == kSaveNoLocation) {
    long nameEnd = std::ftell(file);
    long size = FileSize(file);
    hasMarket = nameEnd >= 0 && size >= nameEnd + 4L * kSaveWordsAfterName;
  }

  uint8_t newMusicOn = get() != 0;
  uint8_t newSoundOn = get() != 0;
  int newBattleSpeed = get();
  uint8_t newBattleCamera = get() != 0;
  int newHiSpeedRate = get();
  int newAutoSave = get();
  backgroundId = get();
  formation = get();

  for (int p = 0; p < 8; ++p) {
    party[p] = static_cast<int8_t>(get());
    partyWeapon[p] = static_cast<uint8_t>(get());
    for (int k = 0; k < 4; ++k) partyEquip[p][k] = get();
    reserveParty[p] = static_cast<int8_t>(get());
  }
  for (int c = 0; c < kCharacterCount; ++c) {
    available[c] = get();
    savedWeapon[c] = static_cast<uint8_t>(get());
    for (int k = 0; k < 4; ++k) savedEquip[c][k] = get();
  }
  for (int e = 0; e < kItemIndexCount; ++e) {
    owned[e] = get();
    int w = get();
    favourite[e] = (w & 1) != 0;
    obtainedTime[e] = w >> 1;
    marketSupply[e] = static_cast<int8_t>(get());
  }
  if (hasMarket) {
    for (int m = 0; m < 16; ++m) {
      marketGoods[m] = get();
      marketPrice[m] = get();
    }
    for (int k = 0; k < 8; ++k) marketReserved[k] = get();
  } else {
    // A file from before the market holds no goods or reservations: whatever another
    // game left in memory is no part of this one. The restock below stocks it anew.
    for (int m = 0; m < 16; ++m) {
      marketGoods[m] = -1;
      marketPrice[m] = 0;
    }
    for (int k = 0; k < 8; ++k) marketReserved[k] = -1;
  }

  for (int s = 0; s <= kLastAbilityId; ++s) skillKnown[s] = get() != 0;
  for (int s = 0; s < 12; ++s) fieldSkillLearned[s] = get() != 0;
  for (int s = 12; s < 16; ++s) get();
  for (int k = 0; k < 3; ++k) fieldSkillKey[k] = static_cast<int8_t>(get());
  freeSpaceSkill = get();
  for (int c = 0; c < kCharacterCount; ++c) innateVariant[c] = get();
  resumeBgm = get();
  for (int v = 0; v < 1024; ++v) variables[v] = get();
  uint8_t newCountDisplay = get() != 0;

  if (!keepSettingsOnLoad) {
    musicOn = newMusicOn;
    soundOn = newSoundOn;
    battleSpeed = newBattleSpeed;
    battleCamera = newBattleCamera;
    hiSpeedRate = newHiSpeedRate;
    autoSave = newAutoSave;
    countDisplay = newCountDisplay;
  }

  std::fclose(file);
  mapLoadPending = 1;
  leaderChanged = 1;
  PlayBgm(resumeBgm);
  RestockMarket();
}
