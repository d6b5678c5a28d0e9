// The real timer thread and the real synthesiser: deadlines, joins on kill,
// songs started and stopped many times in a row, and the synthesiser's sound
// in the mixer.
#include <gtest/gtest.h>
#include <time.h>

#include <atomic>
#include <cmath>
#include <vector>

#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/midi_out.h"
#include "platform/timer.h"
#include "sound/midi_sequencer.h"
#include "tests/common/fixtures.h"
#include "tests/sound/midi_smf.h"

namespace {

using miditest::Smf0;
using miditest::Track;

uint64_t MonotonicUs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return uint64_t(ts.tv_sec) * 1000000u + uint64_t(ts.tv_nsec) / 1000u;
}

void SleepUs(uint64_t us) {
  timespec ts{time_t(us / 1000000), long(us % 1000000) * 1000L};
  while (nanosleep(&ts, &ts) != 0) {
  }
}

// Waits (up to 5 s) until pred holds.
template <class Pred>
bool WaitFor(Pred pred) {
  for (int i = 0; i < 5000; ++i) {
    if (pred()) return true;
    SleepUs(1000);
  }
  return pred();
}

struct Ticks {
  static constexpr int kMax = 64;
  std::atomic<int> count{0};
  uint64_t at[kMax] = {};
  std::atomic<uint32_t> self{0};
  std::atomic<int> selfKill{-1};
};

void Tick(uint32_t id, void* user) {
  auto* t = static_cast<Ticks*>(user);
  int n = t->count.load();
  if (n < Ticks::kMax) t->at[n] = MonotonicUs();
  if (t->self.load() == id && t->selfKill.load() < 0) t->selfKill = plat::TimeKillEvent(id) ? 1 : 0;
  t->count.store(n + 1);
}

TEST(Timer, PeriodicCallbacksNeverRunBeforeTheirDeadlinesAndStopOnKill) {
  Ticks t;
  uint64_t start = MonotonicUs();
  uint32_t id = plat::TimeSetEvent(5, 5, Tick, &t, plat::TIMER_PERIODIC);
  ASSERT_NE(id, 0u);
  ASSERT_TRUE(WaitFor([&] { return t.count.load() >= 20; }));
  ASSERT_TRUE(plat::TimeKillEvent(id));
  int after = t.count.load();
  // Deadlines are absolute: callback k never comes before start + k periods.
  for (int k = 0; k < std::min(after, int(Ticks::kMax)); ++k)
    EXPECT_GE(t.at[k], start + uint64_t(k + 1) * 5000u) << k;
  SleepUs(30000);
  EXPECT_EQ(t.count.load(), after);  // joined: no callback after the kill
  EXPECT_FALSE(plat::TimeKillEvent(id));
}

TEST(Timer, KillFromInsideItsOwnCallbackIsRefusedAndOneShotsFireOnce) {
  Ticks t;
  uint32_t id = plat::TimeSetEvent(2, 1, Tick, &t, plat::TIMER_PERIODIC);
  ASSERT_NE(id, 0u);
  t.self = id;
  ASSERT_TRUE(WaitFor([&] { return t.selfKill.load() >= 0 && t.count.load() >= 3; }));
  EXPECT_EQ(t.selfKill.load(), 0);  // refused, and the timer kept running
  EXPECT_TRUE(plat::TimeKillEvent(id));

  Ticks once;
  uint32_t oneShot = plat::TimeSetEvent(3, 1, Tick, &once, plat::TIMER_ONESHOT);
  ASSERT_NE(oneShot, 0u);
  ASSERT_TRUE(WaitFor([&] { return once.count.load() >= 1; }));
  SleepUs(20000);
  EXPECT_EQ(once.count.load(), 1);
  EXPECT_TRUE(plat::TimeKillEvent(oneShot));

  plat::TimerCaps caps{};
  ASSERT_TRUE(plat::TimeGetDevCaps(&caps));
  EXPECT_EQ(plat::TimeSetEvent(caps.periodMin - 1, 1, Tick, &t, plat::TIMER_PERIODIC), 0u);
  EXPECT_EQ(plat::TimeSetEvent(5, 1, nullptr, &t, plat::TIMER_PERIODIC), 0u);
  EXPECT_EQ(plat::LiveTimers(), 0);
}

TEST(SequencerThread, SongStartedAndStoppedManyTimesRunsNoCallbackAfterStop) {
  testutil::TempDir dir;
  plat::SetMidiOutRecording(true);
  ASSERT_EQ(MidiOpenDevice(), 1);
  // A dense looping song with a SysEx message, so every callback sends something.
  Track t;
  t.SysEx(0, 0xF0, {0x7E, 0x7F, 0x09, 0x01, 0xF7});
  for (int i = 0; i < 50; ++i) t.Ev(1, {0x90, uint8_t(30 + i), 64});
  dir.Write("dense.mid", Smf0(t.End()));
  ASSERT_EQ(MidiLoad(4, "dense.mid"), 1);

  uint32_t before = MidiCallbackCount();
  testing::internal::CaptureStderr();  // the SysEx line of every play
  for (int i = 0; i < 200; ++i) {
    ASSERT_EQ(MidiPlay(4, 1), 1);
    if (i % 3 == 0) SleepUs(uint64_t(i % 7) * 1000u);
    if (i % 5 == 0) {
      MidiPause();
      MidiResume();
    }
    EXPECT_EQ(MidiStop(), 1);
    uint32_t atStop = MidiCallbackCount();
    if (i % 20 == 0) {
      SleepUs(15000);
      EXPECT_EQ(MidiCallbackCount(), atStop) << "cycle " << i;
    }
  }
  // A few longer plays, so callbacks surely ran.
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(MidiPlay(4, 1), 1);
    SleepUs(20000);
    EXPECT_EQ(MidiStop(), 1);
    uint32_t atStop = MidiCallbackCount();
    SleepUs(15000);
    EXPECT_EQ(MidiCallbackCount(), atStop);
  }
  testing::internal::GetCapturedStderr();
  EXPECT_GT(MidiCallbackCount(), before);
  EXPECT_EQ(plat::LiveTimers(), 0);
  EXPECT_EQ(MidiCloseDevice(), 1);
  plat::SetMidiOutRecording(false);
}

double Rms(const std::vector<float>& v) {
  double sum = 0;
  for (float x : v) sum += double(x) * x;
  return std::sqrt(sum / double(v.size() ? v.size() : 1));
}

std::vector<float> Mix(int frames) {
  std::vector<float> out(size_t(frames) * 2);
  plat::MixAudioFloat(out.data(), frames);
  return out;
}

TEST(MidiOutSynth, NotesSoundInTheMixerAndResetSilencesThem) {
  if (!plat::MidiSoundFontPath()) GTEST_SKIP() << "no General MIDI soundfont installed";
  plat::MidiOut* out = nullptr;
  ASSERT_TRUE(plat::MidiOutOpen(&out, plat::kMidiMapper));
  ASSERT_TRUE(plat::MidiOutStartSynth(out));
  double quiet = Rms(Mix(4410));
  // GM system on, then a chord held on two channels with the sustain pedal down.
  uint8_t gmOn[] = {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
  plat::MidiHeader h;
  h.data = gmOn;
  h.bufferLength = sizeof gmOn;
  EXPECT_FALSE(plat::MidiOutLongMsg(out, &h, sizeof h));  // not prepared yet
  ASSERT_TRUE(plat::MidiOutPrepareHeader(out, &h, sizeof h));
  EXPECT_TRUE(plat::MidiOutLongMsg(out, &h, sizeof h));
  EXPECT_TRUE(h.flags & plat::MHDR_DONE);
  for (uint32_t ch : {0u, 3u}) {
    EXPECT_TRUE(plat::MidiOutShortMsg(out, 0xB0u + ch + (64u << 8) + (127u << 16)));
    EXPECT_TRUE(plat::MidiOutShortMsg(out, 0x90u + ch + (60u << 8) + (110u << 16)));
    EXPECT_TRUE(plat::MidiOutShortMsg(out, 0x90u + ch + (67u << 8) + (110u << 16)));
  }
  double playing = Rms(Mix(4410));
  EXPECT_GT(playing, 0.005);
  EXPECT_LT(quiet, playing / 100);

  ASSERT_TRUE(plat::MidiOutReset(out));
  Mix(22050);  // effect tails die away
  double after = Rms(Mix(4410));
  EXPECT_LT(after, playing / 100);
  EXPECT_TRUE(plat::MidiOutClose(out));
  // Closed: the mixer no longer calls the synthesiser.
  EXPECT_LT(Rms(Mix(441)), 1e-6);
  EXPECT_FALSE(plat::MidiOutShortMsg(nullptr, 0x90));
}

// The pause sends All Sound Off then All Notes Off on every channel; the notes
// must not come back in their release, with or without the sustain pedal.
TEST(MidiOutSynth, SoundOffThenNotesOffIsSilentWithinMilliseconds) {
  if (!plat::MidiSoundFontPath()) GTEST_SKIP() << "no General MIDI soundfont installed";
  plat::MidiOut* out = nullptr;
  ASSERT_TRUE(plat::MidiOutOpen(&out, plat::kMidiMapper));
  ASSERT_TRUE(plat::MidiOutStartSynth(out));
  auto send = [&](uint32_t status, uint32_t d1, uint32_t d2) {
    ASSERT_TRUE(plat::MidiOutShortMsg(out, status + (d1 << 8) + (d2 << 16)));
  };
  auto chord = [&](bool sustain) {
    // A sustained organ, strings and a piano: long releases that would ring on.
    const uint32_t programs[] = {19, 48, 0};
    for (uint32_t ch : {0u, 3u, 5u}) {
      send(0xB0 + ch, 64, sustain ? 127 : 0);
      send(0xC0 + ch, programs[ch % 3], 0);
      send(0x90 + ch, 60, 110);
      send(0x90 + ch, 67, 110);
    }
  };
  for (bool sustain : {false, true}) {
    SCOPED_TRACE(sustain ? "sustain pedal down" : "no pedal");
    chord(sustain);
    double playing = Rms(Mix(4410));
    ASSERT_GT(playing, 0.01);
    for (uint32_t ch = 0; ch < 16; ++ch) {
      send(0xB0 + ch, 120, 0);
      send(0xB0 + ch, 123, 0);
    }
    Mix(441);  // 10 ms: the cut voices fade out
    EXPECT_LT(Rms(Mix(4410)), playing / 8);
    EXPECT_LT(Rms(Mix(44100)), playing / 50);
    plat::MidiOutReset(out);
    Mix(22050);
  }
  // Notes started after a cut are released by All Notes Off as usual.
  chord(false);
  double playing = Rms(Mix(4410));
  for (uint32_t ch : {0u, 3u, 5u}) send(0xB0 + ch, 123, 0);
  Mix(44100 * 3);
  EXPECT_LT(Rms(Mix(4410)), playing / 50);
  EXPECT_TRUE(plat::MidiOutClose(out));
}

// Opening the output costs nothing: the synthesiser and its soundfont come
// with the first song that loads. Without a soundfont MIDI stays silent and
// every operation still answers.
TEST(MidiOutSynth, TheSynthesiserIsMadeForTheFirstSongOnly) {
  testutil::TempDir dir;
  dir.Write("song.mid", Smf0(Track().Ev(0, {0xC0, 19}).Ev(0, {0x90, 60, 110}).Ev(2000, {0x80, 60, 0}).End()));
  dir.Write("broken.mid", std::vector<uint8_t>{'M', 'T', 'h', 'd'});
  for (bool withFont : {true, false}) {
    SCOPED_TRACE(withFont ? "with a soundfont" : "without a soundfont");
    if (withFont && !plat::MidiSoundFontPath()) continue;
    if (!withFont) plat::SetMidiSoundFontOverride("");
    ASSERT_EQ(MidiOpenDevice(), 1);
    EXPECT_EQ(plat::LiveMidiSynths(), 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(MidiLoad(1, "broken.mid"), 0);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(plat::LiveMidiSynths(), 0);
    ASSERT_EQ(MidiLoad(2, "song.mid"), 1);
    ASSERT_EQ(MidiLoad(3, "song.mid"), 1);
    EXPECT_EQ(plat::LiveMidiSynths(), withFont ? 1 : 0);
    ASSERT_EQ(MidiPlay(2, 0), 1);
    double sound = 0;
    // Up to 5 s for the timer to send the note (a third of a second without a soundfont).
    for (int i = 0; i < (withFont ? 500 : 30) && sound < 0.005; ++i) {
      SleepUs(10000);
      sound = std::max(sound, Rms(Mix(441)));
    }
    if (withFont)
      EXPECT_GT(sound, 0.005);
    else
      EXPECT_LT(sound, 1e-6);
    EXPECT_EQ(MidiPause(), 1);
    EXPECT_EQ(MidiStop(), 1);
    EXPECT_EQ(MidiCloseDevice(), 1);
    EXPECT_EQ(plat::LiveMidiSynths(), 0);
  }
  plat::SetMidiSoundFontOverride(nullptr);
}

}  // namespace
