// Scripts for the interpreter tests: compiled from the readable language by the
// content compiler, or written word by word where a file must hold what the
// compiler refuses. Each test runs them on a 20x15 map in its own folder.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/window_dispatch.h"
#include "field/event_file.h"
#include "tests/core/tonvox_recorder.h"
#include "tests/field/field_fixture.h"
#include "tools/event_script.h"
#include "tests/common/close_windows.h"

namespace eventtest {

// Script sources are UTF-8 whatever the execution character set.
inline std::string U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

constexpr int32_t T = kEventTerminator;
constexpr int32_t kAdd = kEventOpAdd;
constexpr int32_t kSub = kEventOpSub;
constexpr int32_t kMul = kEventOpMul;
constexpr int32_t kDiv = kEventOpDiv;
constexpr int32_t kMod = kEventOpMod;
constexpr int32_t VarWord(int i) { return int32_t(0xFFFE0000u | uint32_t(i)); }

// fileName places the script for its include lines.
inline std::vector<int32_t> Compile(const std::string& source, const std::string& fileName = "test.txt") {
  std::vector<int32_t> words;
  std::vector<std::string> errors;
  const bool ok = content::CompileEventScript(source, fileName, &words, &errors);
  std::string all;
  for (const std::string& e : errors) all += e + "\n";
  EXPECT_TRUE(ok) << all;
  return words;
}

// Sound effect n plays on channel n + 8.
inline std::vector<int> EffectsPlayed() {
  std::vector<int> out;
  for (int c : testutil::PlayedChannels())
    if (c >= 8) out.push_back(c - 8);
  return out;
}

// Windows opened by the commands, recorded instead of run.
inline std::vector<std::pair<int, int>>& Opened() {
  static std::vector<std::pair<int, int>> opened;
  return opened;
}
inline const WindowOverride kRecordWindow = {
    [](CGameState*, CWindow* win, int argument) { Opened().push_back({win->type, argument}); }, nullptr, nullptr};
inline constexpr int kRecordedWindows[] = {WND_MARKET,        WND_DONATE,       WND_MEMBER_CHANGE,
                                           WND_DUAL_PARTY,    WND_JOIN_REPLACE, WND_ITEM_DETAIL,
                                           WND_HELP,          WND_MAIN_MENU};

class EventTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { fieldtest::InitGraphics(); }
  void SetUp() override {
    w.state->autoSave = 0;
    w.WriteMap(1, 20, 15);
    for (int t : kRecordedWindows) SetWindowOverride(t, &kRecordWindow);
    Opened().clear();
    testutil::ClearSoundCalls();
  }
  void TearDown() override {
    CloseAllWindows();
    for (int t : kRecordedWindows) SetWindowOverride(t, nullptr);
  }
  void CloseAllWindows() { testutil::CloseAllWindows(w.state.get()); }

  // The script of map 1, compiled; Run also loads the map with the player on (5, 5),
  // which runs the load trigger's script in the load's first update.
  void Script(const std::string& source, int map = 1, const std::string& fileName = "test.txt") {
    w.dir.WriteWords(fieldtest::EventPath(map), Compile(source, fileName));
  }
  void Run(const std::string& source) {
    Script(source);
    w.Load(1, 5, 5);
  }
  // An event file written word by word: trigger pairs, the terminator, records.
  void RunWords(const std::vector<int32_t>& words) {
    w.dir.WriteWords(fieldtest::EventPath(1), words);
    w.Load(1, 5, 5);
  }
  int Var(int i) const { return w.state->variables[i]; }
  // Whether a script is still waiting in the queue.
  bool Waiting() const { return f.queue != nullptr; }

  fieldtest::FieldWorld w;
  CField& f = *w.field;
  CGameState& s = *w.state;
};

}  // namespace eventtest
