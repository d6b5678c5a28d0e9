// Run-time parts of the master tables: the hero's name, rarity grades, row lookup.
#include "core/tables.h"

#include <cstring>

namespace tables_detail {
void TextTooLong() {}
}  // namespace tables_detail

namespace {

bool IsShiftJisLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

}  // namespace

void CCharacterData::SetName(const char* newName) {
  if (newName == nullptr) newName = "";
  // Walk whole characters so that a cut never leaves half of a double-byte one.
  int n = 0;
  while (newName[n] != 0) {
    int width = IsShiftJisLead(static_cast<unsigned char>(newName[n])) && newName[n + 1] != 0 ? 2 : 1;
    if (n + width > kTableTextSize - 1) break;
    n += width;
  }
  std::memcpy(name, newName, n);
  std::memset(name + n, 0, kTableTextSize - n);
}

int GetRarityGrade(int price, char* text) {
  static const char* const kLabels[7] = {"希少度：F", "希少度：E", "希少度：D", "希少度：C",
                                         "希少度：B", "希少度：A", "希少度：S"};
  int grade;
  if (price <= 0 || price >= 5000) grade = 6;
  else if (price >= 4000) grade = 5;
  else if (price >= 3000) grade = 4;
  else if (price >= 2000) grade = 3;
  else if (price >= 1000) grade = 2;
  else if (price >= 500) grade = 1;
  else grade = 0;
  if (text != nullptr) std::strcpy(text, kLabels[grade]);
  return grade;
}

const CItemData* ItemRecord(int itemIndex) {
  if (itemIndex >= 0 && itemIndex < kWeaponIndexBase) return &gItemTable[itemIndex];
  if (IsWeaponIndex(itemIndex)) return &gWeaponTable[itemIndex - kWeaponIndexBase];
  return nullptr;
}
