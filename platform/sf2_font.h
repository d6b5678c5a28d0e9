// A soundfont (RIFF "sfbk") read into memory for the wavetable synthesiser:
// its 16-bit sample data and, for every preset, the regions a note can sound,
// each with its generators already combined (instrument values, global zones
// as defaults, preset values added on top).
//
// The file is untrusted: every size, offset and index is checked. A font whose
// structure does not hold together is refused; sample and loop offsets that
// point outside the sample data are clamped when a note starts.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace plat {

// Generator numbers of the soundfont format that the synthesiser reads.
enum Sf2Gen : uint8_t {
  kGenStartOffset = 0,
  kGenEndOffset = 1,
  kGenLoopStartOffset = 2,
  kGenLoopEndOffset = 3,
  kGenStartCoarseOffset = 4,
  kGenEndCoarseOffset = 12,
  kGenPan = 17,
  kGenDelayVolEnv = 33,
  kGenAttackVolEnv = 34,
  kGenHoldVolEnv = 35,
  kGenDecayVolEnv = 36,
  kGenSustainVolEnv = 37,
  kGenReleaseVolEnv = 38,
  kGenKeyToVolEnvHold = 39,
  kGenKeyToVolEnvDecay = 40,
  kGenInstrument = 41,
  kGenKeyRange = 43,
  kGenVelRange = 44,
  kGenLoopStartCoarseOffset = 45,
  kGenKeynum = 46,
  kGenVelocity = 47,
  kGenInitialAttenuation = 48,
  kGenLoopEndCoarseOffset = 50,
  kGenCoarseTune = 51,
  kGenFineTune = 52,
  kGenSampleId = 53,
  kGenSampleModes = 54,
  kGenScaleTuning = 56,
  kGenExclusiveClass = 57,
  kGenOverridingRootKey = 58,
  kGenCount = 61,
};

// A sample as its header gives it (offsets into the font's sample data).
struct Sf2Sample {
  uint32_t start, end, loopStart, loopEnd;
  uint32_t sampleRate;
  uint8_t originalPitch;
  int8_t pitchCorrection;  // cents
};

// What sounds for a key and velocity in the region's ranges.
struct Sf2Region {
  uint8_t keyLo, keyHi, velLo, velHi;
  uint32_t sample;           // index into Samples()
  int16_t gen[kGenCount];    // combined generator values
};

struct Sf2Preset {
  uint16_t bank, program;
  uint32_t firstRegion, regionCount;
};

class Sf2Font {
 public:
  // Reads a soundfont file; null when it cannot be read or is no valid font.
  static std::shared_ptr<const Sf2Font> Load(const char* path);
  // Load, but one font in memory per path while anything holds it (the MIDI
  // output and the file player share it).
  static std::shared_ptr<const Sf2Font> Shared(const char* path);
  // The same from a file image.
  static std::shared_ptr<const Sf2Font> Parse(const uint8_t* data, size_t size);

  // The preset of a bank and program, or null.
  const Sf2Preset* Find(int bank, int program) const;
  const std::vector<Sf2Preset>& Presets() const { return presets_; }
  const Sf2Region* Regions() const { return regions_.data(); }
  const std::vector<Sf2Sample>& Samples() const { return samples_; }
  // The sample data: SampleCount() points, then kSamplePad zero points, so
  // the inner loop's reads just past any sample's end stay inside.
  const int16_t* SampleData() const { return data_.data(); }
  uint32_t SampleCount() const { return sampleCount_; }

  static constexpr uint32_t kSamplePad = 64;
  // At most this many regions are made (a hostile font could ask for billions).
  static constexpr size_t kMaxRegions = 1u << 18;

 private:
  std::vector<int16_t> data_;
  uint32_t sampleCount_ = 0;
  std::vector<Sf2Sample> samples_;
  std::vector<Sf2Region> regions_;
  std::vector<Sf2Preset> presets_;  // sorted by bank, then program
};

}  // namespace plat
