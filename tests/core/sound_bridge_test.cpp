// The sound bridge against a recording stand-in of the sound library: effects and
// music reach the right channels, the two settings, and the music cache.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "core/game_state.h"
#include "framework/dx_system.h"
#include "tests/common/fixtures.h"
#include "tests/core/tonvox_recorder.h"

namespace {

using testutil::SoundCall;
using testutil::SoundCalls;
using Calls = std::vector<SoundCall>;

// The flag is false for effects and music alike: neither is expected to be streamed.
SoundCall Load(int channel, const std::string& path) { return {SoundCall::kLoad, channel, path, false}; }
SoundCall Play(int channel, bool loop) { return {SoundCall::kPlay, channel, "", loop}; }
SoundCall Stop(int channel) { return {SoundCall::kStop, channel}; }
SoundCall Unload(int channel) { return {SoundCall::kUnload, channel}; }

// Channels 0 to 7 in rising order, the run of stops expected before music starts or falls silent,
// and at the end of unloading.
Calls StopAllMusic() {
  Calls c;
  for (int i = 0; i < 8; ++i) c.push_back(Stop(i));
  return c;
}
// Takes the left list by value, so it can grow and be returned without changing the caller's copy.
Calls operator+(Calls a, const Calls& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A 24-bit BMP of the given square size, all one colour.
std::vector<uint8_t> SolidBmp(int side) {
  // BMP rows are padded to a multiple of four bytes: side 5 needs 15 bytes and takes 16, while
  // side 256 needs 768 and no padding.
  int rowBytes = (side * 3 + 3) & ~3;
  int dataSize = rowBytes * side;
  // 54 is the 14-byte file header plus the 40-byte info header; the pixels follow directly. Fields
  // not set below stay zero, which for compression means plain RGB.
  std::vector<uint8_t> b(54 + dataSize, 0);
  // BMP numbers are stored lowest byte first.
  auto put32 = [&](int at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
  };
  b[0] = 'B';
  b[1] = 'M';
  put32(2, uint32_t(b.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, side);
  put32(22, side);
  // One plane at 24 bits a pixel. Both are 16-bit fields whose high byte stays zero.
  b[26] = 1;
  b[28] = 24;
  put32(34, dataSize);
  for (int i = 54; i < int(b.size()); ++i) b[i] = 0x40;
  return b;
}

class SoundBridgeTest : public ::testing::Test {
 protected:
  // gDx is a global, so one set-up serves the whole suite.
  static void SetUpTestSuite() { gDx.Init(nullptr, nullptr); }
  void SetUp() override { testutil::ClearSoundCalls(); }
  std::unique_ptr<CGameState> state = std::make_unique<CGameState>();
};

TEST_F(SoundBridgeTest, LoadsTheEffectsWholeOnChannels8To39AndTheCursorSheet) {
  testutil::TempDir dir;
  dir.Write("data\\cursor", SolidBmp(256));
  EXPECT_TRUE(state->LoadSounds());

  Calls expected;
  char path[32];
  for (int n = 0; n < 32; ++n) {
    // Effect n sits on channel n + 8, clear of the eight music channels: effect 0 is 00.wav on
    // channel 8 and effect 31 is 31.wav on channel 39.
    std::snprintf(path, sizeof path, "data\\wave\\%02d.wav", n);
    expected.push_back(Load(n + 8, path));
  }
  EXPECT_EQ(SoundCalls(), expected);
  ASSERT_NE(state->cursorTexture.Entry(), nullptr);
  EXPECT_STREQ(state->cursorTexture.Entry()->name, "data\\cursor");
  // The handle lets go before the cache is emptied, so the sheet does not carry over into later
  // tests.
  state->cursorTexture.Release();
  FreeTextureCache();
}

TEST_F(SoundBridgeTest, MissingCursorSheetLeavesAnEmptyHandle) {
  FreeTextureCache();  // forget sheets loaded by earlier tests
  testutil::TempDir dir;  // no data folder at all
  EXPECT_TRUE(state->LoadSounds());  // the texture loader only refuses a null handle
  EXPECT_EQ(state->cursorTexture.Entry(), nullptr);
  EXPECT_EQ(SoundCalls().size(), 32u);
}

TEST_F(SoundBridgeTest, UnloadFreesTheEffectsThenStopsTheMusic) {
  // LoadSounds has not run on this state: the unload calls go out for all 32 channels whether or
  // not anything was loaded.
  state->UnloadSounds();
  Calls expected;
  for (int n = 0; n < 32; ++n) expected.push_back(Unload(n + 8));
  EXPECT_EQ(SoundCalls(), expected + StopAllMusic());
}

TEST_F(SoundBridgeTest, EffectPlaysOnceOnItsChannelOnlyWithTheSoundSettingOn) {
  struct Case {
    uint8_t soundOn;
    int effect;
    Calls expected;
  } cases[] = {
      {1, 0, {Play(8, false)}},
      {1, 12, {Play(20, false)}},
      {1, 31, {Play(39, false)}},
      {0, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "soundOn " << int(c.soundOn) << " effect " << c.effect);
    testutil::ClearSoundCalls();
    state->soundOn = c.soundOn;
    state->PlaySe(c.effect);
    EXPECT_EQ(SoundCalls(), c.expected);
  }
}

TEST_F(SoundBridgeTest, MusicRequests) {
  // One PlayBgm call and the sound calls it alone must cause. Positive music numbers load on
  // channel music % 8, so 3 and 11 both use channel 3.
  struct Step {
    int music;
    uint8_t musicOn = 1;
    bool forgetCurrent = false;  // what the settings screen does before restarting the music
    Calls expected;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    // The last number requested, remembered even when it is negative or music is off.
    int currentAfter;
  } cases[] = {
      {"first request loads and loops",
       {{3, 1, false, StopAllMusic() + Calls{Load(3, "data\\bgm\\03.ogg"), Play(3, true)}}},
       3},
      {"a repeated number does nothing",
       {{3, 1, false, StopAllMusic() + Calls{Load(3, "data\\bgm\\03.ogg"), Play(3, true)}},
        {3, 1, false, {}}},
       3},
      {"music n and n + 8 share a channel and replace each other",
       {{3, 1, false, StopAllMusic() + Calls{Load(3, "data\\bgm\\03.ogg"), Play(3, true)}},
        {11, 1, false, StopAllMusic() + Calls{Load(3, "data\\bgm\\11.ogg"), Play(3, true)}},
        {3, 1, false, StopAllMusic() + Calls{Load(3, "data\\bgm\\03.ogg"), Play(3, true)}}},
       3},
      {"a channel that still holds the music is not reloaded",
       {{3, 1, false, StopAllMusic() + Calls{Load(3, "data\\bgm\\03.ogg"), Play(3, true)}},
        {4, 1, false, StopAllMusic() + Calls{Load(4, "data\\bgm\\04.ogg"), Play(4, true)}},
        {3, 1, false, StopAllMusic() + Calls{Play(3, true)}}},
       3},
      {"music 0 and below is silence",
       {{5, 1, false, StopAllMusic() + Calls{Load(5, "data\\bgm\\05.ogg"), Play(5, true)}},
        {0, 1, false, StopAllMusic()},
        {-2, 1, false, StopAllMusic()}},
       -2},
      {"music off only remembers the number",
       {{7, 0, false, {}}},
       7},
      {"restart after the setting is turned back on",
       {{7, 0, false, {}}, {7, 1, true, StopAllMusic() + Calls{Load(7, "data\\bgm\\07.ogg"), Play(7, true)}}},
       7},
      {"restart of music still loaded plays it from its channel",
       {{2, 1, false, StopAllMusic() + Calls{Load(2, "data\\bgm\\02.ogg"), Play(2, true)}},
        {2, 1, true, StopAllMusic() + Calls{Play(2, true)}}},
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A case starts with nothing loaded; its steps share one state because the remembered number
    // and the loaded channels carry from step to step.
    auto s = std::make_unique<CGameState>();
    for (size_t i = 0; i < c.steps.size(); ++i) {
      const Step& step = c.steps[i];
      SCOPED_TRACE(testing::Message() << "step " << i);
      testutil::ClearSoundCalls();
      s->musicOn = step.musicOn;
      // -1 differs from the music asked for, so asking for the same number again is not dropped as
      // a repeat.
      if (step.forgetCurrent) s->currentBgm = -1;
      s->PlayBgm(step.music);
      EXPECT_EQ(SoundCalls(), step.expected);
    }
    EXPECT_EQ(s->currentBgm, c.currentAfter);
  }
}

}  // namespace
