// The preparation and turn menus, the stage line-up (choices, cancelling, the
// refused empty stage, defeat with nobody left) and the retry entry.
#include <algorithm>

#include "platform/files.h"
#include "tests/battle/bmenus_fixture.h"

namespace {

using bmenutest::BattleMenuTest;
using bmenutest::OpenedScreens;
using bmenutest::Text;

TEST_F(BattleMenuTest, PreparationMenuEntriesOpenTheirWindows) {
  StartBattle();
  EXPECT_EQ(Codes(), (std::vector<int>{3, 4, 5, 6, 7}));
  EXPECT_EQ(b.partyReady, 0);
  struct Case {
    int code;
    int type;
    int argument;
  } cases[] = {{4, WND_MEMBER_LIST, 0}, {5, WND_ITEM_LIST, 0}, {6, WND_LINEUP, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    OpenedScreens().clear();
    Choose(c.code);
    ASSERT_EQ(OpenedScreens().size(), 1u);
    EXPECT_EQ(OpenedScreens()[0].type, c.type);
    EXPECT_EQ(OpenedScreens()[0].argument, c.argument);
    // The window's own open sound, then the menu's confirm sound.
    EXPECT_EQ(Effects(), (std::vector<int>{SE_OPEN, SE_OPEN}));
    EXPECT_EQ(b.phase, 1);
    CloseAll();
  }
}

TEST_F(BattleMenuTest, LookListShowsLivingCombatantsAndTheCondition) {
  s.battleCondition = 4;
  StartBattle();
  Choose(MENU_LOOK);
  EXPECT_EQ(b.phase, 3);
  // Before the start entry the party units are empty: only the two enemies.
  EXPECT_EQ(Codes(), (std::vector<int>{35, 36, 31}));
  EXPECT_EQ(b.menuCursor, 0);
  Effects();
  Press(BTN_Z);
  EXPECT_EQ(b.phase, 1);
  EXPECT_EQ(Effects(), std::vector<int>{SE_CLOSE});

  // In the turn menu the stage, the enemies and the bench are listed, in slot order.
  SetParty(5);
  Choose(MENU_START);
  Press(BTN_Z);  // first three on the stage
  ASSERT_EQ(b.phase, 2);
  b.enemies[0].hp = 0;  // a fallen enemy is left out
  Choose(MENU_LOOK);
  EXPECT_EQ(b.phase, 4);
  EXPECT_EQ(Codes(), (std::vector<int>{32, 33, 34, 36, 40, 41, 31}));
  Press(BTN_Z);
  EXPECT_EQ(b.phase, 2);
}

TEST_F(BattleMenuTest, StartEntryBuildsThePartyAndListsTheBench) {
  struct Case {
    int members;
    std::vector<int> codes;
  } cases[] = {
      {1, {40, 41}},
      {4, {40, 41, 42, 43, 44}},
      {7, {40, 41, 42, 43, 44, 45, 46, 47}},
      {8, {40, 41, 42, 43, 44, 45, 46, 47, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.members);
    SetParty(c.members);
    s.formation = 3;
    StartBattle();
    b.formation = 0;
    Choose(MENU_START);
    EXPECT_EQ(b.phase, 8);
    EXPECT_EQ(b.partyReady, 1);
    EXPECT_EQ(b.formation, 3) << "the start entry takes the stored formation";
    EXPECT_EQ(Codes(), c.codes);
    for (int i = 0; i < 8; ++i) {
      EXPECT_EQ(b.party[i].who, i < c.members ? i : -1);
      if (i < c.members) EXPECT_GT(b.party[i].GetHp(), 0);
    }
    // The last entry is nobody, whichever code carries it.
    std::vector<Text> texts = DrawMenu();
    EXPECT_TRUE(Contains(texts, {"- 無し -", 24, 34 + 22 * int(c.codes.size() - 1), 0xFF000000, false}));
    EXPECT_TRUE(Contains(texts, {NameOf(&b.party[0]), 24, 34, 0xFF000000, false}));
  }
}

TEST_F(BattleMenuTest, CancellingTheFirstChoiceAfterStartFillsTheStage) {
  SetParty(5);
  StartLineup();
  b.party[1].hp = 0;  // not living: the next ones step in
  Press(BTN_Z);
  EXPECT_EQ(Effects(), std::vector<int>{SE_CLOSE});
  EXPECT_EQ(b.phase, 2);
  EXPECT_EQ(b.stage[0], &b.party[0]);
  EXPECT_EQ(b.stage[1], &b.party[2]);
  EXPECT_EQ(b.stage[2], &b.party[3]);
  EXPECT_EQ(Codes(), (std::vector<int>{0, 1, 2, 3}));
  for (int sl = 0; sl < 3; ++sl) {
    CBattleUnit* u = b.stage[sl];
    EXPECT_GE(u->GetX(), 0);
    EXPECT_LE(u->GetX(), 576);
    EXPECT_GE(u->GetY(), 0);
    EXPECT_LE(u->GetY(), 320);
  }
}

TEST_F(BattleMenuTest, LineupFillsTheThreeSlotsInTurn) {
  SetParty(5);
  StartLineup();
  Choose(43);  // party slot 3 into stage slot 0
  EXPECT_EQ(Effects(), std::vector<int>{SE_OPEN});
  EXPECT_EQ(b.phase, 9);
  EXPECT_EQ(b.stage[0], &b.party[3]);
  EXPECT_EQ(Codes(), (std::vector<int>{40, 41, 42, 43, 44}));  // four left, then nobody
  Choose(44);  // nobody into slot 1
  EXPECT_EQ(b.phase, 10);
  EXPECT_EQ(b.stage[1], nullptr);
  Choose(40);  // party slot 0 into slot 2
  EXPECT_EQ(b.phase, 2);
  EXPECT_EQ(b.stage[0], &b.party[3]);
  EXPECT_EQ(b.stage[2], &b.party[0]);
}

TEST_F(BattleMenuTest, LineupCancelStepsBack) {
  SetParty(5);
  StartLineup();
  Choose(41);
  Choose(40);
  ASSERT_EQ(b.phase, 10);
  ASSERT_EQ(b.stage[1], &b.party[0]);
  Press(BTN_Z);  // back to the second slot, which is emptied
  EXPECT_EQ(b.phase, 9);
  EXPECT_EQ(b.stage[0], &b.party[1]);
  EXPECT_EQ(b.stage[1], nullptr);
  EXPECT_EQ(b.menuCursor, 0);
  Press(BTN_Z);  // the line-up starts again from the first slot
  EXPECT_EQ(b.phase, 8);
  for (CBattleUnit* u : b.stage) EXPECT_EQ(u, nullptr);
  EXPECT_EQ(Codes().size(), 6u);
}

TEST_F(BattleMenuTest, AnEmptyStageIsRefusedAndTheLineupStartsAgain) {
  for (int members : {4, 8}) {
    SCOPED_TRACE(members);
    SetParty(members);
    StartLineup();
    const int nobody = members == 8 ? MENU_NOBODY : MENU_BENCH + members;
    for (int phase : {8, 9}) {
      ASSERT_EQ(b.phase, phase);
      Choose(nobody);
      EXPECT_EQ(Effects(), std::vector<int>{SE_OPEN});
    }
    ASSERT_EQ(b.phase, 10);
    Choose(nobody);
    EXPECT_EQ(Effects(), std::vector<int>{SE_REFUSE});
    EXPECT_EQ(b.phase, 8);
    for (CBattleUnit* u : b.stage) EXPECT_EQ(u, nullptr);
  }
}

TEST_F(BattleMenuTest, SwapKeepsTheLineupForCancel) {
  SetParty(5);
  StartLineup();
  Choose(44);
  Choose(42);
  Choose(40);
  ASSERT_EQ(b.phase, 2);
  CBattleUnit* before[3] = {b.stage[0], b.stage[1], b.stage[2]};
  before[1]->SetPosition(900, -40);  // strayed outside the box
  Choose(MENU_SWAP);
  EXPECT_EQ(b.phase, 8);
  for (int sl = 0; sl < 3; ++sl) {
    EXPECT_EQ(b.savedStage[sl], before[sl]);
    EXPECT_EQ(b.stage[sl], nullptr);
  }
  // Choosing one member and starting over keeps the saved line-up.
  Choose(41);
  Press(BTN_Z);
  ASSERT_EQ(b.phase, 8);
  Press(BTN_Z);
  EXPECT_EQ(b.phase, 2);
  for (int sl = 0; sl < 3; ++sl) EXPECT_EQ(b.stage[sl], before[sl]);
  EXPECT_EQ(before[1]->GetX(), 576);
  EXPECT_EQ(before[1]->GetY(), 0);
  // A random spot in the left part of the box.
  EXPECT_GE(before[1]->MovePointX(), 0);
  EXPECT_LT(before[1]->MovePointX(), 256);
  EXPECT_GE(before[1]->MovePointY(), 0);
  EXPECT_LT(before[1]->MovePointY(), 320);
}

// A party of one or two lines up its last member by confirm: the later slots list
// only "nobody" and the line-up goes on to the turn menu.
TEST_F(BattleMenuTest, ASmallPartyLinesUpItsLastMemberByConfirm) {
  for (int members : {1, 2, 3}) {
    SCOPED_TRACE(members);
    SetParty(members);
    StartLineup();
    for (int slot = 0; slot < 3; ++slot) {
      ASSERT_EQ(b.phase, 8 + slot);
      // The first entry: the next member, or "nobody" once the bench is empty.
      EXPECT_EQ(Codes().size(), size_t(std::max(members - slot, 0) + 1));
      Choose(MENU_BENCH);
      if (slot < 2) EXPECT_EQ(b.phase, 9 + slot) << "the line-up goes on";
    }
    EXPECT_EQ(b.phase, 2);
    for (int sl = 0; sl < 3; ++sl) EXPECT_EQ(b.stage[sl], sl < members ? &b.party[sl] : nullptr);
    CloseAll();
  }
}

TEST_F(BattleMenuTest, NobodyLeftForTheStageIsDefeat) {
  StartTurnMenu();
  s.currentBgm = 8;
  for (CBattleUnit& u : b.party) u.hp = 0;
  Choose(MENU_SWAP);
  EXPECT_EQ(b.phase, 512);
  EXPECT_EQ(s.currentBgm, 0) << "the music is silenced";
}

TEST_F(BattleMenuTest, RetryEntryOffersThePromptAndYesRestartsTheBattle) {
  SetWindowOverride(WND_RETRY, nullptr);
  StartTurnMenu();
  b.enemies[0].known[kKnownDefeated] = true;
  Choose(MENU_RETRY);
  ASSERT_NE(s.topWindow, nullptr);
  EXPECT_EQ(s.topWindow->type, WND_RETRY);
  EXPECT_EQ(s.topWindow->cursor, 0) << "on the answer that keeps fighting";
  // The enemy knowledge is written before the prompt shows.
  std::vector<uint8_t> file = testutil::ReadFile(dir.path() + "/data/enemy/enemy001.ene");
  ASSERT_GE(file.size(), 1956u);
  EXPECT_EQ(unittest::WordAt(file, 1952), 10);

  // Yes: the battle starts over at the transition's switch step.
  b.turn = 5;
  b.enemies[1].hp = 1;
  Press(BTN_UP);
  Press(BTN_C);
  EXPECT_EQ(s.transitionCounter, 1);
  gGame.Draw();
  EXPECT_EQ(s.topWindow, nullptr);
  for (int frame = 0; frame < 60 && b.phase != 1; ++frame) gGame.Update();
  EXPECT_EQ(b.phase, 1);
  EXPECT_EQ(b.turn, 1);
  EXPECT_EQ(b.partyReady, 0);
  EXPECT_EQ(b.enemies[1].GetHp(), b.enemies[1].MaxHp());
}

TEST_F(BattleMenuTest, RetryDeclinedLeavesTheTurnMenu) {
  SetWindowOverride(WND_RETRY, nullptr);
  StartTurnMenu();
  Choose(MENU_RETRY);
  Press(BTN_C);
  gGame.Draw();
  EXPECT_EQ(s.topWindow, nullptr);
  EXPECT_EQ(s.transitionCounter, 0);
  EXPECT_EQ(b.phase, 2);
  gGame.Update();
  EXPECT_EQ(b.phase, 2);
}

TEST_F(BattleMenuTest, CursorWrapsOverTheEntries) {
  StartBattle();  // five entries
  struct Case {
    int button;
    int presses;
    int cursor;
  } cases[] = {{BTN_UP, 1, 4}, {BTN_DOWN, 4, 4}, {BTN_DOWN, 5, 0}, {BTN_UP, 6, 4}};
  for (const Case& c : cases) {
    b.menuCursor = 0;
    Press(c.button, c.presses);
    EXPECT_EQ(b.menuCursor, c.cursor);
    EXPECT_EQ(Effects(), std::vector<int>(c.presses, SE_CURSOR));
  }
}

TEST_F(BattleMenuTest, MenusTakeNoButtonsDuringTheFight) {
  StartTurnMenu();
  const std::vector<int> codes = Codes();
  b.phase = 32;
  for (int button : {BTN_DOWN, BTN_C, BTN_Z}) b.ButtonDown(button);
  b.MenuHelp();
  EXPECT_EQ(b.phase, 32);
  EXPECT_EQ(b.menuCursor, 0);
  EXPECT_EQ(Codes(), codes);
  EXPECT_TRUE(Effects().empty());
  EXPECT_TRUE(OpenedScreens().empty());
}

}  // namespace
