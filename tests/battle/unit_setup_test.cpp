// Party units: bases from the character row and the weapon, skills granted by
// weapon and equipment through the aptitude grades, innate skills, the abilities
// that grant skills, the battle condition and formation, the starting gauge,
// empty and damaged party slots, and the sprite sheets a unit loads.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "battle/battle_unit.h"
#include "core/game_state.h"
#include "core/tables.h"
#include "framework/dx_system.h"
#include "tests/battle/unit_fixture.h"
#include "tests/common/fixtures.h"
#include "tests/common/picture_files.h"

namespace {

constexpr int kSwordsman = 1;  // innate ability 134: skills 17, 19 and 22
constexpr int kScholar = 2;    // innate ability 141: spells 32 to 37
constexpr int kTinkerer = 6;   // innate ability 139, or skill 10 in its second variant
constexpr int kIronSword = 0;  // weapon row: skill 16 L10, ability 180 L2, ability 193 L6

class PartyUnitTest : public ::testing::Test {
 protected:
  void Join(int slot, int character, int weaponRow = -1, std::initializer_list<int> items = {}) {
    s->party[slot] = int8_t(character);
    s->partyWeapon[slot] = weaponRow < 0 ? 255 : uint8_t(weaponRow);
    int k = 0;
    for (int item : items) s->partyEquip[slot][k++] = item;
  }
  std::unique_ptr<CGameState> s = std::make_unique<CGameState>();
  CBattleUnit u;
};

TEST(BattleTables, Shape) {
  // Grades 0 to 6 and 9, with 9 the most common.
  int counts[10] = {};
  for (const auto& row : gAptitudeTable)
    for (int8_t g : row) {
      ASSERT_TRUE((g >= 0 && g <= 6) || g == 9) << int(g);
      ++counts[g];
    }
  for (int g = 0; g < 9; ++g) EXPECT_GT(counts[9], counts[g]) << g;

  EXPECT_STREQ(gEnemyNames[0], " ");
  for (int n = 1; n < kEnemyNameCount; ++n) EXPECT_NE(gEnemyNames[n][0], 0) << n;
  for (int k = 0; k < kStatusKindCount; ++k) {
    bool named = k <= 13 ? k != 7 : k == 16 || k == 17;
    EXPECT_EQ(gStatusNames[k][0] != 0, named) << k;
  }
  // Every ability the world grants has a name to show.
  auto named = [](int id) { return id < kFirstAbilityId || gAbilityNames[id - 127][0] != 0; };
  for (const CCharacterData& c : gCharacterTable)
    for (int id : c.innateSkill) EXPECT_TRUE(named(id)) << id;
  for (int row = 0; row < kItemRowsFilled; ++row)
    for (int id : gItemTable[row].skill) EXPECT_TRUE(id < 0 || named(id)) << row;
  for (const CWeaponData& w : gWeaponTable)
    for (int id : w.skill) EXPECT_TRUE(id < 0 || named(id)) << id;
}

TEST(GrantedSkillLevel, ScalesByAptitude) {
  struct Case {
    int level, aptitude, granted;
  } cases[] = {
      {5, 1, 5},  {10, 1, 10}, {1, 1, 1},   // grade 1 keeps the listed level
      {5, 0, 6},  {10, 0, 10}, {1, 0, 1},   // grade 0 raises it, never past 10
      {7, 9, 1},  {8, 9, 2},   {10, 9, 2},  // unsuited
      {4, 6, 2},  {0, 1, 1},   {0, 9, 1},   // level 0 is still granted at 1
  };
  for (const Case& c : cases)
    EXPECT_EQ(GrantedSkillLevel(c.level, c.aptitude), c.granted) << c.level << " " << c.aptitude;
}

TEST_F(PartyUnitTest, BasesWeaponEquipmentAndInnateSkills) {
  // The grades this member learns the granted ids with.
  const auto& apt = gAptitudeTable[kSwordsman];
  ASSERT_EQ(apt[16], 0);
  ASSERT_EQ(apt[180], 2);
  ASSERT_EQ(apt[193], 9);
  ASSERT_EQ(apt[143], 4);
  ASSERT_EQ(apt[144], 1);
  ASSERT_EQ(apt[145], 1);
  // Item 0: 143 L6, 145 L2, 193 L4; item 2: 144 L4. A damaged slot value is no item.
  Join(2, kSwordsman, kIronSword, {0, 2, 999, -1});
  u.Setup(2, s.get(), 0, -1);

  const CCharacterData& c = gCharacterTable[kSwordsman];
  const int32_t* mod = gWeaponTable[kIronSword].mod;
  EXPECT_EQ(u.who, 2);
  EXPECT_STREQ(u.name, c.GetName());
  EXPECT_EQ(u.GetX(), -1000);
  EXPECT_EQ(u.GetY(), 150);
  EXPECT_EQ(u.maxHpBase, c.hp + mod[MOD_HP]);
  EXPECT_EQ(u.attackBase, c.attack + mod[MOD_ATTACK]);
  EXPECT_EQ(u.defenseBase, c.defense + mod[MOD_DEFENSE]);
  EXPECT_EQ(u.accuracyBase, c.accuracy + mod[MOD_ACCURACY]);
  EXPECT_EQ(u.evasionBase, c.evasion + mod[MOD_EVASION]);
  EXPECT_EQ(u.speedBase, c.speed + mod[MOD_SPEED]);
  EXPECT_EQ(u.enduranceBase, c.endurance + mod[MOD_ENDURANCE]);

  struct Held {
    int id, level;
  } held[] = {
      {16, 10}, {180, 2}, {193, 1},            // weapon
      {143, 4}, {145, 2}, {144, 4},            // equipment (193 again: stays 1)
      {134, 10}, {17, 10}, {19, 10}, {22, 10}  // innate ability and what it grants
  };
  for (const Held& h : held) EXPECT_EQ(u.SkillLevel(h.id), h.level) << h.id;
  // Weapon skills come first, then the innate ability's skills, each in order.
  const int skillOrder[] = {16, 17, 19, 22, -1};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(u.SkillIdAt(i), skillOrder[i]) << i;
  const int abilityOrder[] = {180, 193, 143, 145, 144, 134};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(u.SkillIdAt(16 + i), abilityOrder[i] - 127) << i;
  EXPECT_EQ(u.SkillIdAt(22), -1);

  EXPECT_EQ(u.MaxHp(), c.hp + mod[MOD_HP] + 6 * 4);
  EXPECT_EQ(u.GetHp(), u.MaxHp());
  EXPECT_EQ(u.Attack(), c.attack + mod[MOD_ATTACK] + 4 * 4);
  EXPECT_EQ(u.Defense(), c.defense + mod[MOD_DEFENSE] + 4 * 2);
  EXPECT_EQ(u.GetGauge(), int(c.endurance * 2.5));
  EXPECT_EQ(u.GaugeMode(), 0);
  EXPECT_DOUBLE_EQ(u.TimeScale(), 1.0);
  // A party unit's every fact is known.
  for (int i = 0; i < kKnownFlagCount; ++i) EXPECT_TRUE(u.IsKnown(i));
}

TEST_F(PartyUnitTest, ConditionOneCutsSpeedAndEnduranceBeforeTheFormationBonus) {
  const CCharacterData& c = gCharacterTable[kSwordsman];
  ASSERT_EQ(c.speed, 40);
  ASSERT_EQ(c.endurance, 14);
  struct Case {
    int condition, formation, speed, endurance;
  } cases[] = {
      {0, -1, 40, 14},
      {1, -1, 13, 4},  // trunc(40 * 0.333333), trunc(14 * 0.333333)
      {0, 0, 50, 14},
      {1, 0, 23, 4},
      {2, 3, 40, 14},  // other conditions and formations change nothing
  };
  Join(0, kSwordsman);
  for (const Case& k : cases) {
    u.Setup(0, s.get(), k.condition, k.formation);
    EXPECT_EQ(u.speedBase, k.speed) << k.condition << " " << k.formation;
    EXPECT_EQ(u.enduranceBase, k.endurance) << k.condition << " " << k.formation;
  }
}

TEST_F(PartyUnitTest, InnateVariantsAndGrantingAbilities) {
  s->freeSpaceSkill = 40;
  struct Case {
    int character, variant;
    std::vector<std::pair<int, int>> levels;  // id, level
  } cases[] = {
      {kTinkerer, 0, {{139, 10}, {10, 0}}},
      {kTinkerer, 1, {{139, 0}, {10, 10}}},
      {kScholar, 0, {{141, 10}, {32, 10}, {35, 10}, {37, 10}, {38, 0}}},
      {0, 0, {{128, 10}, {40, 8}}},  // the hero's free space holds the chosen skill
  };
  for (const Case& k : cases) {
    s->innateVariant[k.character] = k.variant;
    Join(0, k.character);
    u.Setup(0, s.get(), 0, -1);
    for (auto [id, level] : k.levels)
      EXPECT_EQ(u.SkillLevel(id), level) << "character " << k.character << " id " << id;
    s->innateVariant[k.character] = 0;
  }
}

TEST_F(PartyUnitTest, ConditionTenEmptiesTheTinkerersGauge) {
  Join(0, kTinkerer);
  Join(1, kSwordsman);
  CBattleUnit other;
  u.Setup(0, s.get(), 10, -1);
  other.Setup(1, s.get(), 10, -1);
  EXPECT_EQ(u.GetGauge(), 0);
  EXPECT_GT(other.GetGauge(), 0);
  u.Setup(0, s.get(), 0, -1);
  EXPECT_GT(u.GetGauge(), 0);
}

TEST_F(PartyUnitTest, EmptyAndDamagedSlotsGiveEmptyUnits) {
  s->party[3] = 40;  // no such character row (a damaged save)
  struct Case {
    int who, whoAfter;
  } cases[] = {{-1, -1}, {100, 100}, {5, -1}, {3, -1}, {20, -1}, {31, -1}};
  for (const Case& k : cases) {
    u.Setup(k.who, s.get(), 0, -1);
    EXPECT_EQ(u.who, k.whoAfter) << k.who;
    EXPECT_EQ(u.GetHp(), -100) << k.who;
    EXPECT_EQ(u.MaxHp(), 0) << k.who;
    EXPECT_EQ(u.GetX(), -3000) << k.who;
    EXPECT_EQ(u.GetY(), -3000) << k.who;
    EXPECT_EQ(u.SkillIdAt(0), -1) << k.who;
  }
}

TEST_F(PartyUnitTest, SetupClearsTheLastBattle) {
  Join(0, kSwordsman, kIronSword);
  u.Setup(0, s.get(), 0, -1);
  u.AddStatus(STATUS_POISON, 3);
  u.SetStep(5);
  u.TakeDamage(20, 0, 1, 1.0, 0);
  u.Setup(-1, s.get(), 0, -1);
  EXPECT_EQ(u.StatusTurns(STATUS_POISON), 0);
  EXPECT_EQ(u.StatusIdAt(0), -1);
  EXPECT_EQ(u.SkillIdAt(0), -1);
  EXPECT_EQ(u.SkillIdAt(16), -1);
  EXPECT_EQ(u.GetStep(), -10);
  EXPECT_EQ(u.KnockTimer(), 0);
  EXPECT_EQ(u.queuedAction, -1);
  EXPECT_EQ(u.GetDir(), 1);
  EXPECT_EQ(u.shownStatus, -1);
}

class SpriteTest : public PartyUnitTest {
 protected:
  void SetUp() override { FreeTextureCache(); }
  void TearDown() override {
    gCharacterTable[0].SetMale(true);
    u.sheets[0].Release();
    u.sheets[1].Release();
    FreeTextureCache();
  }
  void Picture(const std::string& base) {
    auto px = [](int, int) { return 0x808080u; };
    dir.Write("data\\battle\\" + base + "a", testutil::MakeBmp(8, 8, 24, px));
    dir.Write("data\\battle\\" + base + "b", testutil::MakeBmp(8, 8, 24, px));
  }
  std::string Sheet(int i) const {
    return u.sheets[i].Entry() ? u.sheets[i].Entry()->name : std::string("(empty)");
  }
  testutil::TempDir dir;
};

TEST_F(SpriteTest, PictureNamesBySpriteNumber) {
  const int kHeroSword = 0;  // usable value 2 for the hero: his second sprite set
  ASSERT_EQ(gWeaponTable[kHeroSword].usable[0], 2);
  ASSERT_EQ(gWeaponTable[kHeroSword].usable[1], 1);
  for (const char* base : {"battlecharacter000m", "battlecharacter016m", "battlecharacter016f",
                           "battlecharacter001", "battlecharacter105", "battlecharacter143"})
    Picture(base);

  struct Case {
    int sprite;
    bool male;
    int character;  // -1: nobody in slot 0
    int weapon;
    const char* base;
  } cases[] = {
      {0, true, 0, -1, "battlecharacter000m"},
      {0, true, 0, kHeroSword, "battlecharacter016m"},
      {0, false, 0, kHeroSword, "battlecharacter016f"},
      {0, true, 1, kHeroSword, "battlecharacter001"},  // usable 1: the first set
      {105, true, -1, -1, "battlecharacter105"},
      {143, true, -1, -1, "battlecharacter143"},
      {229, true, -1, -1, "battlecharacter001"},
  };
  for (const Case& k : cases) {
    gCharacterTable[0].SetMale(k.male);
    s->party[0] = int8_t(k.character);
    s->partyWeapon[0] = k.weapon < 0 ? 255 : uint8_t(k.weapon);
    u.LoadSprites(k.sprite, s.get());
    EXPECT_EQ(Sheet(0), std::string("data\\battle\\") + k.base + "a") << k.sprite;
    EXPECT_EQ(Sheet(1), std::string("data\\battle\\") + k.base + "b") << k.sprite;
  }
}

TEST_F(SpriteTest, NegativeSpriteTakesTheUnitId) {
  Picture("battlecharacter001");
  Join(0, kSwordsman);
  u.Setup(0, s.get(), 0, -1);
  u.LoadSprites(-1, s.get());
  EXPECT_EQ(Sheet(0), "data\\battle\\battlecharacter001a");

  // An empty unit loads nothing and keeps what it had.
  u.Setup(-1, s.get(), 0, -1);
  u.LoadSprites(-1, s.get());
  EXPECT_EQ(Sheet(1), "data\\battle\\battlecharacter001b");

  // An empty party slot names no picture: the sheets end up empty.
  s->party[4] = -1;
  s->partyWeapon[4] = uint8_t(kIronSword);
  u.LoadSprites(4, s.get());
  EXPECT_EQ(Sheet(0), "(empty)");
  EXPECT_EQ(Sheet(1), "(empty)");
}

}  // namespace
