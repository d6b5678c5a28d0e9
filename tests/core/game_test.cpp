#include <gtest/gtest.h>

#include <vector>

#include "battle/battle.h"
#include "core/game.h"
#include "framework/dx_system.h"
#include "platform/window.h"
#include "tests/common/close_windows.h"

namespace {

// Leaves the global game as it found it: no windows, field mode, no transition.
class GameTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    CGameState& s = gGame.state;
    testutil::CloseAllWindows(&s);
    s.transitionCounter = 0;
    s.transitionKind = 0;
    s.nextMode = MODE_FIELD;
    s.mapLoadPending = 0;
    gGame.mode = MODE_FIELD;
    gGame.updateEnabled = 1;
    plat::Message m;
    while (plat::PeekMessage(&m)) {
    }
  }
  // Whether the scene would update in this frame, as CGame::Update decides it.
  static bool SceneRan() { return gGame.updateEnabled && gGame.state.topWindow == nullptr; }
};

TEST_F(GameTest, MapChangeTimeline) {
  CGameState& s = gGame.state;
  s.nextMode = MODE_FIELD;
  s.nextMap = 3;
  s.mapLoadPending = 1;
  s.transitionKind = 0;
  s.transitionCounter = 1;
  std::vector<int> ran;
  for (int update = 1; update <= 50; ++update) {
    gGame.Update();
    if (SceneRan()) ran.push_back(update);
    if (update == 22) EXPECT_EQ(s.mapLoadPending, 1);
    if (update == 23) EXPECT_EQ(s.mapLoadPending, 0);  // loaded at the switch
  }
  // The scene runs only in the switch (23rd) and the last (48th) update, then always.
  EXPECT_EQ(ran, (std::vector<int>{23, 48, 49, 50}));
  EXPECT_EQ(s.transitionCounter, 0);
  EXPECT_EQ(gGame.mode, MODE_FIELD);
}

TEST_F(GameTest, BattleStartEndsTheTransitionAtTheSwitch) {
  CGameState& s = gGame.state;
  s.nextMode = MODE_BATTLE;
  s.transitionKind = 1;
  s.transitionCounter = 1;
  for (int update = 1; update <= 22; ++update) {
    gGame.Update();
    EXPECT_FALSE(SceneRan()) << update;
    EXPECT_EQ(gGame.mode, MODE_FIELD);
  }
  gGame.Update();
  EXPECT_EQ(gGame.mode, MODE_BATTLE);
  EXPECT_EQ(s.transitionCounter, 0);  // no opening wipe
  EXPECT_TRUE(SceneRan());
  EXPECT_EQ(gGame.battle.state, &s);  // CBattle::Start was given the state
}

// The story's last command: at the switch step the finished game is put away. A new game
// from the title then starts from nothing of it, and no autosave can write over its slot;
// the player's settings stay.
TEST_F(GameTest, ReturnToTitleLeavesANewGameUnderTheKeptSettings) {
  CGameState& s = gGame.state;
  s.money = 500;
  s.variables[200] = 9;
  s.party[1] = 3;
  s.owned[5] = 2;
  s.fieldSkillLearned[4] = 1;
  s.startTileX = 7;
  s.lastSaveSlot = 2;
  s.musicOn = 0;
  s.battleSpeed = 4;
  s.keepSettingsOnLoad = 1;
  s.titlePending = 1;
  s.nextMode = MODE_FIELD;
  s.transitionKind = 0;
  s.transitionCounter = 1;
  for (int update = 1; update <= 22; ++update) gGame.Update();
  EXPECT_EQ(s.money, 500) << "nothing changes before the switch";
  gGame.Update();
  ASSERT_NE(s.topWindow, nullptr);
  EXPECT_EQ(s.topWindow->type, WND_START_MENU);
  EXPECT_EQ(s.titlePending, 0);
  EXPECT_EQ(gGame.mode, MODE_FIELD);
  EXPECT_EQ(s.money, 0);
  EXPECT_EQ(s.variables[200], 0);
  EXPECT_EQ(s.party[1], -1);
  EXPECT_EQ(s.owned[5], 0);
  EXPECT_EQ(s.fieldSkillLearned[4], 0);
  EXPECT_EQ(s.fieldSkillLearned[0], 1);
  EXPECT_EQ(s.startTileX, CGameProgress().startTileX);
  EXPECT_EQ(s.lastSaveSlot, -1);
  EXPECT_EQ(s.musicOn, 0);
  EXPECT_EQ(s.battleSpeed, 4);
  EXPECT_EQ(s.keepSettingsOnLoad, 1);
  EXPECT_EQ(s.currentBgm, 0);
  s.musicOn = 1;
  s.battleSpeed = 2;
  s.keepSettingsOnLoad = 0;
}

TEST_F(GameTest, EscOpensTheQuitConfirmationAndASecondEscQuits) {
  CGameState& s = gGame.state;
  s.transitionCounter = 5;  // also during a transition
  gGame.ButtonDown(BTN_ESC);
  ASSERT_NE(s.topWindow, nullptr);
  EXPECT_EQ(s.topWindow->type, WND_QUIT_CONFIRM);
  plat::Message m;
  EXPECT_FALSE(plat::PeekMessage(&m));  // nothing posted yet
  gGame.ButtonDown(BTN_ESC);
  ASSERT_TRUE(plat::PeekMessage(&m));
  EXPECT_EQ(m.message, uint32_t(plat::MSG_DESTROY));
  EXPECT_EQ(s.topWindow->type, WND_QUIT_CONFIRM);  // the second Esc opened nothing
  EXPECT_EQ(s.topWindow->previous, nullptr);
}

}  // namespace
