#include "platform/midi_file_player.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/midi_out.h"
#include "platform/sf2_font.h"
#include "platform/wavetable_synth.h"

namespace plat {

namespace {

constexpr int kRate = 44100;

// One event of a song, its time in output frames from the top.
struct SongEvent {
  uint64_t frame;
  uint32_t msg;       // a packed channel message; 0 for SysEx
  uint32_t sysex;     // SysEx: offset of its bytes in the song's store
  uint32_t sysexLen;
};

uint32_t Big(const uint8_t* p, int n) {
  uint32_t v = 0;
  for (int i = 0; i < n; ++i) v = v << 8 | p[i];
  return v;
}

// Reads a Standard MIDI File image into events in playing order. False for
// anything that is no such file; every length is checked against the image.
bool ReadSong(const std::vector<uint8_t>& f, std::vector<SongEvent>* events, std::vector<uint8_t>* store) {
  if (f.size() < 14 || Big(f.data(), 4) != 0x4D546864u) return false;  // "MThd"
  uint32_t headerLen = Big(f.data() + 4, 4);
  if (headerLen < 6 || headerLen > f.size() - 8) return false;
  uint32_t format = Big(f.data() + 8, 2), division = Big(f.data() + 12, 2);
  if (format > 1 || division == 0) return false;
  // Ticks and tempo changes first, then frames.
  struct Raw {
    uint64_t tick;
    uint32_t order;
    uint32_t msg, sysex, sysexLen, tempo;  // tempo: µs per quarter, 0 for other events
  };
  std::vector<Raw> raw;
  size_t off = 8 + headerLen;
  while (f.size() - off >= 8) {
    uint32_t id = Big(f.data() + off, 4), len = Big(f.data() + off + 4, 4);
    off += 8;
    if (len > f.size() - off) return false;
    if (id != 0x4D54726Bu) {  // not "MTrk"
      off += len;
      continue;
    }
    const uint8_t* p = f.data() + off;
    const uint8_t* end = p + len;
    off += len;
    uint64_t tick = 0;
    uint8_t status = 0;
    auto varLen = [&](uint32_t* v) {
      *v = 0;
      for (int i = 0; i < 4; ++i) {
        if (p >= end) return false;
        uint8_t b = *p++;
        *v = *v << 7 | (b & 0x7F);
        if (!(b & 0x80)) return true;
      }
      return false;
    };
    while (p < end) {
      uint32_t delta;
      if (!varLen(&delta)) return false;
      tick += delta;
      if (p >= end) return false;
      uint8_t b = *p;
      if (b & 0x80) {
        ++p;
        if (b < 0xF0) status = b;
      } else if (!status) {
        return false;  // data without a status
      }
      if (b == 0xFF) {
        if (p >= end) return false;
        uint8_t type = *p++;
        uint32_t n;
        if (!varLen(&n) || n > uint32_t(end - p)) return false;
        if (type == 0x51 && n >= 3) raw.push_back({tick, uint32_t(raw.size()), 0, 0, 0, Big(p, 3)});
        p += n;
        if (type == 0x2F) break;
        continue;
      }
      if (b == 0xF0 || b == 0xF7) {
        uint32_t n;
        if (!varLen(&n) || n > uint32_t(end - p)) return false;
        if (b == 0xF0) {  // kept whole, from F0 on
          uint32_t at = uint32_t(store->size());
          store->push_back(0xF0);
          store->insert(store->end(), p, p + n);
          raw.push_back({tick, uint32_t(raw.size()), 0, at, n + 1, 0});
        }
        p += n;
        continue;
      }
      if (b >= 0xF0) return false;  // no other system message belongs in a file
      int data = (status & 0xE0) == 0xC0 ? 1 : 2;
      if (end - p < data) return false;
      uint32_t msg = status | uint32_t(p[0] & 0x7F) << 8 | (data == 2 ? uint32_t(p[1] & 0x7F) << 16 : 0);
      p += data;
      raw.push_back({tick, uint32_t(raw.size()), msg, 0, 0, 0});
    }
  }
  std::stable_sort(raw.begin(), raw.end(), [](const Raw& a, const Raw& b) { return a.tick < b.tick; });
  // Frames per tick: a fixed rate for SMPTE divisions, else from the tempo.
  double framesPerTick;
  bool smpte = division & 0x8000;
  auto tempoFrames = [&](uint32_t usPerQuarter) { return usPerQuarter * 1e-6 * kRate / division; };
  if (smpte) {
    int fps = 256 - int(division >> 8), perFrame = int(division & 0xFF);
    framesPerTick = fps > 0 && perFrame > 0 ? double(kRate) / (fps * perFrame) : 0;
  } else {
    framesPerTick = tempoFrames(500000);
  }
  double frame = 0;
  uint64_t lastTick = 0;
  for (const Raw& r : raw) {
    frame += double(r.tick - lastTick) * framesPerTick;
    lastTick = r.tick;
    if (r.tempo) {
      if (!smpte) framesPerTick = tempoFrames(r.tempo);
      continue;
    }
    events->push_back({uint64_t(frame), r.msg, r.sysex, r.sysexLen});
  }
  return true;
}

}  // namespace

struct MidiSong::State {
  std::vector<SongEvent> events;
  std::vector<uint8_t> sysex;
  bool loop = false;
  bool playing = false;
  size_t next = 0;     // the next event to send
  uint64_t frame = 0;  // frames played from the top
};

namespace {

bool gReady = false;
WavetableSynth* gSynth = nullptr;
SDL_AudioDeviceID gAudio = 0;
std::vector<MidiSong::State*> gSongs;  // every song alive, so closing stops them all

// Sends every event of a playing song that is due by its frame count.
void SendDue(MidiSong::State* s) {
  while (s->playing) {
    if (s->next == s->events.size()) {
      if (!s->loop || s->events.empty()) {
        s->playing = false;
        break;
      }
      s->next = 0;
      s->frame = 0;
    }
    const SongEvent& e = s->events[s->next];
    if (e.frame > s->frame) break;
    if (e.msg)
      gSynth->ShortMessage(e.msg);
    else
      gSynth->SysEx(s->sysex.data() + e.sysex, e.sysexLen);
    ++s->next;
  }
}

// The audio thread: the songs' events go to the synthesiser at the start of
// each block they fall in.
void Render(void*, Uint8* stream, int len) {
  int16_t* out = reinterpret_cast<int16_t*>(stream);
  int frames = len / 4;
  float mix[2 * WavetableSynth::kBlockFrames];
  while (frames > 0) {
    int n = std::min(frames, WavetableSynth::kBlockFrames);
    for (MidiSong::State* s : gSongs) SendDue(s);
    std::fill(mix, mix + 2 * n, 0.0f);
    gSynth->Render(mix, n);
    for (int i = 0; i < 2 * n; ++i) out[i] = int16_t(std::clamp(mix[i] * 32767.0f, -32768.0f, 32767.0f));
    for (MidiSong::State* s : gSongs)
      if (s->playing) s->frame += uint64_t(n);
    out += 2 * n;
    frames -= n;
  }
}

// Songs start and stop only while the audio thread is held.
class AudioHold {
 public:
  AudioHold() {
    if (gAudio) SDL_LockAudioDevice(gAudio);
  }
  ~AudioHold() {
    if (gAudio) SDL_UnlockAudioDevice(gAudio);
  }
};

void StopSong(MidiSong::State* s) {
  if (!s->playing) return;
  AudioHold hold;
  s->playing = false;
  gSynth->AllSoundOff();
}

}  // namespace

bool OpenMidiFilePlayer() {
  if (gReady) return true;
  // Without a soundfont the player opens and stays silent.
  gSynth = new WavetableSynth(Sf2Font::Shared(MidiSoundFontPath()), kRate);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    delete gSynth;
    gSynth = nullptr;
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = Render;
  SDL_AudioSpec have{};
  gAudio = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (gAudio == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    delete gSynth;
    gSynth = nullptr;
    return false;
  }
  SDL_PauseAudioDevice(gAudio, 0);
  gReady = true;
  return true;
}

void CloseMidiFilePlayer() {
  if (!gReady) return;
  gReady = false;
  for (MidiSong::State* s : gSongs) StopSong(s);
  SDL_CloseAudioDevice(gAudio);  // waits for a running callback
  gAudio = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  delete gSynth;
  gSynth = nullptr;
}

MidiSong* MidiSong::Load(const char* path, bool loop) {
  if (!gReady || !path) return nullptr;
  FILE* f = std::fopen(HostPath(path).c_str(), "rb");
  if (!f) return nullptr;
  std::vector<uint8_t> bytes;
  uint8_t buf[1 << 14];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0 && bytes.size() < (size_t(1) << 28))
    bytes.insert(bytes.end(), buf, buf + n);
  std::fclose(f);
  auto state = std::make_unique<State>();
  if (!ReadSong(bytes, &state->events, &state->sysex)) return nullptr;
  state->loop = loop;
  MidiSong* song = new MidiSong;
  song->state_ = state.release();
  AudioHold hold;
  gSongs.push_back(song->state_);
  return song;
}

MidiSong::~MidiSong() {
  if (gReady) StopSong(state_);
  {
    AudioHold hold;
    gSongs.erase(std::remove(gSongs.begin(), gSongs.end(), state_), gSongs.end());
  }
  delete state_;
}

bool MidiSong::Play() {
  if (!gReady) return false;
  AudioHold hold;
  // Every play starts from the top.
  if (state_->playing) gSynth->AllSoundOff();
  state_->next = 0;
  state_->frame = 0;
  state_->playing = true;
  return true;
}

}  // namespace plat
