// The skill-holders list in the party view: who holds a skill or ability and at
// which level, the box for nobody, and the unit status of the chosen holder.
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

}  // namespace
