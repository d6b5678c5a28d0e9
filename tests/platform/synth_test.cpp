// The wavetable synthesiser on a small soundfont built here: pitch, levels,
// pan, loops, envelopes, the pedal, exclusive classes, cuts, voice stealing,
// broken fonts, and the vector kernels against the portable one.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "platform/midi_out.h"
#include "platform/sf2_font.h"
#include "platform/synth_voice_mix.h"
#include "platform/wavetable_synth.h"
#include "tests/platform/sf2_fixture.h"

namespace {

using plat::Sf2Font;
using plat::WavetableSynth;
using namespace sf2test;

// The fixture's samples are recorded at this rate with root key 60, so key 60 steps one sample
// point per frame and the 100-point sine has a period of 100 frames.
constexpr int kRate = 44100;

std::shared_ptr<const Sf2Font> Parse(const std::vector<uint8_t>& bytes) {
  return Sf2Font::Parse(bytes.data(), bytes.size());
}

// The font is declared before the synthesiser because members are initialised in that order and
// the second is built from the first.
struct Rig {
  std::shared_ptr<const Sf2Font> font = Parse(TestFont());
  WavetableSynth synth{font, kRate};

  // Packs a short message with the status in the lowest byte and the data bytes above it:
  // Send(0x90, 60, 100) gives 0x643C90. The channel is the low four bits of the status.
  void Send(uint32_t status, uint32_t d1, uint32_t d2 = 0) { synth.ShortMessage(status | d1 << 8 | d2 << 16); }
  // Interleaved stereo.
  std::vector<float> Render(int frames) {
    // Two floats a frame, zeroed beforehand so that nothing but the synthesiser's output can be in
    // the result.
    std::vector<float> out(size_t(frames) * 2, 0.0f);
    synth.Render(out.data(), frames);
    return out;
  }
};

// side: 0 left, 1 right, -1 both.
double Rms(const std::vector<float>& v, int side = -1) {
  double sum = 0;
  size_t n = 0;
  for (size_t i = 0; i < v.size(); ++i)
    if (side < 0 || int(i % 2) == side) sum += double(v[i]) * v[i], ++n;
  // An empty buffer counts as silence rather than dividing by zero.
  return n ? std::sqrt(sum / double(n)) : 0;
}

// The mean period in frames between rising zero crossings of the left side.
double Period(const std::vector<float>& v) {
  // A negative value means that no crossing has been found yet.
  double first = -1, last = -1;
  int crossings = 0;
  for (size_t i = 2; i < v.size(); i += 2) {
    float a = v[i - 2], b = v[i];
    if (a < 0 && b >= 0) {
      // Places the crossing between the two frames by a straight line: a = -1 and b = 3 give 0.25
      // of a frame after the earlier one. The condition above makes a - b negative, so the
      // division is sound.
      double at = double(i / 2 - 1) + a / (a - b);
      if (first < 0) first = at;
      last = at;
      ++crossings;
    }
  }
  // N crossings enclose N - 1 periods. With fewer than two there is no period to measure, and the
  // answer 0 fails the callers' comparisons.
  return crossings > 1 ? (last - first) / (crossings - 1) : 0;
}

TEST(Sf2Font, ReadsPresetsWithGlobalZonesAndPresetValuesAddedOn) {
  auto font = Parse(TestFont());
  ASSERT_TRUE(font);
  ASSERT_TRUE(font->Find(0, kLooped));
  ASSERT_TRUE(font->Find(128, 0));
  EXPECT_FALSE(font->Find(0, 99));
  const plat::Sf2Preset* looped = font->Find(0, kLooped);
  // The instrument has two zones, but the global one only lends its values to the other, so one
  // region comes out.
  ASSERT_EQ(looped->regionCount, 1u);
  const plat::Sf2Region& r = font->Regions()[looped->firstRegion];
  EXPECT_EQ(r.gen[plat::kGenSampleModes], 1);                 // from the instrument's global zone
  EXPECT_EQ(r.gen[plat::kGenReleaseVolEnv], Timecents(0.05));
  EXPECT_EQ(r.gen[plat::kGenScaleTuning], 100);               // the default
  const plat::Sf2Preset* up = font->Find(0, kOctaveUp);
  EXPECT_EQ(font->Regions()[up->firstRegion].gen[plat::kGenCoarseTune], 12);  // the preset's global zone
  // The kit has four zones: one global, and one for each of its three keys.
  EXPECT_EQ(font->Find(128, 0)->regionCount, 3u);
}

// Expected periods follow from 100 frames at key 60, divided by 2^(semitones / 12). Key 53 is
// seven semitones down, about 149.8 frames; a bend of 0 with a range of twelve brings key 72 back
// to 100.
TEST(WavetableSynth, NotesSoundAtTheirPitch) {
  struct Case {
    const char* what;
    uint8_t program;
    uint8_t key;
    int bend;           // 14-bit, 8192 centre
    int rangeSemitones; // set by RPN 0; 0 leaves the default
    double period;      // frames
  } cases[] = {
      {"root key", kLooped, 60, 8192, 0, 100.0},
      {"an octave up", kLooped, 72, 8192, 0, 50.0},
      {"a fifth down", kLooped, 53, 8192, 0, 100.0 * std::pow(2.0, 7.0 / 12)},
      {"preset coarse tune added", kOctaveUp, 60, 8192, 0, 50.0},
      {"bend up, default two semitones", kLooped, 60, 16383, 0, 100.0 / std::pow(2.0, 2.0 * 8191 / 8192 / 12)},
      {"bend down a whole twelve-semitone range", kLooped, 72, 0, 12, 100.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rig rig;
    rig.Send(0xC0, c.program);
    if (c.rangeSemitones) {
      // Controllers 101 and 100 select registered parameter 0, the bend range, and only then does
      // data entry (6) set it in semitones. Sent before the selection, the value would not go to
      // the bend range.
      rig.Send(0xB0, 101, 0);
      rig.Send(0xB0, 100, 0);
      rig.Send(0xB0, 6, uint32_t(c.rangeSemitones));
    }
    // The 14-bit bend goes low seven bits first: the centre, 8192, is sent as 0 and 64.
    rig.Send(0xE0, uint32_t(c.bend & 0x7F), uint32_t(c.bend >> 7));
    rig.Send(0x90, c.key, 100);
    rig.Render(2000);
    // Half a percent is under a tenth of a semitone, so a pitch one semitone off fails clearly.
    // The 8820 frames hold many periods, which evens out the error of single crossings.
    EXPECT_NEAR(Period(rig.Render(8820)), c.period, c.period * 0.005);
  }
}

TEST(WavetableSynth, VelocityVolumeAndExpressionLowerTheLevelByTheirCurves) {
  struct Case {
    const char* what;
    uint32_t cc;   // 0: the velocity
    uint32_t value;
  } cases[] = {{"velocity", 0, 64}, {"volume", 7, 64}, {"expression", 11, 64}};
  // Plays one note on a fresh synthesiser and measures it after the start has passed. A controller
  // is tested at full velocity; with cc 0 the value itself is the velocity.
  auto level = [](uint32_t cc, uint32_t value) {
    Rig rig;
    if (cc) rig.Send(0xB0, cc, value);
    rig.Send(0x90, 60, cc ? 127 : value);
    rig.Render(1000);
    return Rms(rig.Render(4410));
  };
  const double full = level(7, 127);
  // Without this a silent synthesiser would feed zeros into the ratios below.
  ASSERT_GT(full, 0.001);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each standard curve takes half the value about 12 dB down.
    double db = 20 * std::log10(level(c.cc, c.value) / level(c.cc, 127));
    // The curves are squares of value / 127, hence 40 rather than 20 times the logarithm: 64 comes
    // out about 11.9 dB below 127.
    EXPECT_NEAR(db, 40 * std::log10(64.0 / 127), 0.5);
  }
  EXPECT_LT(level(7, 0), full * 1e-4);
}

TEST(WavetableSynth, PanMovesTheSoundBetweenTheSides) {
  struct Case {
    uint32_t pan;
    double leftOverRight;  // at least (or, below 1, at most)
  } cases[] = {{0, 100.0}, {127, 0.01}, {64, 1.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pan);
    Rig rig;
    rig.Send(0xB0, 10, c.pan);
    rig.Send(0x90, 60, 100);
    std::vector<float> out = rig.Render(4410);
    // A completely silent right side gives infinity, which still passes the check for hard left.
    double ratio = Rms(out, 0) / Rms(out, 1);
    if (c.leftOverRight > 1)
      EXPECT_GT(ratio, c.leftOverRight);
    else if (c.leftOverRight < 1)
      EXPECT_LT(ratio, c.leftOverRight);
    else
      EXPECT_NEAR(ratio, 1.0, 0.01);
  }
  // A pan change reaches the voices already sounding.
  Rig rig;
  rig.Send(0x90, 60, 100);
  rig.Render(1000);
  rig.Send(0xB0, 10, 0);
  // Lets the pan change take effect before measuring, so the old position does not weigh on the
  // result.
  rig.Render(64);
  std::vector<float> out = rig.Render(4410);
  EXPECT_GT(Rms(out, 0), 100 * Rms(out, 1));
}

TEST(WavetableSynth, LoopsKeepSoundingAndOneShotsEnd) {
  Rig rig;
  rig.Send(0x90, 60, 100);  // looped, 2000 points
  // The program change is for channel 1 alone; channel 0 stays on program 0, the looped sine.
  rig.Send(0xC1, kOneShot);
  rig.Send(0x91, 60, 100);  // 500 points
  // Voices start when the message is sent, so they count before anything is rendered.
  EXPECT_EQ(rig.synth.ActiveVoices(), 2);
  rig.Render(1000);
  EXPECT_EQ(rig.synth.ActiveVoices(), 1);  // the one-shot is over and freed
  // Far past the looped sample's end, the loop still plays its sine.
  rig.Render(20000);
  // The loop runs from point 1000 to 1900, nine whole periods, so wrapping leaves no jump in the
  // sine and the measured period stays at 100.
  std::vector<float> late = rig.Render(4410);
  EXPECT_GT(Rms(late), 0.01);
  EXPECT_NEAR(Period(late), 100.0, 0.5);
}

TEST(WavetableSynth, LoopUntilReleasePlaysTheTailAfterTheNoteOff) {
  Rig rig;
  rig.Send(0xC0, kUntilRelease);
  rig.Send(0x90, 60, 100);
  rig.Render(10000);  // far past the 1600 points: still in the loop
  EXPECT_EQ(rig.synth.ActiveVoices(), 1);
  rig.Send(0x80, 60);
  // The 600-point tail after the loop plays out and ends the voice long
  // before its one-second release would.
  EXPECT_GT(Rms(rig.Render(64)), 0.01);
  rig.Render(700);
  EXPECT_EQ(rig.synth.ActiveVoices(), 0);
}

// Each case ends the note in its own way, and all share the same checks of the fade. Status 0xB0
// stands for controller 123, which names no key.
TEST(WavetableSynth, ReleaseFadesAndFreesTheVoiceAndThePedalHolds) {
  struct Case {
    const char* what;
    bool pedal;
    uint32_t offStatus, offVelocity;  // the note off
  } cases[] = {
      {"note off", false, 0x80, 64},
      {"note on at velocity 0", false, 0x90, 0},
      {"all notes off", false, 0xB0, 0},
      {"note off under the pedal", true, 0x80, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rig rig;
    if (c.pedal) rig.Send(0xB0, 64, 127);
    rig.Send(0x90, 60, 100);
    rig.Render(2000);
    const double held = Rms(rig.Render(441));
    if (c.offStatus == 0xB0)
      rig.Send(0xB0, 123, 0);
    else
      rig.Send(c.offStatus, 60, c.offVelocity);
    if (c.pedal) {
      // Half a second is ten times the release, so a voice that ignored the pedal would be long
      // gone here.
      rig.Render(22050);
      EXPECT_NEAR(Rms(rig.Render(441)), held, held * 0.01);  // still held
      // Lifting the pedal starts the release put off until now, so the checks below hold for this
      // case too.
      rig.Send(0xB0, 64, 0);
    }
    // The 50 ms release falls 100 dB: 5 ms in, about 10 dB down, not cut.
    double first = Rms(rig.Render(221));
    EXPECT_GT(first, held * 0.2);
    EXPECT_LT(first, held * 0.9);
    // 100 ms, twice the release time, so the voice must have been freed and not just become quiet.
    rig.Render(4410);
    EXPECT_EQ(rig.synth.ActiveVoices(), 0);
    EXPECT_LT(Rms(rig.Render(441)), 1e-7);
  }
}

TEST(WavetableSynth, ExclusiveClassesCutEachOtherOnly) {
  Rig rig;
  // Status 0x99 is a note on for the drum channel, which plays the font's bank 128 without a
  // program change.
  rig.Send(0x99, 42, 100);
  rig.Send(0x99, 36, 100);
  rig.Render(1000);
  EXPECT_EQ(rig.synth.ActiveVoices(), 2);
  rig.Send(0x99, 46, 100);  // the open hi-hat cuts the closed one, not the kick
  rig.Render(64);
  // Three notes were started; two are left because key 42 shares class 1 with key 46, while the
  // kick has no class.
  EXPECT_EQ(rig.synth.ActiveVoices(), 2);
  rig.Send(0x89, 36, 0);
  rig.Render(4410);
  // Only the open hi-hat remains: it is looped and was never released.
  EXPECT_EQ(rig.synth.ActiveVoices(), 1);
}

TEST(WavetableSynth, SoundOffSilencesAtOnceAndNotesOffDoesNotBringThemBack) {
  for (bool pedal : {false, true}) {
    SCOPED_TRACE(pedal ? "pedal down" : "no pedal");
    Rig rig;
    for (uint32_t ch : {0u, 1u}) {
      if (pedal) rig.Send(0xB0 + ch, 64, 127);
      rig.Send(0x90 + ch, 60, 100);
      // Two notes on each of two channels make four voices to silence.
      rig.Send(0x90 + ch, 67, 100);
    }
    rig.Render(2000);
    for (uint32_t ch = 0; ch < 16; ++ch) {
      rig.Send(0xB0 + ch, 120, 0);
      // The notes-off arrives while the cut voices are still fading. It must not turn that short
      // fade back into an ordinary release, nor leave the voices held when the pedal is down.
      rig.Send(0xB0 + ch, 123, 0);
    }
    rig.Render(WavetableSynth::kBlockFrames);  // the cut's fade: one block
    EXPECT_EQ(rig.synth.ActiveVoices(), 0);
    EXPECT_LT(Rms(rig.Render(441)), 1e-7);
  }
}

TEST(WavetableSynth, ResetsRestoreControllersAndPrograms) {
  const uint8_t gmOn[] = {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
  const uint8_t gsReset[] = {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7};
  for (int kind = 0; kind < 3; ++kind) {
    SCOPED_TRACE(kind);
    Rig rig;
    rig.Send(0xC0, kOneShot);
    rig.Send(0xB0, 7, 0);
    rig.Send(0x90, 60, 100);
    // Shows that volume 0 really silences the note, so sound after the reset can only come from
    // the restored volume.
    EXPECT_LT(Rms(rig.Render(441)), 1e-7);
    if (kind == 0) rig.synth.SysEx(gmOn, sizeof gmOn);
    if (kind == 1) rig.synth.SysEx(gsReset, sizeof gsReset);
    if (kind == 2) rig.synth.ShortMessage(0xFF);
    rig.Send(0x90, 60, 100);
    // The one-shot sample lasts 500 frames at this key. Sound after 4410 frames therefore proves
    // that the program was reset as well.
    rig.Render(4410);
    EXPECT_GT(Rms(rig.Render(441)), 0.001);  // volume back to 100, program back to the looped one
  }
  // Reset controllers: expression, pedal and bend back; volume stays.
  Rig rig;
  rig.Send(0xB0, 11, 0);
  rig.Send(0xB0, 7, 127);
  rig.Send(0xE0, 0, 0);
  rig.Send(0x90, 60, 100);
  // Sent while the note sounds, so the restored expression and bend must reach a voice already
  // playing. Left at 0, the bend would hold it two semitones low, a period of about 112 frames.
  rig.Send(0xB0, 121, 0);
  rig.Render(2000);
  std::vector<float> out = rig.Render(4410);
  EXPECT_GT(Rms(out), 0.001);
  EXPECT_NEAR(Period(out), 100.0, 0.5);
}

TEST(WavetableSynth, AFullSynthesiserTakesTheQuietestReleasingVoiceElseTheOldest) {
  Rig rig;
  // Each note is a different key with a single looped region, so each takes one voice and none
  // ends by itself. The keys stay below 128 as long as kMaxVoices is at most 98.
  for (int i = 0; i < WavetableSynth::kMaxVoices; ++i) rig.Send(0x90 + uint32_t(i % 8), uint32_t(30 + i), 100);
  rig.Render(1000);
  ASSERT_EQ(rig.synth.ActiveVoices(), WavetableSynth::kMaxVoices);
  rig.Send(0x90, 120, 100);  // takes the oldest (key 30)
  EXPECT_EQ(rig.synth.ActiveVoices(), WavetableSynth::kMaxVoices);
  rig.Send(0x80, 30, 0);     // nothing left of it to release
  rig.Render(64);
  EXPECT_EQ(rig.synth.ActiveVoices(), WavetableSynth::kMaxVoices);
  rig.Send(0x81, 31, 0);  // released: the next note takes it
  rig.Render(64);
  rig.Send(0x90, 121, 100);
  // This outlasts the 50 ms release. Had either extra note taken some other held voice, a released
  // one would have died by now and the count would be one short.
  rig.Render(4410);
  EXPECT_EQ(rig.synth.ActiveVoices(), WavetableSynth::kMaxVoices);
}

// A font whose bytes are changed at one place: the mutation and the bytes.
std::vector<uint8_t> Mutated(size_t at, std::vector<uint8_t> bytes) {
  std::vector<uint8_t> f = TestFont();
  // A change that would not fit is dropped, and the font comes back intact.
  if (at + bytes.size() <= f.size()) std::memcpy(f.data() + at, bytes.data(), bytes.size());
  return f;
}

size_t Find(const std::vector<uint8_t>& f, const char* id) {
  for (size_t i = 0; i + 4 <= f.size(); ++i)
    if (std::memcmp(f.data() + i, id, 4) == 0) return i;
  // 0 means not found. Callers add 8 to a match to skip the chunk's id and length and reach its
  // data.
  return 0;
}

TEST(Sf2Font, BrokenFontsAreRefusedOrPlayOnlyWhatIsThere) {
  const std::vector<uint8_t> good = TestFont();
  // Every cut short is refused.
  for (size_t n = 0; n < good.size(); n += 7) EXPECT_FALSE(Parse({good.begin(), good.begin() + long(n)})) << n;
  std::mt19937 rng(7);
  std::vector<uint8_t> noise(4096);
  for (auto& b : noise) b = uint8_t(rng());
  EXPECT_FALSE(Parse(noise));
  EXPECT_FALSE(Sf2Font::Load("/nonexistent/font.sf2"));

  // smpl stays at the chunk's id because its case overwrites the length, four bytes further on.
  const size_t pbag = Find(good, "pbag") + 8, shdr = Find(good, "shdr") + 8, smpl = Find(good, "smpl");
  struct Case {
    const char* what;
    std::vector<uint8_t> font;
    // Broken indexes or chunk lengths refuse the whole font; bad values in a sample header leave
    // it loadable. Offsets count from a record's start: after a preset's 20-byte name, program and
    // bank, its bag index is at 24; after a sample's name, start and end are at 20, the loop at 28
    // and the rate at 36.
    bool loads;
  } cases[] = {
      {"a preset's bags past the bag list", Mutated(Find(good, "phdr") + 8 + 24, {0xFF, 0x7F}), false},
      {"a bag's generators past the list", Mutated(pbag, {0xFF, 0x7F}), false},
      {"a chunk longer than the file", Mutated(smpl + 4, {0xFF, 0xFF, 0xFF, 0x7F}), false},
      {"a sample far past the data", Mutated(shdr + 20, {0x00, 0x00, 0x00, 0x70, 0x10, 0x00, 0x00, 0x70}), true},
      {"a sample ending before it starts", Mutated(shdr + 20, {0x00, 0x10, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00}), true},
      {"a loop outside its sample", Mutated(shdr + 28, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x80}), true},
      {"a sample rate of zero", Mutated(shdr + 36, {0, 0, 0, 0}), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto font = Parse(c.font);
    EXPECT_EQ(bool(font), c.loads);
    if (!font) continue;
    // What is there plays, inside the data (the sanitizers watch the reads).
    WavetableSynth synth(font, kRate);
    // The lowest, root and highest keys make the step through the sample very small, normal and
    // very large.
    for (uint32_t key : {0u, 60u, 127u}) synth.ShortMessage(0x90 | key << 8 | 100u << 16);
    std::vector<float> out(2 * 44100, 0.0f);
    synth.Render(out.data(), 44100);
    for (float x : out) ASSERT_TRUE(std::isfinite(x));
  }
}

// Random spans through every kernel: the same bits as the portable one.
TEST(SynthVoiceMix, VectorKernelsMatchThePortableOneBitForBit) {
  std::mt19937 rng(1234);
  std::vector<int16_t> data(70000);
  for (auto& d : data) d = int16_t(rng());
  const plat::synth::MixSpanFn portable = plat::synth::MixSpanKernel(plat::synth::MixKernel::kPortable);
  for (auto k : {plat::synth::MixKernel::kSse2, plat::synth::MixKernel::kAvx2, plat::synth::MixKernel::kAvx512}) {
    // A kernel that cannot be used here is passed over, not failed.
    if (!plat::synth::HasMixKernel(k)) continue;
    SCOPED_TRACE(int(k));
    const plat::synth::MixSpanFn vec = plat::synth::MixSpanKernel(k);
    for (int run = 0; run < 500; ++run) {
      plat::synth::VoiceSpan s{};
      s.first = int(rng() % 64);
      // Keeps first + n within the 64-frame buffers: a first of 60 allows 1 to 4 frames.
      s.n = 1 + int(rng() % uint32_t(64 - s.first));
      s.frac = uint32_t(rng());
      // Half the runs step under 2 points a frame (the kernels' near path), half up to 16.
      s.step = (uint64_t(rng()) << 32 | rng()) % (uint64_t(run % 2 ? 2 : 16) << 32);
      s.data = data.data() + rng() % 1000;
      auto gain = [&] { return std::uniform_real_distribution<float>(-1e-4f, 1e-4f)(rng); };
      // A slope of gain / 64 can change the gain by at most its own range over a full buffer, and
      // gains may be negative or cross zero.
      s.gainL = gain(), s.gainR = gain(), s.slopeL = gain() / 64, s.slopeR = gain() / 64;
      std::vector<float> l1(64), r1(64);
      // The sides start with different, mostly nonzero contents, so a kernel that overwrote
      // instead of adding, swapped the sides or wrote outside its span would show in the
      // comparison of all 64 frames.
      for (int i = 0; i < 64; ++i) l1[size_t(i)] = r1[size_t(63 - i)] = float(i) * 0.01f;
      std::vector<float> l2 = l1, r2 = r1;
      portable(s, l1.data(), r1.data());
      vec(s, l2.data(), r2.data());
      ASSERT_EQ(0, std::memcmp(l1.data(), l2.data(), 64 * sizeof(float))) << "run " << run;
      ASSERT_EQ(0, std::memcmp(r1.data(), r2.data(), 64 * sizeof(float))) << "run " << run;
    }
  }
}

// A whole passage (loops wrapping, one-shots ending, bends, releases) through
// the synthesiser with each kernel.
TEST(SynthVoiceMix, ASongRendersTheSameWithEveryKernel) {
  auto render = [](plat::synth::MixKernel k) {
    Rig rig;
    // Set before the first note, so the whole passage goes through the kernel under test.
    rig.synth.SetMixSpan(plat::synth::MixSpanKernel(k));
    std::vector<float> all;
    for (int step = 0; step < 40; ++step) {
      uint32_t ch = uint32_t(step % 4);
      rig.Send(0xC0 + ch, uint32_t(step % 4));
      rig.Send(0x90 + ch, uint32_t(24 + step * 2), uint32_t(40 + step * 2));
      if (step % 3 == 0) rig.Send(0xE0 + ch, uint32_t(step * 3 & 0x7F), uint32_t(step * 5 & 0x7F));
      if (step % 5 == 0) rig.Send(0x80 + ch, uint32_t(24 + step * 2 - 10));
      // The key alternates between 42 and 46, as multiples of seven are even and odd in turn, so
      // each hi-hat cuts the one before.
      if (step % 7 == 0) rig.Send(0x99, 42 + uint32_t(step % 2) * 4, 100);
      // Lengths from 1000 to 1507 frames make the messages fall at changing places in the render.
      std::vector<float> part = rig.Render(1000 + step * 13);
      all.insert(all.end(), part.begin(), part.end());
    }
    return all;
  };
  const std::vector<float> portable = render(plat::synth::MixKernel::kPortable);
  // Silent passages would match whatever the kernels did.
  ASSERT_GT(Rms(portable), 0.001);
  for (auto k : {plat::synth::MixKernel::kSse2, plat::synth::MixKernel::kAvx2, plat::synth::MixKernel::kAvx512}) {
    if (!plat::synth::HasMixKernel(k)) continue;
    std::vector<float> v = render(k);
    ASSERT_EQ(v.size(), portable.size());
    // Compares bits, not values, so even 0 and -0 count as different.
    EXPECT_EQ(0, std::memcmp(v.data(), portable.data(), v.size() * sizeof(float))) << int(k);
  }
}

TEST(Sf2Font, TheSystemGeneralMidiFontLoadsAndSounds) {
  const char* path = plat::MidiSoundFontPath();
  if (!path) GTEST_SKIP() << "no General MIDI soundfont installed";
  auto font = Sf2Font::Load(path);
  ASSERT_TRUE(font);
  EXPECT_GE(font->Presets().size(), 128u);
  EXPECT_TRUE(font->Find(128, 0));
  WavetableSynth synth(font, kRate);
  struct Case {
    uint32_t status, program, key;
  } cases[] = {{0xC0, 0, 60}, {0xC0, 48, 67}, {0xC1, 32, 36}, {0xC9, 0, 38}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    synth.ShortMessage(c.status | c.program << 8);
    // Taking 0x30 from a program change gives the note on for the same channel: 0xC9 becomes 0x99.
    synth.ShortMessage((c.status - 0x30) | c.key << 8 | 110u << 16);
    std::vector<float> out(2 * 4410, 0.0f);
    synth.Render(out.data(), 4410);
    EXPECT_GT(Rms(out), 0.002);
    // The synthesiser is shared by the cases, so each note is cut and its fade rendered away
    // before the next; otherwise a leftover could pass for the new sound.
    synth.AllSoundOff();
    synth.Render(out.data(), 64);
  }
}

}  // namespace
