/*
 * Hands out MIDI outputs and sends each message one of two ways: into a shared log when the output
 * was opened while recording was on, otherwise into a wavetable synthesiser that the mixer pulls
 * sound from. MidiOutOpen fixes the route; MidiOutStartSynth later builds the synthesiser,
 * registers RenderSynth with the mixer and raises sounding last, which is what lets messages
 * through. The log and device count share one process-wide mutex and the soundfont override has
 * another, both separate from the two locks inside each output.
 */
#include "platform/midi_out.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>

#include "platform/audio.h"
#include "platform/audio_mix.h"
#include "platform/clock.h"
#include "platform/sf2_font.h"
#include "platform/wavetable_synth.h"

namespace plat {

class MidiOut {
 public:
  // Copied from the recorder when the output opens, so switching recording later leaves an open
  // output on its route.
  bool recording = false;
  std::mutex startMu;  // guards starting the synthesiser
  // Set by the first start even when no soundfont was found, so later starts answer from sounding
  // without searching again.
  bool started = false;
  // The synthesiser, once made; its lock serialises the messages (from any
  // thread) and the rendering (on the mixing thread).
  std::mutex synthMu;
  WavetableSynth* synth = nullptr;
  // Raised only after synth is set and registered. Senders test it before touching synth, so a
  // silent output drops messages without taking synthMu.
  std::atomic<bool> sounding{false};
  // 0 while nothing is registered with the mixer; MidiOutClose relies on that.
  int mixSource = 0;
};

namespace {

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

// Runs on the mixing thread.
void RenderSynth(void* user, float* out, int frames) {
  MidiOut* m = static_cast<MidiOut*>(user);
  std::lock_guard<std::mutex> lock(m->synthMu);
  if (m->synth) m->synth->Render(out, frames);
}

}  // namespace

const char* MidiSoundFontPath() {
  {
    std::lock_guard<std::mutex> lock(gFontOverrideMu);
    if (gFontOverridden) return !gFontOverride.empty() && access(gFontOverride.c_str(), R_OK) == 0 ? gFontOverride.c_str() : nullptr;
  }
  // Reached only without an override; the first readable path wins.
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
  // Asked before rec.mu is taken below: MidiOutGetNumDevs locks the same mutex, which is not
  // recursive.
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
  // Held through the font load, so a second thread starting the same output waits and then gets
  // the finished result.
  std::lock_guard<std::mutex> lock(out->startMu);
  if (out->started) return out->sounding.load();
  out->started = true;
  // Without a soundfont nothing could sound: no synthesiser is made, and the
  // output stays open and silent.
  std::shared_ptr<const Sf2Font> font = Sf2Font::Shared(MidiSoundFontPath());
  if (!font) return false;
  {
    std::lock_guard<std::mutex> lock(out->synthMu);
    out->synth = new WavetableSynth(std::move(font), kMixRate);
  }
  ++gLiveSynths;
  // RenderSynth may be called from the mixing thread once the source is added, so synth is set
  // before this.
  out->mixSource = AddMixSource(RenderSynth, out);
  out->sounding.store(true);
  return true;
}

// True means accepted, not heard: without a sounding synthesiser the message is dropped and the
// answer is still true.
bool MidiOutShortMsg(MidiOut* out, uint32_t msg) {
  if (!out) return false;
  if (out->recording) {
    MidiOutRecord r;
    r.kind = MidiOutRecord::SHORT;
    r.msg = msg;
    Record(std::move(r));
  } else if (out->sounding.load()) {
    std::lock_guard<std::mutex> lock(out->synthMu);
    out->synth->ShortMessage(msg);
  }
  return true;
}

bool MidiOutPrepareHeader(MidiOut* out, MidiHeader* header, uint32_t size) {
  if (!out || !header || size < sizeof(MidiHeader) || !header->data) return false;
  // Clears the DONE of an earlier send, the only place that does; other flag bits are kept.
  header->flags = (header->flags & ~MHDR_DONE) | MHDR_PREPARED;
  return true;
}

bool MidiOutUnprepareHeader(MidiOut* out, MidiHeader* header, uint32_t size) {
  if (!out || !header || size < sizeof(MidiHeader)) return false;
  header->flags &= ~MHDR_PREPARED;
  return true;
}

// PREPARED survives the send, so the same header can be sent again. DONE is set even when a silent
// output drops the bytes, so a caller waiting for it is not held up.
bool MidiOutLongMsg(MidiOut* out, MidiHeader* header, uint32_t size) {
  if (!out || !header || size < sizeof(MidiHeader)) return false;
  if (!(header->flags & MHDR_PREPARED) || !header->data) return false;
  if (out->recording) {
    MidiOutRecord r;
    r.kind = MidiOutRecord::LONG;
    r.bytes.assign(header->data, header->data + header->bufferLength);
    Record(std::move(r));
  } else if (out->sounding.load()) {
    std::lock_guard<std::mutex> lock(out->synthMu);
    out->synth->SysEx(header->data, header->bufferLength);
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
  } else if (out->sounding.load()) {
    std::lock_guard<std::mutex> lock(out->synthMu);
    out->synth->AllSoundOff();
  }
  return true;
}

bool MidiOutClose(MidiOut* out) {
  if (!out) return false;
  // The mixer stops calling the synthesiser before it goes.
  if (out->mixSource) RemoveMixSource(out->mixSource);
  // An output that never started, found no soundfont or records has sounding down, so it skips the
  // delete and leaves the synthesiser count alone.
  if (out->sounding.exchange(false)) {
    delete out->synth;
    --gLiveSynths;
  }
  delete out;
  --gLiveOuts;
  return true;
}

void SetMidiOutRecording(bool on) {
  Recorder& rec = Rec();
  std::lock_guard<std::mutex> lock(rec.mu);
  rec.on = on;
}

// Answers a copy made under the lock, so the caller can walk it while other threads go on
// recording.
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

// With 0, MidiOutOpen fails; outputs already open are not affected.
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
