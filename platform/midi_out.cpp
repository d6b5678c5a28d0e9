#include "platform/midi_out.h"

#include <fluidsynth.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>

#include "platform/audio.h"
#include "platform/audio_mix.h"
#include "platform/clock.h"
#include "platform/midi_synth_settings.h"

namespace plat {

class MidiOut {
 public:
  bool recording = false;
  std::mutex startMu;  // guards starting the synthesiser
  bool started = false;
  fluid_settings_t* settings = nullptr;
  std::atomic<fluid_synth_t*> synth{nullptr};  // null: silent output
  int mixSource = 0;
  // Channels whose sounds were cut (All Sound Off) with no note started since.
  std::atomic<uint32_t> cutChannels{0};
};

namespace {

constexpr int kMidiChannels = 16;
constexpr int kRenderFrames = 1024;

const char* const kSoundFonts[] = {
    "/usr/share/sounds/sf2/default-GM.sf2",
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
};

struct Recorder {
  std::mutex mu;
  std::vector<MidiOutRecord> records;
  bool on = false;
  int deviceCount = -1;
};

Recorder& Rec() {
  static Recorder* r = new Recorder;  // outputs may outlive static destruction
  return *r;
}

std::atomic<int> gLiveOuts{0};
std::atomic<int> gLiveSynths{0};
// Test seam: a soundfont path used instead of the system's ("" for none).
std::mutex gFontOverrideMu;
bool gFontOverridden = false;
std::string gFontOverride;

void Record(MidiOutRecord r) {
  r.time = TimeGetTime();
  Recorder& rec = Rec();
  std::lock_guard<std::mutex> lock(rec.mu);
  rec.records.push_back(std::move(r));
}

void QuietFluidLog() {
  static std::once_flag once;
  std::call_once(once, [] {
    // Warnings (such as a channel without a preset when no soundfont is loaded)
    // are expected here; errors still reach standard error.
    fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
    fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
    fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
  });
}

// Runs on the mixing thread; the synthesiser's own lock guards it against the
// messages sent from other threads.
void RenderSynth(void* user, float* out, int frames) {
  fluid_synth_t* synth = static_cast<fluid_synth_t*>(user);
  float tmp[2 * kRenderFrames];
  while (frames > 0) {
    int n = std::min(frames, kRenderFrames);
    fluid_synth_write_float(synth, n, tmp, 0, 2, tmp, 1, 2);
    for (int i = 0; i < 2 * n; ++i) out[i] += tmp[i];
    out += 2 * n;
    frames -= n;
  }
}

constexpr int kAllSoundOff = 120, kAllNotesOff = 123;

void PlayShort(MidiOut* out, uint32_t msg) {
  fluid_synth_t* synth = out->synth.load();
  int status = int(msg & 0xFF);
  int ch = status & 0x0F;
  int d1 = int((msg >> 8) & 0x7F);
  int d2 = int((msg >> 16) & 0x7F);
  uint32_t bit = 1u << ch;
  switch (status & 0xF0) {
    case 0x80: fluid_synth_noteoff(synth, ch, d1); break;
    case 0x90:
      if (d2 == 0) {
        fluid_synth_noteoff(synth, ch, d1);
      } else {
        out->cutChannels.fetch_and(~bit);
        fluid_synth_noteon(synth, ch, d1, d2);
      }
      break;
    case 0xA0: fluid_synth_key_pressure(synth, ch, d1, d2); break;
    case 0xB0:
      // After All Sound Off nothing sounds on the channel, and FluidSynth would
      // put the voices it is still cutting (on the mixing thread) back into
      // their release: All Notes Off then has nothing to do and is dropped.
      if (d1 == kAllNotesOff && (out->cutChannels.load() & bit)) break;
      if (d1 == kAllSoundOff) out->cutChannels.fetch_or(bit);
      fluid_synth_cc(synth, ch, d1, d2);
      break;
    case 0xC0: fluid_synth_program_change(synth, ch, d1); break;
    case 0xD0: fluid_synth_channel_pressure(synth, ch, d1); break;
    case 0xE0: fluid_synth_pitch_bend(synth, ch, d1 | (d2 << 7)); break;
    case 0xF0:
      if (status == 0xFF) fluid_synth_system_reset(synth);
      break;
    default: break;  // a data byte alone: nothing to play
  }
}

void PlayLong(fluid_synth_t* synth, const uint8_t* data, uint32_t len) {
  // Only a complete system-exclusive message (F0 ... F7) reaches the synthesiser,
  // without its framing bytes.
  if (len < 2 || data[0] != 0xF0) return;
  uint32_t end = data[len - 1] == 0xF7 ? len - 1 : len;
  if (end <= 1) return;
  fluid_synth_sysex(synth, reinterpret_cast<const char*>(data + 1), int(end - 1), nullptr, nullptr,
                    nullptr, 0);
}

}  // namespace

void ApplySynthSettings(fluid_settings_t* settings) {
  fluid_settings_setnum(settings, "synth.sample-rate", double(kMixRate));
  // One rendering thread, ours (the default; said here so it stays so).
  fluid_settings_setint(settings, "synth.cpu-cores", 1);
  // A preset's samples are read when a channel first selects it. Loading the whole
  // soundfont at once costs about 30 ms on this thread and, in FluidSynth's
  // parallel loader, some 300 ms more of CPU on worker threads that spin on
  // other cores; and it holds every sample in memory for the few a song plays.
  fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
}

void ApplySynthInterpolation(fluid_synth_t* synth) {
  // Linear rather than fourth-order interpolation between sample points: a third
  // less rendering time, and at 44,100 Hz the difference lies in the faint
  // images of pitched-up samples, not in what the notes sound like.
  fluid_synth_set_interp_method(synth, -1, FLUID_INTERP_LINEAR);
}

const char* MidiSoundFontPath() {
  {
    std::lock_guard<std::mutex> lock(gFontOverrideMu);
    if (gFontOverridden) return !gFontOverride.empty() && access(gFontOverride.c_str(), R_OK) == 0 ? gFontOverride.c_str() : nullptr;
  }
  for (const char* path : kSoundFonts)
    if (access(path, R_OK) == 0) return path;
  return nullptr;
}

uint32_t MidiOutGetNumDevs() {
  Recorder& rec = Rec();
  std::lock_guard<std::mutex> lock(rec.mu);
  return rec.deviceCount >= 0 ? uint32_t(rec.deviceCount) : 1u;
}

bool MidiOutOpen(MidiOut** out, uint32_t deviceId) {
  if (!out) return false;
  *out = nullptr;
  if (deviceId != kMidiMapper && deviceId != 0) return false;
  if (MidiOutGetNumDevs() == 0) return false;
  auto* m = new MidiOut;
  {
    Recorder& rec = Rec();
    std::lock_guard<std::mutex> lock(rec.mu);
    m->recording = rec.on;
  }
  ++gLiveOuts;
  *out = m;
  return true;
}

bool MidiOutStartSynth(MidiOut* out) {
  if (!out) return false;
  if (out->recording) return true;
  std::lock_guard<std::mutex> lock(out->startMu);
  if (out->started) return out->synth.load() != nullptr;
  out->started = true;
  // Without a soundfont nothing could sound: no synthesiser is made, and the
  // output stays open and silent.
  const char* font = MidiSoundFontPath();
  if (!font) return false;
  QuietFluidLog();
  out->settings = new_fluid_settings();
  if (!out->settings) return false;
  ApplySynthSettings(out->settings);
  fluid_synth_t* synth = new_fluid_synth(out->settings);
  if (!synth) return false;
  ApplySynthInterpolation(synth);
  if (fluid_synth_sfload(synth, font, 1) == FLUID_FAILED) {
    delete_fluid_synth(synth);
    return false;
  }
  ++gLiveSynths;
  out->mixSource = AddMixSource(RenderSynth, synth);
  out->synth.store(synth);
  return true;
}

bool MidiOutShortMsg(MidiOut* out, uint32_t msg) {
  if (!out) return false;
  if (out->recording) {
    MidiOutRecord r;
    r.kind = MidiOutRecord::SHORT;
    r.msg = msg;
    Record(std::move(r));
  } else if (out->synth.load()) {
    PlayShort(out, msg);
  }
  return true;
}

bool MidiOutPrepareHeader(MidiOut* out, MidiHeader* header, uint32_t size) {
  if (!out || !header || size < sizeof(MidiHeader) || !header->data) return false;
  header->flags = (header->flags & ~MHDR_DONE) | MHDR_PREPARED;
  return true;
}

bool MidiOutUnprepareHeader(MidiOut* out, MidiHeader* header, uint32_t size) {
  if (!out || !header || size < sizeof(MidiHeader)) return false;
  header->flags &= ~MHDR_PREPARED;
  return true;
}

bool MidiOutLongMsg(MidiOut* out, MidiHeader* header, uint32_t size) {
  if (!out || !header || size < sizeof(MidiHeader)) return false;
  if (!(header->flags & MHDR_PREPARED) || !header->data) return false;
  if (out->recording) {
    MidiOutRecord r;
    r.kind = MidiOutRecord::LONG;
    r.bytes.assign(header->data, header->data + header->bufferLength);
    Record(std::move(r));
  } else if (fluid_synth_t* synth = out->synth.load()) {
    PlayLong(synth, header->data, header->bufferLength);
  }
  header->flags |= MHDR_DONE;  // sent at once: the buffer is free again
  return true;
}

bool MidiOutReset(MidiOut* out) {
  if (!out) return false;
  if (out->recording) {
    MidiOutRecord r;
    r.kind = MidiOutRecord::RESET;
    Record(std::move(r));
  } else if (fluid_synth_t* synth = out->synth.load()) {
    for (int ch = 0; ch < kMidiChannels; ++ch) fluid_synth_cc(synth, ch, 64, 0);
    fluid_synth_all_notes_off(synth, -1);
    fluid_synth_all_sounds_off(synth, -1);
  }
  return true;
}

bool MidiOutClose(MidiOut* out) {
  if (!out) return false;
  // The mixer stops calling the synthesiser before it goes.
  if (out->mixSource) RemoveMixSource(out->mixSource);
  if (fluid_synth_t* synth = out->synth.exchange(nullptr)) {
    delete_fluid_synth(synth);
    --gLiveSynths;
  }
  if (out->settings) delete_fluid_settings(out->settings);
  delete out;
  --gLiveOuts;
  return true;
}

void SetMidiOutRecording(bool on) {
  Recorder& rec = Rec();
  std::lock_guard<std::mutex> lock(rec.mu);
  rec.on = on;
}

std::vector<MidiOutRecord> MidiOutRecorded() {
  Recorder& rec = Rec();
  std::lock_guard<std::mutex> lock(rec.mu);
  return rec.records;
}

void ClearMidiOutRecord() {
  Recorder& rec = Rec();
  std::lock_guard<std::mutex> lock(rec.mu);
  rec.records.clear();
}

void SetMidiOutDeviceCount(int count) {
  Recorder& rec = Rec();
  std::lock_guard<std::mutex> lock(rec.mu);
  rec.deviceCount = count;
}

int LiveMidiOuts() { return gLiveOuts.load(); }

int LiveMidiSynths() { return gLiveSynths.load(); }

void SetMidiSoundFontOverride(const char* path) {
  std::lock_guard<std::mutex> lock(gFontOverrideMu);
  gFontOverridden = path != nullptr;
  gFontOverride = path ? path : "";
}

}  // namespace plat
