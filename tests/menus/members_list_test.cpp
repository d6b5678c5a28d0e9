// The party member list in its three modes and the member menu: rows of a party
// with gaps, the leader choice, the member menu's rows and actions, and equipping
// a weapon from the list with the before line and the comparison panels.
#include "tests/menus/members_fixture.h"

namespace {

using membertest::kBlack;
using membertest::kDisabled;
using membertest::Shown;

constexpr int kLongsword = 256;       // weapon row 0: the hero and row 1 wield it, row 2 cannot
constexpr int kTrainingSword = 257;   // weapon row 1

class MemberListTest : public membertest::MemberTest {
 protected:
  // Members in slots 0, 1 and 3; slot 2 is empty.
  void GappedParty() {
    Join(0, 0);
    Join(1, 1);
    Join(3, 2);
  }
};

TEST_F(MemberListTest, ListsOnlyFilledSlotsAndTheThirdRowIsSlotThree) {
  GappedParty();
  CWindow* w = Open(WND_MEMBER_LIST, 0, 2);
  EXPECT_EQ(w->params[0], 3);
  std::vector<Shown> shown = Draw();
  EXPECT_EQ(TextAt(shown, 72, 34), Character(0));
  EXPECT_EQ(TextAt(shown, 72, 56), Character(1));
  EXPECT_EQ(TextAt(shown, 72, 78), Character(2));
  EXPECT_EQ(TextAt(shown, 72, 100), "");

  Press(BTN_UP);  // wraps from the first row to the third
  EXPECT_EQ(w->cursor, 2);
  EXPECT_EQ(Effects(), std::vector<int>{2});

  // Member menu mode: the menu is for slot 3 and offers the equipment change.
  Press(BTN_C);
  ASSERT_EQ(TopType(), WND_MEMBER_MENU);
  EXPECT_EQ(Top()->mode, 3);
  EXPECT_EQ(Top()->params[0], 1);
  shown = Draw();
  int y0 = 22 * 3 + 32;
  EXPECT_EQ(TextAt(shown, 74, y0 + 4), Character(2));
  EXPECT_EQ(TextAt(shown, 104, y0 + 26), "戦闘能力の確認");
  EXPECT_EQ(TextAt(shown, 104, y0 + 48), "素質一覧");
  EXPECT_EQ(TextAt(shown, 104, y0 + 70), "装備変更");
  Press(BTN_Z);
  Settle();

  // Equip mode without an item: the equipment screen of slot 3.
  w->mode = 0;
  Press(BTN_C);
  ASSERT_EQ(TopType(), WND_EQUIPMENT);
  EXPECT_EQ(Top()->mode, 3);
  Press(BTN_Z);
  Settle();

  // The help key: the unit status screen owns a unit set up for slot 3.
  Press(BTN_X);
  ASSERT_EQ(TopType(), WND_UNIT_STATUS);
  EXPECT_EQ(Top()->mode, 1);
  auto* unit = static_cast<CBattleUnit*>(Top()->buffers[0]);
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(unit->who, 3);
}

TEST_F(MemberListTest, ChoosingTheLeaderClosesEveryWindow) {
  GappedParty();
  Open(WND_MAIN_MENU);
  CWindow* w = Open(WND_MEMBER_LIST, 0, 1);
  w->cursor = 2;
  Press(BTN_C);
  EXPECT_EQ(s.leaderCharacter, 2);
  EXPECT_EQ(s.leaderChanged, 1);
  EXPECT_EQ(Effects().front(), 0);
  Settle();
  EXPECT_EQ(Top(), nullptr);
}

TEST_F(MemberListTest, AnEmptyPartyIgnoresConfirmAndHelp) {
  Open(WND_MEMBER_LIST, 0, 2);
  Press(BTN_C);
  Press(BTN_X);
  EXPECT_EQ(TopType(), WND_MEMBER_LIST);
  EXPECT_TRUE(TakeOpened().empty());
}

TEST_F(MemberListTest, MemberMenuThirdRowFollowsItsOpener) {
  struct Case {
    int equipRow;
    const char* label;
    int help;
  };
  const Case cases[] = {{1, "装備変更", 783}, {0, "装備をすべてはずす", 828}};
  Join(1, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    CWindow* m = Open(WND_MEMBER_MENU, 0, 1);
    m->params[0] = c.equipRow;
    EXPECT_EQ(TextAt(Draw(), 104, 22 + 32 + 70), c.label);
    Press(BTN_UP);
    Press(BTN_X);
    std::vector<titletest::Opened> opened = TakeOpened();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].type, WND_HELP);
    EXPECT_EQ(opened[0].argument, c.help);
    CloseAll();
  }
}

TEST_F(MemberListTest, MemberMenuRemovesAllEquipmentAndOpensTheAptitudeView) {
  Join(1, 1);
  s.owned[kLongsword] = 1;
  s.owned[3] = 2;
  s.partyWeapon[1] = 0;
  s.partyEquip[1][0] = 3;
  s.partyEquip[1][2] = 3;
  s.skillKnown[16] = 1;

  CWindow* m = Open(WND_MEMBER_MENU, 0, 1);
  Press(BTN_DOWN);
  Press(BTN_C);
  ASSERT_EQ(TopType(), WND_SKILL_LIST);
  EXPECT_EQ(Top()->mode, 9);
  Press(BTN_Z);
  Settle();

  Press(BTN_DOWN);
  Effects();
  Press(BTN_C);  // "装備をすべてはずす"
  EXPECT_EQ(s.partyWeapon[1], 255);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(s.partyEquip[1][k], -1);
  EXPECT_EQ(s.owned[kLongsword], 1);
  EXPECT_EQ(s.owned[3], 2);
  EXPECT_EQ(Effects(), std::vector<int>{1});
  EXPECT_TRUE(m->closing);
}

TEST_F(MemberListTest, EquippingAWeaponShowsTheBeforeLineAndRefusesNonWielders) {
  Join(0, 0);
  Join(1, 2);  // cannot wield a longsword
  s.owned[kLongsword] = 1;
  s.owned[kTrainingSword] = 1;
  s.partyWeapon[0] = 1;
  CWindow* detail = OpenDetailEquipping(kLongsword);
  CWindow* w = Open(WND_MEMBER_LIST, 0, 0);
  ASSERT_NE(w->buffers[0], nullptr);
  ASSERT_NE(w->buffers[1], nullptr);

  std::vector<Shown> shown = Draw();
  EXPECT_EQ(At(shown, 72, 34)->color, kBlack);
  EXPECT_EQ(At(shown, 72, 56)->color, kDisabled);
  EXPECT_EQ(TextAt(shown, 204, 34), "変更前：" + Name(kTrainingSword));
  EXPECT_EQ(TextAt(shown, 204, 59), SkillName(16));
  EXPECT_EQ(TextAt(shown, 436, 59), "SLv.10 ");  // right-aligned at 438
  EXPECT_EQ(TextAt(shown, 204, 81), " - - - ");
  EXPECT_EQ(TextAt(shown, 284, 204), "HP");     // stat panel at (280, 200)
  EXPECT_EQ(TextAt(shown, 34, 204), SkillName(16));  // skill panel at (30, 200)

  // The panels follow the cursor: the second member has no weapon.
  Press(BTN_DOWN);
  shown = Draw();
  EXPECT_EQ(TextAt(shown, 204, 34), "変更前： - - - ");
  auto* after = static_cast<CBattleUnit*>(w->buffers[1]);
  EXPECT_EQ(after->who, 1);
  Effects();
  Press(BTN_C);
  EXPECT_EQ(Effects(), std::vector<int>{3});
  EXPECT_EQ(s.partyWeapon[1], 255);

  Press(BTN_UP);
  Effects();
  Press(BTN_C);
  EXPECT_EQ(s.partyWeapon[0], 0);
  EXPECT_EQ(Effects(), std::vector<int>{membertest::kEquipSound});
  EXPECT_EQ(w->equipSlot, -1);
  Settle();
  EXPECT_EQ(Top(), detail);
}

TEST_F(MemberListTest, AWeaponWithoutAFreeCopyIsRefused) {
  Join(0, 0);
  Join(1, 1);
  s.owned[kLongsword] = 1;
  s.partyWeapon[1] = 0;  // the only copy
  OpenDetailEquipping(kLongsword);
  Open(WND_MEMBER_LIST, 0, 0);
  Press(BTN_C);
  EXPECT_EQ(Effects(), std::vector<int>{3});
  EXPECT_EQ(s.partyWeapon[0], 255);
  EXPECT_EQ(TopType(), WND_MEMBER_LIST);
}

TEST_F(MemberListTest, TheCloseNoticeFreesTheSnapshotsOnce) {
  Join(0, 0);
  s.owned[kLongsword] = 1;
  OpenDetailEquipping(kLongsword);
  CWindow* w = Open(WND_MEMBER_LIST, 0, 0);
  s.WindowInput(BTN_Z, w);
  EXPECT_EQ(w->buffers[0], nullptr);
  EXPECT_EQ(w->buffers[1], nullptr);
  s.WindowInput(BTN_Z, w);  // a second notice frees nothing
  Draw();                    // and drawing without snapshots stays safe
}

}  // namespace
