#include <gtest/gtest.h>

#include <vector>

#include "core/game.h"
#include "framework/dx_system.h"
#include "framework/framework.h"
#include "platform/clock.h"
#include "platform/window.h"

namespace {

// Runs frames of the real loop on a virtual clock.
class LoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::SetClock(&clock);
    saved = gGame.state.playTime;
    if (!gDx.initialised) gDx.Init(nullptr, nullptr);
    gFrameSkip = 0;
    gFrameTime = 16.66666666666;
  }
  void TearDown() override {
    plat::SetClock(nullptr);
    gFrameSkip = 0;
    gGame.state.playTime = saved;
  }
  // The frame start time after one more frame.
  double Frame() {
    RunOneFrame();
    return gFrameStart;
  }

  plat::VirtualClock clock;
  int saved = 0;
};

TEST_F(LoopTest, FramesStartSeventeenMillisecondsApart) {
  clock.Set(1000);
  gFrameStart = 1000;
  uint64_t updates = gUpdatesRun, draws = gDrawsRun;
  std::vector<double> starts;
  for (int i = 0; i < 4; ++i) starts.push_back(Frame());
  EXPECT_EQ(starts, (std::vector<double>{1017, 1034, 1051, 1068}));
  EXPECT_EQ(gUpdatesRun - updates, 4u);
  EXPECT_EQ(gDrawsRun - draws, 4u);
}

// Waiting for the next frame wakes the thread twice, not once a millisecond.
TEST_F(LoopTest, WaitSleepsInTwoSteps) {
  struct CountingClock : plat::VirtualClock {
    void Sleep(uint32_t ms) override {
      ++sleeps;
      VirtualClock::Sleep(ms);
    }
    int sleeps = 0;
  } counting;
  counting.Set(500);
  plat::SetClock(&counting);
  gFrameStart = 500;
  std::vector<double> starts;
  for (int i = 0; i < 3; ++i) {
    RunOneFrame();
    starts.push_back(gFrameStart);
  }
  plat::SetClock(&clock);
  EXPECT_EQ(starts, (std::vector<double>{517, 534, 551}));
  EXPECT_LE(counting.sleeps, 6);
}

TEST_F(LoopTest, LateFrameIsNotMadeUp) {
  clock.Set(0);
  gFrameStart = 0;
  EXPECT_EQ(Frame(), 17);
  clock.Advance(23);  // this frame's update and draw took until 40
  uint64_t updates = gUpdatesRun;
  EXPECT_EQ(Frame(), 40);  // starts at once, 40 ms after the previous start
  EXPECT_EQ(gUpdatesRun - updates, 1u);  // one update, no catching up
  EXPECT_EQ(Frame(), 57);
}

TEST_F(LoopTest, WaitEndsAcrossTheClockWrap) {
  clock.Set(0xFFFFFFFBu);  // 5 ms before the wrap
  gFrameStart = double(0xFFFFFFFBu);
  EXPECT_EQ(Frame(), 12);  // 17 ms later, past 2^32
  EXPECT_EQ(Frame(), 29);
}

TEST_F(LoopTest, FrameSkipSkipsDrawsUntilTheScheduleCatchesUp) {
  gFrameSkip = 1;
  clock.Set(0);
  gFrameStart = 0;
  Frame();  // on time: 17 ms
  EXPECT_EQ(clock.Now(), 17u);
  clock.Set(100);  // then the program stalls to 100 ms
  std::vector<bool> drawn;
  for (int i = 0; i < 6; ++i) {
    uint64_t d = gDrawsRun;
    Frame();
    drawn.push_back(gDrawsRun != d);
  }
  // Schedule points 33.3, 50, 66.7, 83.3 are a frame or more behind 100: updated
  // only; 100 is drawn; the next one waits for its time again.
  EXPECT_EQ(drawn, (std::vector<bool>{false, false, false, false, true, true}));
  EXPECT_NEAR(gFrameStart, 7 * 16.66666666666, 1e-6);
}

TEST_F(LoopTest, QueuedKeysAreAllDeliveredBeforeTheNextUpdate) {
  static std::vector<int> order;  // button codes, and 1000 + play time at each update
  order.clear();
  gButtonObserver = [](int b, bool down) {
    if (down) order.push_back(b);
  };
  plat::PostMessage(plat::MSG_KEYDOWN, 0x26);
  plat::PostMessage(plat::MSG_KEYDOWN, 0x27);
  plat::PostMessage(plat::MSG_KEYDOWN, 0x58);
  clock.Set(0);
  gFrameStart = 0;
  int before = gGame.state.playTime;
  ASSERT_TRUE(DrainMessages(nullptr));
  EXPECT_EQ(gGame.state.playTime, before);  // no update ran while draining
  EXPECT_EQ(order, (std::vector<int>{BTN_UP, BTN_RIGHT, BTN_X}));
  Frame();
  EXPECT_EQ(gGame.state.playTime, before + 1);
  gButtonObserver = nullptr;
}

TEST_F(LoopTest, QuitMessageEndsTheDrainWithItsCode) {
  plat::PostMessage(plat::MSG_DESTROY);  // what CDxSystem::Quit posts
  int code = -1;
  EXPECT_FALSE(DrainMessages(&code));
  EXPECT_EQ(code, 0);
}

}  // namespace
