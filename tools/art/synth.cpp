/*
 * Parses tone descriptions from recipe lines and mixes the resulting sound into a float buffer.
 * Parsing fills a Tone from key=value options, accepting pitches in Hz or as note names, and
 * checks the ranges that rendering relies on. Rendering then walks each repeat sample by sample:
 * pitch glide and vibrato set the oscillator step, the wave passes through an optional low-pass
 * filter, and the envelope and gain scale it before it is added to the buffer.
 */
#include "tools/art/synth.h"

#include <cmath>

namespace art {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Band-limited step correction, so square and saw waves do not alias harshly.
double PolyBlep(double t, double dt) {
  // Just after a wrap the correction climbs from -1 at t = 0 to 0 at t = dt.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  // Just before a wrap it climbs from 0 to 1, so a wave that jumps between -1 and 1 passes through
  // 0 at the edge instead.
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// Attack, decay and sustain while the gate is open.
double GateLevel(const Tone& t, double time) {
  // Attack must be above 0, which ParseTone checks. A decay of 0 is fine: the second test can then
  // never hold, so its division is not reached.
  if (time < t.attack) return time / t.attack;
  if (time < t.attack + t.decay) return 1.0 - (1.0 - t.sustain) * (time - t.attack) / t.decay;
  return t.sustain;
}

// The envelope, releasing from the level the gate reached.
double Envelope(const Tone& t, double time) {
  if (time < 0) return 0;
  if (time <= t.length) return GateLevel(t, time);
  // The floor avoids dividing by a zero release. A gate shorter than the attack releases from
  // where it got to: length 0.05 with attack 0.1 starts from 0.5, not from 1.
  double r = (time - t.length) / std::max(t.release, 1e-4);
  return r >= 1 ? 0 : GateLevel(t, t.length) * (1.0 - r) * (1.0 - r);
}

}  // namespace

// Includes t.start, so this is a time counted from the start of the buffer. With start 0, repeat
// 3, every 0.1, length 0.1 and release 0.02 it gives 0.32.
double ToneEnd(const Tone& t) { return t.start + (t.repeat - 1) * t.every + t.length + t.release; }

void RenderTone(const Tone& tone, int rate, std::vector<float>* out, bool wrap) {
  const size_t n = out->size();
  // An empty buffer would make the wrapping below take a remainder by zero.
  if (n == 0) return;
  for (int k = 0; k < tone.repeat; ++k) {
    Tone t = tone;
    t.start = tone.start + k * tone.every;
    // Each repeat is transposed from the original pitch: step 12 doubles the frequency per repeat,
    // so k = 2 sounds at four times freq.
    double shift = std::pow(2.0, tone.step * k / 12.0);
    double gain = tone.volume * std::pow(tone.fade, k);
    double f0 = tone.freq * shift, f1 = (tone.freqEnd > 0 ? tone.freqEnd : tone.freq) * shift;
    double c0 = tone.cutoff, c1 = tone.cutoffEnd > 0 ? tone.cutoffEnd : tone.cutoff;
    double phase = 0, lp = 0;
    // Mixing k into the seed gives each repeat its own noise, yet the same tone renders
    // identically on each run.
    uint32_t noise = tone.seed * 2654435761u + uint32_t(k) * 40503u + 1u;
    double held = 0;
    double noisePhase = 0;
    const long first = long(std::lround(t.start * rate));
    const long count = long(std::ceil((t.length + t.release) * rate));
    for (long i = 0; i < count; ++i) {
      double time = double(i) / rate;
      // Glide position: 0 to 1 over the gate, then held at 1 during the release. From 440 to 880
      // Hz, the halfway point is about 622 Hz because the glide is exponential.
      double g = std::min(time / std::max(t.length, 1e-4), 1.0);
      double f = f0 * std::pow(f1 / f0, g);
      if (t.vibratoRate > 0) f *= std::pow(2.0, t.vibratoDepth / 12.0 * std::sin(2 * kPi * t.vibratoRate * time));
      double dt = f / rate;
      double s = 0;
      switch (t.wave) {
        case Wave::kSine:
          s = std::sin(2 * kPi * phase);
          break;
        case Wave::kSquare: {
          s = phase < t.duty ? 1.0 : -1.0;
          s += PolyBlep(phase, dt);
          // The falling edge sits at phase = duty, so the correction needs the phase measured from
          // there and wrapped back into 0..1.
          double p2 = phase - t.duty;
          if (p2 < 0) p2 += 1.0;
          s -= PolyBlep(p2, dt);
          break;
        }
        case Wave::kTriangle:
          s = phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase;
          break;
        case Wave::kSaw:
          s = 2 * phase - 1 - PolyBlep(phase, dt);
          break;
        case Wave::kNoise:
          // Sample-and-hold noise: freq sets how often a new value is drawn.
          noisePhase += dt;
          // The test for i == 0 draws a value at once; otherwise the tone would stay silent until
          // the first step.
          if (noisePhase >= 1.0 || i == 0) {
            noisePhase -= std::floor(noisePhase);
            noise = noise * 1664525u + 1013904223u;
            // The upper 24 bits divided by 2^23, less 1, give a value from -1 up to just below 1.
            held = (noise >> 8) / 8388608.0 - 1.0;
          }
          s = held;
          break;
      }
      phase += dt;
      phase -= std::floor(phase);
      if (c0 > 0) {
        double c = c0 * std::pow(c1 / c0, g);
        // One-pole filter weight: near 0 for a low cutoff, which smooths heavily, and towards 1
        // for a high one.
        double a = 1.0 - std::exp(-2 * kPi * c / rate);
        lp += a * (s - lp);
        s = lp;
      }
      double v = s * Envelope(t, time) * gain;
      long idx = first + i;
      if (wrap) {
        idx %= long(n);
        // In C++ the remainder of a negative number is negative or zero, so it is shifted up into
        // the buffer.
        if (idx < 0) idx += long(n);
      } else if (idx < 0 || idx >= long(n)) {
        continue;
      }
      (*out)[size_t(idx)] += float(v);
    }
  }
}

bool ParseTone(const RecipeLine& line, size_t from, Tone* tone, std::string* error) {
  Options o;
  if (!o.Parse(line, from, error)) return false;
  // Works on a copy whose current values serve as defaults for absent options; the caller's tone
  // changes only when all checks pass.
  Tone t = *tone;
  std::string wave = o.TakeString("wave", "");
  if (!wave.empty()) {
    if (wave == "sine") t.wave = Wave::kSine;
    else if (wave == "square") t.wave = Wave::kSquare;
    else if (wave == "triangle") t.wave = Wave::kTriangle;
    else if (wave == "saw") t.wave = Wave::kSaw;
    else if (wave == "noise") t.wave = Wave::kNoise;
    else {
      *error = line.Where() + ": wave=" + wave + " is none of sine, square, triangle, saw, noise";
      return false;
    }
  }
  // A frequency may be given in Hz or as a note name.
  auto pitch = [&](const char* key, double fallback, double* out) {
    std::string v = o.TakeString(key, "");
    if (v.empty()) {
      *out = fallback;
      return true;
    }
    if (ParseDouble(v, out) || NoteFrequency(v, out)) return true;
    *error = line.Where() + ": " + key + "=" + v + " is neither Hz nor a note";
    return false;
  };
  int seed = int(t.seed);
  bool ok = pitch("freq", t.freq, &t.freq) && pitch("to", t.freqEnd, &t.freqEnd) &&
            o.TakeDouble("start", t.start, &t.start, error) && o.TakeDouble("len", t.length, &t.length, error) &&
            o.TakeDouble("attack", t.attack, &t.attack, error) && o.TakeDouble("decay", t.decay, &t.decay, error) &&
            o.TakeDouble("sustain", t.sustain, &t.sustain, error) &&
            o.TakeDouble("release", t.release, &t.release, error) && o.TakeDouble("vol", t.volume, &t.volume, error) &&
            o.TakeDouble("duty", t.duty, &t.duty, error) && o.TakeDouble("vib", t.vibratoRate, &t.vibratoRate, error) &&
            o.TakeDouble("vibdepth", t.vibratoDepth, &t.vibratoDepth, error) &&
            o.TakeDouble("lp", t.cutoff, &t.cutoff, error) && o.TakeDouble("lpto", t.cutoffEnd, &t.cutoffEnd, error) &&
            o.TakeInt("repeat", t.repeat, &t.repeat, error) && o.TakeDouble("every", t.every, &t.every, error) &&
            o.TakeDouble("step", t.step, &t.step, error) && o.TakeDouble("fade", t.fade, &t.fade, error) &&
            o.TakeInt("seed", seed, &seed, error) && o.CheckAllTaken(error);
  if (!ok) return false;
  t.seed = uint32_t(seed);
  auto bad = [&](const char* what) {
    *error = line.Where() + ": " + what;
    return false;
  };
  // An end frequency of 0 is accepted because it means no glide, while the start frequency must be
  // above 0 since RenderTone divides by it.
  if (t.freq <= 0 || t.freq > 22050 || t.freqEnd < 0 || t.freqEnd > 22050) return bad("frequencies must be 0 to 22050 Hz");
  if (t.start < 0 || t.length <= 0 || t.length > 30 || t.attack <= 0 || t.decay < 0 || t.release < 0)
    return bad("times must be positive (len at most 30 s)");
  if (t.sustain < 0 || t.sustain > 1 || t.volume < 0 || t.volume > 1 || t.duty <= 0 || t.duty >= 1)
    return bad("sustain and vol must be 0 to 1, duty between 0 and 1");
  if (t.repeat < 1 || t.repeat > 64 || t.every <= 0 || t.fade < 0 || t.fade > 1)
    return bad("repeat must be 1 to 64, every above 0, fade 0 to 1");
  if (t.cutoff < 0 || t.cutoffEnd < 0) return bad("lp and lpto must be 0 or more");
  *tone = t;
  return true;
}

bool NoteFrequency(const std::string& name, double* hz) {
  static const int semis[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return false;
  int semitone = semis[name[0] - 'A'];
  size_t i = 1;
  if (name[i] == '#') {
    ++semitone;
    ++i;
  } else if (name[i] == 'b') {
    --semitone;
    ++i;
  }
  // Exactly one octave digit must remain. The length test comes first, so "C#" is rejected before
  // a digit past its end is looked at.
  if (i + 1 != name.size() || name[i] < '0' || name[i] > '8') return false;
  int octave = name[i] - '0';
  // C4 becomes 5 * 12 + 0 = 60 and A4 becomes 69, the 440 Hz reference. Accidentals may cross the
  // octave: Cb4 gives 59, the same as B3.
  int midi = (octave + 1) * 12 + semitone;
  *hz = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
  return true;
}

}  // namespace art
