// The equipment screen: its lines and cursor, the skills of the selected row,
// choosing a slot's item through the item list, equipping the item carried in
// from the detail screen with the comparison panels, and the name and innate rows.
#include "tests/menus/members_fixture.h"

namespace {

using membertest::Shown;

constexpr int kLongsword = 256;  // weapon row 0, skills 16, 180, 193
constexpr int kVest = 0;         // item row 0, three skills
constexpr int kBracelet = 2;     // item row 2, one skill
constexpr int kY0 = 32;          // the hero in party slot 0

class EquipmentTest : public membertest::MemberTest {
 protected:
  void SetUp() override {
    MemberTest::SetUp();
    Join(0, 0);  // the hero, whose innate ability is the free space
  }
  static int Line(int i) { return kY0 + 4 + 22 * i; }
};

TEST_F(EquipmentTest, LinesCursorAndTheSelectedRowsSkills) {
  s.owned[kLongsword] = 1;
  s.owned[kVest] = 1;
  s.partyWeapon[0] = 0;
  s.partyEquip[0][1] = kVest;
  s.freeSpaceSkill = 20;
  CWindow* w = Open(WND_EQUIPMENT, 0);

  std::vector<Shown> shown = Draw();
  EXPECT_EQ(TextAt(shown, 74, Line(0)), Character(0));
  EXPECT_EQ(TextAt(shown, 44, Line(1)), "武器");
  EXPECT_EQ(TextAt(shown, 74, Line(2)), Name(kLongsword));
  EXPECT_EQ(TextAt(shown, 44, Line(3)), "装備");
  EXPECT_EQ(TextAt(shown, 74, Line(4)), " - - - ");
  EXPECT_EQ(TextAt(shown, 74, Line(5)), Name(kVest));
  EXPECT_EQ(TextAt(shown, 44, Line(8)), "固有スキル");
  EXPECT_EQ(TextAt(shown, 74, Line(9)), SkillName(128));
  // The name row shows four empty skill lines.
  const int y1 = kY0 + 55;
  EXPECT_EQ(TextAt(shown, 302, y1 + 2), "セットされているスキル");
  EXPECT_EQ(TextAt(shown, 304, y1 + 29), "");

  // Down to the weapon, down to slot 1 (empty), down to slot 2, then up from the name
  // row to the innate row (wrap) and down again to the name row.
  Press(BTN_DOWN);
  EXPECT_EQ(w->cursor, 1);
  EXPECT_EQ(w->equipSlot, 0);
  shown = Draw();
  EXPECT_EQ(TextAt(shown, 304, y1 + 29), SkillName(16));
  EXPECT_EQ(TextAt(shown, 546, y1 + 29), "SLv.10 ");  // right-aligned at 548
  Press(BTN_DOWN);
  EXPECT_EQ(w->equipSlot, 1);
  EXPECT_EQ(TextAt(Draw(), 304, y1 + 29), " - - - ");
  Press(BTN_DOWN);
  EXPECT_EQ(TextAt(Draw(), 304, y1 + 29), SkillName(ItemRecord(kVest)->skill[0]));

  w->cursor = 0;
  w->equipSlot = -1;
  Press(BTN_UP);
  EXPECT_EQ(w->cursor, 6);
  EXPECT_EQ(w->equipSlot, -1);
  shown = Draw();
  EXPECT_EQ(TextAt(shown, 304, y1 + 29), SkillName(20));  // the free-space skill at level 8
  EXPECT_EQ(TextAt(shown, 546, y1 + 29), "SLv.8 ");
  EXPECT_EQ(TextAt(shown, 304, y1 + 51), " - - - ");
  Press(BTN_DOWN);
  EXPECT_EQ(w->cursor, 0);
}

TEST_F(EquipmentTest, ConfirmingASlotWithoutAnItemChoosesFromTheItemList) {
  s.owned[kBracelet] = 1;
  CWindow* w = Open(WND_EQUIPMENT, 0);
  w->cursor = 3;  // equipment slot 2
  Press(BTN_C);
  ASSERT_EQ(TopType(), WND_ITEM_LIST);
  CWindow* list = Top();
  EXPECT_EQ(list->memberSlot, 0);
  EXPECT_EQ(list->equipSlot, 2);
  EXPECT_EQ(w->memberSlot, -1);
  EXPECT_EQ(w->equipSlot, -1);

  Press(BTN_C);  // the first entry is the bracelet
  EXPECT_EQ(s.partyEquip[0][1], kBracelet);
  Settle();
  EXPECT_EQ(Top(), w);
  EXPECT_EQ(TextAt(Draw(), 74, Line(5)), Name(kBracelet));
}

TEST_F(EquipmentTest, AnItemFromTheDetailScreenGoesInAtOnceWithPanels) {
  s.owned[kBracelet] = 1;
  CWindow* detail = OpenDetailEquipping(kBracelet);
  Open(WND_MEMBER_LIST, 0, 0);
  Press(BTN_C);  // an item, not a weapon: the member's equipment screen
  ASSERT_EQ(TopType(), WND_EQUIPMENT);
  CWindow* w = Top();
  EXPECT_EQ(w->equipItem, kBracelet);
  ASSERT_NE(w->buffers[0], nullptr);
  ASSERT_NE(w->buffers[1], nullptr);

  // On the name row no panels, the skill boxes beside the member.
  EXPECT_EQ(TextAt(Draw(), 302, kY0 + 55 + 2), "セットされているスキル");
  // An item never goes into the weapon slot.
  Press(BTN_DOWN);
  Effects();
  Press(BTN_C);
  EXPECT_EQ(Effects(), std::vector<int>{3});
  EXPECT_EQ(s.partyWeapon[0], 255);

  Press(BTN_DOWN, 2);  // equipment slot 2
  std::vector<Shown> shown = Draw();
  EXPECT_EQ(TextAt(shown, 304, 139), "HP");  // stat panel at (300, 135)
  EXPECT_EQ(TextAt(shown, 304, 299), SkillName(ItemRecord(kBracelet)->skill[0]));  // skill panel at (300, 295)
  EXPECT_EQ(TextAt(shown, 302, 17), "セットされているスキル");  // the boxes move to the top
  auto* after = static_cast<CBattleUnit*>(w->buffers[1]);
  int granted = ItemRecord(kBracelet)->skill[0];
  EXPECT_GT(after->SkillLevel(granted), static_cast<CBattleUnit*>(w->buffers[0])->SkillLevel(granted));
  EXPECT_EQ(s.partyEquip[0][1], -1);  // the preview put nothing on

  Effects();
  Press(BTN_C);
  EXPECT_EQ(s.partyEquip[0][1], kBracelet);
  EXPECT_EQ(Effects(), std::vector<int>{membertest::kEquipSound});
  Settle();
  EXPECT_EQ(Top(), detail);
}

TEST_F(EquipmentTest, ACarriedWeaponNeverGoesIntoAnEquipmentSlot) {
  s.owned[kLongsword] = 1;
  OpenDetailEquipping(kLongsword);
  CWindow* w = Open(WND_EQUIPMENT, 0);
  for (int row = 2; row <= 5; ++row) {
    w->cursor = row;
    Press(BTN_C);
    EXPECT_EQ(Effects(), std::vector<int>{3});
    EXPECT_EQ(s.partyEquip[0][row - 2], -1);
  }
  w->cursor = 1;  // the weapon slot takes it
  Press(BTN_C);
  EXPECT_EQ(s.partyWeapon[0], 0);
}

TEST_F(EquipmentTest, NameAndInnateRowsOpenTheirScreensUnlessAnItemIsCarried) {
  struct Case {
    int cursor, button, opens;
  };
  const Case cases[] = {
      {0, BTN_C, WND_MEMBER_MENU}, {0, BTN_X, WND_MEMBER_MENU},
      {6, BTN_C, WND_SKILL_DETAIL}, {6, BTN_X, WND_SKILL_DETAIL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cursor * 10 + c.button);
    CWindow* w = Open(WND_EQUIPMENT, 0);
    w->cursor = c.cursor;
    Press(c.button);
    ASSERT_EQ(TopType(), c.opens);
    if (c.opens == WND_MEMBER_MENU) {
      EXPECT_EQ(Top()->mode, 0);
      EXPECT_EQ(TextAt(Draw(), 104, kY0 + 70), "装備をすべてはずす");
    } else {
      EXPECT_EQ(TakeOpened().at(0).argument, 128);
    }
    CloseAll();

    s.owned[kBracelet] = 1;
    OpenDetailEquipping(kBracelet);
    w = Open(WND_EQUIPMENT, 0);
    w->cursor = c.cursor;
    Press(c.button);
    EXPECT_EQ(Top(), w);
    EXPECT_EQ(Effects(), std::vector<int>{3});
    CloseAll();
  }
}

TEST_F(EquipmentTest, DetailKeyOnWeaponAndSlotsOpensTheItemDetail) {
  s.owned[kLongsword] = 1;
  s.owned[kVest] = 1;
  s.partyWeapon[0] = 0;
  s.partyEquip[0][3] = kVest;
  CWindow* w = Open(WND_EQUIPMENT, 0);
  const int expected[7] = {-2, kLongsword, -1, -1, -1, kVest, -2};  // -1 nothing; -2 other screens
  for (int row = 1; row <= 5; ++row) {
    SCOPED_TRACE(row);
    w->cursor = row;
    Press(BTN_X);
    std::vector<titletest::Opened> opened = TakeOpened();
    if (expected[row] < 0) {
      EXPECT_TRUE(opened.empty());
      EXPECT_EQ(Top(), w);
      continue;
    }
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].type, WND_ITEM_DETAIL);
    EXPECT_EQ(opened[0].argument, expected[row]);
    Press(BTN_Z);
    Settle();
  }
}

}  // namespace
