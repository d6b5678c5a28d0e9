// sounds.txt: the 32 sound effects, each a few synthesised tones.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/art/recipe_text.h"
#include "tools/art/sound_files.h"
#include "tools/art/sounds.h"
#include "tools/art/synth.h"

namespace art {

namespace {

constexpr int kEffectCount = 32;
constexpr double kLongestEffect = 3.0;  // seconds

// Mixes the tones into one buffer sized by the one that ends last, then limits the peak and fades
// the tail.
std::vector<float> RenderEffect(const std::vector<Tone>& tones) {
  double end = 0;
  for (const Tone& t : tones) end = std::max(end, ToneEnd(t));
  // The extra 0.02 s is longer than the 10 ms fade below, so the fade stays behind the latest
  // ToneEnd.
  std::vector<float> samples(size_t(std::ceil((end + 0.02) * kEffectRate)), 0.0f);
  for (const Tone& t : tones) RenderTone(t, kEffectRate, &samples, false);
  float peak = 0;
  for (float s : samples) peak = std::max(peak, std::fabs(s));
  // Only loud mixes are scaled, and by one factor for all samples: a peak of 1.9 halves
  // everything. Quieter effects keep their level.
  if (peak > 0.95f)
    for (float& s : samples) s *= 0.95f / peak;
  // The last 10 ms fade to silence, so nothing clicks when the sound ends.
  size_t fade = std::min(samples.size(), size_t(kEffectRate / 100));
  // Counts back from the end: i = 0 silences the last sample, and the gain rises towards 1 further
  // in.
  for (size_t i = 0; i < fade; ++i) samples[samples.size() - 1 - i] *= float(i) / float(fade);
  return samples;
}

}  // namespace

bool MakeEffects(const std::string& contentDir, std::vector<OutputFile>* files, std::string* error) {
  const std::string path = contentDir + "/sounds.txt";
  std::vector<RecipeLine> lines;
  if (!ReadRecipeFile(path, &lines, error)) return false;
  // Tones are collected per effect first, so the recipe may list effects in any order while files
  // come out in number order.
  std::vector<std::vector<Tone>> effects(kEffectCount);
  std::vector<bool> seen(kEffectCount, false);
  int current = -1;
  for (const RecipeLine& line : lines) {
    // An unindented line opens an effect, and the indented lines after it add tones to it until
    // the next one.
    if (line.indent == 0) {
      int n = 0;
      if (line.words[0] != "effect" || line.words.size() > 3 || line.words.size() < 2 ||
          !ParseInt(line.words[1], &n) || n < 0 || n >= kEffectCount) {
        *error = line.Where() + ": expected \"effect N [\\\"what it is for\\\"]\" with N from 0 to 31";
        return false;
      }
      if (seen[size_t(n)]) {
        *error = line.Where() + ": effect " + std::to_string(n) + " is defined twice";
        return false;
      }
      seen[size_t(n)] = true;
      current = n;
      continue;
    }
    if (current < 0 || line.words[0] != "tone") {
      *error = line.Where() + ": expected an indented \"tone key=value...\" under an effect";
      return false;
    }
    Tone tone;
    if (!ParseTone(line, 1, &tone, error)) return false;
    // Checking each tone is enough to bound the effect, since its length comes from the latest
    // tone end and not from a sum.
    if (ToneEnd(tone) > kLongestEffect) {
      *error = line.Where() + ": an effect lasts at most 3 seconds";
      return false;
    }
    effects[size_t(current)].push_back(tone);
  }
  for (int n = 0; n < kEffectCount; ++n) {
    // Catches both a number that never appeared and a header with no tones under it, so success
    // means all 32 files were produced.
    if (!seen[size_t(n)] || effects[size_t(n)].empty()) {
      *error = path + ": effect " + std::to_string(n) + " has no tones";
      return false;
    }
    char name[32];
    // Numbers are padded to two digits: effect 7 becomes wave/07.wav.
    std::snprintf(name, sizeof name, "wave/%02d.wav", n);
    files->push_back({name, EncodeWav16(RenderEffect(effects[size_t(n)]), kEffectRate)});
  }
  return true;
}

// WriteOutputs runs only after every effect has rendered, so a recipe error writes nothing.
bool GenerateEffects(const std::string& contentDir, const std::string& outDir, std::string* error) {
  std::vector<OutputFile> files;
  return MakeEffects(contentDir, &files, error) && WriteOutputs(outDir, files, error);
}

}  // namespace art
