// A compact General MIDI wavetable synthesiser on a soundfont: 16 channels,
// up to kMaxVoices voices, rendered in blocks of up to kBlockFrames frames at
// the mixing rate.
//
// Each voice plays its region's sample (start, end and loop offsets; no loop,
// continuous loop, or loop until release) at the key's pitch (root key,
// pitch correction, coarse and fine tune, scale tuning, pitch bend with its
// range set by RPN 0), through the volume envelope (delay, attack, hold,
// decay, sustain, release, the key's effect on hold and decay), with the
// initial attenuation, the standard velocity, volume and expression curves,
// and pan (the region's and CC10). Exclusive classes cut each other. The gain
// is a straight ramp across each block, from the envelope's value at its
// start to that at its end.
//
// Left out, to keep the inner loop at a few operations per sample: filters,
// LFOs, the modulation envelope, reverb and chorus, modulators other than the
// standard ones above, and any link between the two sides of a stereo sample
// (each side is its own voice, panned as its region says).
//
// Not thread-safe: the caller serialises messages and rendering.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/sf2_font.h"
#include "platform/synth_voice_mix.h"

namespace plat {

class WavetableSynth {
 public:
  static constexpr int kChannels = 16;
  static constexpr int kMaxVoices = 64;
  static constexpr int kBlockFrames = 64;

  WavetableSynth(std::shared_ptr<const Sf2Font> font, int sampleRate);
  ~WavetableSynth();
  WavetableSynth(const WavetableSynth&) = delete;
  WavetableSynth& operator=(const WavetableSynth&) = delete;

  // A packed channel message (status in the low byte) or 0xFF (system reset).
  void ShortMessage(uint32_t msg);
  // A whole system-exclusive message from F0 to F7; GM, GS and XG resets act.
  void SysEx(const uint8_t* data, uint32_t size);
  // Every channel's voices cut (within one block) and sustain released.
  void AllSoundOff();
  // Every controller, program and channel back to how it starts; sounds cut.
  void SystemReset();

  // Adds `frames` interleaved stereo frames (full scale 1.0) into out.
  void Render(float* out, int frames);

  int ActiveVoices() const;
  // Test seam: the inner loop to use (the best one by default).
  void SetMixSpan(synth::MixSpanFn fn) { mix_ = fn; }

  struct Voice;
  struct Channel;

 private:
  void NoteOn(int ch, int key, int velocity);
  void NoteOff(int ch, int key);
  void ControlChange(int ch, int cc, int value);
  void ProgramChange(int ch, int program);
  void PitchBend(int ch, int value);
  void ResetChannel(int ch);
  void ResetControllers(int ch);
  void Release(Voice& v);
  void UpdatePitch(Voice& v);
  void UpdatePan(Voice& v);
  void SelectPreset(int ch);
  Voice& FreeVoice();
  void RenderBlock(float* left, float* right, int frames);
  void RenderVoice(Voice& v, float* left, float* right, int frames);

  std::shared_ptr<const Sf2Font> font_;
  int rate_;
  synth::MixSpanFn mix_;
  synth::MixSpanFn portable_;  // for the single frames at a loop's end
  Channel* channels_;
  Voice* voices_;
  uint32_t serial_ = 0;
};

}  // namespace plat
