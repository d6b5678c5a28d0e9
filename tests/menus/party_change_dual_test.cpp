// The two-party organisation: both parties and the candidates of neither, switching
// sides, filling and emptying slots of either party, and fixed members refused.
#include "tests/menus/party_change_fixture.h"

namespace {

using membertest::kDisabled;
using partytest::Cell;
using partytest::kCharm;
using partytest::kCursorTint;
using partytest::kMarkerTint;
using partytest::Shown;

class DualPartyTest : public partytest::PartyChangeTest {
 protected:
  // Main party: the hero, 5 and the fixed 3. Second party: its leader 1 and 6.
  // Free and in neither: 8 and 12.
  CWindow* OpenBoth() {
    Party({5, 3});
    s.reserveParty[0] = 1;
    s.reserveParty[1] = 6;
    Free({1, 5, 6, 8, 12});
    return Open(WND_DUAL_PARTY);
  }
};

TEST_F(DualPartyTest, ShowsBothPartiesAndTheCandidatesOfNeither) {
  CWindow* w = OpenBoth();
  EXPECT_EQ(List(w), (std::vector<int>{8, 12, 0}));
  EXPECT_EQ(w->params[18], 0);

  std::vector<Shown> shown = Draw();
  EXPECT_EQ(TextAt(shown, 64, 56), Character(0));
  EXPECT_EQ(TextAt(shown, 424, 56), Character(1));
  EXPECT_EQ(TextAt(shown, 114, 84), Character(5));
  ASSERT_NE(At(shown, 114, 106), nullptr);
  EXPECT_EQ(At(shown, 114, 106)->color, kDisabled);
  EXPECT_EQ(TextAt(shown, 434, 84), Character(6));
  EXPECT_EQ(TextAt(shown, 434, 106), " - - - ");
  EXPECT_EQ(TextAt(shown, 274, 84), Character(8));
  EXPECT_EQ(TextAt(shown, 274, 106), Character(12));
  EXPECT_EQ(TextAt(shown, 274, 128), " - はずす - ");
  EXPECT_EQ(Cells(), (std::vector<Cell>{{84, 84, kCursorTint}}));

  // Fixed member refused; help on a member.
  w->cursor = 1;
  Press(BTN_C);
  EXPECT_EQ(Effects(), std::vector<int>{3});
  EXPECT_EQ(TopType(), WND_DUAL_PARTY);
  Press(BTN_X);
  std::vector<titletest::Opened> opened = TakeOpened();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].argument, 256 + 3);
  Press(BTN_Z);
  Settle();
  Effects();

  // Either side button switches sides, to row 0, without a sound.
  Press(BTN_RIGHT);
  EXPECT_EQ(w->params[18], 1);
  EXPECT_EQ(w->cursor, 0);
  EXPECT_TRUE(Effects().empty());
  Draw();
  EXPECT_EQ(Cells(), (std::vector<Cell>{{404, 84, kCursorTint}}));
  // The second party's own slots steer the cursor: slot 2 is its first gap.
  Press(BTN_UP);
  EXPECT_EQ(w->cursor, 1);
  Press(BTN_LEFT);
  EXPECT_EQ(w->params[18], 0);
  EXPECT_EQ(w->cursor, 0);
  Press(BTN_RIGHT);
  Press(BTN_RIGHT);
  EXPECT_EQ(w->params[18], 0);
}

TEST_F(DualPartyTest, FillingEitherPartyTakesTheCandidateOffBothLists) {
  CWindow* w = OpenBoth();
  Press(BTN_RIGHT);
  Press(BTN_DOWN);  // second party, slot 2 (empty)
  Effects();
  Press(BTN_C);
  ASSERT_EQ(TopType(), WND_TWO_PARTY_CANDIDATE);
  CWindow* c = Top();
  EXPECT_EQ(c->mode, 1);
  EXPECT_EQ(c->params[18], 1);
  EXPECT_EQ(List(c), (std::vector<int>{8, 12, 0}));
  Effects();
  Draw();
  std::vector<Cell> cells = Cells();
  ASSERT_GE(cells.size(), 2u);
  EXPECT_EQ(std::vector<Cell>(cells.end() - 2, cells.end()),
            (std::vector<Cell>{{404, 106, kMarkerTint}, {244, 84, kCursorTint}}));

  // Into the second party: no equipment moves, nothing is gained or remembered.
  s.savedWeapon[8] = 0;
  s.savedEquip[8][0] = kCharm;
  Own(kCharm, 1);
  Press(BTN_C);
  EXPECT_EQ(s.reserveParty[2], 8);
  EXPECT_EQ(s.partyEquip[3][0], -1);
  EXPECT_EQ(s.savedEquip[8][0], kCharm);
  EXPECT_EQ(Effects(), std::vector<int>{0});
  EXPECT_EQ(List(w), (std::vector<int>{12, 0}));
  EXPECT_EQ(w->params[18], 1);  // the side survives the rebuild
  Settle();
  EXPECT_EQ(Top(), w);

  // Into the main party: the candidate wears what it remembered.
  Press(BTN_LEFT);
  w->cursor = 2;  // slot 3 (empty)
  Press(BTN_C);
  EXPECT_EQ(Top()->params[18], 0);
  Press(BTN_C);  // 12
  EXPECT_EQ(s.party[3], 12);
  EXPECT_EQ(List(w), (std::vector<int>{0}));
  Settle();

  // Emptying a second-party slot closes no gap.
  Press(BTN_RIGHT);
  Press(BTN_C);  // slot 1, held by 6
  Press(BTN_C);  // the removal entry is the only one
  EXPECT_EQ(s.reserveParty[1], -1);
  EXPECT_EQ(s.reserveParty[2], 8);
  EXPECT_EQ(Effects(), (std::vector<int>{0, 0, 0, 1}));  // two openings, the put and the removal
  EXPECT_EQ(List(w), (std::vector<int>{6, 0}));

  // Taking a main-party member out closes its gap.
  Settle();
  Press(BTN_LEFT);
  Press(BTN_C);   // slot 1, held by 5
  Press(BTN_UP);  // the removal entry
  Press(BTN_C);
  EXPECT_EQ(std::vector<int>(s.party, s.party + 4), (std::vector<int>{0, 3, 12, -1}));
}

}  // namespace
