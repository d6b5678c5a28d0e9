// The sound generator: the 32 sound effects as WAV files and the music as looping Ogg Vorbis.
#pragma once
#include <string>
#include <vector>

#include "tools/art/outputs.h"

namespace art {

// Sample rates of the generated sounds (mono, 16-bit for the effects).
constexpr int kEffectRate = 22050;
constexpr int kMusicRate = 22050;
// Vorbis quality of the music.
constexpr float kMusicQuality = 0.2f;

// content/art/sounds.txt -> wave/NN.wav for NN = 00 to 31, in memory; false with "file:line: message".
bool MakeEffects(const std::string& contentDir, std::vector<OutputFile>* files, std::string* error);
// content/art/music/NN.txt -> bgm/NN.ogg, in memory; likewise.
bool MakeMusic(const std::string& contentDir, std::vector<OutputFile>* files, std::string* error);

// A track rendered as one loop of mono samples at kMusicRate: the sample after the last is the first.
bool RenderTrack(const std::string& recipePath, std::vector<float>* samples, std::string* error);

// Make* then WriteOutputs into outDir: nothing is written when a recipe has an error.
bool GenerateEffects(const std::string& contentDir, const std::string& outDir, std::string* error);
bool GenerateMusic(const std::string& contentDir, const std::string& outDir, std::string* error);

}  // namespace art
