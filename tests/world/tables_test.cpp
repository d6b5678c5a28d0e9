/*
 * Pins the shape and many exact values of the master tables for characters, skills, items and
 * weapons, along with the functions that grade prices, build kana sort keys and convert item ids.
 * The large test walks each table row by row, checks ranges and references into the skill table,
 * and then compares totals and extremes gathered on the way, so one edited row can also fail at a
 * count further down. The tables are global and shared by the tests, which is why the one test
 * that writes to them restores the row it changed.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/tables.h"

namespace {

// The search is bounded by the field, so a name that fills all its bytes without a zero gives
// false and the search does not run into the next member. Taking the array by reference ties the
// helper to fields of exactly this size.
bool FieldTerminated(const char (&field)[kTableTextSize]) {
  return std::memchr(field, 0, kTableTextSize) != nullptr;
}

// The name does not count: row 0 has a name and is still empty. A row that hits no target is not
// empty as long as it has a cost or a charge time, as row 64 shows.
bool IsEmptySkillRow(const CSkillData& s) {
  return !s.targetsOwnSingle && !s.targetsOtherSingle && !s.targetsOwnAll && !s.targetsOtherAll &&
         !s.walks && s.gaugeCost == 0 && s.chargeTime == 0;
}

// Tells whether an id is a row of the skill table. It must be asked before gSkillTable is indexed,
// because ability ids share the same number range above the skills.
bool IsSkill(int id) { return id >= 0 && id < kSkillCount; }

// What an item or weapon may grant: a battle action that does something, or an
// ability with a rule. Actions without a battle routine and abilities without a
// rule would be dead weight on an item.
void ExpectSensibleGrants(const CItemData& row, const std::string& what) {
  static const std::set<int> kNoRoutine = {38, 51, 64};
  static const std::set<int> kNoRule = {186, 188, 201, 202, 203, 204};
  for (int i = 0; i < 4; ++i) {
    int id = row.skill[i];
    // A negative id marks an unused slot, and its level has to be 0. Used slots need a level from
    // 1 to 10, so id and level must be edited together.
    if (id < 0) {
      EXPECT_EQ(row.level[i], 0) << what << " slot " << i;
      continue;
    }
    EXPECT_TRUE((id >= 16 && id <= 78) || (id >= 143 && id <= 205)) << what << " grants " << id;
    EXPECT_GE(row.level[i], 1) << what << " slot " << i;
    EXPECT_LE(row.level[i], 10) << what << " slot " << i;
    // One id field covers two kinds of grant. Ids inside the skill table are checked for an empty
    // row and a missing routine, and the others are abilities, checked for a missing rule.
    if (IsSkill(id)) {
      EXPECT_FALSE(IsEmptySkillRow(gSkillTable[id])) << what << " grants empty row " << id;
      EXPECT_EQ(kNoRoutine.count(id), 0u) << what << " grants " << id;
    } else {
      EXPECT_EQ(kNoRule.count(id), 0u) << what << " grants " << id;
    }
  }
}

TEST(MasterTables, ShapeOfTheData) {
  // Characters.
  int sameInnate = 0;
  for (int c = 0; c < kCharacterCount; ++c) {
    const CCharacterData& ch = gCharacterTable[c];
    SCOPED_TRACE("character " + std::to_string(c));
    EXPECT_TRUE(FieldTerminated(ch.name));
    EXPECT_GT(std::strlen(ch.name), 0u);
    EXPECT_GE(ch.hp, 10); EXPECT_LE(ch.hp, 150);
    EXPECT_GE(ch.attack, 5); EXPECT_LE(ch.attack, 130);
    EXPECT_GE(ch.defense, 0); EXPECT_LE(ch.defense, 25);
    EXPECT_GE(ch.accuracy, 0); EXPECT_LE(ch.accuracy, 750);
    EXPECT_GE(ch.evasion, 0); EXPECT_LE(ch.evasion, 50);
    EXPECT_GE(ch.speed, 5); EXPECT_LE(ch.speed, 120);
    EXPECT_GE(ch.endurance, 9); EXPECT_LE(ch.endurance, 17);
    // Equal ids mean that the character has a single innate skill. Where they differ, slot 0 must
    // be an ability and slot 1 a battle action from a filled row, so the order of the two matters.
    if (ch.innateSkill[0] == ch.innateSkill[1]) {
      ++sameInnate;
    } else {
      EXPECT_GE(ch.innateSkill[0], kFirstAbilityId);
      EXPECT_LE(ch.innateSkill[0], kLastAbilityId);
      EXPECT_TRUE(IsSkill(ch.innateSkill[1]));
      EXPECT_FALSE(IsEmptySkillRow(gSkillTable[ch.innateSkill[1]]));
    }
    for (int id : ch.innateSkill) {
      EXPECT_GE(id, 0);
      EXPECT_LE(id, kLastAbilityId);
    }
  }
  // The expected totals in this test are exact, so a change to the table data needs the matching
  // number changed as well.
  EXPECT_EQ(sameInnate, 15);
  const CCharacterData& hero = gCharacterTable[0];
  EXPECT_EQ(hero.GetHp(), 70);
  EXPECT_EQ(hero.GetAttack(), 50);
  EXPECT_EQ(hero.GetDefense(), 15);
  EXPECT_EQ(hero.GetAccuracy(), 100);
  EXPECT_EQ(hero.GetEvasion(), 20);
  EXPECT_EQ(hero.GetSpeed(), 35);
  EXPECT_EQ(hero.GetEndurance(), 15);
  EXPECT_EQ(hero.innateSkill[0], 128);
  EXPECT_EQ(hero.innateSkill[1], 128);
  EXPECT_TRUE(hero.IsMale());

  // Skills: exactly these rows are empty.
  std::set<int> emptyIds = {0, 14, 15, 62, 63, 79};
  for (int i = 65; i <= 76; ++i) emptyIds.insert(i);
  for (int i = 101; i <= 104; ++i) emptyIds.insert(i);
  for (int i = 113; i <= 126; ++i) emptyIds.insert(i);
  // Six single ids plus ranges of 12, 4 and 14 make 36. The set drops duplicates, so an overlap
  // between the ranges would give a smaller number here.
  ASSERT_EQ(emptyIds.size(), 36u);
  for (int id = 0; id < kSkillCount; ++id) {
    EXPECT_TRUE(FieldTerminated(gSkillTable[id].name)) << id;
    // Comparing two booleans checks both directions: a listed row that gets filled fails, and so
    // does an unlisted row that becomes empty.
    EXPECT_EQ(IsEmptySkillRow(gSkillTable[id]), emptyIds.count(id) == 1) << "skill " << id;
  }
  EXPECT_STREQ(gSkillTable[0].name, "なにもしない");
  struct SkillShape {
    // Describes a run of rows that share their values; first and last are both included, so {32,
    // 37} covers six rows.
    int first, last;
    bool ownSingle, otherSingle, ownAll, otherAll, walks;
    int cost, charge;
  } shapes[] = {
      {16, 16, false, true, false, false, true, 15, 3000},
      {32, 37, false, true, false, true, false, 20, 100000},
      {56, 61, true, false, false, false, true, 8, 2000},
      {112, 112, false, true, false, false, true, 0, 2000},
      {64, 64, false, false, false, false, false, 20, 10000},
  };
  for (const SkillShape& s : shapes) {
    for (int id = s.first; id <= s.last; ++id) {
      const CSkillData& row = gSkillTable[id];
      SCOPED_TRACE("skill " + std::to_string(id));
      EXPECT_EQ(row.targetsOwnSingle, s.ownSingle);
      EXPECT_EQ(row.targetsOtherSingle, s.otherSingle);
      EXPECT_EQ(row.targetsOwnAll, s.ownAll);
      EXPECT_EQ(row.targetsOtherAll, s.otherAll);
      EXPECT_EQ(row.walks, s.walks);
      EXPECT_EQ(row.gaugeCost, s.cost);
      EXPECT_EQ(row.chargeTime, s.charge);
    }
  }
  for (int id = 52; id <= 55; ++id) {
    const CSkillData& row = gSkillTable[id];
    EXPECT_TRUE(row.targetsOwnAll && !row.targetsOwnSingle && !row.targetsOtherSingle &&
                !row.targetsOtherAll) << id;
    EXPECT_TRUE(row.gaugeCost == 25 || row.gaugeCost == 30) << id;
    EXPECT_EQ(row.chargeTime, 75000) << id;
  }
  EXPECT_GT(std::strlen(gSkillTable[64].name), 0u);
  // The counterpart of row 0: these rows have no name but do have a cost and a charge time, so a
  // blank name must not be taken for an empty row.
  for (int id : {1, 3, 7, 9}) {
    EXPECT_STREQ(gSkillTable[id].name, "") << id;
    EXPECT_GT(gSkillTable[id].gaugeCost, 0) << id;
    EXPECT_GT(gSkillTable[id].chargeTime, 0) << id;
  }
  for (int id : {7, 9}) {
    const CSkillData& row = gSkillTable[id];
    EXPECT_TRUE(row.targetsOwnSingle || row.targetsOtherSingle || row.targetsOwnAll ||
                row.targetsOtherAll) << id;
  }

  // Items.
  int placeholders = 0, neverSold = 0, specials = 0, cheap = 0;
  std::set<int> orders;
  // The extremes start outside the possible range, the high ones at -1 and the low ones at 1 <<
  // 30, so the first row that is looked at replaces them.
  int highest = -1, lowest = 1 << 30, specialLow = 1 << 30, specialHigh = -1;
  for (int r = 0; r < kItemRowsFilled; ++r) {
    const CItemData& row = gItemTable[r];
    std::string what = "item " + std::to_string(r);
    EXPECT_TRUE(FieldTerminated(row.name)) << what;
    EXPECT_GE(row.price, 0) << what;
    // Leaving the loop body here keeps placeholders out of the duplicate check, where the order
    // value they share would fail, and out of the other counters.
    if (row.order == kPlaceholderOrder) {
      ++placeholders;
      EXPECT_EQ(row.price, 0) << what;
      continue;
    }
    EXPECT_GT(std::strlen(row.name), 0u) << what;
    if (row.price == 0) ++neverSold;
    // Grade 0 covers prices from 1 to 499. A price of 0 gives grade 6, so an item that is not sold
    // does not count as cheap.
    if (GetRarityGrade(row.price) == 0) ++cheap;
    // insert reports false in second when the order was already there, so the later of two equal
    // rows is the one named in the failure.
    EXPECT_TRUE(orders.insert(row.order).second) << what << " repeats order " << row.order;
    EXPECT_EQ(row.order % 10, 0) << what;
    // Orders lie in two separate bands, 10 to 1040 for the special items and 8680 to 10000 for the
    // rest. A value between the bands is counted as special and then fails the upper limit.
    if (row.order >= 8680) {
      EXPECT_LE(row.order, 10000) << what;
      highest = std::max(highest, row.order);
      lowest = std::min(lowest, row.order);
    } else {
      ++specials;
      EXPECT_GE(row.order, 10) << what;
      EXPECT_LE(row.order, 1040) << what;
      specialLow = std::min(specialLow, row.order);
      specialHigh = std::max(specialHigh, row.order);
    }
    ExpectSensibleGrants(row, what);
  }
  EXPECT_EQ(placeholders, 21);
  EXPECT_EQ(neverSold, 10);
  EXPECT_EQ(specials, 8);
  EXPECT_EQ(highest, 10000);
  EXPECT_EQ(lowest, 8680);
  EXPECT_EQ(specialLow, 10);
  EXPECT_EQ(specialHigh, 1040);
  // The event that gives an item past its cap falls back on a random grade-F row
  // and draws until it finds one.
  EXPECT_GT(cheap, 0);
  // The unused tail of the table is all zeros. Its skill slots hold 0 and not -1, so
  // ExpectSensibleGrants would reject these rows and is not called for them.
  for (int r = kItemRowsFilled; r < kItemRowCount; ++r) {
    const CItemData& row = gItemTable[r];
    EXPECT_STREQ(row.name, "") << r;
    EXPECT_EQ(row.price, 0) << r;
    EXPECT_EQ(GetRarityGrade(row.price), 6) << r;
    EXPECT_EQ(row.kanaKey, 0) << r;
    EXPECT_EQ(row.order, 0) << r;
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(row.skill[i], 0) << r;
      EXPECT_EQ(row.level[i], 0) << r;
    }
  }
  const CItemData& item0 = gItemTable[0];
  EXPECT_EQ(item0.skill[0], 143); EXPECT_EQ(item0.level[0], 6);
  EXPECT_EQ(item0.skill[1], 145); EXPECT_EQ(item0.level[1], 2);
  EXPECT_EQ(item0.skill[2], 193); EXPECT_EQ(item0.level[2], 4);
  EXPECT_EQ(item0.skill[3], -1); EXPECT_EQ(item0.level[3], 0);
  EXPECT_EQ(item0.price, 350);
  EXPECT_EQ(item0.order, 10000);

  // Weapons.
  int trainers = 0, weaponsNeverSold = 0, basicAttackAt10 = 0;
  for (int w = 0; w < kWeaponRowCount; ++w) {
    const CWeaponData& row = gWeaponTable[w];
    std::string what = "weapon " + std::to_string(w);
    EXPECT_TRUE(FieldTerminated(row.name)) << what;
    EXPECT_GT(std::strlen(row.name), 0u) << what;
    EXPECT_EQ(row.order, 0) << what;
    EXPECT_GE(row.price, 0) << what;
    ExpectSensibleGrants(row, what);
    bool onlyBasic = row.skill[0] == 16 && row.skill[1] < 0 && row.skill[2] < 0 && row.skill[3] < 0;
    // The rule runs one way: a price of 3 requires a weapon whose single grant is skill 16, but a
    // weapon with that single grant may have another price.
    if (row.price == 3) {
      ++trainers;
      EXPECT_TRUE(onlyBasic) << what;
    }
    if (row.price == 0) ++weaponsNeverSold;
    if (row.skill[0] == 16 && row.level[0] == 10) ++basicAttackAt10;
    int wielders = 0;
    for (int c = 0; c < kCharacterCount; ++c) {
      // 0 means that the character cannot wield the weapon, and 1 and 2 both mean that it can, 2
      // choosing the second sprite set. Hence a wielder is any value above 0.
      EXPECT_TRUE(row.usable[c] >= 0 && row.usable[c] <= 2) << what;
      if (row.usable[c] > 0) ++wielders;
    }
    EXPECT_GT(wielders, 0) << what;
  }
  EXPECT_EQ(trainers, 13);
  EXPECT_EQ(weaponsNeverSold, 11);
  EXPECT_EQ(basicAttackAt10, 87);
  // Classes of twenty: one pattern for most rows, the second sprite set for at most four.
  for (int cls = 0; cls < 6; ++cls) {
    // The key is the whole row of usable values, so two weapons count as the same pattern only if
    // they agree for every character.
    std::map<std::vector<int>, int> patterns;
    std::set<int> secondSprite;
    // Class 1, for example, covers rows 20 to 39. Six classes end at row 119, so the last eight of
    // the 128 weapons are in no class and are not checked here.
    for (int w = cls * kWeaponClassSize; w < (cls + 1) * kWeaponClassSize; ++w) {
      const CWeaponData& row = gWeaponTable[w];
      ++patterns[std::vector<int>(row.usable, row.usable + kCharacterCount)];
      for (int c = 0; c < kCharacterCount; ++c)
        if (row.usable[c] == 2) secondSprite.insert(c);
    }
    int most = 0;
    for (const auto& [pattern, count] : patterns) most = std::max(most, count);
    // The limit is a strict majority: with twenty rows to a class, at least eleven must share one
    // pattern.
    EXPECT_GT(most, kWeaponClassSize / 2) << "class " << cls;
    EXPECT_LE(secondSprite.size(), 4u) << "class " << cls;
  }
  const CWeaponData& last = gWeaponTable[kWeaponRowCount - 1];
  for (int m : last.mod) EXPECT_EQ(m, 255);
  EXPECT_EQ(last.price, 9999);
  const CWeaponData& sword = gWeaponTable[0];
  EXPECT_EQ(sword.skill[0], 16); EXPECT_EQ(sword.level[0], 10);
  EXPECT_EQ(sword.skill[1], 180); EXPECT_EQ(sword.level[1], 2);
  EXPECT_EQ(sword.skill[2], 193); EXPECT_EQ(sword.level[2], 6);
  EXPECT_EQ(sword.skill[3], -1);
  EXPECT_EQ(sword.price, 800);
  const int swordMods[7] = {15, 14, 3, 10, 0, 0, 0};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(sword.mod[i], swordMods[i]) << i;
  const int swordUsers[16] = {2, 1, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1};
  for (int c = 0; c < kCharacterCount; ++c) EXPECT_EQ(sword.usable[c], swordUsers[c]) << c;
  // A weapon break takes weapon row 57 away, so that row is the one that can break.
  bool brittle = false;
  for (int id : gWeaponTable[57].skill) brittle = brittle || id == 197;
  EXPECT_TRUE(brittle);
}

TEST(MasterTables, RarityGradeThresholds) {
  struct Case {
    int price, grade;
    const char* label;
  } cases[] = {
      {-20, 6, "希少度：S"}, {0, 6, "希少度：S"},    {1, 0, "希少度：F"},
      {499, 0, "希少度：F"}, {500, 1, "希少度：E"},  {999, 1, "希少度：E"},
      {1000, 2, "希少度：D"}, {1999, 2, "希少度：D"}, {2000, 3, "希少度：C"},
      {3000, 4, "希少度：B"}, {4000, 5, "希少度：A"}, {4999, 5, "希少度：A"},
      {5000, 6, "希少度：S"}, {9999, 6, "希少度：S"},
  };
  for (const Case& c : cases) {
    char text[32];
    // Filling the buffer first means that the label compares equal only if the function writes its
    // own terminating zero.
    std::memset(text, 'x', sizeof text);
    EXPECT_EQ(GetRarityGrade(c.price), c.grade) << c.price;
    EXPECT_EQ(GetRarityGrade(c.price, text), c.grade) << c.price;
    EXPECT_STREQ(text, c.label) << c.price;
  }
}

TEST(MasterTables, KanaKeysFollowKanaOrder) {
  // Readings of four or more hiragana, in kana order (voiced after unvoiced).
  const char* ordered[] = {"あいさつ", "あおぞら", "かかしの", "かきのき", "がっこう", "きつねび",
                           "さくらぎ", "ざしきの", "たぬきち", "なつやすみ", "はなびら", "ばしゃみち",
                           "ぱんやさん", "まつりか", "やまびこ", "わかばの"};
  // Keys fall as the kana order advances, so the earlier reading must have the greater key. Code
  // that sorts by kanaKey has to go from high to low to list names in kana order.
  for (size_t i = 1; i < std::size(ordered); ++i)
    EXPECT_GT(KanaKey(ordered[i - 1]), KanaKey(ordered[i])) << ordered[i - 1] << " / " << ordered[i];

  // The constructors store the key of their reading.
  CItemData item("名前", "かきのき", {}, 100, 0);
  CWeaponData weapon("名前", "がっこう", {}, 100, {}, {});
  EXPECT_EQ(item.kanaKey, KanaKey("かきのき"));
  EXPECT_EQ(weapon.kanaKey, KanaKey("がっこう"));
  EXPECT_GT(item.kanaKey, weapon.kanaKey);

  // Exact keys, including a wrap past 32 bits and bytes after the terminator.
  const char afterEnd[] = {'x', 'y', 0, 'z', 'z', 'z', 'z', 'z', 0};
  struct Case {
    const char* reading;
    int32_t key;
  } cases[] = {
      {"あいうえ", 1616796761},
      {"abcdefgh", -1650746985},
      {"\x81\x80\x81\x80\x81\x80\x81\x80", -2139062145},
      {afterEnd, -2030043137},
      {"a", -1},
      {"", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(KanaKey(c.reading), c.key) << c.reading;
}

TEST(MasterTables, ItemIdsAndIndexes) {
  struct Case {
    int id, index;
  } fromId[] = {{-5, -1}, {-1, -1}, {0, 0}, {131, 131}, {255, 255}, {256, -1},
                {1022, -1}, {1023, -1}, {1024, 256}, {1151, 383}, {1152, -1}};
  // Item ids 0 to 255 equal their index, and weapon ids start at 1024 but follow directly at index
  // 256: 1151 - 1024 + 256 = 383. Ids in the gap and outside both ranges give -1.
  for (const Case& c : fromId) EXPECT_EQ(ItemIndexFromId(c.id), c.index) << c.id;
  Case fromIndex[] = {{-1, -1}, {0, 0}, {255, 255}, {1024, 256}, {1081, 313}, {1151, 383}, {-1, 384}};
  // The same pairs are read backwards, with the index going in and the id expected. The last one,
  // {-1, 384}, is the first index past the weapons.
  for (const Case& c : fromIndex) EXPECT_EQ(ItemIdFromIndex(c.index), c.id) << c.index;

  EXPECT_EQ(ItemRecord(0), &gItemTable[0]);
  EXPECT_EQ(ItemRecord(255), &gItemTable[255]);
  // Weapon rows are reached through their CItemData base, so the cast makes both pointers the same
  // type before they are compared.
  EXPECT_EQ(ItemRecord(256), static_cast<const CItemData*>(&gWeaponTable[0]));
  EXPECT_EQ(ItemRecord(383), static_cast<const CItemData*>(&gWeaponTable[127]));
  EXPECT_EQ(ItemRecord(-1), nullptr);
  EXPECT_EQ(ItemRecord(384), nullptr);
  EXPECT_EQ(ItemRecord(256)->price, 800);
  EXPECT_FALSE(IsWeaponIndex(255));
  EXPECT_TRUE(IsWeaponIndex(256));
  EXPECT_FALSE(IsWeaponIndex(384));
}

TEST(MasterTables, CharacterInnateAndHeroName) {
  const CCharacterData* split = nullptr;
  // The loop keeps the last character whose two innate skills differ. With equal ids the variants
  // could not be told apart, and the checks below would pass whatever was returned.
  for (const CCharacterData& ch : gCharacterTable)
    if (ch.innateSkill[0] != ch.innateSkill[1]) split = &ch;
  ASSERT_NE(split, nullptr);
  for (int variant : {-1, 0}) EXPECT_EQ(split->GetInnateSkill(variant), split->innateSkill[0]);
  for (int variant : {1, 7}) EXPECT_EQ(split->GetInnateSkill(variant), split->innateSkill[1]);

  // The hero's name and sex are the only writable fields; restore them afterwards.
  CCharacterData& hero = gCharacterTable[0];
  // Other tests read row 0 as well, so the whole row is copied here and written back at the end.
  // The checks in between are EXPECTs, which do not leave the test early, so the restoring line is
  // reached even after a failed check.
  const CCharacterData saved = hero;
  struct Case {
    std::string given, kept;
  } cases[] = {
      {"ユウ", "ユウ"},
      {"", ""},
      {std::string(40, 'a'), std::string(23, 'a')},
      // Twelve double-byte characters: only eleven fit whole.
      {"アイウエオカキクケコサシ", "アイウエオカキクケコサ"},
      // A single byte then double-byte ones: 1 + 11 * 2 = 23 bytes fit exactly.
      {"aアイウエオカキクケコサシ", "aアイウエオカキクケコサ"},
  };
  for (const Case& c : cases) {
    // The old content has no zero byte, so a terminator found afterwards must have been written by
    // SetName. This matters for the empty name, too.
    std::memset(hero.name, 'z', sizeof hero.name);
    hero.SetName(c.given.c_str());
    EXPECT_TRUE(FieldTerminated(hero.name));
    EXPECT_EQ(std::string(hero.GetName()), c.kept) << c.given;
  }
  // Switching to false first makes the later true a real change, since the row starts out male.
  hero.SetMale(false);
  EXPECT_FALSE(hero.IsMale());
  hero.SetMale(true);
  EXPECT_TRUE(hero.IsMale());
  hero = saved;
}

}  // namespace
