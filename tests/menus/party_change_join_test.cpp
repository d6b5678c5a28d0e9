// The join replacement: a full party, a joining character with an offer, a window that
// cannot be cancelled, fixed members refused, and the join completed by a choice.
#include "tests/menus/party_change_fixture.h"

namespace {

using partytest::Cell;
using partytest::kCharm;
using partytest::kCursorTint;
using partytest::kLongsword;
using partytest::Shown;

class JoinReplaceTest : public partytest::PartyChangeTest {
 protected:
  // The hero and five members, 3 fixed in slot 2; then 8 joins with the longsword
  // and a charm over the main menu.
  CWindow* FullPartyJoin() {
    Party({1, 3, 4, 5, 6});
    Free({1, 4, 5, 6, 8});
    Open(WND_MAIN_MENU);
    const int items[4] = {kCharm, -1, -1, -1};
    s.JoinParty(8, kLongsword - 256, items);
    Effects();
    return Top();
  }
};

TEST_F(JoinReplaceTest, ShowsTheJoiningCharacterAndCannotBeCancelled) {
  CWindow* w = FullPartyJoin();
  ASSERT_EQ(TopType(), WND_JOIN_REPLACE);
  EXPECT_EQ(w->params[18], 8);
  EXPECT_EQ(w->params[13], 0);
  EXPECT_EQ(w->params[14], kCharm);

  std::vector<Shown> shown = Draw();
  EXPECT_EQ(TextAt(shown, 34, 56), "メンバーの変更");
  EXPECT_EQ(TextAt(shown, 194, 84), "参加するキャラ");
  EXPECT_EQ(TextAt(shown, 194, 114), Character(8));
  EXPECT_EQ(TextAt(shown, 64, 172), Character(6));
  EXPECT_EQ(Find(shown, " - 別れる - "), nullptr);
  EXPECT_EQ(Cells().back(), (Cell{34, 84, kCursorTint}));

  for (int b : {BTN_Z, BTN_SPACE}) {
    Press(b);
    Settle();
    EXPECT_EQ(Top(), w);
    EXPECT_EQ(w->closing, 0);
  }
  EXPECT_EQ(w->previous->closing, 0);
  Effects();

  Press(BTN_UP);  // rows 0 to 4 wrap whatever the slots hold
  EXPECT_EQ(w->cursor, 4);
  Press(BTN_DOWN);
  EXPECT_EQ(w->cursor, 0);
  EXPECT_EQ(Effects(), (std::vector<int>{2, 2}));

  Press(BTN_DOWN);  // slot 2: the fixed member
  Press(BTN_C);
  EXPECT_EQ(Effects(), (std::vector<int>{2, 3}));
  EXPECT_EQ(s.party[2], 3);
  EXPECT_EQ(w->closing, 0);

  Press(BTN_X);
  ASSERT_EQ(TopType(), WND_UNIT_STATUS);
  EXPECT_EQ(static_cast<CBattleUnit*>(Top()->buffers[0])->who, 2);
}

TEST_F(JoinReplaceTest, AChoiceCompletesTheJoinAndClosesEveryWindow) {
  CWindow* w = FullPartyJoin();
  Own(kCharm, 0);
  w->cursor = 0;  // 1 leaves
  s.partyWeapon[1] = 7;
  Press(BTN_C);

  EXPECT_EQ(std::vector<int>(s.party, s.party + 8), (std::vector<int>{0, 3, 4, 5, 6, 8, -1, -1}));
  EXPECT_EQ(s.partyWeapon[5], 0);
  EXPECT_EQ(s.partyEquip[5][0], kCharm);
  EXPECT_EQ(s.partyEquip[5][1], -1);
  EXPECT_EQ(s.owned[kLongsword], 1);  // the offer is gained
  EXPECT_EQ(s.owned[kCharm], 1);
  EXPECT_EQ(s.savedWeapon[1], 7);     // the leaver's equipment is remembered
  EXPECT_EQ(Effects(), std::vector<int>{0});
  Settle();
  EXPECT_EQ(Top(), nullptr);
}

}  // namespace
