// The FluidSynth settings both MIDI outputs create their synthesiser with.
#pragma once
#include <fluidsynth.h>

namespace plat {

// Before new_fluid_synth: the mixing rate, one rendering thread, samples loaded
// as presets are chosen.
void ApplySynthSettings(fluid_settings_t* settings);
// After new_fluid_synth: the interpolation between sample points.
void ApplySynthInterpolation(fluid_synth_t* synth);

}  // namespace plat
