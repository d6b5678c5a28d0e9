// A field for the skill tests: an open map (with cells a test may set), a
// script whose trigger table maps every touch and skill trigger to its own
// number so the queue shows what fired, and the player standing on a tile.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "tests/core/tonvox_recorder.h"
#include "tests/field/field_fixture.h"
#include "tests/common/close_windows.h"

namespace skilltest {

class FieldSkillTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { fieldtest::InitGraphics(); }
  void SetUp() override { s.autoSave = 0; }
  void TearDown() override { CloseAllWindows(); }

  void CloseAllWindows() { testutil::CloseAllWindows(&s); }

  // Map 1 of w x h tiles, the player on (x, y) facing dir.
  void Start(int mapW, int mapH, int x, int y, int dir, const fieldtest::CellFn& cell = nullptr) {
    if (cell)
      w.WriteMap(1, mapW, mapH, cell);
    else
      w.WriteMap(1, mapW, mapH);
    w.WriteTriggerRange(1, 100, 799);
    w.Load(1, x, y);
    w.Player().dir = dir;
    testutil::ClearSoundCalls();
  }

  // The A key holding skill n, pressed between frames.
  void Press(int skill) {
    s.fieldSkillKey[0] = int8_t(skill);
    f.ButtonDown(BTN_A);
  }

  // Triggers fired since the last pending-events step, at or above `from`.
  std::vector<int> Fired(int from = 400) const {
    std::vector<int> out;
    for (int c : fieldtest::QueuedCommands(f))
      if (c >= from) out.push_back(c);
    return out;
  }

  // Sound effect n plays on channel n + 8.
  static std::vector<int> Effects() {
    std::vector<int> out;
    for (int c : testutil::PlayedChannels())
      if (c >= 8) out.push_back(c - 8);
    return out;
  }

  // A character of the script standing on a tile.
  void Place(int i, int x, int y, bool solid) { f.chars[i].Init(x, y, 0, 1, solid, 1, 0, 0); }

  CMapChar& Object() { return f.chars[kSkillObjectChar]; }

  fieldtest::FieldWorld w;
  CField& f = *w.field;
  CGameState& s = *w.state;
};

}  // namespace skilltest
