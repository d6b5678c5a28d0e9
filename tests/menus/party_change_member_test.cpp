// The member change screen and its candidate list: the panels, fixed members greyed
// and refused, the cursor over filled slots, candidates put in with their remembered
// equipment, and a removal that closes the gap.
#include "tests/menus/party_change_fixture.h"

namespace {

using membertest::kBlack;
using membertest::kDisabled;
using partytest::Cell;
using partytest::kCharm;
using partytest::kCursorTint;
using partytest::kLongsword;
using partytest::kMarkerTint;
using partytest::Shown;

class MemberChangeTest : public partytest::PartyChangeTest {};

TEST_F(MemberChangeTest, PanelsListTheCandidatesInTheirOrderAndGreyFixedMembers) {
  // 3 is fixed in slot 2; 5 is in the party; 7 is neither free nor in the party.
  Party({5, 3});
  Free({2, 5, 6, 8, 12});
  CWindow* w = Open(WND_MEMBER_CHANGE);
  EXPECT_EQ(List(w), (std::vector<int>{6, 8, 12, 2, 0}));

  std::vector<Shown> shown = Draw();
  EXPECT_EQ(TextAt(shown, 34, 56), "メンバーの変更");
  ASSERT_NE(At(shown, 64, 84), nullptr);
  EXPECT_EQ(At(shown, 64, 84)->text, Character(5));
  EXPECT_EQ(At(shown, 64, 84)->color, kBlack);
  ASSERT_NE(At(shown, 64, 106), nullptr);
  EXPECT_EQ(At(shown, 64, 106)->text, Character(3));
  EXPECT_EQ(At(shown, 64, 106)->color, kDisabled);
  for (int y : {128, 150, 172}) EXPECT_EQ(TextAt(shown, 64, y), " - - - ");
  EXPECT_EQ(TextAt(shown, 224, 84), Character(6));
  EXPECT_EQ(TextAt(shown, 224, 106), Character(8));
  EXPECT_EQ(TextAt(shown, 224, 128), Character(12));
  EXPECT_EQ(TextAt(shown, 224, 150), Character(2));
  EXPECT_EQ(TextAt(shown, 224, 172), " - 別れる - ");
  EXPECT_EQ(TextAt(shown, 224, 194), "");
  EXPECT_EQ(Find(shown, Character(0)), nullptr);  // the hero is never shown or offered
  EXPECT_EQ(Cells(), (std::vector<Cell>{{34, 84, kCursorTint}}));

  // The fixed member is refused; the help key on a member shows its status.
  w->cursor = 1;
  Press(BTN_C);
  EXPECT_EQ(TopType(), WND_MEMBER_CHANGE);
  EXPECT_EQ(Effects(), std::vector<int>{3});
  Press(BTN_X);
  ASSERT_EQ(TopType(), WND_UNIT_STATUS);
  EXPECT_EQ(Top()->mode, 1);
  ASSERT_NE(Top()->buffers[0], nullptr);
  EXPECT_EQ(static_cast<CBattleUnit*>(Top()->buffers[0])->who, 2);
  Press(BTN_Z);
  Settle();
  // No status for an empty slot.
  w->cursor = 2;
  Press(BTN_X);
  EXPECT_EQ(TopType(), WND_MEMBER_CHANGE);
}

// The cursor runs over the filled slots and the first empty one below them.
TEST_F(MemberChangeTest, CursorMovesOverFilledSlotsAndTheFirstGap) {
  struct Case {
    int members;  // slots 1..members are filled
    int from;
    int button;
    int to;
  };
  const Case cases[] = {
      {2, 0, BTN_DOWN, 1}, {2, 1, BTN_DOWN, 2}, {2, 2, BTN_DOWN, 0}, {2, 0, BTN_UP, 2},
      {2, 2, BTN_UP, 1},   {5, 0, BTN_UP, 4},   {5, 4, BTN_DOWN, 0}, {5, 3, BTN_DOWN, 4},
      {0, 0, BTN_DOWN, 0}, {0, 0, BTN_UP, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.members << " members, row " << c.from << " button " << c.button);
    std::memset(s.party, -1, sizeof s.party);
    Join(0, 0);
    for (int i = 1; i <= c.members; ++i) Join(i, i);
    CWindow* w = Open(WND_MEMBER_CHANGE);
    w->cursor = c.from;
    Press(c.button);
    EXPECT_EQ(w->cursor, c.to);
    EXPECT_EQ(Effects(), std::vector<int>{2});
    CloseAll();
  }
}

TEST_F(MemberChangeTest, ACandidateTakesAnOccupiedSlotAndTheOldMemberKeepsItsEquipment) {
  Party({1, 2});
  Free({1, 2, 5});
  Own(kLongsword, 1);
  Own(kCharm, 1);
  s.partyWeapon[1] = kLongsword - 256;
  s.partyEquip[1][2] = kCharm;
  CWindow* w = Open(WND_MEMBER_CHANGE);
  EXPECT_EQ(List(w), (std::vector<int>{5, 0}));

  Press(BTN_C);
  ASSERT_EQ(TopType(), WND_MEMBER_CANDIDATE);
  CWindow* c = Top();
  EXPECT_EQ(c->mode, 0);
  EXPECT_EQ(List(c), (std::vector<int>{5, 0}));
  Press(BTN_DOWN);
  EXPECT_EQ(c->cursor, 1);
  Draw();
  // The opener's cursor, then the half-transparent marker on the slot and the list cursor.
  EXPECT_EQ(Cells(), (std::vector<Cell>{{34, 84, kCursorTint}, {34, 84, kMarkerTint}, {194, 106, kCursorTint}}));
  Press(BTN_UP);
  Effects();

  Press(BTN_C);
  EXPECT_EQ(s.party[1], 5);
  EXPECT_EQ(s.party[2], 2);  // no gap is closed
  EXPECT_EQ(s.partyWeapon[1], 255);
  for (int e : s.partyEquip[1]) EXPECT_EQ(e, -1);
  EXPECT_EQ(s.savedWeapon[1], 0);
  EXPECT_EQ(s.savedEquip[1][2], kCharm);
  EXPECT_EQ(Effects(), std::vector<int>{0});
  // The list below is rebuilt at once: the member just put in has left it.
  EXPECT_EQ(List(w), (std::vector<int>{1, 0}));
  Settle();
  EXPECT_EQ(Top(), w);

  // The old member comes back into the empty slot 3 wearing what it left with.
  w->cursor = 2;
  Press(BTN_C);
  Press(BTN_C);
  EXPECT_EQ(s.party[3], 1);
  EXPECT_EQ(s.partyWeapon[3], 0);
  EXPECT_EQ(s.partyEquip[3][2], kCharm);
  EXPECT_EQ(List(w), (std::vector<int>{0}));
}

TEST_F(MemberChangeTest, RemembersOnlyWhatIsStillFree) {
  Party({});
  Free({1});
  Own(kLongsword, 1);
  Own(kCharm, 1);
  s.partyWeapon[0] = 0;  // the hero wears the only longsword
  s.savedWeapon[1] = 0;
  s.savedEquip[1][0] = kCharm;
  s.savedEquip[1][3] = kCharm;  // only one copy is owned
  Open(WND_MEMBER_CHANGE);
  Press(BTN_C);
  Effects();
  Press(BTN_C);
  EXPECT_EQ(s.party[1], 1);
  EXPECT_EQ(s.partyWeapon[1], 255);
  EXPECT_EQ(s.partyEquip[1][0], kCharm);
  EXPECT_EQ(s.partyEquip[1][3], -1);
  EXPECT_EQ(s.partyWeapon[0], 0);
  EXPECT_EQ(Effects(), std::vector<int>{0});
}

TEST_F(MemberChangeTest, RemovingAMemberClosesTheGapAndOffersItAgain) {
  Party({1, 2, 4, 5, 6});
  Free({1, 2, 4, 5, 6});
  Own(kCharm, 1);
  s.partyEquip[3][1] = kCharm;  // worn by 4 in slot 3
  s.leaderCharacter = 2;
  CWindow* w = Open(WND_MEMBER_CHANGE);
  EXPECT_EQ(List(w), (std::vector<int>{0}));
  w->cursor = 1;  // slot 2
  Press(BTN_C);
  ASSERT_EQ(TopType(), WND_MEMBER_CANDIDATE);
  EXPECT_EQ(Top()->mode, 1);
  Effects();
  Press(BTN_C);  // the removal entry

  EXPECT_EQ(std::vector<int>(s.party, s.party + 8), (std::vector<int>{0, 1, 4, 5, 6, -1, -1, -1}));
  EXPECT_EQ(s.partyEquip[2][1], kCharm);  // the equipment moved up with its member
  EXPECT_EQ(s.leaderCharacter, 0);
  EXPECT_EQ(s.leaderChanged, 1);
  EXPECT_EQ(Effects(), std::vector<int>{1});
  EXPECT_EQ(List(w), (std::vector<int>{2, 0}));
  Settle();
  EXPECT_EQ(Top(), w);
  std::vector<Shown> shown = Draw();
  EXPECT_EQ(TextAt(shown, 64, 106), Character(4));
  EXPECT_EQ(TextAt(shown, 64, 172), " - - - ");
  EXPECT_EQ(TextAt(shown, 224, 84), Character(2));
}

TEST_F(MemberChangeTest, HelpKeyExplainsACandidateButNotTheRemoval) {
  Party({});
  Free({8});
  Open(WND_MEMBER_CHANGE);
  Press(BTN_C);
  CWindow* c = Top();
  Press(BTN_X);
  std::vector<titletest::Opened> opened = TakeOpened();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].type, WND_HELP);
  EXPECT_EQ(opened[0].argument, 256 + 8);
  Press(BTN_Z);
  Settle();
  ASSERT_EQ(Top(), c);
  c->cursor = 1;
  Press(BTN_X);
  EXPECT_TRUE(TakeOpened().empty());
  EXPECT_EQ(Top(), c);
}

}  // namespace
