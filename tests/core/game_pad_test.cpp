// The game object's gamepad: game buttons with auto-repeat and the raw pad
// codes, from hold counters polled off a fake controller frame by frame.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <ostream>
#include <vector>

#include "core/game.h"
#include "framework/dx_system.h"
#include "platform/input.h"

namespace {

struct Event {
  int frame;
  int button;
  bool down;
  bool operator==(const Event&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Event& e) {
  return os << "{frame " << e.frame << (e.down ? ", down " : ", up ") << e.button << "}";
}

std::vector<Event>* gEvents = nullptr;
int gFrame = 0;
void Record(int button, bool down) { gEvents->push_back({gFrame, button, down}); }

// Runs the game object with no scene (mode outside field and battle) and no
// window, so that only the button routing is exercised.
class GamePad : public ::testing::Test {
 protected:
  void SetUp() override {
    hadInput_ = gDx.dinput != nullptr;
    wasActive_ = gDx.active;
    std::memset(&fake_, 0, sizeof fake_);
    fake_.joystickAttached = true;
    plat::SetFakeInput(&fake_);
    gDx.ReleaseInput();
    ClearCounters();
    gDx.InitInput(nullptr, nullptr);
    gDx.active = 1;

    std::copy(std::begin(gPadMap), std::end(gPadMap), savedMap_);
    static const int kDefaultMap[11] = {3, 0, 1, 2, 4, 5, 6, 7, 8, 9, 10};
    std::copy(std::begin(kDefaultMap), std::end(kDefaultMap), gPadMap);
    savedMode_ = gGame.mode;
    savedWindow_ = gGame.state.topWindow;
    savedTransition_ = gGame.state.transitionCounter;
    savedPlayTime_ = gGame.state.playTime;
    gGame.mode = -1;
    gGame.state.topWindow = nullptr;
    gGame.state.transitionCounter = 0;
    gGame.state.playTime = 1;  // keeps the sound library's tick out of these short runs

    gEvents = &events_;
    gFrame = 0;
    gButtonObserver = Record;
  }
  void TearDown() override {
    gButtonObserver = nullptr;
    gEvents = nullptr;
    gGame.mode = savedMode_;
    gGame.state.topWindow = savedWindow_;
    gGame.state.transitionCounter = savedTransition_;
    gGame.state.playTime = savedPlayTime_;
    std::copy(std::begin(savedMap_), std::end(savedMap_), gPadMap);
    gDx.ReleaseInput();
    plat::SetFakeInput(nullptr);
    ClearCounters();
    if (hadInput_) gDx.InitInput(nullptr, nullptr);
    gDx.active = wasActive_;
  }
  // Starts a case afresh: nothing held, nothing recorded.
  void Reset() {
    ClearCounters();
    events_.clear();
  }
  static void ClearCounters() {
    std::memset(gDx.keyCount, 0, sizeof gDx.keyCount);
    std::memset(gDx.mouseCount, 0, sizeof gDx.mouseCount);
    std::memset(gDx.padCount, 0, sizeof gDx.padCount);
  }

  // Frames 1 to `frames`: `hold` sets what is held in that frame (everything
  // else is released), then the input is polled and the game updated.
  std::vector<Event> Run(int frames, const std::function<void(int frame, plat::FakeInput&)>& hold) {
    for (int f = 1; f <= frames; ++f) {
      std::memset(fake_.axes, 0, sizeof fake_.axes);
      std::memset(fake_.buttons, 0, sizeof fake_.buttons);
      hold(f, fake_);
      gFrame = f;
      gDx.PollInput();
      gGame.Update();
    }
    return events_;
  }
  static std::vector<int> Frames(const std::vector<Event>& events, int button, bool down) {
    std::vector<int> frames;
    for (const Event& e : events)
      if (e.button == button && e.down == down) frames.push_back(e.frame);
    return frames;
  }

  std::vector<Event> events_;

 private:
  plat::FakeInput fake_;
  bool hadInput_ = false;
  uint8_t wasActive_ = 0;
  int savedMap_[11];
  int savedMode_ = 0;
  CWindow* savedWindow_ = nullptr;
  int savedTransition_ = 0;
  int savedPlayTime_ = 0;
};

void HoldButton(plat::FakeInput& f, int n) { f.buttons[n] = 1; }

// Each input of the default map, held for frames 1 to 40 and released in 41.
TEST_F(GamePad, HeldInputFiresThenRepeatsEveryOtherFrameAfter32) {
  struct Case {
    const char* name;
    void (*hold)(plat::FakeInput& f);
    int button;
    int raw;  // raw pad code of that frame's press, -1 for stick directions
  } cases[] = {
      {"stick down", [](plat::FakeInput& f) { f.axes[1] = 32767; }, BTN_DOWN, -1},
      {"stick left", [](plat::FakeInput& f) { f.axes[0] = -32768; }, BTN_LEFT, -1},
      {"stick up", [](plat::FakeInput& f) { f.axes[1] = -32768; }, BTN_UP, -1},
      {"stick right", [](plat::FakeInput& f) { f.axes[0] = 32767; }, BTN_RIGHT, -1},
      {"pad button 0", [](plat::FakeInput& f) { HoldButton(f, 0); }, BTN_C, BTN_PAD_BASE + 4},
      {"pad button 3", [](plat::FakeInput& f) { HoldButton(f, 3); }, BTN_A, BTN_PAD_BASE + 7},
      {"pad button 6", [](plat::FakeInput& f) { HoldButton(f, 6); }, BTN_SPACE, BTN_PAD_BASE + 10},
  };
  for (const Case& c : cases) {
    Reset();
    std::vector<Event> got = Run(41, [&](int frame, plat::FakeInput& f) {
      if (frame <= 40) c.hold(f);
    });
    std::vector<Event> want;
    for (int frame : {1, 33, 35, 37, 39}) {
      want.push_back({frame, c.button, true});
      if (frame == 1 && c.raw >= 0) want.push_back({frame, c.raw, true});
    }
    want.push_back({41, c.button, false});
    EXPECT_EQ(got, want) << c.name;
  }
}

TEST_F(GamePad, MostRecentlyPressedHeldButtonWins) {
  // Stick down from frame 1 to 60; C (pad button 0) from frame 10 to 50.
  std::vector<Event> got = Run(60, [](int frame, plat::FakeInput& f) {
    f.axes[1] = 32767;
    if (frame >= 10 && frame <= 50) HoldButton(f, 0);
  });
  // Down only on its first frame while C is the newer press; C's own count
  // reaches 33 in frame 42.
  EXPECT_EQ(Frames(got, BTN_DOWN, true), (std::vector<int>{1, 51, 53, 55, 57, 59}));
  EXPECT_EQ(Frames(got, BTN_C, true), (std::vector<int>{10, 42, 44, 46, 48, 50}));
  EXPECT_EQ(Frames(got, BTN_C, false), (std::vector<int>{51}));
  EXPECT_EQ(Frames(got, BTN_PAD_BASE + 4, true), (std::vector<int>{10}));
  EXPECT_TRUE(Frames(got, BTN_DOWN, false).empty());
}

TEST_F(GamePad, PressedTogetherTheLowerButtonFires) {
  // Z (pad button 1) and C (pad button 0) from frame 1; C let go in frame 36.
  std::vector<Event> got = Run(40, [](int frame, plat::FakeInput& f) {
    HoldButton(f, 1);
    if (frame <= 35) HoldButton(f, 0);
  });
  EXPECT_EQ(Frames(got, BTN_C, true), (std::vector<int>{1, 33, 35}));
  // Z fires only once it is the newest held button, and then on its odd counts.
  EXPECT_EQ(Frames(got, BTN_Z, true), (std::vector<int>{37, 39}));
  // Both raw codes in the first frame, after the game button, in rising order.
  std::vector<Event> first(got.begin(), got.begin() + 3);
  EXPECT_EQ(first, (std::vector<Event>{{1, BTN_C, true}, {1, BTN_PAD_BASE + 4, true}, {1, BTN_PAD_BASE + 5, true}}));
}

TEST_F(GamePad, RawCodesFireOnceAndNeverRepeat) {
  struct Case {
    int padButton;
    std::vector<Event> want;
  } cases[] = {
      // Outside the default map: only its raw code, once.
      {7, {{1, BTN_PAD_BASE + 11, true}}},
      {15, {{1, BTN_PAD_BASE + 19, true}}},
      // Raw codes stop at the controller's 16th button.
      {16, {}},
      {31, {}},
  };
  for (const Case& c : cases) {
    Reset();
    std::vector<Event> got = Run(40, [&](int, plat::FakeInput& f) { HoldButton(f, c.padButton); });
    EXPECT_EQ(got, c.want) << "pad button " << c.padButton;
  }
}

TEST_F(GamePad, PlayerAssignmentPicksThePadInput) {
  struct Case {
    const char* name;
    int mapEntry;  // gPadMap[4], the confirm button
    int padButton;
    std::vector<int> confirmFrames;
  } cases[] = {
      {"button 15 assigned", 19, 15, {1, 33, 35}},
      {"unreadable entry (-1)", -1, 0, {}},
      {"entry past the table", 36, 0, {}},
  };
  for (const Case& c : cases) {
    Reset();
    gPadMap[4] = c.mapEntry;
    std::vector<Event> got = Run(35, [&](int, plat::FakeInput& f) { HoldButton(f, c.padButton); });
    EXPECT_EQ(Frames(got, BTN_C, true), c.confirmFrames) << c.name;
    EXPECT_EQ(Frames(got, BTN_PAD_BASE + 4 + c.padButton, true), std::vector<int>{1}) << c.name;
  }
}

TEST_F(GamePad, ReleaseGivesButtonUpInItsFrame) {
  // Held 1 to 3, released in 4, pressed again 5 to 6: the new press reads 0
  // in frame 5 and fires in frame 6.
  std::vector<Event> got = Run(7, [](int frame, plat::FakeInput& f) {
    if (frame <= 3 || frame >= 5) HoldButton(f, 1);
  });
  EXPECT_EQ(got, (std::vector<Event>{{1, BTN_Z, true},
                                     {1, BTN_PAD_BASE + 5, true},
                                     {4, BTN_Z, false},
                                     {6, BTN_Z, true},
                                     {6, BTN_PAD_BASE + 5, true}}));
}

}  // namespace
