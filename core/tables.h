// The four built-in master tables (characters, battle actions, items, weapons),
// the id spaces that point into them and the values derived from their rows.
//
// The rows live in world/ and are constant-initialised, so every table is complete
// before any other global is constructed. Only the hero's name and sex (row 0 of
// gCharacterTable) change at run time.
#pragma once
#include <cstdint>

// Every stored text is Shift-JIS, NUL-terminated, in a field of this size.
constexpr int kTableTextSize = 24;

constexpr int kCharacterCount = 16;
constexpr int kHeroCharacter = 0;       // row of the hero
constexpr int kSkillCount = 127;        // skill ids 0..126: rows of gSkillTable
constexpr int kFirstAbilityId = 127;    // 127..253: passive abilities, names only
constexpr int kLastAbilityId = 253;
constexpr int kItemRowCount = 256;      // rows of gItemTable
constexpr int kItemRowsFilled = 132;    // rows 0..131 hold data, the rest are empty
constexpr int kWeaponRowCount = 128;
constexpr int kWeaponClassSize = 20;    // weapon row / 20 is its class
constexpr int kItemIndexCount = 384;    // ItemIndex 0..383
constexpr int kWeaponIndexBase = 256;   // ItemIndex of weapon row 0
constexpr int kWeaponIdBase = 1024;     // ItemId of weapon row 0
constexpr int kItemIdNone = 1023;       // besides -1, the ItemId that names nothing
constexpr int kPlaceholderOrder = -99999;

// True when string literals are Shift-JIS bytes (the game's own build). Fuzz builds
// keep UTF-8 literals, whose names can be longer than the fields; they are cut.
constexpr bool kShiftJisLiterals = sizeof("あ") == 3;

namespace tables_detail {

// Never constant-evaluated: a row whose text does not fit stops the build there.
void TextTooLong();

constexpr int TextLength(const char* text) {
  int n = 0;
  while (text[n] != 0) ++n;
  return n;
}

// Copies at most kTableTextSize - 1 bytes and terminates; clears the rest of the field.
constexpr void CopyRowText(char (&field)[kTableTextSize], const char* text) {
  if (kShiftJisLiterals && TextLength(text) >= kTableTextSize) TextTooLong();
  int i = 0;
  for (; i < kTableTextSize - 1 && text[i] != 0; ++i) field[i] = text[i];
  for (; i < kTableTextSize; ++i) field[i] = 0;
}

}  // namespace tables_detail

// Sort key of a reading (hiragana): the bytes at positions 1, 3, 5 and 7, taken
// as signed bytes (0 at or past the terminator), form b1·2^24 + b3·2^16 + b5·2^8 + b7;
// the key is -1 minus that, wrapping in 32 bits. A higher key comes earlier in kana order.
constexpr int32_t KanaKey(const char* reading) {
  uint32_t sum = 0;
  bool ended = false;
  for (int i = 0; i <= 7; ++i) {
    if (!ended && reading[i] == 0) ended = true;
    if (i % 2 == 1) {
      int b = ended ? 0 : static_cast<int8_t>(reading[i]);
      sum = (sum << 8) + static_cast<uint32_t>(b);
    }
  }
  return static_cast<int32_t>(~sum);  // -1 - sum
}

// A (skill or ability id, level) pair of an item or weapon row; {} is an empty slot.
struct SkillGrant {
  int32_t skill = -1;
  int32_t level = 0;
};

class CCharacterData {
 public:
  constexpr CCharacterData() = default;
  constexpr CCharacterData(const char* name_, int32_t hp_, int32_t attack_, int32_t defense_,
                           int32_t accuracy_, int32_t evasion_, int32_t speed_,
                           int32_t endurance_, int32_t innate0, int32_t innate1, bool male_)
      : hp(hp_), attack(attack_), defense(defense_), accuracy(accuracy_), evasion(evasion_),
        speed(speed_), endurance(endurance_), innateSkill{innate0, innate1},
        male(male_ ? 1 : 0) {
    tables_detail::CopyRowText(name, name_);
  }

  int GetHp() const { return hp; }
  int GetAttack() const { return attack; }
  int GetDefense() const { return defense; }
  int GetAccuracy() const { return accuracy; }
  int GetEvasion() const { return evasion; }
  int GetSpeed() const { return speed; }
  int GetEndurance() const { return endurance; }
  const char* GetName() const { return name; }
  bool IsMale() const { return male != 0; }
  // Slot 0 for a variant of 0 or less, slot 1 otherwise.
  int GetInnateSkill(int variant) const { return innateSkill[variant <= 0 ? 0 : 1]; }

  // The name comes from name entry or a save file: at most 23 bytes are kept,
  // cut before a Shift-JIS character that would not fit whole.
  void SetName(const char* newName);
  void SetMale(bool isMale) { male = isMale ? 1 : 0; }

  char name[kTableTextSize] = {};
  int32_t hp = 0;
  int32_t attack = 0;
  int32_t defense = 0;
  int32_t accuracy = 0;
  int32_t evasion = 0;
  int32_t speed = 0;
  int32_t endurance = 0;
  int32_t innateSkill[2] = {};
  uint8_t male = 0;
};

class CSkillData {
 public:
  constexpr CSkillData() = default;
  // The flags in order: own single, other single, own side, other side, walks.
  constexpr CSkillData(const char* name_, bool ownSingle, bool otherSingle, bool ownAll,
                       bool otherAll, bool walk, int32_t cost, int32_t charge)
      : targetsOwnSingle(ownSingle), targetsOtherSingle(otherSingle), targetsOwnAll(ownAll),
        targetsOtherAll(otherAll), walks(walk), gaugeCost(cost), chargeTime(charge) {
    tables_detail::CopyRowText(name, name_);
  }

  char name[kTableTextSize] = {};
  uint8_t targetsOwnSingle = 0;
  uint8_t targetsOtherSingle = 0;
  uint8_t targetsOwnAll = 0;
  uint8_t targetsOtherAll = 0;
  uint8_t walks = 0;
  int32_t gaugeCost = 0;
  int32_t chargeTime = 0;
};

class CItemData {
 public:
  // An empty row: no name, skill ids 0, levels 0, price 0, keys 0.
  constexpr CItemData() = default;
  // The reading is used for the kana key only and is not stored.
  constexpr CItemData(const char* name_, const char* reading, const SkillGrant (&grants)[4],
                      int32_t price_, int32_t order_)
      : price(price_), kanaKey(KanaKey(reading)), order(order_) {
    tables_detail::CopyRowText(name, name_);
    for (int i = 0; i < 4; ++i) {
      skill[i] = grants[i].skill;
      level[i] = static_cast<int8_t>(grants[i].skill < 0 ? 0 : grants[i].level);
    }
  }

  char name[kTableTextSize] = {};
  int32_t skill[4] = {};
  int8_t level[4] = {};
  int32_t price = 0;
  int32_t kanaKey = 0;
  int32_t order = 0;
};

// Stat modifier order: HP, attack, defence, accuracy, evasion, speed, endurance.
enum : int { MOD_HP, MOD_ATTACK, MOD_DEFENSE, MOD_ACCURACY, MOD_EVASION, MOD_SPEED, MOD_ENDURANCE };

// Per character id: 0 cannot wield, 1 can, 2 can and shows the second sprite set.
struct WeaponUsers {
  int32_t v[kCharacterCount] = {};
};

class CWeaponData : public CItemData {
 public:
  constexpr CWeaponData() = default;
  constexpr CWeaponData(const char* name_, const char* reading, const SkillGrant (&grants)[4],
                        int32_t price_, const int32_t (&mods)[7], const WeaponUsers& users)
      : CItemData(name_, reading, grants, price_, 0) {
    for (int i = 0; i < 7; ++i) mod[i] = mods[i];
    for (int i = 0; i < kCharacterCount; ++i) usable[i] = users.v[i];
  }

  int32_t mod[7] = {};
  int32_t usable[kCharacterCount] = {};
};

extern CCharacterData gCharacterTable[kCharacterCount];
extern const CSkillData gSkillTable[kSkillCount];
extern const CItemData gItemTable[kItemRowCount];
extern const CWeaponData gWeaponTable[kWeaponRowCount];

// Rarity grade 0..6 (F, E, D, C, B, A, S) of a price: 0 or less and 5000 up are S.
// With text, also writes the label, e.g. "希少度：S" (at most 16 bytes with the NUL).
int GetRarityGrade(int price, char* text = nullptr);

// ItemIndex <-> ItemId. Item rows keep their number; weapon row w is ItemIndex 256 + w
// and ItemId 1024 + w. Anything that names no row gives -1 (so do -1 and 1023).
constexpr int ItemIndexFromId(int itemId) {
  if (itemId >= 0 && itemId < kItemRowCount) return itemId;
  if (itemId >= kWeaponIdBase && itemId < kWeaponIdBase + kWeaponRowCount)
    return itemId - (kWeaponIdBase - kWeaponIndexBase);
  return -1;
}
constexpr int ItemIdFromIndex(int itemIndex) {
  if (itemIndex >= 0 && itemIndex < kWeaponIndexBase) return itemIndex;
  if (itemIndex >= kWeaponIndexBase && itemIndex < kItemIndexCount)
    return itemIndex + (kWeaponIdBase - kWeaponIndexBase);
  return -1;
}
constexpr bool IsWeaponIndex(int itemIndex) {
  return itemIndex >= kWeaponIndexBase && itemIndex < kItemIndexCount;
}

// The row of an ItemIndex: gItemTable for 0..255, the item part of gWeaponTable for
// 256..383, null otherwise.
const CItemData* ItemRecord(int itemIndex);
