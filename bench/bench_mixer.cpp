// How many times faster than real time the sound mixer runs on one core with
// 32 playing WAV channels and one streamed Ogg Vorbis channel, topped up by
// CallByFrame every 2 seconds as the game does, and then with a MIDI song
// played by the sequencer through our wavetable synthesiser as well. The
// mixer is pulled by hand in 10 ms steps on a virtual clock, and the
// sequencer's timer runs on the same thread, so no sound card or audio thread
// is involved (the audio thread only paces the same work). Times are the CPU
// time of the whole process, so work handed to helper threads would count
// too; the synthesiser's start (reading its soundfont) is timed apart, on the
// same clock and the wall clock.
//
// Usage: bench_mixer [--avx2 | --sse2 | --portable] [seconds of sound to mix, default 120]
// (the options mix through the narrower kernels, which give the same sound).
#include <SDL.h>
#include <unistd.h>
#include <vorbis/vorbisenc.h>

#include <ctime>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/audio_kernels.h"
#include "platform/clock.h"
#include "platform/midi_out.h"
#include "platform/timer.h"
#include "sound/audio_format_registry.h"
#include "sound/midi_sequencer.h"
#include "sound/ogg_audio_file.h"
#include "sound/sound_manager.h"
#include "sound/wave_audio_file.h"
#include "tests/sound/midi_smf.h"

namespace {

void Put(std::vector<uint8_t>& b, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) b.push_back(uint8_t(v >> (8 * i)));
}

std::vector<uint8_t> Wav(int channels, int rate, int bits, double seconds, double pitch) {
  int frames = int(rate * seconds);
  int align = channels * bits / 8;
  std::vector<uint8_t> data;
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c) {
      double v = 0.3 * std::sin(2 * M_PI * pitch * (c + 1) * i / rate);
      if (bits == 16)
        Put(data, uint32_t(uint16_t(int16_t(v * 32767))), 2);
      else
        data.push_back(uint8_t(128 + int(v * 127)));
    }
  std::vector<uint8_t> f;
  f.insert(f.end(), {'R', 'I', 'F', 'F'});
  Put(f, uint32_t(36 + data.size()), 4);
  f.insert(f.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put(f, 16, 4);
  Put(f, 1, 2);
  Put(f, uint32_t(channels), 2);
  Put(f, uint32_t(rate), 4);
  Put(f, uint32_t(rate * align), 4);
  Put(f, uint32_t(align), 2);
  Put(f, uint32_t(bits), 2);
  f.insert(f.end(), {'d', 'a', 't', 'a'});
  Put(f, uint32_t(data.size()), 4);
  f.insert(f.end(), data.begin(), data.end());
  return f;
}

std::vector<uint8_t> Ogg(double seconds) {
  const int rate = 44100, channels = 2;
  std::vector<uint8_t> out;
  vorbis_info vi;
  vorbis_info_init(&vi);
  vorbis_encode_init_vbr(&vi, channels, rate, 0.3f);
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block vb;
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 7);
  ogg_page og;
  ogg_packet op, h0, h1, h2;
  auto page = [&] {
    out.insert(out.end(), og.header, og.header + og.header_len);
    out.insert(out.end(), og.body, og.body + og.body_len);
  };
  vorbis_analysis_headerout(&vd, &vc, &h0, &h1, &h2);
  ogg_stream_packetin(&os, &h0);
  ogg_stream_packetin(&os, &h1);
  ogg_stream_packetin(&os, &h2);
  while (ogg_stream_flush(&os, &og)) page();
  auto drain = [&] {
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        while (ogg_stream_pageout(&os, &og)) page();
      }
    }
  };
  int frames = int(seconds * rate);
  for (int at = 0; at < frames; at += 1024) {
    int n = std::min(1024, frames - at);
    float** buf = vorbis_analysis_buffer(&vd, n);
    for (int i = 0; i < n; ++i) {
      double t = double(at + i) / rate;
      buf[0][i] = float(0.3 * std::sin(2 * M_PI * (220 + 30 * std::sin(t)) * t));
      buf[1][i] = float(0.25 * std::sin(2 * M_PI * (330 + 20 * std::sin(0.7 * t)) * t));
    }
    vorbis_analysis_wrote(&vd, n);
    drain();
  }
  vorbis_analysis_wrote(&vd, 0);
  drain();
  while (ogg_stream_flush(&os, &og)) page();
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

// A Standard MIDI File of `seconds` at 120 beats a minute, as dense as the
// game's songs: piano chord, bass and drum on every beat, a string melody
// note every half beat, each held half a beat.
std::vector<uint8_t> Song(int seconds) {
  miditest::Track t;
  auto ev = [&](uint32_t delta, std::initializer_list<uint8_t> bytes) { t.Ev(delta, bytes); };
  const uint8_t programs[4] = {0, 32, 48, 0};  // piano, bass, strings
  for (uint8_t ch = 0; ch < 3; ++ch) ev(0, {uint8_t(0xC0 | ch), programs[ch]});
  const int halves = seconds * 4;
  for (int h = 0; h < halves; ++h) {
    const uint8_t root = uint8_t(48 + (h / 8 % 4) * 5);
    const uint8_t melody = uint8_t(72 + (h * 5) % 12);
    if (h % 2 == 0) {
      ev(0, {0x90, root, 90});
      ev(0, {0x90, uint8_t(root + 4), 90});
      ev(0, {0x90, uint8_t(root + 7), 90});
      ev(0, {0x91, uint8_t(root - 12), 100});
      ev(0, {0x99, uint8_t(h % 4 ? 38 : 36), 100});
    }
    ev(0, {0x92, melody, 80});
    ev(240, {0x82, melody, 0});
    if (h % 2 == 1) {
      ev(0, {0x80, root, 0});
      ev(0, {0x80, uint8_t(root + 4), 0});
      ev(0, {0x80, uint8_t(root + 7), 0});
      ev(0, {0x81, uint8_t(root - 12), 0});
    }
  }
  t.End();
  return miditest::Smf0(t, 480);
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::exit(1);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

double Seconds(clockid_t clock) {
  timespec ts;
  clock_gettime(clock, &ts);
  return double(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

// Mixes `seconds` of sound in 10 ms steps; answers the CPU time in seconds.
double Run(CSoundManager& m, plat::VirtualClock& clock, int seconds, bool topUps, bool sequencer = false) {
  std::vector<int16_t> out(441 * 2);
  auto now = [] { return Seconds(CLOCK_PROCESS_CPUTIME_ID); };
  double t0 = now();
  for (int step = 1; step <= seconds * 100; ++step) {
    plat::MixAudio(out.data(), 441);
    clock.Advance(10);
    if (sequencer) plat::RunManualTimers();
    if (topUps && step % 200 == 0) m.CallByFrame();
  }
  return now() - t0;
}

}  // namespace

int main(int argc, char** argv) {
  int seconds = 120;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--avx2") plat::UseMixKernelSet(plat::MixKernelSet::kAvx2);
    else if (a == "--sse2") plat::UseMixKernelSet(plat::MixKernelSet::kSse2);
    else if (a == "--portable") plat::UseMixKernelSet(plat::MixKernelSet::kPortable);
    else seconds = std::atoi(argv[i]);
  }
  if (seconds <= 0) seconds = 120;
  setenv("SDL_AUDIODRIVER", "dummy", 1);

  char dir[] = "/tmp/bench_mixer_XXXXXX";
  if (!mkdtemp(dir)) return 1;
  std::string base = dir;

  // 32 effects of several kinds: most at the device's rate, some resampled.
  struct Kind {
    int channels, rate, bits;
  } kinds[] = {{2, 44100, 16}, {1, 44100, 16}, {2, 22050, 16}, {1, 11025, 8}};
  std::vector<std::string> wavs;
  for (int i = 0; i < 32; ++i) {
    const Kind& k = kinds[i % 8 < 5 ? 0 : 1 + i % 3];
    std::string path = base + "/fx" + std::to_string(i) + ".wav";
    WriteFile(path, Wav(k.channels, k.rate, k.bits, 0.5 + 0.1 * i, 200 + 17 * i));
    wavs.push_back(path);
  }
  std::string ogg = base + "/music.ogg";
  WriteFile(ogg, Ogg(30));
  std::string song = base + "/song.mid";
  WriteFile(song, Song(30));

  plat::VirtualClock clock(1000000);
  plat::SetClock(&clock);
  plat::SetAudioManualPull(true);
  plat::SetTimerManual(true);  // the sequencer's callbacks run from Run's loop

  // The device and the readers; the MIDI output comes with the song below.
  CSoundManager m;
  m.device = plat::AudioDevice::Create();
  if (!m.device) {
    std::fprintf(stderr, "no audio device\n");
    return 1;
  }
  CWaveAudioFile wave;
  COggAudioFile vorbis;
  gAudioFormatRegistry.Register("wav", wave);
  gAudioFormatRegistry.Register("ogg", vorbis);

  for (int i = 0; i < 32; ++i) {
    if (!m.Load(8 + i, wavs[size_t(i)].c_str(), false, nullptr)) return 1;
    m.CtrlVolume(8 + i, 60 + i);
    m.CtrlPan(8 + i, (i - 16) * 500);
    m.Play(8 + i, true);
  }
  if (!m.Load(0, ogg.c_str(), true, nullptr)) return 1;

  // Warm up, then measure the effects alone and with the music.
  Run(m, clock, 2, false);
  double wavOnly = Run(m, clock, seconds, false);
  m.Play(0, true);
  double all = Run(m, clock, seconds, true);

  // The song through the sequencer and the synthesiser, on top of the rest.
  double withMidi = 0;
  const bool synth = plat::MidiSoundFontPath() != nullptr;
  const double cpu0 = Seconds(CLOCK_PROCESS_CPUTIME_ID), wall0 = Seconds(CLOCK_MONOTONIC);
  const bool playing = MidiOpenDevice() && MidiLoad(1, song.c_str()) && MidiPlay(1, 1);
  const double startCpu = Seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0, startWall = Seconds(CLOCK_MONOTONIC) - wall0;
  if (playing) {
    withMidi = Run(m, clock, seconds, true, true);
    MidiStop();
  }
  MidiCloseDevice();

  const char* kernels[] = {"portable", "SSE2", "AVX2", "AVX-512"};
  std::printf("mixer, %d s of sound per run, %s kernels, CPU time of the process:\n", seconds,
              kernels[int(plat::ActiveMixKernelSet())]);
  std::printf("  32 WAV channels:                    %8.1fx real time\n", seconds / wavOnly);
  std::printf("  32 WAV channels + 1 streamed Ogg:   %8.1fx real time\n", seconds / all);
  if (withMidi > 0) {
    std::printf("  ... + a MIDI song%s: %8.1fx real time (target 200x)\n",
                synth ? " (synthesiser)   " : " (no soundfont!)", seconds / withMidi);
    std::printf("  the MIDI song's share: %.2f ms of CPU per second of sound\n", (withMidi - all) * 1000 / seconds);
  }
  else
    std::printf("  ... + a MIDI song: it did not play\n");
  std::printf("  starting the synthesiser (first MIDI load): %.1f ms CPU, %.1f ms wall\n", startCpu * 1000,
              startWall * 1000);

  for (CSoundChannel& c : m.channels) c.Release();
  m.device->Release();
  m.device = nullptr;
  plat::SetClock(nullptr);
  std::error_code ec;
  std::filesystem::remove_all(base, ec);
  return 0;
}
