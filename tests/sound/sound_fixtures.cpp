/*
 * Makes the sounds and files the tests feed to the library, and drives the library while it plays
 * them. A signal from Pattern or Tones goes through MakeWav or EncodeOgg into bytes that a test
 * writes to disk; Pull or PlayFor later returns what the mixer made of it, for comparison with the
 * signal or with DecodeOgg. The window is a single global, and SoundTest sets up clock, manual
 * pull and window before it initializes the library, then takes the library down first.
 */
#include "tests/sound/sound_fixtures.h"

#include <SDL.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstring>

#include <tonvox/tonvox.h>

#include "platform/audio.h"
#include "platform/dialog.h"
#include "sound/sound_manager.h"

namespace soundtest {
namespace {

// Low byte first, as RIFF wants it: 0x1234 becomes 34 12.
void Put16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
void PutId(std::vector<uint8_t>& b, const char* id) {
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(id[i]));
}

// Null while no test window is open; the open and close helpers test it, so calling either twice
// in a row does nothing more.
SDL_Window* gWindow = nullptr;

}  // namespace

std::vector<uint8_t> MakeWav(const std::vector<uint8_t>& pcm, const WavLayout& s) {
  uint16_t align = s.blockAlign >= 0 ? uint16_t(s.blockAlign) : uint16_t(s.channels * s.bits / 8);
  // Uses the align value chosen above, so a layout that overrides blockAlign with 0 also gets 0
  // bytes per second unless avgBytes is set.
  uint32_t avg = s.avgBytes >= 0 ? uint32_t(s.avgBytes) : s.rate * align;
  // Built before the "RIFF" header, whose size counts what follows it. For 500 default frames that
  // is 4 + 24 + 8 + 2000 = 2036 bytes.
  std::vector<uint8_t> body;
  PutId(body, "WAVE");
  PutId(body, "fmt ");
  Put32(body, uint32_t(16 + s.fmtExtra.size()));
  Put16(body, s.tag);
  Put16(body, s.channels);
  Put32(body, s.rate);
  Put32(body, avg);
  Put16(body, align);
  Put16(body, s.bits);
  body.insert(body.end(), s.fmtExtra.begin(), s.fmtExtra.end());
  // RIFF chunks start at even offsets; the pad byte is not counted in the chunk's own size.
  if (s.fmtExtra.size() & 1) body.push_back(0);
  body.insert(body.end(), s.beforeData.begin(), s.beforeData.end());
  PutId(body, "data");
  Put32(body, s.dataSizeField >= 0 ? uint32_t(s.dataSizeField) : uint32_t(pcm.size()));
  body.insert(body.end(), pcm.begin(), pcm.end());
  if (pcm.size() & 1) body.push_back(0);
  std::vector<uint8_t> file;
  PutId(file, "RIFF");
  Put32(file, s.riffSizeField >= 0 ? uint32_t(s.riffSizeField) : uint32_t(body.size()));
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

std::vector<uint8_t> ToBytes(const std::vector<int16_t>& samples) {
  std::vector<uint8_t> b(samples.size() * 2);
  std::memcpy(b.data(), samples.data(), b.size());
  return b;
}

std::vector<int16_t> ToSamples(const std::vector<uint8_t>& bytes) {
  std::vector<int16_t> s(bytes.size() / 2);
  std::memcpy(s.data(), bytes.data(), s.size() * 2);
  return s;
}

std::vector<int16_t> Pattern(int frames, int seed) {
  std::vector<int16_t> s(size_t(frames) * 2);
  // Xorshift state: zero would stay zero for good, so the seed is mixed into a non-zero constant.
  uint32_t x = 2463534242u ^ uint32_t(seed);
  for (auto& v : s) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    v = int16_t(int(x % 40001) - 20000);  // within +-20000: two of them never clip
  }
  return s;
}

std::vector<int16_t> Tones(int frames, int rate) {
  std::vector<int16_t> s(size_t(frames) * 2);
  for (int i = 0; i < frames; ++i) {
    double t = double(i) / rate;
    // A slowly gliding pitch, so that no stretch of it repeats another.
    double f = 220.0 + 40.0 * std::sin(t * 0.7);
    s[2 * i] = int16_t(9000 * std::sin(2 * M_PI * f * t));
    s[2 * i + 1] = int16_t(7000 * std::sin(2 * M_PI * 1.5 * f * t + 0.3));
  }
  return s;
}

std::vector<uint8_t> EncodeOgg(const std::vector<int16_t>& pcm, int channels, int rate) {
  std::vector<uint8_t> out;
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, channels, rate, 0.0f) != 0) return out;
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block vb;
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 0x51a7);
  ogg_page og;
  ogg_packet op;
  // The page points into the stream's own storage, so it is copied out before the next call on the
  // stream.
  auto writePage = [&] {
    out.insert(out.end(), og.header, og.header + og.header_len);
    out.insert(out.end(), og.body, og.body + og.body_len);
  };
  ogg_packet h0, h1, h2;
  vorbis_analysis_headerout(&vd, &vc, &h0, &h1, &h2);
  // The three headers are flushed to pages of their own, because Vorbis audio has to begin on a
  // fresh page.
  ogg_stream_packetin(&os, &h0);
  ogg_stream_packetin(&os, &h1);
  ogg_stream_packetin(&os, &h2);
  while (ogg_stream_flush(&os, &og)) writePage();

  auto drain = [&] {
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        while (ogg_stream_pageout(&os, &og)) writePage();
      }
    }
  };
  size_t frames = pcm.size() / size_t(channels);
  for (size_t at = 0; at < frames; at += 1024) {
    // The last piece may be short: 4410 frames go in as four of 1024 and one of 314.
    int n = int(std::min<size_t>(1024, frames - at));
    float** buf = vorbis_analysis_buffer(&vd, n);
    for (int i = 0; i < n; ++i)
      for (int c = 0; c < channels; ++c) buf[c][i] = pcm[(at + i) * channels + c] / 32768.f;
    vorbis_analysis_wrote(&vd, n);
    drain();
  }
  // Zero samples mark the end of the stream; the encoder then gives up its last blocks, which is
  // why drain runs once more.
  vorbis_analysis_wrote(&vd, 0);
  drain();
  while (ogg_stream_flush(&os, &og)) writePage();

  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

std::vector<int16_t> DecodeOgg(const std::string& path) {
  std::vector<int16_t> out;
  OggVorbis_File vf;
  if (ov_fopen(path.c_str(), &vf) != 0) return out;
  char buf[8192];
  int bs = 0;
  long n;
  // The ov_read arguments below ask for little-endian, two-byte, signed samples. The loop ends on
  // 0 (end of stream) and also on a negative error code.
  std::vector<uint8_t> bytes;
  while ((n = ov_read(&vf, buf, sizeof buf, 0, 2, 1, &bs)) > 0) bytes.insert(bytes.end(), buf, buf + n);
  ov_clear(&vf);
  return ToSamples(bytes);
}

std::vector<int16_t> Pull(int frames) {
  std::vector<int16_t> out(size_t(frames) * 2);
  plat::MixAudio(out.data(), frames);
  return out;
}

void OpenTestWindow() {
  if (gWindow) return;
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  gWindow = SDL_CreateWindow("sound test", 0, 0, 64, 64, SDL_WINDOW_SHOWN);
  ASSERT_NE(gWindow, nullptr) << SDL_GetError();
}

void CloseTestWindow() {
  if (!gWindow) return;
  SDL_DestroyWindow(gWindow);
  gWindow = nullptr;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SoundTest::SetUp() {
  plat::SetClock(&clock_);
  plat::SetAudioManualPull(true);
  plat::ResetMessageBoxLog();
  // This global outlives a test while clock_ starts again at 100000, so a time from an earlier
  // test must not carry over.
  gLastRefill = 0;
  OpenTestWindow();
  ASSERT_TRUE(Tonvox_Initialize(false));
}

void SoundTest::TearDown() {
  Tonvox_Deinitialize();
  CloseTestWindow();
  // clock_ is a member of the fixture, so the platform must let go of it before the fixture is
  // destroyed.
  plat::SetClock(nullptr);
}

std::vector<int16_t> SoundTest::PlayFor(int ms, bool callByFrame) {
  std::vector<int16_t> out;
  out.reserve(size_t(ms) / 10 * 441 * 2);
  for (int t = 0; t < ms; t += 10) {
    std::vector<int16_t> chunk = Pull(441);
    out.insert(out.end(), chunk.begin(), chunk.end());
    clock_.Advance(10);
    // Kept across calls: after PlayFor(500) the next CallByFrame comes 1500 ms into the following
    // PlayFor.
    msSinceCall_ += 10;
    if (callByFrame && msSinceCall_ >= 2000) {
      msSinceCall_ = 0;
      Tonvox_CallByFrame();
    }
  }
  return out;
}

}  // namespace soundtest
