// The skill-holders list in the party view: who holds a skill or ability and at
// which level, the box for nobody, and the unit status of the chosen holder; in
// a battle, the battle's living units with their gauges and live status.
#include "battle/battle.h"
#include "tests/menus/members_fixture.h"

namespace {

using membertest::Shown;

class HoldersTest : public membertest::MemberTest {};

TEST_F(HoldersTest, ListsTheMembersWithTheSkillAndTheirLevels) {
  const int skill = 26;  // granted by the flame sword (weapon row 5), which the hero wields
  Join(0, 0);
  Join(2, 2);
  Join(5, 1);
  s.owned[256 + 5] = 2;
  s.partyWeapon[0] = 5;
  s.partyWeapon[5] = 5;
  CWindow* w = Open(WND_SKILL_HOLDERS, skill);
  ASSERT_EQ(w->params[0], 2);
  EXPECT_EQ(w->params[1], 0);
  EXPECT_EQ(w->params[2], 5);
  EXPECT_EQ(w->params[18], 0);

  CBattleUnit hero;
  hero.Setup(0, &s, 0, -1);
  const int y0 = 190 - 44;
  std::vector<Shown> shown = Draw();
  EXPECT_EQ(TextAt(shown, 166, y0 + 6), "Ｃ．Ｓ．" + SkillName(skill));
  EXPECT_EQ(TextAt(shown, 196, y0 + 46), Character(0));
  char level[16];
  std::snprintf(level, sizeof level, "SLV.%2d", hero.SkillLevel(skill));
  EXPECT_EQ(TextAt(shown, 396, y0 + 46), level);
  EXPECT_EQ(TextAt(shown, 196, y0 + 68), Character(1));

  Press(BTN_DOWN);
  Press(BTN_X);
  ASSERT_EQ(TopType(), WND_UNIT_STATUS);
  EXPECT_EQ(Top()->mode, 1);
  EXPECT_EQ(static_cast<CBattleUnit*>(Top()->buffers[0])->who, 5);
}

TEST_F(HoldersTest, AnAbilityHeldByNobodyShowsOnlyTheMessage) {
  Join(0, 0);
  const int ability = 250;
  CWindow* w = Open(WND_SKILL_HOLDERS, ability);
  EXPECT_EQ(w->params[0], 0);
  const int y0 = 190 - 22;
  std::vector<Shown> shown = Draw();
  EXPECT_EQ(TextAt(shown, 166, y0 + 6), "Ａ．Ｓ．" + SkillName(ability));
  EXPECT_EQ(TextAt(shown, 166, y0 + 46), "該当者はいませんでした。");
  Press(BTN_C);
  Press(BTN_DOWN);
  EXPECT_EQ(Top(), w);
  EXPECT_TRUE(Effects().empty());
}

// Opened from a battle menu once the battle has set up its party: only the living
// units that hold the skill, each with its gauge (light red when below the skill's
// cost), and the status sheet of the battle's own unit, which it does not own.
TEST_F(HoldersTest, InABattleListsTheLivingBattleUnitsWithTheirGauges) {
  const int skill = 26;  // granted by the flame sword (weapon row 5)
  const int cost = gSkillTable[skill].gaugeCost;
  ASSERT_GT(cost, 0);
  Join(0, 0);
  Join(1, 2);
  Join(2, 5);
  Join(3, 1);  // holds no flame sword
  s.owned[256 + 5] = 3;
  for (int slot : {0, 1, 2}) s.partyWeapon[slot] = 5;

  CBattle& battle = gGame.battle;
  for (int k = 0; k < 8; ++k) battle.party[k].Setup(k, &s, 0, -1);
  battle.party[1].SetHp(0);  // fallen: not listed
  battle.party[0].SetGauge(cost - 1);
  battle.party[2].SetGauge(cost);
  battle.partyReady = 1;
  s.nextMode = MODE_BATTLE;
  s.battle = &battle;
  struct Restore {
    CGameState& s;
    ~Restore() {
      s.nextMode = MODE_FIELD;
      gGame.battle.partyReady = 0;
    }
  } restore{s};

  CWindow* w = Open(WND_SKILL_HOLDERS, skill);
  EXPECT_EQ(w->params[18], 1);
  ASSERT_EQ(w->params[0], 2);
  EXPECT_EQ(w->params[1], 0);
  EXPECT_EQ(w->params[2], 2);

  const int y0 = 190 - 44;
  std::vector<Shown> shown = Draw();
  struct Row {
    int unit;
    uint32_t color;
  } rows[] = {{0, membertest::kDisabled}, {2, membertest::kBlack}};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    CBattleUnit& u = battle.party[rows[i].unit];
    const int y = y0 + 46 + 22 * i;
    char text[32];
    u.GetName(text);
    const Shown* name = At(shown, 196, y);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text, text);
    EXPECT_EQ(name->color, rows[i].color);
    std::snprintf(text, sizeof text, "SLV.%2d", u.SkillLevel(skill));
    EXPECT_EQ(TextAt(shown, 346, y), text);
    std::snprintf(text, sizeof text, "%d％", u.GetGauge());
    const Shown* gauge = At(shown, 446, y);  // right-aligned at 448 ends 2 px inside
    ASSERT_NE(gauge, nullptr);
    EXPECT_TRUE(gauge->right);
    EXPECT_EQ(gauge->text, text);
    EXPECT_EQ(gauge->color, rows[i].color);
  }

  // The real status sheet, on the battle's unit: it follows the fight's HP.
  SetWindowOverride(WND_UNIT_STATUS, nullptr);
  Press(BTN_DOWN);
  Press(BTN_C);
  ASSERT_EQ(TopType(), WND_UNIT_STATUS);
  EXPECT_EQ(Top()->mode, 0);
  EXPECT_EQ(Top()->buffers[0], &battle.party[2]);
  battle.party[2].SetHp(7);
  char hp[32];
  std::snprintf(hp, sizeof hp, "%d/%d", 7, battle.party[2].MaxHp());
  bool shownLive = false;
  for (const Shown& t : Draw()) shownLive |= t.text == hp;
  EXPECT_TRUE(shownLive);
  Press(BTN_Z);
  Settle();
  EXPECT_EQ(Top(), w);
  EXPECT_EQ(battle.party[2].GetHp(), 7) << "the battle's unit outlives the sheet";

  // A fallen unit that holds the skill is not listed.
  battle.party[0].SetHp(0);
  battle.party[2].SetHp(0);
  CWindow* none = Open(WND_SKILL_HOLDERS, skill);
  EXPECT_EQ(none->params[0], 0);
  EXPECT_EQ(TextAt(Draw(), 166, 190 - 22 + 46), "該当者はいませんでした。");
}

}  // namespace
