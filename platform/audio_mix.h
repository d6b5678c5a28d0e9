// Extra sources of the audio mixer (the MIDI synthesiser renders through one).
#pragma once

namespace plat {

// Called on the mixing thread: adds `frames` stereo frames (44,100 Hz,
// interleaved floats, full scale 1.0) into out.
using MixSource = void (*)(void* user, float* out, int frames);

// Registers a source; returns its id (> 0), or 0 when it cannot be added.
int AddMixSource(MixSource source, void* user);
// Unregisters; when it returns, the source is no longer being called.
void RemoveMixSource(int id);

}  // namespace plat
