// The sequencer against the recording MIDI output, with a virtual clock and a
// hand-run timer: one callback per 5 ms period, exactly when the test says.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/dialog.h"
#include "platform/midi_out.h"
#include "platform/timer.h"
#include "sound/midi_sequencer.h"
#include "tests/common/fixtures.h"
#include "tests/sound/midi_smf.h"

namespace {

using miditest::Smf0;
using miditest::Track;
using Rec = plat::MidiOutRecord;

// A u8 literal is made of char8_t, which std::string doesn't take directly; the bytes are passed
// on unchanged.
std::string U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

// The packed form of a note-on for channel 0 with velocity 100: key 60 gives 0x643C90.
uint32_t NoteOn(int key) { return 0x90u | (uint32_t(key) << 8) | (100u << 16); }

// Notes at the given ms (division 500: one tick per ms), one key each from 60 up.
Track Notes(const std::vector<uint32_t>& times) {
  Track t;
  uint32_t last = 0;
  int key = 60;
  for (uint32_t at : times) {
    // Events store the distance from the one before, so the times must not decrease: the unsigned
    // difference would wrap to a huge delta.
    t.Ev(at - last, {0x90, uint8_t(key++), 100});
    last = at;
  }
  // The track is returned without its end, so a test can add further events before closing it.
  return t;
}

// True if 32 messages from the given index silence the output: for each channel in turn controller
// 120, all sound off, then 123, all notes off. Channel 0 gives 0x78B0 and 0x7BB0. The size is
// checked first, so a short record answers false.
bool IsSilenceAt(const std::vector<Rec>& r, size_t from) {
  if (r.size() < from + 32) return false;
  for (uint32_t ch = 0; ch < 16; ++ch) {
    const Rec& soundOff = r[from + 2 * ch];
    const Rec& notesOff = r[from + 2 * ch + 1];
    if (soundOff.kind != Rec::SHORT || soundOff.msg != (0xB0u + ch + (120u << 8))) return false;
    if (notesOff.kind != Rec::SHORT || notesOff.msg != (0xB0u + ch + (123u << 8))) return false;
  }
  return true;
}

// Note-ons and long messages only.
std::vector<Rec> Played() {
  std::vector<Rec> out;
  for (const Rec& r : plat::MidiOutRecorded())
    if (r.kind == Rec::LONG || (r.kind == Rec::SHORT && (r.msg & 0xF0) == 0x90)) out.push_back(r);
  return out;
}

// Drives the sequencer's own functions without the library above it. Each test loads a file into a
// slot, plays it, lets time pass with Run and compares the recorded messages.
class Sequencer : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::SetClock(&clock_);
    plat::SetMidiOutRecording(true);
    plat::SetTimerManual(true);
    plat::ResetMessageBoxLog();
    // The output is opened only after recording is on, so the messages go to the record. Clearing
    // it afterwards gives each test an empty one.
    ASSERT_EQ(MidiOpenDevice(), 1);
    plat::ClearMidiOutRecord();
  }
  void TearDown() override {
    // Closing stops any song still playing, which is why no timer may be left on the next line.
    // The clock is detached last, because it is a member of the fixture and ends with it.
    MidiCloseDevice();
    EXPECT_EQ(plat::LiveTimers(), 0);
    plat::SetMidiOutDeviceCount(-1);
    plat::SetTimerManual(false);
    plat::SetMidiOutRecording(false);
    plat::SetClock(nullptr);
  }
  // Clock and timer in step: one callback every 5 ms.
  void Run(int ms) {
    for (int t = 0; t < ms; t += 5) {
      clock_.Advance(5);
      plat::RunManualTimers();
    }
  }
  int Load(int slot, const std::vector<uint8_t>& file, const char* name = "song.mid") {
    dir_.Write(name, file);
    // The bare file name is enough because the temporary directory is the working directory. Loads
    // that use the default name write over the same file.
    return MidiLoad(slot, name);
  }
  // Expects the played messages' keys and their times after t0 to lie in
  // (due, due + one period].
  void ExpectPlayed(uint32_t t0, const std::vector<std::pair<int, uint32_t>>& want) {
    std::vector<Rec> got = Played();
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(got[i].msg, NoteOn(want[i].first));
      uint32_t at = got[i].time - t0;
      // A message goes out at the first callback after its due time, not at it. With 5 ms steps a
      // note due at 100 sounds at 105, and one due at 0 sounds at 5.
      EXPECT_GT(at, want[i].second);
      EXPECT_LE(at, want[i].second + 5);
    }
  }

  testutil::TempDir dir_;
  plat::VirtualClock clock_{50000};
};

TEST_F(Sequencer, MessagesArriveInOrderWithinOnePeriodOfTheirTimes) {
  Track t = Notes({0, 100, 250});
  t.SysEx(0, 0xF0, {0x7E, 0x7F, 0x09, 0x01, 0xF7})
      .SysEx(0, 0xF0, {0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0x01, 0x02, 0xF7})
      .Ev(0, {0x90, 63, 100})
      .Ev(150, {0x90, 64, 100})
      .End();
  ASSERT_EQ(Load(1, Smf0(t)), 1);

  uint32_t t0 = clock_.Now();
  // The debug lines for system exclusive messages are written inside MidiPlay, before the first
  // callback, so only that call is captured.
  testing::internal::CaptureStderr();
  ASSERT_EQ(MidiPlay(1, 0), 1);
  std::string debug = testing::internal::GetCapturedStderr();
  // The line shows at most eight bytes: the second message has eleven, and its last three are left
  // out of the text but are still sent.
  EXPECT_EQ(debug,
            "MIDI:SysEx:f0,7e,7f,09,01,f7\n"
            "MIDI:SysEx:f0,43,10,4c,00,00,7e,00\n");
  Run(600);

  std::vector<Rec> got = Played();
  ASSERT_EQ(got.size(), 7u);
  // A zero in place of the message marks a long one, whose bytes are compared separately below.
  const std::vector<std::pair<uint32_t, uint32_t>> want = {
      {NoteOn(60), 0}, {NoteOn(61), 100}, {NoteOn(62), 250}, {0, 250}, {0, 250}, {NoteOn(63), 250}, {NoteOn(64), 400}};
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].kind, want[i].first ? Rec::SHORT : Rec::LONG);
    if (want[i].first) {
      EXPECT_EQ(got[i].msg, want[i].first);
    }
    uint32_t at = got[i].time - t0;
    EXPECT_GT(at, want[i].second);
    EXPECT_LE(at, want[i].second + 5);
  }
  // The whole message, F0 to F7, goes out as one long message.
  EXPECT_EQ(got[3].bytes, (std::vector<uint8_t>{0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}));
  EXPECT_EQ(got[4].bytes.size(), 11u);
  EXPECT_EQ(got[4].bytes.back(), 0xF7);

  // Without looping the song holds at its end: nothing more is sent.
  EXPECT_EQ(MidiIsPlaying(), 0);
  Run(200);
  EXPECT_EQ(Played().size(), 7u);
  // The end of a song that doesn't loop leaves the timer alive, although MidiIsPlaying already
  // answers 0.
  EXPECT_EQ(plat::LiveTimers(), 1);
}

TEST_F(Sequencer, LoopingStartsAgainFromTheTop) {
  Track t = Notes({0, 50});
  ASSERT_EQ(Load(1, Smf0(t.End())), 1);
  uint32_t t0 = clock_.Now();
  ASSERT_EQ(MidiPlay(1, 1), 1);
  // The note due at 50 sounds at 55, and the callback at 60 finds no event left and starts again.
  // The second round ends the same way at 120, so each round takes 60 ms.
  Run(175);
  // The callback after the last event restarts the song's time at 60 ms.
  ExpectPlayed(t0, {{60, 0}, {61, 50}, {60, 60}, {61, 110}, {60, 120}, {61, 170}});
  EXPECT_EQ(MidiGetElapsedMs(), 175u - 120u);
  EXPECT_EQ(MidiIsPlaying(), 1);
}

TEST_F(Sequencer, PauseHoldsTheSongAndResumeKeepsItsSpacing) {
  ASSERT_EQ(Load(1, Smf0(Notes({0, 100, 200}).End())), 1);
  uint32_t t0 = clock_.Now();
  ASSERT_EQ(MidiPlay(1, 0), 1);
  Run(50);
  EXPECT_EQ(MidiGetElapsedMs(), 50u);

  plat::ClearMidiOutRecord();
  EXPECT_EQ(MidiPause(), 1);
  std::vector<Rec> silence = plat::MidiOutRecorded();
  // A pause sends the 32 silencing messages but no reset, unlike a stop, which sends 33.
  EXPECT_EQ(silence.size(), 32u);
  EXPECT_TRUE(IsSilenceAt(silence, 0));
  EXPECT_EQ(MidiIsPlaying(), 0);

  Run(3000);
  EXPECT_EQ(plat::MidiOutRecorded().size(), 32u);  // nothing played while held
  EXPECT_EQ(MidiGetElapsedMs(), 50u);              // the pause is not played time

  EXPECT_EQ(MidiResume(), 1);
  EXPECT_EQ(MidiResume(), 0);  // already running
  Run(200);
  EXPECT_EQ(MidiGetElapsedMs(), 250u);
  // The remaining notes keep their distance from the start, moved by the 3000 ms of the pause. The
  // first note is missing because the record was cleared.
  ExpectPlayed(t0 + 3000, {{61, 100}, {62, 200}});
}

TEST_F(Sequencer, PauseBeforeTheFirstCallbackCountsNoTime) {
  ASSERT_EQ(Load(1, Smf0(Notes({0, 100}).End())), 1);
  // An earlier song leaves its last callback time behind.
  ASSERT_EQ(MidiPlay(1, 0), 1);
  Run(20);
  // The old callback time is now ten seconds in the past. If the pause were measured from it, the
  // new song's time would be wrong by that amount.
  clock_.Advance(10000);

  uint32_t t0 = clock_.Now();
  ASSERT_EQ(MidiPlay(1, 0), 1);
  MidiPause();
  Run(1000);
  EXPECT_EQ(MidiGetElapsedMs(), 0u);
  plat::ClearMidiOutRecord();
  MidiResume();
  Run(20);
  EXPECT_EQ(MidiGetElapsedMs(), 20u);
  // The first note comes one period after resuming. It is due at 0 ms of song time, and the whole
  // 1000 ms pause is added to its real time.
  ExpectPlayed(t0 + 1000, {{60, 0}});  // the note at 100 ms is still ahead
}

TEST_F(Sequencer, StopSilencesEveryChannelResetsTheOutputAndEndsTheTimer) {
  ASSERT_EQ(Load(1, Smf0(Notes({0, 100}).End())), 1);
  ASSERT_EQ(MidiPlay(1, 1), 1);
  Run(20);
  plat::ClearMidiOutRecord();
  EXPECT_EQ(MidiStop(), 1);
  std::vector<Rec> r = plat::MidiOutRecorded();
  ASSERT_EQ(r.size(), 33u);
  EXPECT_TRUE(IsSilenceAt(r, 0));
  EXPECT_EQ(r[32].kind, Rec::RESET);
  EXPECT_EQ(plat::LiveTimers(), 0);

  Run(200);
  EXPECT_EQ(plat::MidiOutRecorded().size(), 33u);
  // A second stop has no song to end, answers 0 and leaves the record alone.
  EXPECT_EQ(MidiStop(), 0);    // nothing active
  EXPECT_EQ(MidiResume(), 0);
  EXPECT_EQ(MidiIsPlaying(), 0);
}

TEST_F(Sequencer, PlayingAnotherSlotSilencesAndResetsTheFirstSong) {
  ASSERT_EQ(Load(1, Smf0(Notes({0, 1000}).End()), "a.mid"), 1);
  Track other;
  other.Ev(0, {0x90, 80, 100}).End();
  ASSERT_EQ(Load(2, Smf0(other), "b.mid"), 1);
  ASSERT_EQ(MidiPlay(1, 1), 1);
  Run(20);
  plat::ClearMidiOutRecord();
  ASSERT_EQ(MidiPlay(2, 0), 1);
  Run(10);
  std::vector<Rec> r = plat::MidiOutRecorded();
  // The first song's 32 silencing messages and reset come before the new song's one note, so the
  // change of song can't cut off the new note.
  ASSERT_EQ(r.size(), 34u);
  EXPECT_TRUE(IsSilenceAt(r, 0));
  EXPECT_EQ(r[32].kind, Rec::RESET);
  EXPECT_EQ(r[33].msg, NoteOn(80));
  EXPECT_EQ(plat::LiveTimers(), 1);
}

TEST_F(Sequencer, ReloadingOrUnloadingThePlayingSlotStopsItFirst) {
  ASSERT_EQ(Load(1, Smf0(Notes({0, 10, 20}).End()), "a.mid"), 1);
  ASSERT_EQ(MidiPlay(1, 1), 1);
  Run(15);
  Track other;
  other.Ev(0, {0x90, 80, 100}).End();
  // A load into the playing slot ends the song before its events are replaced, so no later
  // callback can read the old list.
  ASSERT_EQ(Load(1, Smf0(other), "b.mid"), 1);
  EXPECT_EQ(plat::LiveTimers(), 0);
  EXPECT_EQ(MidiIsPlaying(), 0);

  plat::ClearMidiOutRecord();
  ASSERT_EQ(MidiPlay(1, 1), 1);
  // The one-note song plays its note at 5 ms and restarts at 10, so exactly one note is on record
  // even though it loops.
  Run(10);
  ASSERT_EQ(Played().size(), 1u);
  EXPECT_EQ(Played()[0].msg, NoteOn(80));

  EXPECT_EQ(MidiUnload(1), 1);
  EXPECT_EQ(plat::LiveTimers(), 0);
  EXPECT_EQ(gMidiEvents[1], nullptr);
  // An empty slot can't be played: the answer is 0 and no timer is started.
  EXPECT_EQ(MidiPlay(1, 0), 0);
  EXPECT_EQ(plat::LiveTimers(), 0);
}

TEST_F(Sequencer, FilesThatCannotBeReadOrConvertedAreRefused) {
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  std::vector<uint8_t> badHeader = Smf0(Notes({0}).End());
  // The header length is stored big-endian in bytes 4 to 7, so changing the last byte turns 6 into
  // 5.
  badHeader[7] = 5;  // header length 5
  Track unknown = Notes({0});
  unknown.Raw({0x00, 0xF4}).End();

  // One row for each way of failing: write false leaves the file out, box tells whether a message
  // box is expected, and imageKept whether the slot still holds the file's bytes after the
  // refusal.
  struct Case {
    const char* name;
    bool write;
    std::vector<uint8_t> file;
    std::string line;
    bool box;
    bool imageKept;
  } cases[] = {
      {"missing", false, {}, U8(u8"の読み込みに失敗しました\n"), false, false},
      {"bad header", true, badHeader, U8(u8"の変換に失敗しました\n"), false, true},
      {"unknown event", true, Smf0(unknown), U8(u8"の変換に失敗しました\n"), true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The slot held a song before: a failed load leaves it empty.
    ASSERT_EQ(Load(7, Smf0(Notes({0}).End()), "old.mid"), 1);
    std::string name = std::string(c.name) + ".mid";
    if (c.write) dir_.Write(name, c.file);
    plat::ResetMessageBoxLog();
    testing::internal::CaptureStderr();
    EXPECT_EQ(MidiLoad(7, name.c_str()), 0);
    std::string debug = testing::internal::GetCapturedStderr();
    if (c.box) {
      // The text of the message box also goes to the debug output, ahead of the line about the
      // file. It is cut off here so that one comparison serves all rows.
      EXPECT_EQ(debug.find("[Error] Unknown MIDI Event\n"), 0u) << debug;
      debug = debug.substr(std::string("[Error] Unknown MIDI Event\n").size());
    }
    // The line names the full path, built from the working directory, a backslash and the name
    // given to the load.
    EXPECT_EQ(debug, U8(u8"MIDIファイル[") + cwd + "\\" + name + "]" + c.line);
    EXPECT_EQ(plat::MessageBoxCount(), c.box ? 1 : 0);
    if (c.box) {
      plat::MessageBoxRecord box = plat::LastMessageBox();
      EXPECT_EQ(box.text, "Unknown MIDI Event");
      EXPECT_EQ(box.caption, "Error");
      EXPECT_EQ(box.type, plat::MB_OK | plat::MB_ICONERROR);
    }
    EXPECT_EQ(gMidiEvents[7], nullptr);
    EXPECT_EQ(gMidiFileImage[7] != nullptr, c.imageKept);
    EXPECT_EQ(MidiPlay(7, 0), 0);
    EXPECT_EQ(plat::LiveTimers(), 0);
  }
  // The sequencer goes on with good files.
  ASSERT_EQ(Load(7, Smf0(Notes({0}).End()), "good.mid"), 1);
  EXPECT_EQ(MidiPlay(7, 0), 1);
}

TEST_F(Sequencer, WithoutAnOutputSongsStillLoadAndTheHeadersFailVisibly) {
  // The fixture's output is closed first, so that the next open meets a device count of 0 and
  // fails.
  ASSERT_EQ(MidiCloseDevice(), 1);
  plat::SetMidiOutDeviceCount(0);
  EXPECT_EQ(MidiOpenDevice(), 0);
  plat::ClearMidiOutRecord();

  Track t = Notes({0});
  t.SysEx(0, 0xF0, {0x7E, 0x7F, 0x09, 0x01, 0xF7}).End();
  ASSERT_EQ(Load(3, Smf0(t)), 1);
  testing::internal::CaptureStderr();
  // Playing still answers 1 and runs its timer. Only the preparation of the long message needs an
  // output, and its failure shows as a message box.
  EXPECT_EQ(MidiPlay(3, 0), 1);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(plat::MessageBoxCount(), 1);
  EXPECT_EQ(plat::LastMessageBox().text, "midiOutPrepareHeader() failed.");
  Run(20);
  EXPECT_TRUE(plat::MidiOutRecorded().empty());
  EXPECT_EQ(MidiStop(), 1);

  testing::internal::CaptureStderr();
  // The close reports the failed reset in its answer and in the debug output.
  EXPECT_EQ(MidiCloseDevice(), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), U8(u8"midiOutReset()に失敗しました\n"));
  plat::SetMidiOutDeviceCount(-1);
  // An output is opened again so that the tear-down has a real one to close.
  ASSERT_EQ(MidiOpenDevice(), 1);
}

TEST_F(Sequencer, ClosingTheDeviceStopsTheSongAndEmptiesEverySlot) {
  ASSERT_EQ(Load(0, Smf0(Notes({0}).End())), 1);
  ASSERT_EQ(Load(255, Smf0(Notes({0}).End())), 1);
  // Slots run from 0 to 255, so 256 is refused although the file is good.
  EXPECT_EQ(Load(256, Smf0(Notes({0}).End())), 0);
  ASSERT_EQ(MidiPlay(255, 1), 1);
  // The count is taken before closing, so the checks below compare against it rather than assume a
  // fixed number of outputs.
  int outs = plat::LiveMidiOuts();
  EXPECT_EQ(MidiCloseDevice(), 1);
  EXPECT_EQ(plat::LiveTimers(), 0);
  EXPECT_EQ(plat::LiveMidiOuts(), outs - 1);
  EXPECT_EQ(gMidiEvents[0], nullptr);
  EXPECT_EQ(gMidiEvents[255], nullptr);
  // A later load opens the output again.
  ASSERT_EQ(Load(0, Smf0(Notes({0}).End())), 1);
  EXPECT_EQ(plat::LiveMidiOuts(), outs);
}

}  // namespace
