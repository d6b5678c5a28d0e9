// music/NN.txt: looping tunes written as note lists, one list per voice.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "tools/art/recipe_text.h"
#include "tools/art/sound_files.h"
#include "tools/art/sounds.h"
#include "tools/art/synth.h"

namespace art {

namespace {

struct Token {
  std::string text;
  // Points into the lines vector in RenderTrack, which must stay unchanged while tokens are in
  // use. Copies made by repeats keep the pointer, so errors still name the source line.
  const RecipeLine* line;
};

// One played note (or chord, or drum hit): when, how long, and what.
struct Event {
  double beat;
  double beats;
  // Several entries make a chord. Rests produce no event, so LayOut never stores an empty list.
  std::vector<std::string> pitches;
};

struct Voice {
  std::string name;
  bool drums = false;
  // For a drum voice only its volume is used; DrumHit sets the rest.
  Tone tone;                // the instrument
  double legato = 0.9;      // share of a note's length that the gate stays open
  double echo = 0;          // feedback of the echo
  double echoBeats = 0.75;  // its delay
  std::vector<Token> tokens;
  std::vector<Event> events;
  double beats = 0;
};

// "4" a quarter, "8." a dotted eighth: length in beats (quarter notes).
bool NoteLength(const std::string& s, double* beats) {
  std::string digits = s;
  bool dotted = !digits.empty() && digits.back() == '.';
  if (dotted) digits.pop_back();
  int d = 0;
  // These divisors keep every length exact in a double, even 4 / 32 * 1.5 = 0.1875, so sums do not
  // drift over a long tune. "8." gives 0.5 * 1.5 = 0.75.
  if (!ParseInt(digits, &d) || (d != 1 && d != 2 && d != 4 && d != 8 && d != 16 && d != 32)) return false;
  *beats = 4.0 / d * (dotted ? 1.5 : 1.0);
  return true;
}

// Expands repeats and lays the tokens out in time, checking every bar's length.
bool LayOut(Voice& v, int meter, std::string* error) {
  // Repeats are expanded first, so the bar checks see the notes as played and a repeat may span
  // bars. The open stack holds the index in flat where each unclosed "[" began, which lets repeats
  // nest.
  std::vector<Token> flat;
  std::vector<size_t> open;
  for (const Token& t : v.tokens) {
    if (t.text == "[") {
      open.push_back(flat.size());
    } else if (t.text[0] == ']') {
      int times = 0;
      if (open.empty() || !ParseInt(t.text.substr(1), &times) || times < 1 || times > 64) {
        *error = t.line->Where() + ": \"" + t.text + "\" closes no \"[\" or lacks a count 1..64 (\"]4\")";
        return false;
      }
      // The body is already in flat once, so "]4" appends three more. It is copied out first
      // because a vector must not insert a range of its own elements. Inner repeats are expanded
      // by now and are copied whole.
      std::vector<Token> body(flat.begin() + long(open.back()), flat.end());
      open.pop_back();
      for (int i = 1; i < times; ++i) flat.insert(flat.end(), body.begin(), body.end());
    } else {
      flat.push_back(t);
    }
  }
  if (!open.empty()) {
    *error = v.tokens.back().line->Where() + ": voice " + v.name + " has a \"[\" that is never closed";
    return false;
  }
  double beat = 0, barStart = 0;
  int bar = 1;
  for (const Token& t : flat) {
    if (t.text == "|") {
      // An empty bar passes, so a leading or doubled "|" is harmless and does not raise the bar
      // number, which counts repeats as written out.
      if (beat - barStart != 0 && std::fabs(beat - barStart - meter) > 1e-9) {
        char msg[160];
        std::snprintf(msg, sizeof msg, ": bar %d of voice %s holds %g beats, not %d", bar, v.name.c_str(),
                      beat - barStart, meter);
        *error = t.line->Where() + msg;
        return false;
      }
      if (beat - barStart != 0) ++bar;
      barStart = beat;
      continue;
    }
    size_t colon = t.text.rfind(':');
    double beats = 0;
    if (colon == std::string::npos || !NoteLength(t.text.substr(colon + 1), &beats)) {
      *error = t.line->Where() + ": \"" + t.text + "\" is not NOTE:LENGTH (C5:4, r:8, E4+G4:2.)";
      return false;
    }
    std::string what = t.text.substr(0, colon);
    Event e{beat, beats, {}};
    if (what != "r") {
      size_t start = 0;
      for (;;) {
        size_t plus = what.find('+', start);
        std::string p = what.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
        double hz = 0;
        // The frequency is dropped here; the call only proves that the name parses, which lets
        // RenderTrack ignore the result of its own call.
        bool ok = v.drums ? (p == "k" || p == "s" || p == "h" || p == "o") : NoteFrequency(p, &hz);
        if (!ok) {
          *error = t.line->Where() + ": \"" + p + "\" is not " +
                   (v.drums ? "a drum (k kick, s snare, h hat, o open hat)" : "a note (C4, F#5, Bb3) or r");
          return false;
        }
        e.pitches.push_back(p);
        if (plus == std::string::npos) break;
        start = plus + 1;
      }
      v.events.push_back(e);
    }
    // Rests advance the time too, and the parts of a chord share one start.
    beat += beats;
  }
  // Catches a short last bar without a closing "|", and a voice without bar lines whose total is
  // not a whole number of bars.
  if (std::fmod(beat, meter) > 1e-9) {
    *error = v.tokens.back().line->Where() + ": voice " + v.name + " ends in the middle of a bar";
    return false;
  }
  v.beats = beat;
  return true;
}

// The drum kit: each hit a short synthesised tone or noise burst.
std::vector<Tone> DrumHit(const std::string& drum, double start, double volume) {
  // Hit lengths are fixed in seconds, so the written note length only decides when the next hit
  // comes.
  std::vector<Tone> hits;
  Tone t;
  t.start = start;
  t.attack = 0.001;
  if (drum == "k") {
    t.wave = Wave::kSine;
    t.freq = 150;
    t.freqEnd = 42;
    t.length = 0.1;
    t.release = 0.14;
    t.volume = volume;
    hits.push_back(t);
  } else if (drum == "s") {
    t.wave = Wave::kNoise;
    t.freq = 11000;
    t.cutoff = 6000;
    t.length = 0.04;
    t.release = 0.13;
    t.volume = volume * 0.55;
    t.seed = 7;
    hits.push_back(t);
    // The snare has two layers: this copy keeps the noise's start, attack and length but swaps in
    // a pitched body falling from 190 to 150.
    Tone body = t;
    body.wave = Wave::kTriangle;
    body.freq = 190;
    body.freqEnd = 150;
    body.cutoff = 0;
    body.release = 0.06;
    body.volume = volume * 0.45;
    hits.push_back(body);
  } else {
    // LayOut admits only k, s, h and o, so whatever reaches this branch is a hat.
    bool open = drum == "o";
    t.wave = Wave::kNoise;
    t.freq = 22050;
    t.length = open ? 0.05 : 0.008;
    t.release = open ? 0.2 : 0.035;
    t.volume = volume * (open ? 0.18 : 0.22);
    t.seed = 3;
    hits.push_back(t);
  }
  return hits;
}

// A feedback echo that wraps around the loop, so its tail sounds at the start again.
void LoopEcho(std::vector<float>& v, size_t delay, double feedback) {
  // A delay as long as the loop or longer leaves the voice dry without an error.
  if (delay == 0 || delay >= v.size() || feedback <= 0) return;
  const std::vector<float> dry = v;
  // Updating in place lets a sample pick up echoes already computed earlier in the same pass. Only
  // the first delay samples read the tail left by the pass before, so each pass carries the tail
  // round the loop once more. Adding the size first keeps the unsigned index from underflowing:
  // with size 10 and delay 3, sample 1 reads sample 8.
  for (int pass = 0; pass < 4; ++pass)
    for (size_t i = 0; i < v.size(); ++i) v[i] = dry[i] + float(feedback) * v[(i + v.size() - delay) % v.size()];
}

}  // namespace

// Reads every line before laying anything out, so tempo and meter may stand below the voices and
// hold for the whole track; if repeated, the last one wins. The samples are replaced only on
// success.
bool RenderTrack(const std::string& path, std::vector<float>* samples, std::string* error) {
  std::vector<RecipeLine> lines;
  if (!ReadRecipeFile(path, &lines, error)) return false;
  double tempo = 0;
  int meter = 4;
  std::vector<Voice> voices;
  for (const RecipeLine& line : lines) {
    const std::string& verb = line.words[0];
    // Indentation alone marks a line of notes, and it belongs to the latest voice above it.
    if (line.indent > 0) {
      if (voices.empty()) {
        *error = line.Where() + ": notes before any voice";
        return false;
      }
      for (const std::string& w : line.words) voices.back().tokens.push_back({w, &line});
    } else if (verb == "tempo" || verb == "meter") {
      int v = 0;
      if (line.words.size() != 2 || !ParseInt(line.words[1], &v) || v < (verb == "tempo" ? 30 : 1) ||
          v > (verb == "tempo" ? 300 : 16)) {
        *error = line.Where() + ": " + verb + (verb == "tempo" ? " takes beats a minute, 30..300" : " takes beats a bar, 1..16");
        return false;
      }
      if (verb == "tempo") tempo = v;
      else meter = v;
    } else if (verb == "voice" || verb == "drums") {
      if (line.words.size() < 2) {
        *error = line.Where() + ": " + verb + " needs a name";
        return false;
      }
      Voice v;
      v.name = line.words[1];
      v.drums = verb == "drums";
      // The voice's own options come off first; the rest describe its instrument.
      RecipeLine instrument = line;
      // Dropping the name leaves the verb at index 0 and the options from 1 on, where ParseTone is
      // told to start. Options meant for the voice must be filtered out before that call.
      instrument.words.erase(instrument.words.begin() + 1);
      std::vector<std::string> kept = {instrument.words[0]};
      for (size_t i = 1; i < instrument.words.size(); ++i) {
        const std::string& w = instrument.words[i];
        double* target = w.rfind("legato=", 0) == 0 ? &v.legato
                         : w.rfind("echo=", 0) == 0 ? &v.echo
                         : w.rfind("delay=", 0) == 0 ? &v.echoBeats
                                                     : nullptr;
        if (!target) {
          kept.push_back(w);
        } else if (!ParseDouble(w.substr(w.find('=') + 1), target)) {
          *error = line.Where() + ": " + w + " is not a number";
          return false;
        }
      }
      instrument.words = kept;
      v.tone.release = 0.06;
      if (!ParseTone(instrument, 1, &v.tone, error)) return false;
      // Feedback has to stay below 1 for the echo to die away.
      if (v.legato <= 0 || v.legato > 1 || v.echo < 0 || v.echo > 0.7 || v.echoBeats <= 0) {
        *error = line.Where() + ": legato must be above 0 up to 1, echo 0 to 0.7, delay above 0";
        return false;
      }
      voices.push_back(v);
    } else {
      *error = line.Where() + ": expected tempo, meter, voice or drums";
      return false;
    }
  }
  if (tempo <= 0 || voices.empty()) {
    *error = path + ": a track needs a tempo and at least one voice";
    return false;
  }
  for (Voice& v : voices) {
    // LayOut uses tokens.back() for its errors, so an empty voice must be stopped before it.
    if (v.tokens.empty()) {
      *error = path + ": voice " + v.name + " has no notes";
      return false;
    }
    if (!LayOut(v, meter, error)) return false;
    // The first turn lays out voice 0, so its total is ready for the others. Totals must match
    // because all voices share one loop buffer.
    if (std::fabs(v.beats - voices[0].beats) > 1e-9) {
      char msg[160];
      std::snprintf(msg, sizeof msg, ": voice %s lasts %g beats but voice %s %g", v.name.c_str(), v.beats,
                    voices[0].name.c_str(), voices[0].beats);
      *error = path + msg;
      return false;
    }
  }
  const double secondsPerBeat = 60.0 / tempo;
  // At tempo 120 a beat lasts 0.5 s, so 32 beats make 16 seconds of samples.
  const size_t length = size_t(std::lround(voices[0].beats * secondsPerBeat * kMusicRate));
  if (length < size_t(kMusicRate) || length > size_t(120 * kMusicRate)) {
    *error = path + ": a track must last 1 to 120 seconds";
    return false;
  }
  std::vector<float> mix(length, 0.0f);
  for (const Voice& v : voices) {
    // Each voice gets its own buffer so that its echo does not touch the others.
    std::vector<float> part(length, 0.0f);
    for (const Event& e : v.events)
      for (const std::string& p : e.pitches) {
        if (v.drums) {
          for (const Tone& hit : DrumHit(p, e.beat * secondsPerBeat, v.tone.volume))
            RenderTone(hit, kMusicRate, &part, true);
          continue;
        }
        Tone t = v.tone;
        NoteFrequency(p, &t.freq);
        // Clears any end pitch from the instrument line, which would be the same for every note.
        t.freqEnd = 0;
        t.start = e.beat * secondsPerBeat;
        // A quarter at tempo 120 with legato 0.9 is held for 0.45 s.
        t.length = e.beats * secondsPerBeat * v.legato;
        RenderTone(t, kMusicRate, &part, true);
      }
    LoopEcho(part, size_t(std::lround(v.echoBeats * secondsPerBeat * kMusicRate)), v.echo);
    for (size_t i = 0; i < length; ++i) mix[i] += part[i];
  }
  float peak = 0;
  for (float s : mix) peak = std::max(peak, std::fabs(s));
  // Scales the loudest sample to 0.8, so voice volumes matter only relative to each other. A
  // silent track is left alone to avoid dividing by zero.
  if (peak > 0)
    for (float& s : mix) s *= 0.8f / peak;
  *samples = std::move(mix);
  return true;
}

bool MakeMusic(const std::string& contentDir, std::vector<OutputFile>* files, std::string* error) {
  namespace fs = std::filesystem;
  std::vector<std::string> tracks;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(contentDir + "/music", ec)) {
    std::string name = entry.path().filename().string();
    if (name.size() == 6 && name.substr(2) == ".txt" && std::isdigit((unsigned char)name[0]) &&
        std::isdigit((unsigned char)name[1]))
      tracks.push_back(name.substr(0, 2));
  }
  if (ec || tracks.empty()) {
    *error = contentDir + "/music: no tracks (NN.txt)";
    return false;
  }
  // Directory order is unspecified; sorting keeps the output order the same between runs.
  std::sort(tracks.begin(), tracks.end());
  for (const std::string& n : tracks) {
    std::vector<float> samples;
    std::vector<uint8_t> ogg;
    const std::string path = contentDir + "/music/" + n + ".txt";
    if (!RenderTrack(path, &samples, error)) return false;
    // The number added to the base differs for each track yet stays the same from run to run.
    if (!EncodeOggVorbis(samples, kMusicRate, kMusicQuality, 0x51560000 + std::stoi(n), &ogg, error)) {
      *error = path + ": " + *error;
      return false;
    }
    files->push_back({"bgm/" + n + ".ogg", std::move(ogg)});
  }
  return true;
}

bool GenerateMusic(const std::string& contentDir, const std::string& outDir, std::string* error) {
  std::vector<OutputFile> files;
  // Nothing is written unless every track has rendered and encoded.
  return MakeMusic(contentDir, &files, error) && WriteOutputs(outDir, files, error);
}

}  // namespace art
