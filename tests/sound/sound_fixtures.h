// Sound test helpers: WAV and Ogg files made on the spot, and a fixture that
// brings the library up on SDL's dummy drivers with a window, a hand-pulled
// mixer and a virtual clock.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "tests/common/fixtures.h"

namespace soundtest {

// A WAV file: "RIFF" "WAVE", a "fmt " chunk and a "data" chunk (plus optional
// chunks before the data). Sizes can be overridden to build lying files.
struct WavLayout {
  uint16_t tag = 1;
  uint16_t channels = 2;
  uint32_t rate = 44100;
  uint16_t bits = 16;
  int32_t blockAlign = -1;      // -1: channels * bits / 8
  int64_t avgBytes = -1;        // -1: rate * blockAlign
  std::vector<uint8_t> fmtExtra;  // appended to the 16 format bytes (the extra-size field included)
  std::vector<uint8_t> beforeData;  // raw bytes (whole chunks) placed before "data"
  int64_t dataSizeField = -1;   // -1: the real size
  int64_t riffSizeField = -1;   // -1: the real size
};
std::vector<uint8_t> MakeWav(const std::vector<uint8_t>& pcm, const WavLayout& layout = {});

// Interleaved 16-bit PCM as little-endian bytes and back.
std::vector<uint8_t> ToBytes(const std::vector<int16_t>& samples);
std::vector<int16_t> ToSamples(const std::vector<uint8_t>& bytes);

// frames stereo frames of a pattern in which no two nearby frames are alike, so
// a skipped, repeated or shifted block shows up in a comparison.
std::vector<int16_t> Pattern(int frames, int seed = 1);
// A smooth stereo signal (sines) that Vorbis codes well.
std::vector<int16_t> Tones(int frames, int rate = 44100);

// Encodes interleaved 16-bit PCM as Ogg Vorbis (low quality, fast).
std::vector<uint8_t> EncodeOgg(const std::vector<int16_t>& pcm, int channels, int rate);
// The whole stream decoded by libvorbisfile directly (the reference PCM).
std::vector<int16_t> DecodeOgg(const std::string& path);

// Frames mixed by the device, pulled by hand.
std::vector<int16_t> Pull(int frames);

// Creates (or destroys) the SDL window (dummy video driver) that Initialize binds to.
void OpenTestWindow();
void CloseTestWindow();

// The library up and running: a dummy-driver window for the cooperative
// level, the mixer in manual pull, a virtual clock, and a temporary folder.
class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Advances the clock and pulls the mixer in step: 10 ms (441 frames) at a
  // time, calling CallByFrame every 120 game frames (2000 ms) as the game does.
  std::vector<int16_t> PlayFor(int ms, bool callByFrame = true);

  testutil::TempDir dir_;
  plat::VirtualClock clock_{100000};
  int msSinceCall_ = 0;
};

}  // namespace soundtest
