// Enemy units from their files: the record read into the unit, missing, short and
// damaged files, and the write-back of the largest damage and the learned flags.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "battle/battle_unit.h"
#include "battle/enemy_file.h"
#include "battle/unit_tables.h"
#include "core/game_state.h"
#include "platform/files.h"
#include "tests/battle/unit_fixture.h"
#include "tests/common/fixtures.h"

namespace {

using unittest::EnemyPath;
using unittest::PlainEnemy;
using unittest::WordAt;
using unittest::WriteEnemy;

class EnemyUnitTest : public ::testing::Test {
 protected:
  void SetUp() override { std::srand(7); }
  testutil::TempDir dir;
  std::unique_ptr<CGameState> s = std::make_unique<CGameState>();
  CBattleUnit u;
};

TEST_F(EnemyUnitTest, ReadsTheRecordIntoTheUnit) {
  EnemyFileRecord r = PlainEnemy();
  // Skills: a pair of level 0 is skipped (it does not remove the id), a repeated id
  // raises its slot.
  const int skills[][2] = {{16, 3}, {19, 2}, {19, 0}, {16, 5}, {8, 1}};
  for (int i = 0; i < 5; ++i) {
    r.skillId[i] = skills[i][0];
    r.skillLevel[i] = skills[i][1];
  }
  r.abilityId[0] = 159 - 127;
  r.abilityLevel[0] = 3;
  r.abilityId[1] = 163 - 127;
  r.abilityLevel[1] = -2;  // skipped
  r.aiPriority[0][1] = 0x1FF;  // low byte, signed: -1
  r.aiPriority[3][2] = 300;    // 44
  r.aiSingle[0][1] = -5;
  r.aiAll[7][15] = 1;
  r.largestDamage = 77;
  r.known[0] = 10;
  r.known[8] = 1;
  r.known[30] = -3;
  WriteEnemy(dir, 5, r);

  u.Setup(105, s.get(), 0, -1);
  EXPECT_EQ(u.who, 105);
  EXPECT_STREQ(u.name, gEnemyNames[5]);
  EXPECT_GE(u.GetX(), 320);
  EXPECT_LT(u.GetX(), 576);
  EXPECT_GE(u.GetY(), 0);
  EXPECT_LT(u.GetY(), 320);

  const int bases[] = {u.maxHpBase,   u.attackBase, u.defenseBase,  u.accuracyBase,
                       u.evasionBase, u.speedBase,  u.enduranceBase};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(bases[i], r.stats[i]) << i;
  EXPECT_EQ(u.GetHp(), 120);
  EXPECT_EQ(u.GetGauge(), 30);  // endurance 12

  const int slotIds[] = {16, 19, 8, -1};
  const int slotLevels[] = {5, 2, 1, -1};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(u.skillIds[i], slotIds[i]) << i;
    EXPECT_EQ(u.skillLevels[i], slotLevels[i]) << i;
  }
  EXPECT_EQ(u.SkillIdAt(16), 159 - 127);
  EXPECT_EQ(u.SkillIdAt(17), -1);
  EXPECT_EQ(u.aiPriority[0][1], -1);
  EXPECT_EQ(u.aiPriority[3][2], 44);
  EXPECT_TRUE(u.aiSingle[0][1]);
  EXPECT_FALSE(u.aiSingle[0][0]);
  EXPECT_TRUE(u.aiAll[7][15]);
  EXPECT_EQ(u.MaxDamageTaken(), 77);
  EXPECT_TRUE(u.IsKnown(0));
  EXPECT_TRUE(u.IsKnown(8));
  EXPECT_FALSE(u.IsKnown(30));
  EXPECT_FALSE(u.IsKnown(55));
  EXPECT_FALSE(u.IsKnown(-1));
}

TEST_F(EnemyUnitTest, MissingFileLeavesADownUnit) {
  EnemyFileRecord r = PlainEnemy();
  r.skillId[0] = 16;
  r.skillLevel[0] = 4;
  r.largestDamage = 55;
  r.known[3] = 1;
  WriteEnemy(dir, 1, r);
  u.Setup(101, s.get(), 0, -1);
  ASSERT_EQ(u.attackBase, 30);

  u.Setup(102, s.get(), 0, -1);  // no file for enemy 2
  EXPECT_EQ(u.who, kEnemyWhoBase) << "an empty slot";
  EXPECT_STREQ(u.name, gEnemyNames[2]);
  EXPECT_EQ(u.GetHp(), -100);
  EXPECT_EQ(u.MaxHp(), 0);
  EXPECT_EQ(u.GetX(), -3000);
  EXPECT_EQ(u.GetY(), -3000);
  EXPECT_EQ(u.SkillIdAt(0), -1);
  for (int i = 0; i < kKnownFlagCount; ++i) EXPECT_FALSE(u.IsKnown(i)) << i;
  // Nothing of the unit the last set-up made is left.
  EXPECT_EQ(u.attackBase, 0);
  EXPECT_EQ(u.MaxDamageTaken(), 0);

  u.SaveEnemyRecord();
  EXPECT_FALSE(plat::FileExists(EnemyPath(2).c_str()));
}

TEST_F(EnemyUnitTest, EnemyNumbersOutsideTheNameTable) {
  EnemyFileRecord r = PlainEnemy();
  WriteEnemy(dir, 200, r);
  u.Setup(300, s.get(), 0, -1);  // enemy 200: a file but no name
  EXPECT_STREQ(u.name, "");
  EXPECT_EQ(u.GetHp(), 120);

  u.Setup(50, s.get(), 0, -1);  // below 100: no enemy number at all
  EXPECT_STREQ(u.name, "");
  EXPECT_EQ(u.GetHp(), -100);
  u.SaveEnemyRecord();
}

TEST_F(EnemyUnitTest, ShortFileReadsMinusOnePastItsEnd) {
  std::vector<int32_t> words = EncodeEnemyRecord(PlainEnemy());
  words[kEnemyWordSkills] = 16;
  words[kEnemyWordSkills + 1] = 2;
  words.resize(kEnemyWordSkills + 2);  // stats and one skill pair only
  dir.WriteWords(EnemyPath(3), words);

  u.Setup(103, s.get(), 0, -1);
  EXPECT_EQ(u.MaxHp(), 120);
  EXPECT_EQ(u.SkillLevel(16), 2);
  EXPECT_EQ(u.SkillIdAt(1), -1);
  EXPECT_EQ(u.SkillIdAt(16), -1);
  // Priorities read -1 and the flags, being non-zero, read true.
  EXPECT_EQ(u.aiPriority[4][4], -1);
  EXPECT_TRUE(u.aiSingle[4][4]);
  EXPECT_EQ(u.MaxDamageTaken(), 0);
  EXPECT_FALSE(u.IsKnown(0));
}

TEST_F(EnemyUnitTest, GarbageIdsAndLevelsStayInsideTheSlots) {
  EnemyFileRecord r = PlainEnemy();
  const int pairs[][2] = {{500, 5}, {-3, 5}, {20, 1000}, {130, 4}, {16, 127}};
  for (int i = 0; i < 5; ++i) {
    r.skillId[i] = pairs[i][0];
    r.skillLevel[i] = pairs[i][1];
  }
  r.abilityId[0] = 0x7FFFFFFF;
  r.abilityLevel[0] = 3;
  r.abilityId[1] = -100;  // would be skill 27 if taken
  r.abilityLevel[1] = 3;
  r.abilityId[2] = 200;
  r.abilityLevel[2] = 3;
  r.stats[0] = 0x7FFFFFF0;  // bases near the top of the int range
  r.stats[3] = 0x7FFFFFF0;
  r.stats[5] = 0x7FFFFFF0;
  WriteEnemy(dir, 4, r);

  u.Setup(104, s.get(), 0, -1);
  EXPECT_EQ(u.SkillLevel(20), 10);
  EXPECT_EQ(u.SkillLevel(130), 4);  // the skill list may name an ability
  EXPECT_EQ(u.SkillLevel(16), 10);
  EXPECT_EQ(u.SkillLevel(27), 0);
  for (int pos = 0; pos < 48; ++pos) {
    int id = u.SkillIdAt(pos);
    EXPECT_GE(id, -1) << pos;
    EXPECT_LT(id, 127) << pos;
  }
  EXPECT_EQ(u.MaxHp(), 99999);
  EXPECT_EQ(u.Speed(), 999);
  EXPECT_EQ(u.Accuracy(), 999);
}

class WriteBackTest : public EnemyUnitTest {
 protected:
  // An enemy file whose every word differs, so that a stray write shows.
  std::vector<int32_t> Distinct() {
    std::vector<int32_t> w(kEnemyFileWords);
    for (int i = 0; i < kEnemyFileWords; ++i) w[i] = 1000 + i;
    return w;
  }
};

TEST_F(WriteBackTest, LargestDamageOnlyWhenLarger) {
  struct Case {
    int stored, loss, after;
  } cases[] = {{250, 200, 250}, {250, 300, 300}, {250, 250, 250}, {-4, 0, 0}, {0, 0, 0}};
  for (const Case& c : cases) {
    std::vector<int32_t> w = Distinct();
    w[kEnemyWordLargestDamage] = c.stored;
    dir.WriteWords(EnemyPath(7), w);
    u.Setup(107, s.get(), 0, -1);
    u.largestLoss = c.loss;
    std::memset(u.known, 0, sizeof u.known);
    u.SaveEnemyRecord();

    std::vector<uint8_t> b = testutil::ReadFile(EnemyPath(7));
    ASSERT_EQ(b.size(), size_t(kEnemyFileBytes));
    EXPECT_EQ(WordAt(b, 1948), c.after) << c.stored << " " << c.loss;
    for (int i = 0; i < kEnemyFileWords; ++i) {
      if (i == kEnemyWordLargestDamage) continue;
      ASSERT_EQ(WordAt(b, 4 * i), w[i]) << "word " << i;
    }
  }
}

TEST_F(WriteBackTest, LearnedFlagsWrittenAsTenAndNothingElse) {
  std::vector<int32_t> w = Distinct();
  w[kEnemyWordLargestDamage] = 9999;
  w[kEnemyWordKnown + 2] = 0;
  w[kEnemyWordKnown + 3] = -7;
  w[kEnemyWordKnown + 6] = 0;
  w[kEnemyWordKnown + 54] = 1;  // already known: read as set, written as 10
  dir.WriteWords(EnemyPath(9), w);
  w.resize(kEnemyFileWords + 3, 0x55AA55AA);  // bytes after the record stay too
  dir.WriteWords(EnemyPath(9), w);

  u.Setup(109, s.get(), 0, -1);
  std::memset(u.known, 0, sizeof u.known);
  u.known[2] = true;
  u.known[54] = true;
  u.SaveEnemyRecord();

  std::vector<uint8_t> b = testutil::ReadFile(EnemyPath(9));
  ASSERT_EQ(b.size(), w.size() * 4);
  for (int i = 0; i < int(w.size()); ++i) {
    int32_t expect = w[i];
    if (i == kEnemyWordKnown + 2 || i == kEnemyWordKnown + 54) expect = 10;
    EXPECT_EQ(WordAt(b, 4 * i), expect) << "word " << i;
  }

  // Known flags once written stay set in the next battle, and setting up reads the
  // endurance, which the player then knows.
  u.Setup(109, s.get(), 0, -1);
  EXPECT_TRUE(u.IsKnown(2));
  EXPECT_TRUE(u.IsKnown(54));
  EXPECT_FALSE(u.IsKnown(3));
  EXPECT_TRUE(u.IsKnown(6));
}

TEST_F(WriteBackTest, OnlyRealEnemiesWrite) {
  std::vector<int32_t> w = Distinct();
  dir.WriteWords(EnemyPath(0), w);
  const std::vector<uint8_t> before = testutil::ReadFile(EnemyPath(0));
  for (int who : {100, 7, -1}) {
    u.Setup(who, s.get(), 0, -1);
    u.who = who;
    u.largestLoss = 1 << 20;
    for (bool& k : u.known) k = true;
    u.SaveEnemyRecord();
    EXPECT_EQ(testutil::ReadFile(EnemyPath(0)), before) << who;
  }
}

TEST_F(EnemyUnitTest, StartingGauge) {
  struct Case {
    int endurance, late, early, gauge, mode;
  } cases[] = {
      {40, 0, 0, 100, 1},  // a full gauge starts in full mode
      {39, 0, 0, 97, 0},
      {40, 1, 0, 46, 0},   // ability 189 at level 1 takes 54 off
      {40, 10, 0, 100, 1},
      {10, 0, 3, 43, 0},   // ability 190: 6 per level
      {30, 0, 10, 100, 1}, // limited to 100
      {0, 2, 0, 0, 0},     // never below 0
  };
  for (const Case& c : cases) {
    EnemyFileRecord r = PlainEnemy();
    r.stats[6] = c.endurance;
    int k = 0;
    if (c.late) {
      r.abilityId[k] = 189 - 127;
      r.abilityLevel[k++] = c.late;
    }
    if (c.early) {
      r.abilityId[k] = 190 - 127;
      r.abilityLevel[k++] = c.early;
    }
    WriteEnemy(dir, 6, r);
    u.Setup(106, s.get(), 0, -1);
    EXPECT_EQ(u.GetGauge(), c.gauge) << c.endurance << " " << c.late << " " << c.early;
    EXPECT_EQ(u.GaugeMode(), c.mode) << c.endurance << " " << c.late << " " << c.early;
    EXPECT_DOUBLE_EQ(u.TimeScale(), c.mode ? 3.0 : 1.0);
  }
}

TEST_F(EnemyUnitTest, FreeSpaceAbilityGrantsTheChosenSkill) {
  EnemyFileRecord r = PlainEnemy();
  r.abilityId[0] = 128 - 127;
  r.abilityLevel[0] = 1;
  WriteEnemy(dir, 8, r);
  s->freeSpaceSkill = 33;
  u.Setup(108, s.get(), 0, -1);
  EXPECT_EQ(u.SkillLevel(33), 8);
  s->freeSpaceSkill = 4000;  // a damaged save: nothing is granted
  u.Setup(108, s.get(), 0, -1);
  EXPECT_EQ(u.SkillIdAt(0), -1);
}

}  // namespace
