// The action and target menus: rows from the skill slots, the gauge check, targets
// from the skill flags (mirrored by ability 196), the revive list, fallen members
// skipped both ways, and a member whose 16 skill slots are all filled.
#include "tests/battle/bmenus_fixture.h"

namespace {

using bmenutest::BattleMenuTest;
using bmenutest::Text;

constexpr int kAttack = 16;      // other side, one unit; cost 15
constexpr int kFireball = 32;    // other side, one unit or all; cost 20
constexpr int kChaos = 39;       // other side, all
constexpr int kMeditate = 38;    // no target
constexpr int kFirstAid = 40;    // own side, one unit
constexpr int kBlessing = 41;    // own side, all

int ActionCode(int id, int level) { return MENU_ACTION + 16 * id + level; }

class ActionMenuTest : public BattleMenuTest {
 protected:
  // The turn menu with party slots 0..2 on the stage, each holding only `skills`.
  void StartWithSkills(const std::vector<std::pair<int, int>>& skills) {
    StartTurnMenu();
    for (int sl = 0; sl < 3; ++sl) GiveSkills(b.stage[sl], skills);
  }
  static void GiveSkills(CBattleUnit* u, const std::vector<std::pair<int, int>>& skills) {
    for (int i = 0; i < kUnitSkillSlots; ++i) {
      u->skillIds[i] = -1;
      u->skillLevels[i] = -1;
    }
    for (size_t i = 0; i < skills.size(); ++i) {
      u->skillIds[i] = int8_t(skills[i].first);
      u->skillLevels[i] = int8_t(skills[i].second);
    }
    u->gauge = 100;
  }
  static void GiveAbility(CBattleUnit* u, int id) {
    u->abilityIds[0] = int8_t(id - kFirstAbilityId);
    u->abilityLevels[0] = 1;
  }
};

TEST_F(ActionMenuTest, ActionRowsListTheSkillSlotsThenNoAction) {
  StartTurnMenu();
  CBattleUnit* u = b.stage[0];
  GiveSkills(u, {{kFireball, 3}, {kAttack, 10}});
  u->skillIds[5] = int8_t(kMeditate);  // a gap between filled slots is skipped
  u->skillLevels[5] = 1;
  Choose(MENU_FIGHT);
  EXPECT_EQ(b.phase, 16);
  EXPECT_EQ(Codes(), (std::vector<int>{ActionCode(kFireball, 3), ActionCode(kAttack, 10), ActionCode(kMeditate, 1), 256}));
  EXPECT_EQ(b.highlight[0], 1);
  EXPECT_EQ(b.highlight[1], 0);
  EXPECT_EQ(b.highlight[3], 0);
}

TEST_F(ActionMenuTest, UnaffordableActionsAreLightRedAndRefused) {
  StartWithSkills({{kAttack, 4}, {kFireball, 2}});
  b.stage[0]->gauge = 18;  // pays 15, not 20
  Choose(MENU_FIGHT);
  std::vector<Text> texts = DrawMenu();
  char title[64];
  std::snprintf(title, sizeof title, "%s  18％", NameOf(b.stage[0]).c_str());
  EXPECT_TRUE(Contains(texts, {title, 4, 6, 0xFF000000, false}));
  const uint32_t black = 0xFF000000, red = 0xFFFF8080;
  for (const Text& t : std::vector<Text>{
           {gSkillTable[kAttack].name, 24, 34, black, false},
           {"15％", 268, 34, black, true},
           {"SLv. 4", 179, 34, black, false},
           {gSkillTable[kFireball].name, 24, 56, red, false},
           {"20％", 268, 56, red, true},
           {"SLv. 2", 179, 56, red, false},
           {gSkillTable[0].name, 24, 78, black, false},
       })
    EXPECT_TRUE(Contains(texts, t)) << t;
  // The no-action row shows neither cost nor level.
  int atNoAction = 0;
  for (const Text& t : texts) atNoAction += t.y == 78;
  EXPECT_EQ(atNoAction, 1);

  b.chosenAction[0] = 5;
  Choose(ActionCode(kFireball, 2));
  EXPECT_EQ(Effects(), std::vector<int>{SE_REFUSE});
  EXPECT_EQ(b.phase, 16);
  EXPECT_EQ(b.menuCursor, 1);
  EXPECT_EQ(b.chosenAction[0], 5);
  Choose(ActionCode(kAttack, 4));
  EXPECT_EQ(Effects(), std::vector<int>{SE_OPEN});
  EXPECT_EQ(b.chosenAction[0], kAttack);
  EXPECT_EQ(b.phase, 17);
}

TEST_F(ActionMenuTest, TargetsFollowTheSkillFlags) {
  // Stage slots 0..2 and enemies 0 and 1 live (codes 32..34 and 35, 36); enemy 2 is empty.
  struct Case {
    int action;
    bool mirrored;  // the member has ability 196
    std::vector<int> codes;
  } cases[] = {
      {kAttack, false, {35, 36}},
      {kFirstAid, false, {32, 33, 34}},
      {kBlessing, false, {38}},
      {kChaos, false, {39}},
      {kFireball, false, {35, 36, 39}},
      {kMeditate, false, {50}},
      {kAttack, true, {35, 36, 32, 33, 34}},
      {kFirstAid, true, {32, 33, 34, 35, 36}},
      {kBlessing, true, {38, 39}},
      {kFireball, true, {35, 36, 39, 32, 33, 34, 38}},
      {kMeditate, true, {50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "action " << c.action << (c.mirrored ? " with 196" : ""));
    StartWithSkills({{c.action, 1}});
    if (c.mirrored) GiveAbility(b.stage[0], ABILITY_MIRRORED_TARGETS);
    Choose(MENU_FIGHT);
    Choose(ActionCode(c.action, 1));
    ASSERT_EQ(b.phase, 17);
    EXPECT_EQ(Codes(), c.codes);
  }
}

TEST_F(ActionMenuTest, TargetChoiceAndExecuteMoveOnToTheNextMember) {
  StartWithSkills({{kFirstAid, 1}, {kMeditate, 1}});
  Choose(MENU_FIGHT);
  Choose(ActionCode(kFirstAid, 1));
  Choose(34);  // stage slot 2
  EXPECT_EQ(b.chosenTarget[0], 2);
  EXPECT_EQ(b.phase, 18);
  // A target-less action keeps the target the member had.
  b.chosenTarget[1] = 4;
  Choose(ActionCode(kMeditate, 1));
  EXPECT_EQ(Codes(), std::vector<int>{50});
  Choose(MENU_EXECUTE);
  EXPECT_EQ(b.phase, 20);
  EXPECT_EQ(b.chosenTarget[1], 4);
  EXPECT_EQ(b.chosenAction[1], kMeditate);
  // Cancel in a target menu goes back to the same member's actions, in an action
  // menu to the previous member's.
  Press(BTN_Z);
  EXPECT_EQ(b.phase, 18);
  Choose(ActionCode(kMeditate, 1));
  EXPECT_EQ(b.phase, 19);
  Effects();
  Press(BTN_Z);
  EXPECT_EQ(b.phase, 18);
  Press(BTN_Z);
  EXPECT_EQ(b.phase, 16);
  Press(BTN_Z);
  EXPECT_EQ(b.phase, 2);
  EXPECT_EQ(Effects(), std::vector<int>(3, SE_CLOSE));
}

TEST_F(ActionMenuTest, ReviveListsEveryPartyMemberFallenInRed) {
  SetParty(5);
  StartWithSkills({{ACTION_REVIVE_ALLY, 2}});
  b.party[3].hp = 0;
  b.stage[1]->hp = 0;  // party slot 1, fallen on the stage
  Choose(MENU_FIGHT);
  Choose(ActionCode(ACTION_REVIVE_ALLY, 2));
  ASSERT_EQ(b.phase, 17);
  EXPECT_EQ(Codes(), (std::vector<int>{128, 129, 130, 131, 132}));
  std::vector<Text> texts = DrawMenu();
  for (int i = 0; i < 5; ++i) {
    uint32_t color = i == 1 || i == 3 ? 0xFFFF0000 : 0xFF000000;
    EXPECT_TRUE(Contains(texts, {NameOf(&b.party[i]), 24, 34 + 22 * i, color, false})) << i;
  }
  Choose(131);
  EXPECT_EQ(b.chosenTarget[0], 19) << "party slot 3 as UnitSlot 16 + 3";
  // Member 1 fell: skipped, straight to member 2.
  EXPECT_EQ(b.phase, 20);
}

TEST_F(ActionMenuTest, FallenMembersAreSkippedBothWays) {
  struct Case {
    std::vector<int> fallen;   // stage slots whose unit is down
    std::vector<int> forward;  // phases seen choosing forward from the turn menu
    int backFromLast;          // where cancel from the last chosen action menu lands
  } cases[] = {
      {{1}, {16, 17, 20, 21}, 16},
      {{0}, {18, 19, 20, 21}, 18},
      {{0, 1}, {20, 21}, 2},
      {{2}, {16, 17, 18, 19}, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "fallen " << c.fallen[0] << (c.fallen.size() > 1 ? "+" : ""));
    StartWithSkills({{kMeditate, 1}});
    for (int sl : c.fallen) b.stage[sl]->hp = 0;
    Choose(MENU_FIGHT);
    std::vector<int> seen;
    for (size_t step = 0; step < c.forward.size(); ++step) {
      seen.push_back(b.phase);
      if (step + 1 == c.forward.size()) break;
      if (b.phase % 2 == 0)
        Choose(ActionCode(kMeditate, 1));
      else
        Choose(MENU_EXECUTE);
    }
    EXPECT_EQ(seen, c.forward);
    // From the last target menu: cancel to its action menu, then once more.
    Press(BTN_Z);
    EXPECT_EQ(b.phase, c.forward[c.forward.size() - 2]);
    Press(BTN_Z);
    EXPECT_EQ(b.phase, c.backFromLast);
  }
}

TEST_F(ActionMenuTest, LastChoiceBeginsTheFight) {
  StartWithSkills({{kMeditate, 1}});
  b.stage[2]->hp = 0;
  Choose(MENU_FIGHT);
  for (int m = 0; m < 2; ++m) {
    Choose(ActionCode(kMeditate, 1));
    Choose(MENU_EXECUTE);
  }
  // Member 2 is skipped: phase 20 moves on to 22, which begins the fight.
  EXPECT_EQ(b.phase, 32);
  EXPECT_EQ(b.chosenAction[0], kMeditate);
  EXPECT_EQ(b.chosenAction[1], kMeditate);
}

TEST_F(ActionMenuTest, SixteenFilledSlotsGiveASeventeenthEntry) {
  StartTurnMenu();
  std::vector<std::pair<int, int>> skills;
  for (int id = 16; id < 32; ++id) skills.push_back({id, 1});
  GiveSkills(b.stage[0], skills);
  b.chosenAction[0] = 16;
  b.chosenAction[1] = 17;
  b.chosenAction[2] = 18;
  b.chosenTarget[0] = 3;
  b.chosenTarget[1] = 4;
  b.chosenTarget[2] = 5;
  Choose(MENU_FIGHT);
  ASSERT_EQ(b.menuCount, 17);
  EXPECT_EQ(b.MenuCodeAt(15), ActionCode(31, 1));
  EXPECT_EQ(b.MenuCodeAt(16), 256);
  EXPECT_EQ(b.chosenAction[0], 16);
  EXPECT_EQ(b.chosenAction[1], 17);
  EXPECT_EQ(b.chosenAction[2], 18);
  EXPECT_EQ(b.chosenTarget[0], 3);
  EXPECT_EQ(b.chosenTarget[1], 4);
  EXPECT_EQ(b.chosenTarget[2], 5);
  EXPECT_TRUE(Contains(DrawMenu(), {gSkillTable[0].name, 24, 34 + 22 * 16, 0xFF000000, false}));
  // Up from the first row reaches the seventeenth, which chooses no action.
  Press(BTN_UP);
  EXPECT_EQ(b.menuCursor, 16);
  Press(BTN_C);
  EXPECT_EQ(b.chosenAction[0], 0);
  EXPECT_EQ(b.phase, 17);
}

}  // namespace
