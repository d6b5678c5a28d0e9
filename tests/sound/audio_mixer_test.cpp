// The device's sound buffers and the mixer, pulled by hand.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/audio.h"
#include "platform/audio_mix.h"
#include "platform/window_lookup.h"
#include "tests/sound/sound_fixtures.h"

namespace soundtest {
namespace {

using plat::WaveFormat;

// Derives the two dependent fields so that they agree with the rest: 2 channels of 16 bits give a
// frame of 4 bytes, and at 44100 Hz that is 176400 bytes per second.
WaveFormat Pcm(uint16_t channels, uint32_t rate, uint16_t bits) {
  uint16_t align = uint16_t(channels * bits / 8);
  return WaveFormat{plat::WAVE_FORMAT_PCM, channels, rate, rate * align, align, bits, 0};
}

class Mixer : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before the device is created, so that sound advances by the frames a test pulls and
    // positions can be compared exactly.
    plat::SetAudioManualPull(true);
    device_ = plat::AudioDevice::Create();
    ASSERT_NE(device_, nullptr);
  }
  void TearDown() override {
    // A test that releases the device itself sets the pointer to null, which keeps it from being
    // released twice.
    if (device_) device_->Release();
  }
  // Returns null when the device refuses the format or size. Otherwise the caller releases the
  // buffer, or leaves that to the release of the device. The description points at f, which may be
  // a temporary that ends with the call.
  plat::SoundBuffer* Make(const WaveFormat& f, uint32_t bytes) {
    plat::BufferDesc d;
    d.flags = plat::SB_STATIC;
    d.bufferBytes = bytes;
    d.format = &f;
    return device_->CreateSoundBuffer(d);
  }
  // Writes from the start of the buffer and asks for one region, so bytes must not exceed the
  // buffer's size. A failed assertion leaves Fill but not the test that called it.
  static void Fill(plat::SoundBuffer* b, const void* src, uint32_t bytes) {
    void* p1;
    uint32_t n1;
    ASSERT_TRUE(b->Lock(0, bytes, &p1, &n1, nullptr, nullptr));
    std::memcpy(p1, src, n1);
    ASSERT_TRUE(b->Unlock(p1, n1, nullptr, 0));
  }
  plat::AudioDevice* device_ = nullptr;
  // Counts the calls of a mix source, which gets this field's address as its user pointer.
  int calls_ = 0;
};

TEST_F(Mixer, LockHandsOutTwoRegionsWhenTheSpanWraps) {
  WaveFormat f = Pcm(2, 44100, 16);
  plat::SoundBuffer* b = Make(f, 1000);
  ASSERT_NE(b, nullptr);
  void *p1, *p2;
  uint32_t n1, n2;
  ASSERT_TRUE(b->Lock(0, 1000, &p1, &n1, &p2, &n2));
  // Locking the whole buffer first yields its base address, against which the wrapped regions can
  // be checked.
  uint8_t* base = static_cast<uint8_t*>(p1);
  ASSERT_TRUE(b->Unlock(p1, n1, p2, n2));
  // 900 + 300 runs 200 past the end of 1000, so 100 bytes come from the tail and 200 from the
  // start.
  ASSERT_TRUE(b->Lock(900, 300, &p1, &n1, &p2, &n2));
  EXPECT_EQ(p1, base + 900);
  EXPECT_EQ(n1, 100u);
  EXPECT_EQ(p2, base);
  EXPECT_EQ(n2, 200u);
  // One lock at a time.
  void* q;
  uint32_t m;
  EXPECT_FALSE(b->Lock(0, 4, &q, &m, nullptr, nullptr));
  // The lock is given back first, so the refusals below come from their arguments and not from a
  // lock still held.
  ASSERT_TRUE(b->Unlock(p1, n1, p2, n2));

  struct Case {
    // An offset equal to the size is already outside, an empty span is refused, and a span may not
    // be longer than the buffer.
    uint32_t offset, bytes;
  } refused[] = {{1000, 4}, {0, 0}, {0, 1001}, {5000, 10}};
  for (const Case& c : refused)
    EXPECT_FALSE(b->Lock(c.offset, c.bytes, &p1, &n1, &p2, &n2)) << c.offset << "+" << c.bytes;
  // A wrapping span needs somewhere to put the second region.
  EXPECT_FALSE(b->Lock(900, 300, &p1, &n1, nullptr, nullptr));
  b->Release();
}

TEST_F(Mixer, RefusesFormatsItCannotPlay) {
  WaveFormat good = Pcm(2, 44100, 16);
  // Changes one field of a good format, so that a refusal can be put down to that field.
  auto with = [&](auto change) {
    WaveFormat f = good;
    change(f);
    return f;
  };
  struct Case {
    const char* what;
    WaveFormat format;
    // Apart from the last two rows the sizes are whole frames, such as 4800 bytes for 400 frames
    // of six channels, so the size is not what gets them refused. A stereo 16-bit frame takes 4
    // bytes, which makes 2 too few.
    uint32_t bytes;
  } refused[] = {
      {"not PCM", with([](WaveFormat& f) { f.formatTag = 2; }), 4000},
      {"six channels", Pcm(6, 44100, 16), 4800},
      {"24 bits", Pcm(2, 44100, 24), 6000},
      {"block alignment 0", with([](WaveFormat& f) { f.blockAlign = 0; }), 4000},
      {"byte rate 0", with([](WaveFormat& f) { f.avgBytesPerSec = 0; }), 4000},
      {"rate 50", Pcm(2, 50, 16), 4000},
      {"rate 300000", Pcm(2, 300000, 16), 4000},
      {"smaller than a frame", Pcm(2, 44100, 16), 2},
      {"too large", Pcm(2, 44100, 16), 0x10000000},
  };
  for (const Case& c : refused) EXPECT_EQ(Make(c.format, c.bytes), nullptr) << c.what;
  for (WaveFormat f : {Pcm(1, 8000, 8), Pcm(2, 22050, 8), Pcm(1, 48000, 16), Pcm(2, 200000, 16)}) {
    plat::SoundBuffer* b = Make(f, 4000);
    EXPECT_NE(b, nullptr) << f.channels << "ch " << f.samplesPerSec << " Hz " << f.bitsPerSample << " bits";
    if (b) b->Release();
  }
}

TEST_F(Mixer, EightBitAndMonoSoundsReachBothSides) {
  WaveFormat f8 = Pcm(1, 44100, 8);
  // 8-bit samples are unsigned around 128: 255 becomes 127 * 256, 0 becomes -32768 and 192 becomes
  // 64 * 256. Each mono sample goes to both sides, and the two frames pulled past the fourth are
  // silent.
  uint8_t bytes[4] = {128, 255, 0, 192};
  plat::SoundBuffer* b = Make(f8, 4);
  ASSERT_NE(b, nullptr);
  Fill(b, bytes, 4);
  ASSERT_TRUE(b->Play(0));
  auto out = Pull(6);
  std::vector<int16_t> want = {0, 0, 127 * 256, 127 * 256, -32768, -32768, 64 * 256, 64 * 256, 0, 0, 0, 0};
  EXPECT_EQ(out, want);
  b->Release();
}

TEST_F(Mixer, PlayOnceStopsAtTheEndAndLoopingWraps) {
  WaveFormat f = Pcm(2, 44100, 16);
  std::vector<uint8_t> pcm = ToBytes(Pattern(100));
  plat::SoundBuffer* b = Make(f, 400);
  Fill(b, pcm.data(), 400);
  uint32_t play, write, status;
  ASSERT_TRUE(b->Play(0));
  Pull(30);
  ASSERT_TRUE(b->GetCurrentPosition(&play, &write));
  // Positions are in bytes: 30 frames of 4 bytes make 120.
  EXPECT_EQ(play, 120u);
  EXPECT_EQ(write, 120u);
  ASSERT_TRUE(b->GetStatus(&status));
  EXPECT_EQ(status, plat::SB_STATUS_PLAYING);
  // Only 70 of the 100 frames are left, so the sound ends during this pull, stops and goes back to
  // position 0.
  Pull(100);
  ASSERT_TRUE(b->GetStatus(&status));
  EXPECT_EQ(status, 0u);
  ASSERT_TRUE(b->GetCurrentPosition(&play, nullptr));
  EXPECT_EQ(play, 0u);

  // Byte 360 is frame 90, or sample 180. The 20 frames pulled are the last 10 followed by the
  // first 10, hence the index modulo 200.
  ASSERT_TRUE(b->SetCurrentPosition(360));
  ASSERT_TRUE(b->Play(plat::SB_PLAY_LOOPING));
  auto out = Pull(20);
  std::vector<int16_t> src = ToSamples(pcm);
  for (int i = 0; i < 40; ++i) ASSERT_EQ(out[i], src[(180 + i) % 200]) << i;
  // Byte 400 is the end of the buffer and no longer a position in it.
  EXPECT_FALSE(b->SetCurrentPosition(400));
  b->Release();
}

TEST_F(Mixer, SumsBuffersAndSourcesAndClips) {
  WaveFormat f = Pcm(2, 44100, 16);
  std::vector<int16_t> loud(200, 30000);
  plat::SoundBuffer* a = Make(f, 400);
  plat::SoundBuffer* b = Make(f, 400);
  Fill(a, loud.data(), 400);
  Fill(b, loud.data(), 400);
  a->Play(plat::SB_PLAY_LOOPING);
  b->Play(plat::SB_PLAY_LOOPING);
  std::vector<float> mixed(20);
  plat::MixAudioFloat(mixed.data(), 10);
  // The float mix keeps the sum of 60000, about 1.83, while the 16-bit mix below clips it to
  // 32767.
  EXPECT_FLOAT_EQ(mixed[0], 60000.f / 32768.f);
  EXPECT_EQ(Pull(1)[0], 32767);
  b->SetVolume(plat::kVolumeMin);  // silence
  a->SetPan(plat::kPanLeft);       // right side silent
  auto quiet = Pull(1);
  EXPECT_EQ(quiet[0], 30000);
  EXPECT_EQ(quiet[1], 0);
  // Both buffers fall silent, so what is heard next comes from the source alone.
  a->Stop();
  b->Stop();

  int id = plat::AddMixSource(
      [](void* user, float* out, int frames) {
        ++*static_cast<int*>(user);
        // A source adds to what is already in the block. On silence 0.25 gives 0.25 * 32768 =
        // 8192.
        for (int i = 0; i < 2 * frames; ++i) out[i] += 0.25f;
      },
      &calls_);
  ASSERT_GT(id, 0);
  auto withSource = Pull(3000);  // more than one mixing chunk
  EXPECT_EQ(withSource.front(), 8192);
  EXPECT_EQ(withSource.back(), 8192);
  EXPECT_GE(calls_, 2);
  plat::RemoveMixSource(id);
  int seen = calls_;
  // With the source removed the mix is silent again and the counter stands still.
  EXPECT_EQ(Pull(10)[0], 0);
  EXPECT_EQ(calls_, seen);
  a->Release();
  b->Release();
}

TEST_F(Mixer, MixingAWholeBlockGivesTheBitsOfMixingFrameByFrame) {
  // A looping stereo sound at full volume, a shorter mono one turned down and to
  // the right, and a source whose offset makes the 16-bit rounding fall on exact
  // halves once the mono sound has ended and clips where all three meet. Mixed
  // 2000 frames at once (across a mixing chunk) and one frame at a time, the
  // floats and the clipped samples must agree to the bit.
  WaveFormat stereo = Pcm(2, 44100, 16), mono = Pcm(1, 44100, 16);
  // Both arrays hold stereo pairs. The 350 pairs of b are 700 samples, played as 700 mono frames,
  // so the mono sound ends well before frame 2000 and the stereo one wraps at 1500.
  const std::vector<int16_t> a = Pattern(1500, 3), b = Pattern(350, 4);  // b: 700 mono frames
  plat::SoundBuffer* loud = Make(stereo, 6000);
  plat::SoundBuffer* soft = Make(mono, 1400);
  ASSERT_NE(loud, nullptr);
  ASSERT_NE(soft, nullptr);
  Fill(loud, ToBytes(a).data(), 6000);
  Fill(soft, ToBytes(b).data(), 1400);
  ASSERT_TRUE(soft->SetVolume(-600));
  ASSERT_TRUE(soft->SetPan(2500));
  const int id = plat::AddMixSource(
      [](void*, float* out, int frames) {
        // The small term is half a 16-bit step: a sample s comes out as s + 8192 + 0.5 after
        // scaling, exactly between two whole values.
        for (int i = 0; i < 2 * frames; ++i) out[i] += 0.25f + 0.5f / 32768.f;
      },
      nullptr);
  // Both passes must start from the same state. After 2000 frames the looping sound stands at
  // frame 500 and the other has stopped, so each is rewound and played again.
  auto restart = [&] {
    ASSERT_TRUE(loud->SetCurrentPosition(0));
    ASSERT_TRUE(soft->SetCurrentPosition(0));
    ASSERT_TRUE(loud->Play(plat::SB_PLAY_LOOPING));
    ASSERT_TRUE(soft->Play(0));
  };
  constexpr int kFrames = 2000;
  // From the start, the frames mixed at once into `whole`, then one by one into `single`.
  auto both = [&](auto mix, auto& whole, auto& single) {
    restart();
    mix(whole.data(), kFrames);
    restart();
    // One frame is two values, left and right, so the output moves on by 2 for each call.
    for (int i = 0; i < kFrames; ++i) mix(single.data() + 2 * i, 1);
  };

  std::vector<float> block(2 * kFrames), single(2 * kFrames);
  both(plat::MixAudioFloat, block, single);
  EXPECT_EQ(block, single);
  std::vector<int16_t> clipped(2 * kFrames), oneByOne(2 * kFrames);
  both(plat::MixAudio, clipped, oneByOne);
  EXPECT_EQ(clipped, oneByOne);
  // The fixture holds what it is meant to: clipped samples and rounded halves.
  EXPECT_NE(std::count(clipped.begin(), clipped.end(), int16_t(32767)), 0);
  // Frame 1800 lies past the mono sound's 700 frames, so only the loop and the source add up there
  // and the half is exact.
  const float tie = block[2 * 1800] * 32768.f;
  EXPECT_EQ(tie - std::floor(tie), 0.5f);

  plat::RemoveMixSource(id);
  loud->Release();
  soft->Release();
}

TEST_F(Mixer, CooperativeLevelNeedsALiveWindow) {
  EXPECT_FALSE(device_->SetCooperativeLevel(nullptr, plat::SB_COOP_PRIORITY));
  OpenTestWindow();
  // With neither name given the search takes any window, here the one just opened; the lines below
  // search by title.
  plat::WindowHandle w = plat::FindWindow(nullptr, nullptr);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(plat::FindWindow(nullptr, "sound test"), w);
  EXPECT_EQ(plat::FindWindow(nullptr, "another"), nullptr);
  EXPECT_TRUE(device_->SetCooperativeLevel(w, plat::SB_COOP_PRIORITY));
  CloseTestWindow();
  // The handle outlives its window, so it has to be recognised as dead once the window is closed.
  EXPECT_FALSE(plat::IsWindow(w));
  EXPECT_EQ(plat::GetForegroundWindow(), nullptr);
}

TEST(MixerThread, TheDeviceThreadPullsTheMixerWhenNotPulledByHand) {
  // This test stays outside the fixture, whose set-up would turn pulling by hand on.
  plat::SetAudioManualPull(false);
  plat::AudioDevice* device = plat::AudioDevice::Create();
  ASSERT_NE(device, nullptr);
  WaveFormat f = Pcm(2, 44100, 16);
  plat::BufferDesc d;
  // One second of sound, looped so that it cannot run out while the test waits.
  d.bufferBytes = 44100 * 4;
  d.format = &f;
  plat::SoundBuffer* b = device->CreateSoundBuffer(d);
  ASSERT_NE(b, nullptr);
  ASSERT_TRUE(b->Play(plat::SB_PLAY_LOOPING));
  uint32_t play = 0;
  // Waits in steps of 10 ms for the position to move and gives up after about 3 seconds, so a slow
  // start of the thread is no failure.
  for (int waited = 0; waited < 3000 && play == 0; waited += 10) {
    SDL_Delay(10);
    b->GetCurrentPosition(&play, nullptr);
  }
  EXPECT_GT(play, 0u);
  device->Release();
  // The mode belongs to the whole program, so it is set back to the one the other tests here use.
  plat::SetAudioManualPull(true);
}

TEST_F(Mixer, ReleasingTheDeviceFreesItsBuffers) {
  // The count covers the whole program, so the test compares with the value found at the start and
  // not with 0.
  int before = plat::LiveSoundBuffers();
  Make(Pcm(2, 44100, 16), 400);
  Make(Pcm(1, 22050, 8), 400);
  EXPECT_EQ(plat::LiveSoundBuffers(), before + 2);
  device_->Release();
  // Keeps TearDown from releasing the device a second time.
  device_ = nullptr;
  EXPECT_EQ(plat::LiveSoundBuffers(), before);
}

}  // namespace
}  // namespace soundtest
