// MIDI channels through the library's plain functions: the answers of every
// operation, the sequencer they drive, and the set-up without a MIDI output.
#include <gtest/gtest.h>

#include <functional>

#include <tonvox/tonvox.h>
#include <tonvox/tonvox_class.h>

#include "platform/dialog.h"
#include "platform/midi_out.h"
#include "platform/timer.h"
#include "sound/midi_sequencer.h"
#include "sound/sound_manager.h"
#include "tests/sound/midi_smf.h"
#include "tests/sound/sound_fixtures.h"

namespace soundtest {
namespace {

using miditest::Smf0;
using miditest::Track;

// Runs the library against a recorded MIDI output and a timer that fires only when Run says so.
// Tests call the plain functions, let song time pass with Run, then look at the recorded messages
// and the counts of live timers and outputs.
class MidiChannels : public SoundTest {
 protected:
  void SetUp() override {
    // Recording and manual timing are switched on before the base set-up, so whatever it opens is
    // already the test double. The record is cleared afterwards so that set-up messages don't
    // count in a test.
    plat::SetMidiOutRecording(true);
    plat::SetTimerManual(true);
    SoundTest::SetUp();
    plat::ClearMidiOutRecord();
  }
  void TearDown() override {
    // The base tear-down comes first because it closes the library; only then must the counts of
    // timers and outputs be zero. The switches are put back last, and -1 undoes the device count
    // of 0 that one test sets.
    SoundTest::TearDown();
    EXPECT_EQ(plat::LiveTimers(), 0);
    EXPECT_EQ(plat::LiveMidiOuts(), 0);
    plat::SetTimerManual(false);
    plat::SetMidiOutRecording(false);
    plat::SetMidiOutDeviceCount(-1);
  }
  // Moves the clock before each callback, so the callback sees the new time. A length that is no
  // multiple of 5 is rounded up: Run(12) makes three steps.
  void Run(int ms) {
    for (int t = 0; t < ms; t += 5) {
      clock_.Advance(5);
      plat::RunManualTimers();
    }
  }
  size_t NotesPlayed() {
    size_t n = 0;
    // The status byte is the low byte of a short message, and masking its low nibble counts
    // note-ons on every channel.
    for (const plat::MidiOutRecord& r : plat::MidiOutRecorded())
      if (r.kind == plat::MidiOutRecord::SHORT && (r.msg & 0xF0) == 0x90) ++n;
    return n;
  }
};

// The steps share one library state and run in table order, so each expected answer depends on the
// steps before it. Run is never called, so no song ends by itself and timers change only through
// the calls.
TEST_F(MidiChannels, OperationsAnswerAsTheInterfaceSays) {
  Track song;
  for (int i = 0; i < 40; ++i) song.Ev(i ? 50 : 0, {0x90, uint8_t(40 + i), 90});
  dir_.Write("data/bgm/a.mid", Smf0(song.End()));
  dir_.Write("b.MID", Smf0(Track().Ev(0, {0x90, 70, 90}).End()));
  // F5 is a status the reader refuses, so this file's conversion fails although its load answers
  // true.
  dir_.Write("bad.mid", Smf0(Track().Raw({0x00, 0xF5}).End()));

  // Each helper returns a closure that calls the library only when the loop reaches its step. The
  // arguments are captured by value because they are gone by then, and long lets bool, int and
  // pointer-read answers share one column.
  auto load = [](int ch, const char* path) { return [=] { return long(Tonvox_Load(ch, path, false)); }; };
  auto play = [](int ch, bool loop) { return [=] { return long(Tonvox_Play(ch, loop)); }; };
  auto stop = [](int ch) { return [=] { return long(Tonvox_Stop(ch)); }; };
  auto pause = [](int ch) { return [=] { return long(Tonvox_Pause(ch)); }; };
  auto resume = [](int ch) { return [=] { return long(Tonvox_Resume(ch)); }; };
  auto unload = [](int ch) { return [=] { return long(Tonvox_Unload(ch)); }; };
  auto timers = [] { return long(plat::LiveTimers()); };
  auto running = [] { return long(MidiIsPlaying()); };

  struct Step {
    const char* what;
    std::function<long()> op;
    long want;
  } steps[] = {
      // Every MIDI path loads, whether the file is good, refused or missing.
      {"load a", load(0, "data\\bgm\\a.mid"), 1},
      {"load b", load(1, "b.MID"), 1},
      {"load refused", load(2, "bad.mid"), 1},
      {"load missing", load(3, "none.mid"), 1},
      {"pause stopped", pause(0), 0},
      {"resume stopped", resume(0), 0},
      {"play a", play(0, true), 1},
      {"timer runs", timers, 1},
      {"pause a", pause(0), 1},
      {"pause a again", pause(0), 0},
      {"sequencer held", running, 0},
      {"resume a", resume(0), 1},
      {"resume a again", resume(0), 0},
      {"sequencer runs", running, 1},
      {"pause a once more", pause(0), 1},
      // Another MIDI channel takes the one sequencer over: the paused channel
      // finds it running and cannot release it.
      {"play b", play(1, false), 1},
      {"resume a finds b running", resume(0), 0},
      {"stop b", stop(1), 1},
      {"timer gone", timers, 0},
      // A refused file plays nothing, though its channel reads as playing.
      {"play refused", play(2, false), 1},
      {"nothing runs", timers, 0},
      {"pause refused channel", pause(2), 1},
      {"resume without a sequencer", resume(2), 0},
      {"stop refused channel", stop(2), 1},
      {"stop stopped", stop(3), 1},
      {"volume", [] { return long(Tonvox_CtrlVolume(0, 30)); }, 1},
      {"pan", [] { return long(Tonvox_CtrlPan(0, -400)); }, 1},
      {"frequency", [] { return long(Tonvox_SetFrequency(0, 22050)); }, 1},
      {"get volume", [] { return long(Tonvox_GetVolume(0)); }, 100},
      {"get pan", [] { return long(Tonvox_GetPan(0)); }, 0},
      {"get frequency", [] { return long(Tonvox_GetFrequency(0)); }, 0},
      {"seek", [] { return long(Tonvox_SeekToTime(0, 500)); }, 0},
      {"name", [] { return long(*Tonvox_GetAudioName(0)); }, 0},
      {"unload a", unload(0), 1},
      {"unload refused", unload(2), 1},
      {"still MIDI", [] { return long(gSound.manager->channels[0].isMidi); }, 1},
      {"play unloaded", play(0, false), 1},
      {"and nothing runs", timers, 0},
  };
  for (const Step& s : steps) EXPECT_EQ(s.op(), s.want) << s.what;
  EXPECT_EQ(plat::MessageBoxCount(), 1);  // the refused file's box
}

// Ten notes, one each 100 ms from 0, so the number of notes played shows where the song stands.
TEST_F(MidiChannels, PlayingTimeExcludesPausesAndStopSilences) {
  Track song;
  for (int i = 0; i < 10; ++i) song.Ev(i ? 100 : 0, {0x90, uint8_t(50 + i), 90});
  dir_.Write("s.mid", Smf0(song.End()));
  ASSERT_TRUE(Tonvox_Load(5, "s.mid", false));
  ASSERT_TRUE(Tonvox_Play(5, false));
  // Notes due at 0, 100 and 200 ms have sounded; the next is due at 300.
  Run(250);
  EXPECT_EQ(Tonvox_GetPlayingTimeByMSec(5), 250u);
  EXPECT_EQ(NotesPlayed(), 3u);

  ASSERT_TRUE(Tonvox_Pause(5));
  Run(3000);
  EXPECT_EQ(Tonvox_GetPlayingTimeByMSec(5), 250u);
  EXPECT_EQ(NotesPlayed(), 3u);
  ASSERT_TRUE(Tonvox_Resume(5));
  // Song time goes on from 250 to 350 and passes the note at 300. Had the 3000 ms of pause
  // counted, the whole song would be over.
  Run(100);
  EXPECT_EQ(Tonvox_GetPlayingTimeByMSec(5), 350u);
  EXPECT_EQ(NotesPlayed(), 4u);

  plat::ClearMidiOutRecord();
  ASSERT_TRUE(Tonvox_Stop(5));
  std::vector<plat::MidiOutRecord> r = plat::MidiOutRecorded();
  // Two silencing messages for each of 16 channels make 32, and the reset is the last.
  ASSERT_EQ(r.size(), 33u);
  EXPECT_EQ(r.back().kind, plat::MidiOutRecord::RESET);
  EXPECT_EQ(plat::LiveTimers(), 0);
}

TEST_F(MidiChannels, DeinitializeStopsTheSongAndClosesTheOutput) {
  // The note-off lies at 1000 ms, so after 10 ms the library is closed in the middle of a sounding
  // note.
  dir_.Write("s.mid", Smf0(Track().Ev(0, {0x90, 60, 90}).Ev(1000, {0x80, 60, 0}).End()));
  ASSERT_TRUE(Tonvox_Load(9, "s.mid", false));
  ASSERT_TRUE(Tonvox_Play(9, true));
  Run(10);
  EXPECT_EQ(plat::LiveTimers(), 1);
  EXPECT_EQ(plat::LiveMidiOuts(), 1);
  ASSERT_TRUE(Tonvox_Deinitialize());
  EXPECT_EQ(plat::LiveTimers(), 0);
  EXPECT_EQ(plat::LiveMidiOuts(), 0);
  // The sequencer's slot has the same number as the library channel, here 9.
  EXPECT_EQ(gMidiEvents[9], nullptr);
  // And up again for the fixture's own Deinitialize.
  ASSERT_TRUE(Tonvox_Initialize(false));
}

TEST_F(MidiChannels, WithoutAMidiOutputInitializeAnswersFalseAndMidiStillLoads) {
  // The fixture has already opened an output, so the library is closed before the device count
  // changes and then initialized without one.
  ASSERT_TRUE(Tonvox_Deinitialize());
  plat::SetMidiOutDeviceCount(0);
  // False reports the lacking output only: the loads and plays below still succeed.
  EXPECT_FALSE(Tonvox_Initialize(false));
  EXPECT_EQ(plat::LiveMidiOuts(), 0);
  plat::ClearMidiOutRecord();
  // A MIDI path still loads; the song plays into no output.
  dir_.Write("s.mid", Smf0(Track().Ev(0, {0x90, 60, 90}).End()));
  EXPECT_TRUE(Tonvox_Load(4, "s.mid", false));
  EXPECT_TRUE(Tonvox_Play(4, false));
  Run(10);
  EXPECT_TRUE(plat::MidiOutRecorded().empty());
}

}  // namespace
}  // namespace soundtest
