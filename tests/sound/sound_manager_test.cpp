// Channels through the library's interface, checked on what the mixer mixes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include <tonvox/tonvox.h>
#include <tonvox/tonvox_class.h>

#include "platform/audio.h"
#include "platform/dialog.h"
#include "sound/midi_sequencer.h"
#include "sound/sound_manager.h"
#include "tests/sound/sound_fixtures.h"

namespace soundtest {
namespace {

// Drives the library through its Tonvox_ calls and compares the mixed samples with the PCM that
// was written to disk. Most tests load a channel, play it, pull frames and check them with SamePcm
// and Silent; a few read gSound.manager directly for state the interface does not return. Pull
// moves the mixer alone, which is enough for static sounds, while streamed sounds use PlayFor so
// that the clock and CallByFrame advance too. The SetUpFailures tests at the end start without an
// initialized library and check what a refused Initialize leaves behind.
constexpr int kRate = 44100;

// Index of the first sample where a and b differ within their common length,
// or -1; and the lengths must match.
::testing::AssertionResult SamePcm(const std::vector<int16_t>& got, const std::vector<int16_t>& want,
                                   size_t from = 0) {
  // got may be longer than from + want.size(); the surplus is not compared, so tests that care
  // about the tail follow up with Silent. Positions are in samples, two per frame.
  if (got.size() < from + want.size())
    return ::testing::AssertionFailure() << "only " << got.size() << " samples, want " << from + want.size();
  for (size_t i = 0; i < want.size(); ++i)
    if (got[from + i] != want[i])
      return ::testing::AssertionFailure() << "sample " << from + i << " (frame " << (from + i) / 2 << "): got "
                                           << got[from + i] << ", want " << want[i];
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult Silent(const std::vector<int16_t>& got, size_t from, size_t to) {
  // The range is half open, in samples, and cut to the length of got, so SIZE_MAX means up to the
  // end. Pull(1000) is covered by 0 to 2000.
  for (size_t i = from; i < to && i < got.size(); ++i)
    if (got[i] != 0) return ::testing::AssertionFailure() << "sample " << i << " is " << got[i];
  return ::testing::AssertionSuccess();
}

// Takes frames and doubles them into sample indices; the range must lie within v, as nothing
// checks it.
std::vector<int16_t> Slice(const std::vector<int16_t>& v, size_t frameFrom, size_t frames) {
  return std::vector<int16_t>(v.begin() + frameFrom * 2, v.begin() + (frameFrom + frames) * 2);
}

// Appends whole copies and trims the last one. v must not be empty, or the loop would never reach
// the total.
std::vector<int16_t> Repeat(const std::vector<int16_t>& v, size_t totalSamples) {
  std::vector<int16_t> out;
  while (out.size() < totalSamples) out.insert(out.end(), v.begin(), v.end());
  out.resize(totalSamples);
  return out;
}

// Reads the manager's own table, so it needs an initialized library and a valid channel number.
int StateOf(int channel) { return gSound.manager->channels[channel].state; }

class Channels : public SoundTest {
 protected:
  // Returns the PCM it wrote, which is what the mixer should give back at full volume. Different
  // seeds give different sounds, so a mix-up between two files would show.
  std::vector<int16_t> WriteWav(const char* name, int frames, int seed = 1) {
    std::vector<int16_t> pcm = Pattern(frames, seed);
    dir_.Write(name, MakeWav(ToBytes(pcm)));
    return pcm;
  }
};

TEST_F(Channels, StaticSoundPlaysOnceAndReadsPlayingUntilStopped) {
  auto pcm = WriteWav("once.wav", 3000);
  ASSERT_TRUE(Tonvox_Load(10, "once.wav", false));
  ASSERT_TRUE(Tonvox_Play(10, false));
  auto out = Pull(5000);
  EXPECT_TRUE(SamePcm(out, pcm));
  EXPECT_TRUE(Silent(out, pcm.size(), out.size()));
  // The sound ended 2000 frames ago, yet the state still says playing: for a static channel it
  // does not tell whether anything is still heard.
  EXPECT_EQ(StateOf(10), CHANNEL_PLAYING);

  // Playing again starts from the beginning.
  ASSERT_TRUE(Tonvox_Play(10, false));
  EXPECT_TRUE(SamePcm(Pull(3000), pcm));
  EXPECT_TRUE(Tonvox_Stop(10));
  EXPECT_EQ(StateOf(10), CHANNEL_STOPPED);
}

TEST_F(Channels, LoopedStaticSoundWrapsWithoutGap) {
  auto pcm = WriteWav("loop.wav", 3000);
  ASSERT_TRUE(Tonvox_Load(11, "loop.wav", false));
  ASSERT_TRUE(Tonvox_Play(11, true));
  // Two and a half passes over 3000 frames, so the comparison crosses the seam twice.
  auto out = Pull(7500);
  EXPECT_TRUE(SamePcm(out, Repeat(pcm, out.size())));
}

TEST_F(Channels, StopRewindsAndSilences) {
  auto pcm = WriteWav("stop.wav", 44100);
  ASSERT_TRUE(Tonvox_Load(12, "stop.wav", false));
  ASSERT_TRUE(Tonvox_Play(12, false));
  Pull(22050);
  // 22050 frames are half a second. Pull does not advance the virtual clock, so a static channel's
  // time has to come from its position in the sound.
  EXPECT_EQ(Tonvox_GetPlayingTimeByMSec(12), 500u);
  EXPECT_TRUE(Tonvox_Stop(12));
  EXPECT_EQ(Tonvox_GetPlayingTimeByMSec(12), 0u);
  EXPECT_TRUE(Silent(Pull(1000), 0, 2000));
}

TEST_F(Channels, PauseThenResumeContinuesWhereItWas) {
  auto pcm = WriteWav("pause.wav", 20000);
  ASSERT_TRUE(Tonvox_Load(13, "pause.wav", false));
  ASSERT_TRUE(Tonvox_Play(13, false));
  EXPECT_FALSE(Tonvox_Resume(13));  // not paused
  auto first = Pull(5000);
  ASSERT_TRUE(Tonvox_Pause(13));
  EXPECT_FALSE(Tonvox_Pause(13));  // already paused
  // 5000 * 1000 / 44100 is 113.4, and the fraction is dropped.
  EXPECT_EQ(Tonvox_GetPlayingTimeByMSec(13), 113u);  // 5000 frames
  EXPECT_TRUE(Silent(Pull(1000), 0, 2000));
  ASSERT_TRUE(Tonvox_Resume(13));
  auto rest = Pull(15000);
  EXPECT_TRUE(SamePcm(first, Slice(pcm, 0, 5000)));
  EXPECT_TRUE(SamePcm(rest, Slice(pcm, 5000, 15000)));
}

TEST_F(Channels, VolumeAndPanScaleEachSide) {
  auto pcm = WriteWav("level.wav", 2000);
  ASSERT_TRUE(Tonvox_Load(14, "level.wav", false));
  // A level of h hundredths of a decibel is a factor of 10^(h / 2000). Volume v stands for (v -
  // 100) * 100, so 80 gives -2000 and a factor of 0.1.
  const double k = 1.0 / 2000.0;  // hundredths of a decibel to powers of ten
  struct Case {
    int volume, pan;
    // What the getters return after clamping: pan 20000 reads back as 10000 and volume 150 as 100.
    // With volume 80 and pan 10000 the left side drops by 12000 in total, a factor of 10^-6, which
    // leaves a sample of 20000 at 0.02 and so rounds to silence.
    int readVolume, readPan;
    double left, right;
  } cases[] = {
      {100, 0, 100, 0, 1.0, 1.0},
      {50, 0, 50, 0, std::pow(10.0, -5000 * k), std::pow(10.0, -5000 * k)},
      {100, -3000, 100, -3000, 1.0, std::pow(10.0, -3000 * k)},
      {100, 2000, 100, 2000, std::pow(10.0, -2000 * k), 1.0},
      {80, 20000, 80, 10000, 0.0, std::pow(10.0, -2000 * k)},
      {150, 0, 100, 0, 1.0, 1.0},
      {-5, 0, 0, 0, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "volume " << c.volume << " pan " << c.pan);
    EXPECT_TRUE(Tonvox_CtrlVolume(14, c.volume));
    EXPECT_TRUE(Tonvox_CtrlPan(14, c.pan));
    EXPECT_EQ(Tonvox_GetVolume(14), c.readVolume);
    EXPECT_EQ(Tonvox_GetPan(14), c.readPan);
    ASSERT_TRUE(Tonvox_Play(14, false));
    auto out = Pull(2000);
    for (size_t i = 0; i < pcm.size(); ++i) {
      // Even samples are the left side. The tolerance of one step below absorbs the rounding of
      // the scaled value.
      double want = pcm[i] * (i % 2 ? c.right : c.left);
      ASSERT_NEAR(out[i], want, 1.0) << "sample " << i;
    }
  }
}

TEST_F(Channels, FrequencyChangesPitchAndLength) {
  auto pcm = WriteWav("pitch.wav", 4410);
  ASSERT_TRUE(Tonvox_Load(15, "pitch.wav", false));
  EXPECT_EQ(Tonvox_GetFrequency(15), kRate);
  struct Case {
    int hz;
    // The 4410 source frames last 4410 * 44100 / hz mixed frames: 8820 at 22050 Hz, 2205 at 88200
    // Hz.
    int frames;  // length of the mixed sound
  } cases[] = {{22050, 8820}, {88200, 2205}, {kRate, 4410}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hz);
    EXPECT_TRUE(Tonvox_SetFrequency(15, c.hz));
    EXPECT_EQ(Tonvox_GetFrequency(15), c.hz);
    ASSERT_TRUE(Tonvox_Play(15, false));
    auto out = Pull(10000);
    // The last frame that is not silent marks the measured length; the tolerance of two frames
    // allows for interpolation at the end of the sound.
    int last = -1;
    for (int f = 0; f < 10000; ++f)
      if (out[2 * f] != 0 || out[2 * f + 1] != 0) last = f;
    EXPECT_NEAR(last + 1, c.frames, 2);
    // Where the resampled position falls on a source frame, that frame comes out as it is.
    int stride = c.hz == 22050 ? 2 : 1;
    int srcStep = c.hz == 88200 ? 2 : 1;
    // At 22050 Hz mixed frame 10 is source frame 5, and the odd frames between are interpolated
    // and skipped. At 88200 Hz mixed frame 10 is source frame 20. The last frame is left out.
    for (int f = 0; f + 1 < c.frames; f += stride)
      ASSERT_EQ(out[2 * f], pcm[2 * (f / stride * srcStep)]) << "frame " << f;
  }
}

TEST_F(Channels, StreamedOggLongerThanItsRingPlaysThrough) {
  static const std::vector<uint8_t> ogg = EncodeOgg(Tones(13 * kRate), 2, kRate);
  dir_.Write("music.ogg", ogg);
  std::vector<int16_t> ref = DecodeOgg("music.ogg");
  // Guards the point of the test: the decoded sound must be longer than the ten-second ring, or it
  // would never be refilled over old data.
  ASSERT_GT(ref.size(), size_t(12 * kRate * 2));

  ASSERT_TRUE(Tonvox_Load(3, "music.ogg", true));
  ASSERT_TRUE(Tonvox_Play(3, false));
  // CallByFrame runs each 2000 ms, so the 13-second sound ends between the calls at 12 s and 14 s,
  // and the one at 14 s stops it.
  auto out = PlayFor(16000);
  EXPECT_TRUE(SamePcm(out, ref));
  EXPECT_TRUE(Silent(out, ref.size(), out.size()));
  // It stopped itself at the first top-up after its end.
  EXPECT_EQ(StateOf(3), CHANNEL_STOPPED);
  EXPECT_EQ(std::string(Tonvox_GetAudioName(3)), "music.ogg");
}

TEST_F(Channels, StreamedLoopWrapsWithoutGap) {
  // Shorter and longer than the 10-second ring.
  for (int seconds : {3, 12}) {
    SCOPED_TRACE(seconds);
    std::string name = "loop" + std::to_string(seconds) + ".wav";
    auto pcm = WriteWav(name.c_str(), seconds * kRate, seconds);
    ASSERT_TRUE(Tonvox_Load(4, name.c_str(), true));
    ASSERT_TRUE(Tonvox_Play(4, true));
    // Two and a half passes: 7.5 seconds for the short file and 30 for the long one, so the loop
    // seam falls at different places in the ring.
    auto out = PlayFor(seconds * 2500);
    EXPECT_TRUE(SamePcm(out, Repeat(pcm, out.size())));
    EXPECT_EQ(StateOf(4), CHANNEL_PLAYING);
    Tonvox_Stop(4);
  }
}

TEST_F(Channels, StreamedSoundStopsAtFirstTopUpAfterItsEndAndStaysSilent) {
  // 11 seconds: it ends one second into its second pass over the ring, where
  // the ring still holds sound from its first second.
  auto pcm = WriteWav("eleven.wav", 11 * kRate);
  ASSERT_TRUE(Tonvox_Load(5, "eleven.wav", true));
  ASSERT_TRUE(Tonvox_Play(5, false));
  // 1199 steps of 10 ms, one step short of the CallByFrame at 12 s.
  auto out = PlayFor(11990);  // the top-up at 10 s finds it still playing
  EXPECT_EQ(StateOf(5), CHANNEL_PLAYING);
  PlayFor(10);  // the top-up at 12 s stops it
  EXPECT_EQ(StateOf(5), CHANNEL_STOPPED);
  EXPECT_TRUE(SamePcm(out, pcm));
  // The channel is still playing over this stretch, so the silence must have been written into the
  // ring over the old first second.
  EXPECT_TRUE(Silent(out, pcm.size(), out.size()));
}

TEST_F(Channels, SeekInsideAStreamedLoopKeepsItLooping) {
  auto song = WriteWav("loop_seek.wav", 12 * kRate, 5);
  ASSERT_TRUE(Tonvox_Load(5, "loop_seek.wav", true));
  ASSERT_TRUE(Tonvox_Play(5, true));
  PlayFor(500);
  // Not on a whole second: the count of bytes delivered runs short of the
  // reader's position, so the end is found by the reader running dry.
  ASSERT_TRUE(Tonvox_SeekToTime(5, 1500));
  auto out = PlayFor(16000);
  // 441 / 10 frames per millisecond: the song from frame 66150 on, which is the 10.5 seconds left
  // after the seek.
  std::vector<int16_t> want = Slice(song, 1500 * 441 / 10, 10500 * 441 / 10);
  // The remaining 5.5 of the 16 seconds start again at the top of the file, not at the seek
  // target.
  std::vector<int16_t> again = Repeat(song, out.size() - want.size());
  want.insert(want.end(), again.begin(), again.end());
  EXPECT_TRUE(SamePcm(out, want));
}

TEST_F(Channels, SeekAndPlayingTimeAgree) {
  // A static seek lands on the whole second.
  auto pcm = WriteWav("seek.wav", 5 * kRate);
  ASSERT_TRUE(Tonvox_Load(6, "seek.wav", false));
  ASSERT_TRUE(Tonvox_Play(6, false));
  ASSERT_TRUE(Tonvox_SeekToTime(6, 2900));
  // 2900 ms is cut to 2 seconds, frame 88200; the 4410 frames pulled next add 100 ms.
  EXPECT_EQ(Tonvox_GetPlayingTimeByMSec(6), 2000u);
  EXPECT_TRUE(SamePcm(Pull(4410), Slice(pcm, 2 * kRate, 4410)));
  EXPECT_EQ(Tonvox_GetPlayingTimeByMSec(6), 2100u);
  Tonvox_Stop(6);

  // A streamed seek lands where it was asked to, and the clock follows it.
  auto song = WriteWav("seek_stream.wav", 13 * kRate, 7);
  ASSERT_TRUE(Tonvox_Load(7, "seek_stream.wav", true));
  ASSERT_TRUE(Tonvox_Play(7, false));
  PlayFor(1000);
  ASSERT_TRUE(Tonvox_SeekToTime(7, 5500));
  // Read before anything more is pulled, so the seek itself has to move the reported time.
  EXPECT_EQ(Tonvox_GetPlayingTimeByMSec(7), 5500u);
  auto out = PlayFor(6000);
  EXPECT_EQ(Tonvox_GetPlayingTimeByMSec(7), 11500u);
  EXPECT_TRUE(SamePcm(out, Slice(song, 5500 * 441 / 10, 6000 * 441 / 10)));
}

TEST_F(Channels, StreamedPauseResumesFromSavedTime) {
  auto song = WriteWav("pause_stream.wav", 12 * kRate, 3);
  ASSERT_TRUE(Tonvox_Load(8, "pause_stream.wav", true));
  ASSERT_TRUE(Tonvox_Play(8, false));
  auto before = PlayFor(3000);
  ASSERT_TRUE(Tonvox_Pause(8));
  EXPECT_EQ(Tonvox_GetPlayingTimeByMSec(8), 3000u);
  // Clock and mixer go on during the pause, and one CallByFrame falls into it, so a top-up must
  // neither wake the channel nor move its time.
  EXPECT_TRUE(Silent(PlayFor(1500), 0, SIZE_MAX));
  EXPECT_EQ(Tonvox_GetPlayingTimeByMSec(8), 3000u);
  ASSERT_TRUE(Tonvox_Resume(8));
  auto after = PlayFor(5000);
  // 3000 ms saved at the pause plus 5000 played since; the 1500 ms spent paused do not count.
  EXPECT_EQ(Tonvox_GetPlayingTimeByMSec(8), 8000u);
  EXPECT_TRUE(SamePcm(before, Slice(song, 0, 3 * kRate)));
  EXPECT_TRUE(SamePcm(after, Slice(song, 3 * kRate, 5 * kRate)));
}

TEST_F(Channels, EmptyOutOfRangeAndMidiChannelsAnswerAsDocumented) {
  // Out of range: only Load and Play check the number.
  for (int ch : {-1, 256}) {
    EXPECT_FALSE(Tonvox_Load(ch, "x.wav", false)) << ch;
    EXPECT_FALSE(Tonvox_Play(ch, false)) << ch;
  }
  const int empty = 20, midi = 30;
  ASSERT_TRUE(Tonvox_Load(midi, "song.mid", false));  // the file need not exist
  ASSERT_TRUE(Tonvox_Play(midi, true));

  struct Row {
    int channel;
    // The expected return values of the calls below, in which Unload comes last because it would
    // empty the channel for the others.
    bool unload, play, pause, resume, seek;
  } rows[] = {
      {empty, false, true, false, false, false},
      // The sequencer never started (no such file), so it cannot be released.
      {midi, true, true, true, false, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.channel);
    EXPECT_TRUE(Tonvox_CtrlVolume(r.channel, 40));
    EXPECT_TRUE(Tonvox_CtrlPan(r.channel, 500));
    EXPECT_TRUE(Tonvox_SetFrequency(r.channel, 8000));
    // The setters above report success, yet the getters give the defaults: neither channel has a
    // sound buffer to hold the values.
    EXPECT_EQ(Tonvox_GetVolume(r.channel), 100);
    EXPECT_EQ(Tonvox_GetPan(r.channel), 0);
    EXPECT_EQ(Tonvox_GetFrequency(r.channel), 0);
    EXPECT_EQ(Tonvox_SeekToTime(r.channel, 1000), r.seek);
    EXPECT_EQ(Tonvox_Play(r.channel, false), r.play);
    EXPECT_EQ(Tonvox_Pause(r.channel), r.pause);
    EXPECT_EQ(Tonvox_Resume(r.channel), r.resume);
    EXPECT_TRUE(Tonvox_Stop(r.channel));
    EXPECT_EQ(Tonvox_Unload(r.channel), r.unload);
  }
  EXPECT_EQ(Tonvox_GetPlayingTimeByMSec(empty), 0u);
  // The time of a MIDI channel is the sequencer's, not something kept per channel.
  EXPECT_EQ(Tonvox_GetPlayingTimeByMSec(midi), MidiGetElapsedMs());
  // Unloading a MIDI channel keeps its MIDI flag.
  EXPECT_TRUE(gSound.manager->channels[midi].isMidi);
  EXPECT_TRUE(Tonvox_StopAll());
  EXPECT_TRUE(Tonvox_PauseAll());
  EXPECT_TRUE(Tonvox_ResumeAll());
}

TEST_F(Channels, PathsChooseMidiOrAReaderByExtension) {
  auto pcm = Pattern(100);
  for (const char* name : {"a.wav", "b.WaV", "data/wave/00.wav"}) dir_.Write(name, MakeWav(ToBytes(pcm)));
  struct Case {
    const char* path;
    bool loads;
    bool midi;
  } cases[] = {
      {"song.MID", true, true},
      {"song.mid", true, true},
      {"song.Mid", false, false},     // looked up as the extension "Mid": no reader
      {"a.wav", true, false},
      {"b.WaV", true, false},         // extensions match without regard to case
      {"data\\wave\\00.wav", true, false},
      {"abcdefghijklmn", false, false},  // no '.' in the last nine characters
      {"a.wav.bak", false, false},
      {"id", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(Tonvox_Load(40, c.path, false), c.loads);
    // The cases share channel 40, so the flag is also checked after a failed load: "song.Mid"
    // follows "song.mid" and must clear it.
    EXPECT_EQ(gSound.manager->channels[40].isMidi, c.midi);
  }
}

TEST_F(Channels, LoadingMidiReleasesTheChannelsSound) {
  WriteWav("fx.wav", 500);
  int before = plat::LiveSoundBuffers();
  ASSERT_TRUE(Tonvox_Load(41, "fx.wav", false));
  // Counted against a starting value, since other buffers may already be alive once the library is
  // up.
  EXPECT_EQ(plat::LiveSoundBuffers(), before + 1);
  EXPECT_EQ(std::string(Tonvox_GetAudioName(41)), "fx.wav");
  ASSERT_TRUE(Tonvox_Load(41, "theme.mid", false));
  EXPECT_EQ(plat::LiveSoundBuffers(), before);
  EXPECT_EQ(std::string(Tonvox_GetAudioName(41)), "");
  // And a WAV replaces the MIDI flag.
  ASSERT_TRUE(Tonvox_Load(41, "fx.wav", false));
  EXPECT_FALSE(gSound.manager->channels[41].isMidi);
}

TEST_F(Channels, SecondInitializeIsRefusedAndTheFirstKeepsWorking) {
  auto pcm = WriteWav("keep.wav", 4000);
  ASSERT_TRUE(Tonvox_Load(9, "keep.wav", false));
  ASSERT_TRUE(Tonvox_Play(9, false));
  auto first = Pull(1000);
  CSoundManager* m = gSound.manager;
  EXPECT_FALSE(Tonvox_Initialize(false));
  EXPECT_EQ(gSound.manager, m);
  // Goes on at frame 1000, so the refused call neither rewound nor interrupted the mix.
  auto rest = Pull(3000);
  EXPECT_TRUE(SamePcm(first, Slice(pcm, 0, 1000)));
  EXPECT_TRUE(SamePcm(rest, Slice(pcm, 1000, 3000)));
}

TEST_F(Channels, BadFilesFailToLoadWhileOtherChannelsPlayOn) {
  auto music = WriteWav("music.wav", 2000, 9);
  ASSERT_TRUE(Tonvox_Load(1, "music.wav", false));
  // Loops on its own channel through all the failed loads below; a glitch, or any sound from
  // channel 2, would spoil the comparison at the end.
  ASSERT_TRUE(Tonvox_Play(1, true));

  auto pcm = ToBytes(Pattern(500));
  auto wav = [&](WavLayout s) { return MakeWav(pcm, s); };
  WavLayout lying;
  // 500 frames are 2000 bytes, and the header claims 6000.
  lying.dataSizeField = int64_t(pcm.size()) + 4000;
  WavLayout noAlign;
  noAlign.blockAlign = 0;
  WavLayout noRate;
  noRate.avgBytes = 0;
  WavLayout deep;
  deep.bits = 24;
  WavLayout six;
  six.channels = 6;
  WavLayout adpcm;
  adpcm.tag = 2;
  // In little-endian order 2, 0 is the extra size, followed by the two bytes it announces.
  adpcm.fmtExtra = {2, 0, 0x10, 0x20};
  WavLayout hugeData;
  // Close to the 32-bit limit: adding the 44 bytes of header to it in 32 bits would wrap round to
  // 28, so a careless bounds test would let it through.
  hugeData.dataSizeField = 0xFFFFFFF0;
  std::vector<uint8_t> truncated = wav({});
  truncated.resize(truncated.size() - 300);
  std::vector<uint8_t> shortFmt = wav({});
  // Offset 16 is the low byte of the chunk size: 12 bytes of "RIFF", size and "WAVE", then the
  // four of "fmt ".
  shortFmt[16] = 8;  // "fmt " claims 8 bytes
  std::vector<uint8_t> noData = wav({});
  // Offset 36 follows those 12 bytes, the 8-byte "fmt " chunk header and its 16 format bytes.
  noData[36] = 'x';  // "data" renamed
  std::vector<uint8_t> oggCut = EncodeOgg(Tones(4410), 2, kRate);
  oggCut.resize(60);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"lying.wav", wav(lying)},       {"truncated.wav", truncated}, {"shortfmt.wav", shortFmt},
      {"nodata.wav", noData},          {"noalign.wav", wav(noAlign)}, {"norate.wav", wav(noRate)},
      {"deep.wav", wav(deep)},         {"six.wav", wav(six)},         {"adpcm.wav", wav(adpcm)},
      {"huge.wav", wav(hugeData)},     {"zero.wav", {}},              {"text.wav", {'h', 'i', '!'}},
      {"garbage.ogg", ToBytes(Pattern(300))}, {"cut.ogg", oggCut},    {"missing.wav", {}},
  };
  // Taken with the music already loaded, so a buffer left behind by a failed load raises the
  // count.
  const int buffers = plat::LiveSoundBuffers();
  std::vector<int16_t> mixed;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // This name is never written, unlike "zero.wav", which exists but has no bytes.
    if (std::string(c.name) != "missing.wav") dir_.Write(c.name, c.bytes);
    for (bool streamed : {false, true}) {
      EXPECT_FALSE(Tonvox_Load(2, c.name, streamed));
      EXPECT_TRUE(Tonvox_Play(2, false));  // an empty channel: nothing plays
      EXPECT_EQ(plat::LiveSoundBuffers(), buffers);
    }
    // 700 frames for each of the 15 cases, 10500 in all, so the 2000-frame music goes round more
    // than five times.
    auto chunk = Pull(700);
    mixed.insert(mixed.end(), chunk.begin(), chunk.end());
  }
  EXPECT_TRUE(SamePcm(mixed, Repeat(music, mixed.size())));
}

// A client's own reader: a rising ramp of stereo frames, from no file at all.
class RampFile : public CQaAudioFile {
 public:
  // Shared by all instances and never reset, so the test compares differences instead of absolute
  // values.
  static int instances, closes;
  bool Open(const char* path) override {
    // A null path keeps the stored name and just rewinds. The copy made here is freed in Close.
    if (path) name = strdup(path);
    pos_ = 0;
    return true;
  }
  bool Read(uint32_t position, void* dst, uint32_t* inOut) override {
    if (position == kFromStart) pos_ = 0;
    // Cut to what is left and then down to whole 4-byte frames: a request for 1003 bytes from the
    // start gives 1000.
    uint32_t n = std::min<uint32_t>(*inOut, kBytes - pos_) & ~3u;
    auto* s = static_cast<int16_t*>(dst);
    // pos_ / 2 is the index of the first sample in this piece, so the ramp carries on across
    // reads. pos_ may move only after the loop.
    for (uint32_t i = 0; i < n / 2; ++i) s[i] = int16_t((pos_ / 2 + i) * 3);
    pos_ += n;
    *inOut = n;
    // False as soon as the end is reached, even when the request was filled completely: one read
    // of 4000 bytes delivers them all and returns false.
    return pos_ < kBytes;
  }
  bool Close() override {
    ++closes;
    std::free(name);
    name = nullptr;
    return true;
  }
  CQaAudioFile* CreateInstance() override {
    ++instances;
    return new RampFile;
  }
  WAVEFORMATEX* GetFormat() override { return &format_; }
  uint32_t GetSize() override { return kBytes; }
  uint32_t GetLengthMSec() override { return kBytes / 176; }

  // 1000 stereo frames, or 2000 samples; the largest value is 1999 * 3 = 5997, well inside 16
  // bits.
  static constexpr uint32_t kBytes = 4000;

 private:
  uint32_t pos_ = 0;
  WAVEFORMATEX format_{plat::WAVE_FORMAT_PCM, 2, 44100, 176400, 4, 16, 0};
};
int RampFile::instances = 0;
int RampFile::closes = 0;

TEST_F(Channels, ClientReaderRegisteredForAnExtensionPlays) {
  {
    RampFile mine;  // the caller keeps its own object; the library keeps a copy
    // mine goes out of scope right after this, so the load below can work only from an instance
    // the library made for itself.
    ASSERT_TRUE(Tonvox_RegisterAudioFormat("ramp", &mine));
  }
  EXPECT_FALSE(Tonvox_RegisterAudioFormat("ramp", nullptr));
  // Read after registering, because that step creates an instance too.
  int made = RampFile::instances;
  ASSERT_TRUE(Tonvox_Load(50, "any.RAMP", false));
  EXPECT_EQ(RampFile::instances, made + 1);
  ASSERT_TRUE(Tonvox_Play(50, false));
  auto out = Pull(1000);
  for (int i = 0; i < 2000; ++i) ASSERT_EQ(out[i], int16_t(i * 3)) << i;
  int closed = RampFile::closes;
  EXPECT_TRUE(Tonvox_Unload(50));
  // Unloading closes exactly one reader, the channel's own; the registered prototype stays open
  // for later loads.
  EXPECT_EQ(RampFile::closes, closed + 1);
  EXPECT_FALSE(Tonvox_Unload(50));
}

// ---- set-up failures -------------------------------------------------------

class SetUpFailures : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::SetAudioManualPull(true);
    plat::ResetMessageBoxLog();
    // The tests begin without a window, whatever ran before them in this process.
    CloseTestWindow();
  }
  void TearDown() override {
    Tonvox_Deinitialize();
    CloseTestWindow();
    // The environment belongs to the whole process, so the driver is put back even if a test stops
    // halfway.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  testutil::TempDir dir_;
};

TEST_F(SetUpFailures, NoWindowShowsTheBoxAndLeavesOnlyEmptyChannels) {
  dir_.Write("a.wav", MakeWav(ToBytes(Pattern(100))));
  dir_.Write("b.ogg", EncodeOgg(Tones(4410), 2, kRate));
  EXPECT_FALSE(Tonvox_Initialize(false));
  ASSERT_EQ(plat::MessageBoxCount(), 1);
  EXPECT_EQ(plat::LastMessageBox().caption, "Error");
  EXPECT_EQ(plat::LastMessageBox().text, "Tonvox_Initialize()\nCannotGetHWND-Error.");
  for (bool streamed : {false, true}) {
    EXPECT_FALSE(Tonvox_Load(0, "a.wav", streamed));
    EXPECT_FALSE(Tonvox_Load(1, "b.ogg", streamed));
  }
  // The refused Initialize still leaves channels that answer: playing an empty one succeeds and
  // its volume reads as the default.
  EXPECT_TRUE(Tonvox_Play(0, false));
  EXPECT_TRUE(Tonvox_Stop(0));
  EXPECT_EQ(Tonvox_GetVolume(0), 100);

  // Once a window exists, a new Initialize sets the library up.
  OpenTestWindow();
  EXPECT_TRUE(Tonvox_Initialize(false));
  EXPECT_TRUE(Tonvox_Load(0, "a.wav", false));
  EXPECT_TRUE(Tonvox_Load(1, "b.ogg", true));
  // Still the one box from the first attempt; a successful Initialize adds none.
  EXPECT_EQ(plat::MessageBoxCount(), 1);
}

TEST_F(SetUpFailures, NoAudioOutputShowsTheDeviceBox) {
  // With a window in place the failure can only come from the sound device, which gives a
  // different box text.
  OpenTestWindow();
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  EXPECT_FALSE(Tonvox_Initialize(false));
  ASSERT_EQ(plat::MessageBoxCount(), 1);
  EXPECT_EQ(plat::LastMessageBox().caption, "Error");
  EXPECT_EQ(plat::LastMessageBox().text, "DirectSoundCreate()\nError.");
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // The same process recovers once the driver name is valid again, so the failed attempt must not
  // leave the library half set up.
  EXPECT_TRUE(Tonvox_Initialize(false));
}

}  // namespace
}  // namespace soundtest
