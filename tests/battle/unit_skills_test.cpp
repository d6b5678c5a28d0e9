// Skill and ability slots, effective levels under Seal, Paralysis, SkillLv Up and
// ability 138, the derived stats and the time scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <vector>

#include "battle/battle_unit.h"
#include "tests/battle/unit_fixture.h"

namespace {

using unittest::Bases;
using unittest::MakeBare;
using unittest::PutStatus;

TEST(UnitSkills, LevelsOneToTenAndZeroRemoves) {
  CBattleUnit u;
  MakeBare(u);
  for (int level = 1; level <= 10; ++level) {
    u.SetSkill(18, level);
    EXPECT_EQ(u.SkillLevel(18), level);
  }
  u.SetSkill(18, 4);  // a lower grant keeps the higher level
  EXPECT_EQ(u.SkillLevel(18), 10);
  u.SetSkill(18, 0);
  EXPECT_EQ(u.SkillLevel(18), 0);
  EXPECT_EQ(u.SkillIdAt(0), -1);

  u.SetSkill(150, 3);
  EXPECT_EQ(u.SkillIdAt(16), 150 - 127);
  EXPECT_EQ(u.SkillLevelAt(16), 3);
  u.SetSkill(150, -1);
  EXPECT_EQ(u.SkillIdAt(16), -1);

  u.SetSkill(19, 25);  // levels above 10 are held as 10
  EXPECT_EQ(u.skillLevels[0], 10);
  for (int id : {-1, 254, 400}) u.SetSkill(id, 5);
  for (int pos = 0; pos < 48; ++pos) EXPECT_EQ(u.SkillIdAt(pos), pos == 0 ? 19 : -1) << pos;
}

TEST(UnitSkills, SlotRules) {
  CBattleUnit u;
  MakeBare(u);
  // Skills other than 0 fill slots 0 to 14; the last slot is only for skill 0.
  for (int i = 0; i < 16; ++i) u.SetSkill(16 + i, 2);
  EXPECT_EQ(u.SkillIdAt(14), 30);
  EXPECT_EQ(u.SkillIdAt(15), -1);
  EXPECT_EQ(u.SkillLevel(31), 0);
  u.SetSkill(0, 1);
  EXPECT_EQ(u.SkillIdAt(15), 0);

  // A freed slot is the first one a new skill takes; an id already held further on
  // then appears twice and the first copy is what counts.
  u.SetSkill(18, 0);
  u.SetSkill(20, 9);
  EXPECT_EQ(u.SkillIdAt(2), 20);
  EXPECT_EQ(u.SkillLevel(20), 9);
  EXPECT_EQ(u.SkillIdAt(4), 20);

  // Abilities: 32 slots, then no more.
  for (int i = 0; i < 33; ++i) u.SetSkill(130 + i, 1);
  EXPECT_EQ(u.SkillIdAt(47), 161 - 127);
  EXPECT_EQ(u.SkillLevel(162), 0);
  EXPECT_EQ(u.SkillIdAt(48), -1);
  EXPECT_EQ(u.SkillIdAt(-1), -1);
  EXPECT_EQ(u.SkillLevelAt(48), -1);
}

TEST(UnitSkills, EffectiveLevel) {
  struct Case {
    const char* what;
    int skillLevel;  // skill 18, or ability 144 when ability is set
    bool ability;
    int doubler;     // level of ability 138, 0 none
    std::vector<int> statuses;
    int expect;
  } cases[] = {
      {"plain", 4, false, 0, {}, 4},
      {"138 doubles", 4, false, 5, {}, 8},
      {"138 doubles abilities", 4, true, 5, {}, 8},
      {"138 limited to 10", 6, false, 1, {}, 10},
      {"skill up", 4, false, 0, {STATUS_SKILL_UP}, 7},
      {"skill up then 138", 4, false, 5, {STATUS_SKILL_UP}, 10},
      {"paralysis", 7, false, 0, {STATUS_PARALYSIS}, 4},
      {"paralysis rounds up", 1, false, 0, {STATUS_PARALYSIS}, 1},
      {"paralysis then skill up", 7, false, 0, {STATUS_PARALYSIS, STATUS_SKILL_UP}, 7},
      {"paralysis, skill up, 138", 3, false, 4, {STATUS_PARALYSIS, STATUS_SKILL_UP}, 10},
      {"seal leaves skills", 6, false, 0, {STATUS_SEAL}, 6},
      {"seal zeroes abilities", 6, true, 0, {STATUS_SEAL}, 0},
      {"seal, skill up", 6, true, 0, {STATUS_SEAL, STATUS_SKILL_UP}, 0},
      {"seal stops 138", 4, false, 5, {STATUS_SEAL}, 4},
  };
  for (const Case& c : cases) {
    CBattleUnit u;
    MakeBare(u);
    int id = c.ability ? 144 : 18;
    u.SetSkill(id, c.skillLevel);
    if (c.doubler) u.SetSkill(138, c.doubler);
    for (int kind : c.statuses) PutStatus(u, kind, 2);
    EXPECT_EQ(u.SkillLevel(id), c.expect) << c.what;
    EXPECT_EQ(u.SkillLevelAt(c.ability ? 16 : 0), c.expect) << c.what;
  }
}

TEST(UnitSkills, DoublerIsNotDoubledByItself) {
  CBattleUnit u;
  MakeBare(u);
  u.SetSkill(140, 1);
  u.SetSkill(138, 3);
  EXPECT_EQ(u.SkillLevel(138), 3);
  EXPECT_EQ(u.SkillLevel(140), 2);
  PutStatus(u, STATUS_SKILL_UP, 1);
  EXPECT_EQ(u.SkillLevel(138), 6);
  EXPECT_EQ(u.SkillLevel(140), 8);
}

TEST(UnitSkills, LookingUpAnAbilityLearnsItsSlot) {
  CBattleUnit u;
  MakeBare(u);
  u.SetSkill(16, 3);
  u.SetSkill(150, 2);
  u.SetSkill(160, 2);
  u.SkillLevel(16);
  u.SkillLevel(160);
  u.SkillLevel(170);  // not held
  for (int i = 0; i < kKnownFlagCount; ++i) EXPECT_EQ(u.IsKnown(i), i == 24) << i;
}

// A change to a unit and the levels of skill 18, ability 144 and ability 138 after it.
struct LevelStep {
  const char* what;
  std::function<void()> change;
  std::vector<int> expect;
};

// A bare unit with skill 18 at 4 and ability 144 at 6.
void SetUpLevelSteps(CBattleUnit& u) {
  MakeBare(u);
  u.SetSkill(18, 4);
  u.SetSkill(144, 6);
}

void RunLevelSteps(CBattleUnit& u, const std::vector<LevelStep>& steps) {
  for (const LevelStep& st : steps) {
    st.change();
    EXPECT_EQ((std::vector<int>{u.SkillLevel(18), u.SkillLevel(144), u.SkillLevel(138)}), st.expect) << st.what;
  }
}

// Levels are looked up from a table the unit keeps; it must follow every
// change of skills, abilities and statuses, through the unit's own operations
// or written straight into the slots as menus and handlers do.
TEST(UnitSkills, LevelsFollowEveryChangeOfSlotsAndStatuses) {
  CBattleUnit u;
  SetUpLevelSteps(u);
  RunLevelSteps(u, {
      {"as set", [] {}, {4, 6, 0}},
      {"the doubler learned", [&] { u.SetSkill(138, 5); }, {8, 10, 5}},
      {"sealed: abilities and the doubler off", [&] { PutStatus(u, STATUS_SEAL, 1); }, {4, 0, 0}},
      {"the seal runs out at the turn's end", [&] { u.EndTurn(); }, {8, 10, 5}},
      {"a level written into its slot", [&] { u.skillLevels[0] = 2; }, {4, 10, 5}},
      {"an ability written into a free slot", [&] {
         u.abilityIds[5] = int8_t(146 - kFirstAbilityId);
         u.abilityLevels[5] = 3;
       }, {4, 10, 5}},
      {"the doubler forgotten", [&] { u.SetSkill(138, 0); }, {2, 6, 0}},
      {"paralysed", [&] { PutStatus(u, STATUS_PARALYSIS, 3); }, {1, 3, 0}},
      {"turns written to 0 end it", [&] { u.statusTurns[0] = 0; }, {2, 6, 0}},
      {"paralysed again, then cured", [&] {
         PutStatus(u, STATUS_PARALYSIS, 3);
         u.SkillLevel(18);
         u.CureStatuses();
       }, {2, 6, 0}},
      {"skill up given", [&] { u.AddStatus(STATUS_SKILL_UP, 2.0); }, {5, 9, 0}},
  });
  EXPECT_EQ(u.SkillLevel(146), 6);  // 3 + skill up
  EXPECT_EQ(u.SkillLevelAt(16 + 5), 6);
}

// A battle tick trusts the table between the unit's own operations: each of them
// that changes a level lets the table go, so reads that follow see the change.
TEST(UnitSkills, TrustedLevelsFollowTheUnitsOwnChanges) {
  CBattleUnit u;
  SetUpLevelSteps(u);
  u.TrustLevels(true);
  RunLevelSteps(u, {
      {"as set", [] {}, {4, 6, 0}},
      {"the doubler learned", [&] { u.SetSkill(138, 5); }, {8, 10, 5}},
      {"sealed", [&] { u.AddStatus(STATUS_SEAL, 1.0); }, {4, 0, 0}},
      {"the seal runs out at the turn's end", [&] { u.EndTurn(); }, {8, 10, 5}},
      {"paralysed", [&] { u.AddStatus(STATUS_PARALYSIS, 2.0); }, {4, 6, 3}},
      {"cured", [&] { u.CureStatuses(); }, {8, 10, 5}},
      {"the doubler forgotten", [&] { u.SetSkill(138, 0); }, {4, 6, 0}},
  });
  // A slot written straight in is seen once the trust ends.
  u.skillLevels[0] = 2;
  u.TrustLevels(false);
  EXPECT_EQ(u.SkillLevel(18), 2);
}

// Every level read on a unit holding the doubler looks the doubler up, which
// makes it known; the doubler's own slot does not look itself up.
TEST(UnitSkills, ReadingALevelLearnsTheDoubler) {
  CBattleUnit u;
  MakeBare(u);
  u.SetSkill(18, 2);
  u.SetSkill(150, 2);
  u.SetSkill(138, 1);  // ability slot 1
  u.SkillLevel(18);
  for (int i = 0; i < kKnownFlagCount; ++i) EXPECT_EQ(u.IsKnown(i), i == kKnownAbilities + 1) << i;
  std::fill(std::begin(u.known), std::end(u.known), false);
  u.SkillLevelAt(17);  // the doubler itself
  for (int i = 0; i < kKnownFlagCount; ++i) EXPECT_FALSE(u.IsKnown(i)) << i;
  u.SkillLevelAt(16);
  EXPECT_TRUE(u.IsKnown(kKnownAbilities + 1));
  EXPECT_FALSE(u.IsKnown(kKnownAbilities + 0));
}

TEST(UnitStats, DerivedFromBasesAbilitiesAndStatuses) {
  const Bases b{200, 60, 20, 100, 30, 40, 12};
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> skills;
    std::vector<int> statuses;
    int hp, attack, defense, accuracy, evasion, speed, endurance;
  } cases[] = {
      {"bases", {}, {}, 200, 60, 20, 120, 50, 40, 12},
      {"boosts", {{143, 5}, {144, 5}, {145, 5}, {146, 5}, {147, 5}, {148, 5}, {149, 5}}, {},
       230, 80, 40, 177, 87, 55, 14},  // endurance 12 + 7/3
      {"frailties at 1", {{150, 1}, {151, 1}, {152, 1}, {153, 1}, {154, 1}, {155, 1}, {156, 1}},
       {}, 92, 0, 0, 0, 0, 0, 6},  // endurance 12 - 11/2
      {"frailties at 10", {{150, 10}, {151, 10}, {152, 10}, {153, 10}, {154, 10}, {155, 10},
                           {156, 10}}, {}, 200, 60, 20, 120, 50, 40, 11},
      {"berserker", {{140, 1}}, {}, 200, 110, 40, 120, 50, 40, 0},
      {"speed up", {}, {STATUS_SPEED_UP}, 200, 60, 20, 150, 80, 70, 12},
      {"ink", {}, {STATUS_INK}, 200, 60, 20, 30, 50, 40, 12},
      {"ink and speed up", {}, {STATUS_INK, STATUS_SPEED_UP}, 200, 60, 20, 48, 80, 70, 12},
  };
  for (const Case& c : cases) {
    CBattleUnit u;
    MakeBare(u, b);
    for (auto [id, level] : c.skills) u.SetSkill(id, level);
    for (int kind : c.statuses) PutStatus(u, kind, 3);
    EXPECT_EQ(u.MaxHp(), c.hp) << c.what;
    EXPECT_EQ(u.Attack(), c.attack) << c.what;
    EXPECT_EQ(u.Defense(), c.defense) << c.what;
    EXPECT_EQ(u.Accuracy(), c.accuracy) << c.what;
    EXPECT_EQ(u.Evasion(), c.evasion) << c.what;
    EXPECT_EQ(u.Speed(), c.speed) << c.what;
    EXPECT_EQ(u.Endurance(), c.endurance) << c.what;
  }
}

TEST(UnitStats, Limits) {
  CBattleUnit u;
  MakeBare(u, Bases{150000, 2000, -50, 5000, -5, 1200, 3000});
  EXPECT_EQ(u.MaxHp(), 99999);
  EXPECT_EQ(u.Attack(), 999);
  EXPECT_EQ(u.Defense(), 0);
  EXPECT_EQ(u.Accuracy(), 999);
  EXPECT_EQ(u.Evasion(), 494);  // -5 + 999 / 2
  EXPECT_EQ(u.Speed(), 999);
  EXPECT_EQ(u.Endurance(), 999);
  u.maxHpBase = -40;
  EXPECT_EQ(u.MaxHp(), 1);
  // An empty unit has no HP at all.
  u.who = 100;
  EXPECT_EQ(u.MaxHp(), 0);
  u.who = -1;
  EXPECT_EQ(u.MaxHp(), 0);
}

TEST(UnitStats, ReadingAStatLearnsIt) {
  CBattleUnit u;
  MakeBare(u);
  EXPECT_FALSE(u.IsKnown(1));
  u.MaxHp();
  for (int i = 0; i < kKnownFlagCount; ++i) EXPECT_FALSE(u.IsKnown(i)) << i;
  u.Attack();
  u.Defense();
  EXPECT_TRUE(u.IsKnown(1));
  EXPECT_TRUE(u.IsKnown(2));
  EXPECT_FALSE(u.IsKnown(3));
  u.Accuracy();  // reads the speed as well
  EXPECT_TRUE(u.IsKnown(3));
  EXPECT_TRUE(u.IsKnown(5));
  EXPECT_FALSE(u.IsKnown(4));
  EXPECT_FALSE(u.IsKnown(6));
  u.Endurance();
  EXPECT_TRUE(u.IsKnown(6));
}

TEST(UnitStats, TimeScale) {
  struct Case {
    int quick, slow;
    double expect;
  } cases[] = {{0, 0, 1.0}, {5, 0, 1.5}, {0, 10, 0.8}, {0, 1, -1.0}, {10, 6, 1.0}};
  for (const Case& c : cases) {
    CBattleUnit u;
    MakeBare(u);
    if (c.quick) u.SetSkill(184, c.quick);
    if (c.slow) u.SetSkill(185, c.slow);
    EXPECT_NEAR(u.TimeScale(), c.expect, 1e-9) << c.quick << " " << c.slow;
    u.baseTimeScale = 3.0;
    EXPECT_NEAR(u.TimeScale(), c.expect + 2.0, 1e-9) << c.quick << " " << c.slow;
  }
}

}  // namespace
