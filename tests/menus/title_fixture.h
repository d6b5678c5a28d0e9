// Shared by the title, save-screen and settings tests: the game object driven by
// button presses, frames and draws in a temporary working directory, with the
// texts each draw showed and the sound effects the screens played.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "core/game.h"
#include "core/tables.h"
#include "core/window_dispatch.h"
#include "framework/dx_system.h"
#include "platform/draw_log.h"
#include "platform/files.h"
#include "tests/common/fixtures.h"
#include "tests/core/tonvox_recorder.h"

namespace titletest {

// A text record: left texts by their left edge, right-aligned ones by their right edge.
struct Text {
  std::string text;
  int x, y;
  bool rightAligned;
  bool operator==(const Text&) const = default;
};
inline std::ostream& operator<<(std::ostream& o, const Text& t) {
  return o << "\"" << t.text << "\" " << (t.rightAligned ? "right " : "at ") << t.x << "," << t.y;
}

// A screen the tests open in place of the real one, recording its type and argument.
struct Opened {
  int type;
  int argument;
};
inline std::vector<Opened>& OpenedScreens() {
  static std::vector<Opened> v;
  return v;
}
inline const WindowOverride kRecordingScreen = {
    [](CGameState*, CWindow* w, int argument) { OpenedScreens().push_back({w->type, argument}); }, nullptr,
    nullptr};

class ScreenTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    gDx.Init(nullptr, nullptr);
    gDx.CreateTextFont(0, 15, " ");
  }

  void SetUp() override {
    CloseAll();
    std::memcpy(heroName, gCharacterTable[0].name, sizeof heroName);
    heroMale = gCharacterTable[0].male;
    std::memcpy(padMap, gPadMap, sizeof padMap);
    CGameState& st = gGame.state;
    st.musicOn = 1;
    st.soundOn = 1;
    st.battleSpeed = 2;
    st.battleCamera = 1;
    st.hiSpeedRate = 0;
    st.autoSave = 2;
    st.countDisplay = 1;
    st.keepSettingsOnLoad = 0;
    st.lastSaveSlot = -1;
    st.location = -1;
    st.playTime = 0;
    st.money = 0;
    st.nextMap = 0;
    st.nextMode = MODE_FIELD;
    st.mapLoadPending = 0;
    st.transitionCounter = 0;
    st.transitionKind = 0;
    st.currentBgm = 0;
    st.resumeBgm = 0;
    for (int& c : st.bgmCache) c = 0;
    gGame.mode = MODE_FIELD;
    gGame.updateEnabled = 1;
    OpenedScreens().clear();
    testutil::ClearSoundCalls();
  }

  void TearDown() override {
    CloseAll();
    SetWindowOverride(WND_HELP, nullptr);
    plat::SetDrawLogging(false);
    plat::ClearDrawLog();
    std::memcpy(gCharacterTable[0].name, heroName, sizeof heroName);
    gCharacterTable[0].male = heroMale;
    std::memcpy(gPadMap, padMap, sizeof padMap);
    gGame.state.transitionCounter = 0;
  }

  static void CloseAll() {
    gGame.state.CloseWindows(-3);
    gGame.state.DrawWindows();
  }

  static void Press(int button, int times = 1) {
    for (int i = 0; i < times; ++i) gGame.ButtonDown(button);
  }

  // One frame of the loop: update, then draw.
  static void Frame() {
    gGame.Update();
    DrawFrame();
  }

  // A draw of the whole frame; answers the texts it showed.
  static std::vector<Text> DrawFrame() {
    plat::SetDrawLogging(true);
    gDx.BeginFrame();
    plat::ClearDrawLog();
    gGame.Draw();
    std::vector<Text> out;
    for (const plat::DrawRecord& d : plat::DrawLog()) {
      if (d.kind != plat::DrawRecord::kText) continue;
      bool right = (d.format & DT_RIGHT) != 0;
      out.push_back({d.text, right ? d.dst[2] : d.dst[0], d.dst[1], right});
    }
    gDx.EndFrame();
    plat::SetDrawLogging(false);
    return out;
  }

  // The sound effects played since the last call (effect n plays on channel n + 8).
  static std::vector<int> Effects() {
    std::vector<int> out;
    for (int c : testutil::PlayedChannels())
      if (c >= 8) out.push_back(c - 8);
    testutil::ClearSoundCalls();
    return out;
  }

  static CWindow* Top() { return gGame.state.topWindow; }
  static int TopType() { return Top() ? Top()->type : -1; }

  // Texts of one draw that are found in `texts`, in their order.
  static bool Contains(const std::vector<Text>& texts, const Text& t) {
    for (const Text& x : texts)
      if (x == t) return true;
    return false;
  }

  testutil::TempDir dir;
  CGameState& s = gGame.state;

 private:
  char heroName[kTableTextSize];
  uint8_t heroMale;
  int padMap[11];
};

}  // namespace titletest
