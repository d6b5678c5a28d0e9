// Shared by the battle menu tests: a battle started from the game state's hand-over
// fields with a party of chosen size and two enemies from files written by the test,
// driven through the game object's buttons, with the effects it played, the menu's
// codes and what the menu box drew.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "battle/battle.h"
#include "battle/battle_menus.h"
#include "core/game.h"
#include "core/sound_effects.h"
#include "core/window_dispatch.h"
#include "framework/dx_system.h"
#include "platform/draw_log.h"
#include "tests/battle/unit_fixture.h"
#include "tests/common/picture_files.h"
#include "tests/common/fixtures.h"
#include "tests/core/tonvox_recorder.h"

namespace bmenutest {

struct Opened {
  int type;
  int argument;
};
inline std::vector<Opened>& OpenedScreens() {
  static std::vector<Opened> v;
  return v;
}
// Stands in for the screens the menus open: records the type and the argument.
inline const WindowOverride kRecordingScreen = {
    [](CGameState*, CWindow* w, int argument) { OpenedScreens().push_back({w->type, argument}); }, nullptr,
    nullptr};
inline const int kRecordedTypes[] = {WND_MEMBER_LIST, WND_ITEM_LIST, WND_LINEUP,      WND_SAVE_SLOTS,
                                     WND_HELP,        WND_UNIT_STATUS, WND_SKILL_DETAIL};

struct Text {
  std::string text;
  int x, y;
  uint32_t color;
  bool rightAligned;
  bool operator==(const Text&) const = default;
};
inline std::ostream& operator<<(std::ostream& o, const Text& t) {
  return o << "\"" << t.text << "\" " << (t.rightAligned ? "right " : "at ") << t.x << "," << t.y << " colour "
           << std::hex << t.color << std::dec;
}

class BattleMenuTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    gDx.Init(nullptr, nullptr);
    gDx.CreateTextFont(0, 15, " ");
  }

  void SetUp() override {
    std::srand(11);
    CloseAll();
    for (int t : kRecordedTypes) SetWindowOverride(t, &kRecordingScreen);
    OpenedScreens().clear();
    unittest::WriteEnemy(dir, 1, unittest::PlainEnemy());
    unittest::WriteEnemy(dir, 2, unittest::PlainEnemy());
    s.enemyIds[0] = 101;
    s.enemyIds[1] = 102;
    s.enemyIds[2] = 100;  // empty
    s.battleCondition = 0;
    s.battleKind = 0;
    s.battlefieldId = 0;
    s.battleSpeed = 2;
    s.formation = 0;
    s.soundOn = 1;
    s.musicOn = 1;
    s.currentBgm = 0;
    s.transitionCounter = 0;
    s.nextMode = MODE_BATTLE;
    SetParty(4);
    dir.Write("data\\bmenuicons", testutil::MakeBmp(64, 64, 24, [](int, int) { return 0xFFFFFFu; }));
    gDx.LoadTexture(&b.iconTexture, "data\\bmenuicons", 0xFF008080);
  }

  void TearDown() override {
    CloseAll();
    b.iconTexture.Release();
    for (int t : kRecordedTypes) SetWindowOverride(t, nullptr);
    SetWindowOverride(WND_RETRY, nullptr);
    plat::SetDrawLogging(false);
    plat::ClearDrawLog();
    s.transitionCounter = 0;
    s.nextMode = MODE_FIELD;
    gGame.mode = MODE_FIELD;
    for (int i = 0; i < 8; ++i) s.party[i] = -1;
  }

  // Party slots 0..n-1 hold characters 0..n-1, without equipment.
  void SetParty(int n) {
    for (int i = 0; i < 8; ++i) {
      s.party[i] = int8_t(i < n ? i : -1);
      s.partyWeapon[i] = 255;
      for (int& e : s.partyEquip[i]) e = -1;
    }
  }

  static void CloseAll() {
    gGame.state.CloseWindows(-3);
    gGame.state.DrawWindows();
  }

  // Starts the battle and runs its first frame: the preparation menu.
  void StartBattle() {
    gGame.mode = MODE_BATTLE;
    b.Start(&s);
    gGame.Update();
    ASSERT_EQ(b.phase, 1);
    Effects();
  }
  // Preparation menu, then the start-battle entry: the line-up of the first slot.
  void StartLineup() {
    StartBattle();
    Choose(MENU_START);
    ASSERT_EQ(b.phase, 8);
    Effects();
  }
  // The first three living party members on the stage; the turn menu.
  void StartTurnMenu() {
    StartLineup();
    Press(BTN_Z);
    ASSERT_EQ(b.phase, 2);
    Effects();
  }

  static void Press(int button, int times = 1) {
    for (int i = 0; i < times; ++i) gGame.ButtonDown(button);
  }

  std::vector<int> Codes() const {
    std::vector<int> out;
    for (int i = 0; i < b.menuCount; ++i) out.push_back(b.MenuCodeAt(i));
    return out;
  }
  int RowOf(int code) const {
    for (int i = 0; i < b.menuCount; ++i)
      if (b.MenuCodeAt(i) == code) return i;
    return -1;
  }
  // Moves the cursor down to the entry and confirms it.
  void Choose(int code) {
    int row = RowOf(code);
    ASSERT_GE(row, 0) << "no entry " << code;
    while (b.menuCursor != row) Press(BTN_DOWN);
    Effects();
    Press(BTN_C);
  }

  // The sound effects played since the last call (effect n plays on channel n + 8).
  static std::vector<int> Effects() {
    std::vector<int> out;
    for (int c : testutil::PlayedChannels())
      if (c >= 8) out.push_back(c - 8);
    testutil::ClearSoundCalls();
    return out;
  }

  // The menu box alone, drawn as the scene draws it; answers its texts.
  std::vector<Text> DrawMenu() {
    plat::SetDrawLogging(true);
    gDx.BeginFrame();
    plat::ClearDrawLog();
    b.DrawMenu();
    std::vector<Text> out;
    for (const plat::DrawRecord& d : plat::DrawLog()) {
      if (d.kind != plat::DrawRecord::kText) continue;
      bool right = (d.format & DT_RIGHT) != 0;
      out.push_back({d.text, right ? d.dst[2] : d.dst[0], d.dst[1], d.color[0], right});
    }
    gDx.EndFrame();
    plat::SetDrawLogging(false);
    return out;
  }
  static bool Contains(const std::vector<Text>& texts, const Text& t) {
    for (const Text& x : texts)
      if (x == t) return true;
    return false;
  }
  static std::string NameOf(CBattleUnit* u) {
    char buf[64] = {};
    u->GetName(buf);
    return buf;
  }

  testutil::TempDir dir;
  CGameState& s = gGame.state;
  CBattle& b = gGame.battle;
};

}  // namespace bmenutest
