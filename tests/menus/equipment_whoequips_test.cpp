// The who-equips list: entries for weapons and items, the remove action with its
// panels, the change action, and a search that finds nobody.
#include "tests/menus/members_fixture.h"

namespace {

using membertest::Shown;

constexpr int kLongsword = 256;
constexpr int kBracelet = 2;

class WhoEquipsTest : public membertest::MemberTest {
 protected:
  static int Top0(int entries) { return 190 - 22 * entries; }
};

TEST_F(WhoEquipsTest, AWeaponWornByTwoMembersGivesTwoEntriesThatStayAfterRemoval) {
  Join(0, 0);
  Join(1, 2);
  Join(2, 1);
  s.owned[kLongsword] = 2;
  s.partyWeapon[0] = 0;
  s.partyWeapon[2] = 0;
  CWindow* w = Open(WND_EQUIPPED_BY, kLongsword);
  ASSERT_EQ(w->params[0], 2);
  EXPECT_EQ(w->params[1], 0);
  EXPECT_EQ(w->params[3], 2);

  const int y0 = Top0(2);
  std::vector<Shown> shown = Draw();
  EXPECT_EQ(TextAt(shown, 166, y0 + 6), Name(kLongsword));
  EXPECT_EQ(TextAt(shown, 166, y0 + 46), Character(0));
  EXPECT_EQ(TextAt(shown, 316, y0 + 46), "装備変更");
  EXPECT_EQ(TextAt(shown, 416, y0 + 46), "はずす");
  EXPECT_EQ(TextAt(shown, 166, y0 + 68), Character(1));
  EXPECT_EQ(TextAt(shown, 284, 244), "");  // no panels on the change action

  Press(BTN_RIGHT);
  EXPECT_EQ(w->cursor, 1);
  shown = Draw();
  EXPECT_EQ(TextAt(shown, 284, 244), "HP");  // stat panel at (280, 240)
  EXPECT_EQ(TextAt(shown, 34, 244), SkillName(16));  // what the member would lose
  Effects();

  Press(BTN_C);
  EXPECT_EQ(s.partyWeapon[0], 255);
  EXPECT_EQ(s.partyWeapon[2], 0);
  EXPECT_EQ(Effects(), std::vector<int>{1});
  EXPECT_EQ(w->params[0], 2);
  EXPECT_EQ(TextAt(Draw(), 166, y0 + 46), Character(0));
  // The after-snapshot now matches the member as equipped (nothing left to remove).
  auto* before = static_cast<CBattleUnit*>(w->buffers[0]);
  auto* after = static_cast<CBattleUnit*>(w->buffers[1]);
  EXPECT_EQ(before->Attack(), after->Attack());

  Press(BTN_C);  // again: nothing changes
  EXPECT_EQ(s.partyWeapon[0], 255);
  EXPECT_EQ(s.partyWeapon[2], 0);

  Press(BTN_UP);  // wraps to the second entry, keeping the column
  EXPECT_EQ(w->cursor, 3);
  Press(BTN_C);
  EXPECT_EQ(s.partyWeapon[2], 255);
}

TEST_F(WhoEquipsTest, AnItemWornTwiceByOneMemberIsOneEntryAtItsFirstPosition) {
  Join(1, 1);
  s.owned[kBracelet] = 2;
  s.partyEquip[1][1] = kBracelet;
  s.partyEquip[1][3] = kBracelet;
  CWindow* w = Open(WND_EQUIPPED_BY, kBracelet);
  ASSERT_EQ(w->params[0], 1);
  EXPECT_EQ(w->params[1], 1);
  EXPECT_EQ(w->params[2], 1);
  Press(BTN_LEFT);
  Press(BTN_C);
  EXPECT_EQ(s.partyEquip[1][1], -1);
  EXPECT_EQ(s.partyEquip[1][3], kBracelet);
}

TEST_F(WhoEquipsTest, RemovingTakesOffOnlyTheSearchedThing) {
  Join(0, 0);
  s.owned[kBracelet] = 1;
  s.owned[3] = 1;
  s.partyEquip[0][0] = kBracelet;
  CWindow* w = Open(WND_EQUIPPED_BY, kBracelet);
  // Meanwhile the member wore something else there (through the change action).
  s.partyEquip[0][0] = 3;
  w->cursor = 1;
  Press(BTN_C);
  EXPECT_EQ(s.partyEquip[0][0], 3);
}

TEST_F(WhoEquipsTest, NobodyFoundShowsOnlyTheMessage) {
  Join(0, 0);
  s.owned[kBracelet] = 1;
  CWindow* w = Open(WND_EQUIPPED_BY, kBracelet);
  EXPECT_EQ(w->params[0], 0);
  EXPECT_EQ(w->buffers[0], nullptr);
  const int y0 = Top0(1);
  std::vector<Shown> shown = Draw();
  EXPECT_EQ(TextAt(shown, 166, y0 + 46), "該当者はいませんでした。");
  EXPECT_EQ(Find(shown, "はずす"), nullptr);
  for (int b : {BTN_DOWN, BTN_RIGHT, BTN_C, BTN_X}) Press(b);
  EXPECT_TRUE(Effects().empty());
  EXPECT_EQ(w->cursor, 0);
  EXPECT_EQ(Top(), w);
}

TEST_F(WhoEquipsTest, TheChangeActionOpensThatMembersEquipmentScreen) {
  Join(0, 0);
  Join(3, 1);
  s.owned[kBracelet] = 1;
  s.partyEquip[3][2] = kBracelet;
  CWindow* detail = OpenDetailEquipping(kBracelet);  // an item in the context below
  CWindow* w = Open(WND_EQUIPPED_BY, kBracelet);
  Press(BTN_C);
  ASSERT_EQ(TopType(), WND_EQUIPMENT);
  CWindow* eq = Top();
  EXPECT_EQ(eq->mode, 3);
  EXPECT_EQ(eq->memberSlot, 3);
  EXPECT_EQ(eq->equipSlot, -1);
  EXPECT_EQ(eq->equipItem, -1);
  EXPECT_EQ(eq->buffers[0], nullptr);
  EXPECT_EQ(w->equipItem, detail->equipItem);  // its own context is left as it was
}

}  // namespace
