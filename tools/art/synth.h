// The synthesiser shared by the sound effects and the music: oscillators and envelopes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/art/recipe_text.h"

namespace art {

enum class Wave { kSine, kSquare, kTriangle, kSaw, kNoise };

// One sounding layer: a wave with a pitch glide, an envelope and a low-pass filter.
struct Tone {
  Wave wave = Wave::kSquare;
  double freq = 440;       // Hz at the start
  double freqEnd = 0;      // Hz at the end of the gate (glides exponentially); 0 keeps freq
  double start = 0;        // seconds
  double length = 0.1;     // gate, seconds
  double attack = 0.003;
  double decay = 0.0;
  double sustain = 1.0;    // level after the decay, 0..1
  double release = 0.02;
  double volume = 0.3;
  double duty = 0.5;       // square waves
  double vibratoRate = 0;  // Hz
  double vibratoDepth = 0; // semitones
  double cutoff = 0;       // low-pass start, Hz; 0 = none
  double cutoffEnd = 0;    // low-pass at the end; 0 keeps cutoff
  int repeat = 1;          // the tone sounds this many times...
  double every = 0.1;      // ...this many seconds apart...
  double step = 0;         // ...each time this many semitones higher
  double fade = 1.0;       // ...and each time this much quieter (a factor)
  uint32_t seed = 1;       // noise
};

// Reads a tone's options (key=value words) from a recipe line, starting at word `from`.
bool ParseTone(const RecipeLine& line, size_t from, Tone* tone, std::string* error);

// Seconds from the tone's start to the end of its last release.
double ToneEnd(const Tone& t);

// Adds the tone into out (mono, rate Hz) at its start time. With wrap, samples past the end
// continue at the start of the buffer, so a loop stays seamless; otherwise they are dropped.
void RenderTone(const Tone& t, int rate, std::vector<float>* out, bool wrap);

// The frequency of a note name such as "C4", "F#5", "Bb2"; false if it is not one.
bool NoteFrequency(const std::string& name, double* hz);

}  // namespace art
