// The generated sound effects and music, read back as the sound library reads them.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "platform/files.h"
#include "tools/art/sounds.h"

namespace {

// Builds the value from the highest byte down, so the byte at `at` ends up lowest: 0x10 0x27 read
// as two bytes gives 0x2710, or 10000. There is no bounds check here; the caller must know that
// the bytes exist.
uint32_t Le(const std::vector<uint8_t>& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | b[at + size_t(i)];
  return v;
}

struct Wav {
  int channels = 0, rate = 0, bits = 0, format = 0;
  std::vector<int16_t> samples;
};

// A plain RIFF walk: the chunks must fit the file and the RIFF size must match it.
bool ParseWav(const std::vector<uint8_t>& b, Wav* out, std::string* why) {
  // The size test comes first so that the two four-byte strings are built only when 12 bytes are
  // there.
  if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
      std::string(b.begin() + 8, b.begin() + 12) != "WAVE") {
    *why = "not RIFF WAVE";
    return false;
  }
  // The stored size leaves out the 8 bytes that hold "RIFF" and the size itself, so a 44-byte file
  // stores 36.
  if (Le(b, 4, 4) + 8 != b.size()) {
    *why = "RIFF size does not match the file";
    return false;
  }
  bool fmt = false, data = false;
  for (size_t at = 12; at + 8 <= b.size();) {
    std::string id(b.begin() + long(at), b.begin() + long(at) + 4);
    size_t len = Le(b, at + 4, 4);
    // Tested before the chunk's contents are read, which keeps the reads below inside the buffer.
    if (at + 8 + len > b.size()) {
      *why = "chunk " + id + " runs past the end";
      return false;
    }
    // A fmt chunk under 16 bytes is passed over, so such a file fails at the end as having none.
    if (id == "fmt " && len >= 16) {
      out->format = int(Le(b, at + 8, 2));
      out->channels = int(Le(b, at + 10, 2));
      out->rate = int(Le(b, at + 12, 4));
      out->bits = int(Le(b, at + 22, 2));
      fmt = true;
    } else if (id == "data") {
      // Stops before an odd last byte. The cast restores the sign: 0xFFFF becomes -1.
      for (size_t i = 0; i + 1 < len; i += 2) out->samples.push_back(int16_t(Le(b, at + 8 + i, 2)));
      data = true;
    }
    // RIFF pads chunks to an even length without counting the pad: a chunk of 5 bytes moves on by
    // 14.
    at += 8 + len + (len & 1);
  }
  if (!fmt || !data) *why = "fmt or data chunk missing";
  return fmt && data;
}

TEST(ArtSounds, EveryEffectIsShortCleanPcm) {
  // Holds whole sample lists; inserting a repeat adds nothing, so two equal effects leave fewer
  // than 32.
  std::set<std::vector<int16_t>> distinct;
  for (int n = 0; n < 32; ++n) {
    char path[32];
    std::snprintf(path, sizeof path, "data\\wave\\%02d.wav", n);
    SCOPED_TRACE(path);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(plat::ReadWholeFile(path, bytes));
    Wav w;
    std::string why;
    ASSERT_TRUE(ParseWav(bytes, &w, &why)) << why;
    EXPECT_EQ(w.format, 1);
    EXPECT_EQ(w.bits, 16);
    EXPECT_EQ(w.channels, 1);
    EXPECT_EQ(w.rate, art::kEffectRate);
    // Samples over rate is a duration because the effects are mono.
    const double seconds = double(w.samples.size()) / w.rate;
    EXPECT_GE(seconds, 0.02);
    EXPECT_LE(seconds, 3.0);
    int peak = 0;
    // Widening to int lets -32768 become 32768, so full scale on either side fails the clipping
    // test.
    for (int16_t s : w.samples) peak = std::max(peak, std::abs(int(s)));
    EXPECT_GT(peak, 2000) << "audible";
    EXPECT_LT(peak, 32767) << "not clipped";
    // It starts and stops at rest, so starting or ending it never clicks.
    EXPECT_LT(std::abs(int(w.samples.front())), 200);
    EXPECT_LT(std::abs(int(w.samples.back())), 200);
    distinct.insert(w.samples);
  }
  EXPECT_EQ(distinct.size(), 32u) << "every effect sounds different";
}

// Decodes the first channel of the whole stream. The result is empty, with `why` set, when the
// file can't be opened.
std::vector<float> DecodeOgg(const std::string& path, vorbis_info* info, std::string* why) {
  std::vector<float> out;
  OggVorbis_File vf;
  if (ov_fopen(path.c_str(), &vf) != 0) {
    *why = "libvorbisfile cannot open it";
    return out;
  }
  *info = *ov_info(&vf, -1);
  for (;;) {
    float** pcm = nullptr;
    int section = 0;
    // The count is samples per channel; zero means the end and a negative value an error, and both
    // stop the loop. The buffer belongs to the decoder, so it is copied before the next read.
    long n = ov_read_float(&vf, &pcm, 4096, &section);
    if (n <= 0) break;
    for (long i = 0; i < n; ++i) out.push_back(pcm[0][i]);
  }
  // Frees what the info was copied from, so afterwards only its plain fields, such as the rate,
  // may be used.
  ov_clear(&vf);
  return out;
}

TEST(ArtSounds, EveryTrackIsAVorbisLoopThatJoinsSmoothly) {
  for (const char* path : {"data/bgm/01.ogg", "data/bgm/02.ogg", "data/bgm/08.ogg"}) {
    SCOPED_TRACE(path);
    vorbis_info info{};
    std::string why;
    std::vector<float> pcm = DecodeOgg(path, &info, &why);
    ASSERT_FALSE(pcm.empty()) << why;
    EXPECT_TRUE(info.rate == 22050 || info.rate == 44100);
    const double seconds = double(pcm.size()) / info.rate;
    EXPECT_GE(seconds, 20.0);
    EXPECT_LE(seconds, 40.0);
    // The jump from the last sample back to the first is no bigger than the music's own
    // steps from one sample to the next: the loop has no click.
    std::vector<float> steps;
    for (size_t i = 1; i < pcm.size(); ++i) steps.push_back(std::fabs(pcm[i] - pcm[i - 1]));
    // Puts the 99th percentile in its place without a full sort: of 1000 steps, index 990.
    std::nth_element(steps.begin(), steps.begin() + long(steps.size() * 99 / 100), steps.end());
    const float typical = steps[steps.size() * 99 / 100];
    // The floor of 0.01 keeps a very quiet track from failing over a tiny jump.
    EXPECT_LE(std::fabs(pcm.front() - pcm.back()), std::max(typical, 0.01f));
    float peak = 0;
    for (float s : pcm) peak = std::max(peak, std::fabs(s));
    EXPECT_GT(peak, 0.3f);
  }
}

}  // namespace
