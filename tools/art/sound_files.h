// Sound file encoders: 16-bit PCM WAV and Ogg Vorbis.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace art {

// Mono samples in -1..1 (clamped) as a RIFF WAVE file, 16-bit PCM.
std::vector<uint8_t> EncodeWav16(const std::vector<float>& samples, int rate);

// Mono samples as an Ogg Vorbis stream (variable bit rate at the given quality, -0.1..1);
// the stream serial number is fixed so the same samples always give the same bytes.
bool EncodeOggVorbis(const std::vector<float>& samples, int rate, float quality, int serial,
                     std::vector<uint8_t>* out, std::string* error);

}  // namespace art
