#include "sound/midi_sequencer.h"

#include <unistd.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <new>
#include <string>

#include "platform/clock.h"
#include "platform/dialog.h"
#include "platform/midi_out.h"
#include "platform/text.h"
#include "platform/timer.h"

plat::MidiOut* gMidiOut = nullptr;
uint8_t* gMidiFileImage[kMidiSlots] = {};
MidiEvent* gMidiEvents[kMidiSlots] = {};
MidiTempo gMidiTempo[kMidiSlots] = {};
uint16_t gMidiPeriod = 0;
uint16_t gMidiDefaultPeriod = 5;

namespace {

// Playback state, shared with the timer callback under gMidiLock.
std::mutex gMidiLock;
MidiTempo gMidiCurrentTempo = {};
int gMidiActive = 0;
int gMidiRunning = 0;
int gMidiLoop = 0;
int gMidiCurrentSlot = 0;
int gMidiEventIndex = 0;
uint32_t gMidiStartTime = 0;
uint32_t gMidiLastTick = 0;
// Caller thread only.
uint32_t gMidiTimerId = 0;
bool gMidiPeriodSet = false;

std::atomic<uint32_t> gMidiCallbacks{0};

constexpr int kDebugLine = 256;

// The debugger output: one line of at most 255 bytes (CP932), written to
// standard error as UTF-8.
void DebugOut(const char* format, ...) {
  char line[kDebugLine];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  std::string text = plat::Cp932ToUtf8(line);
  std::fputs(text.c_str(), stderr);
  std::fflush(stderr);
}

std::string CurrentDirectory() {
  char buf[4096];
  return getcwd(buf, sizeof buf) ? std::string(buf) : std::string();
}

bool InRange(int slot) { return slot >= 0 && slot < kMidiSlots; }

bool IsSysEx(const MidiEvent& e) { return e.kind == MIDI_KIND_SYSEX || e.kind == MIDI_KIND_SYSEX_ESCAPE; }

// All Sound Off and All Notes Off on every channel. Caller holds gMidiLock.
void SilenceChannels() {
  for (uint32_t ch = 0; ch < 16; ++ch) {
    plat::MidiOutShortMsg(gMidiOut, 0xB0u + ch + (120u << 8));
    plat::MidiOutShortMsg(gMidiOut, 0xB0u + ch + (123u << 8));
  }
}

void FreeSlot(int slot) {
  std::free(gMidiFileImage[slot]);
  gMidiFileImage[slot] = nullptr;
  FreeEventList(gMidiEvents[slot]);
  gMidiEvents[slot] = nullptr;
}

// The timer must let go of a slot's list before the list changes.
void StopIfPlaying(int slot) {
  if (gMidiActive && gMidiCurrentSlot == slot) MidiStop();
}

void SendEvent(const MidiEvent& e) {
  if (IsSysEx(e)) {
    if (e.header) plat::MidiOutLongMsg(gMidiOut, e.header, sizeof(plat::MidiHeader));
  } else if (e.kind == MIDI_KIND_META) {
    // The times are already in ms; a tempo change only updates the reported tempo.
    if (e.metaType == MIDI_META_TEMPO) SetTempo(&gMidiCurrentTempo, e.data);
  } else {
    plat::MidiOutShortMsg(gMidiOut, e.data);
  }
}

}  // namespace

int MidiOpenDevice() {
  if (gMidiOut) return 1;
  if ((plat::MidiOutGetNumDevs() & 0xFF) == 0) return 0;
  plat::MidiOut* out = nullptr;
  if (!plat::MidiOutOpen(&out, plat::kMidiMapper)) {
    DebugOut("midiOutOpen()に失敗しました\n");
    return 0;
  }
  std::lock_guard<std::mutex> lock(gMidiLock);
  gMidiOut = out;
  return 1;
}

int MidiLoad(int slot, const char* path) {
  if (!gMidiOut) MidiOpenDevice();
  if (!InRange(slot)) return 0;
  if (!path) path = "";
  std::string dir = CurrentDirectory();
  StopIfPlaying(slot);
  FreeSlot(slot);

  uint32_t size = 0;
  uint8_t* image = *path ? ReadWholeFile(path, &size) : nullptr;
  if (!image) {
    DebugOut("MIDIファイル[%s\\%s]の読み込みに失敗しました\n", dir.c_str(), path);
    return 0;
  }
  gMidiFileImage[slot] = image;

  MidiTempo tempo = {};
  MidiEvent* list = nullptr;
  SmfError error = SMF_OK;
  if (ParseMidiFile(image, size, &list, &tempo, &error) == kSmfFailed) {
    if (error == SMF_UNKNOWN_EVENT) {
      // The file is refused outright; the program carries on without it.
      plat::MessageBox(nullptr, "Unknown MIDI Event", "Error", plat::MB_OK | plat::MB_ICONERROR);
      std::free(image);
      gMidiFileImage[slot] = nullptr;
    }
    DebugOut("MIDIファイル[%s\\%s]の変換に失敗しました\n", dir.c_str(), path);
    return 0;
  }
  std::free(image);
  gMidiFileImage[slot] = nullptr;

  int ok = 1 & PackShortMessages(list) & ConvertTicksToMs(list, &tempo);
  // The synthesiser and its soundfont are made for the first song, not at start-up.
  plat::MidiOutStartSynth(gMidiOut);
  gMidiEvents[slot] = list;
  gMidiTempo[slot] = tempo;
  std::lock_guard<std::mutex> lock(gMidiLock);
  if (!gMidiActive) gMidiCurrentTempo = tempo;  // a playing song keeps reporting its own tempo
  return ok;
}

int MidiUnload(int slot) {
  if (!InRange(slot)) return 1;
  StopIfPlaying(slot);
  FreeSlot(slot);
  return 1;
}

int MidiPlay(int slot, int loop) {
  MidiStop();
  if (!InRange(slot) || !gMidiEvents[slot]) return 0;

  plat::TimerCaps caps;
  if (plat::TimeGetDevCaps(&caps)) {
    uint32_t p = gMidiDefaultPeriod > caps.periodMin ? gMidiDefaultPeriod : caps.periodMin;
    uint32_t chosen = p < caps.periodMax ? p : caps.periodMax;
    gMidiPeriod = uint16_t(chosen > 0xFFFF ? 0xFFFF : chosen);
  }
  if (gMidiPeriod == 0) return 0;

  MidiEvent* list = gMidiEvents[slot];
  PrepareSysExHeaders(list, gMidiOut);

  std::lock_guard<std::mutex> lock(gMidiLock);
  gMidiCurrentTempo = gMidiTempo[slot];
  gMidiPeriodSet = plat::TimeBeginPeriod(gMidiPeriod);
  // The first callback waits for the lock, so it sees the state set below.
  gMidiTimerId = plat::TimeSetEvent(gMidiPeriod, gMidiPeriod, MidiTimerProc, list, plat::TIMER_PERIODIC);
  uint32_t now = plat::TimeGetTime();
  gMidiStartTime = now;
  // Held time is counted from the last callback; before the first one, from the start.
  gMidiLastTick = now;
  gMidiActive = 1;
  gMidiRunning = 1;
  gMidiCurrentSlot = slot;
  gMidiLoop = loop ? 1 : 0;
  return 1;
}

void MidiTimerProc(uint32_t /*timerId*/, void* user) {
  MidiEvent* list = static_cast<MidiEvent*>(user);
  gMidiCallbacks.fetch_add(1, std::memory_order_relaxed);
  std::lock_guard<std::mutex> lock(gMidiLock);
  uint32_t now = plat::TimeGetTime();

  if (list[gMidiEventIndex].kind == MIDI_KIND_END) {
    if (gMidiLoop) {
      gMidiStartTime = now;
      gMidiEventIndex = 0;
    } else {
      gMidiRunning = 0;
    }
    return;
  }
  if (!gMidiRunning) {
    // Held time does not count as played time.
    if (gMidiLastTick < now) gMidiStartTime += now - gMidiLastTick;
    gMidiLastTick = now;
    return;
  }
  while (list[gMidiEventIndex].kind != MIDI_KIND_END &&
         uint32_t(now - gMidiStartTime) > list[gMidiEventIndex].time) {
    SendEvent(list[gMidiEventIndex]);
    ++gMidiEventIndex;
  }
  gMidiLastTick = now;
}

int PrepareSysExHeaders(MidiEvent* list, plat::MidiOut* out) {
  if (!list) return 1;
  for (MidiEvent* e = list; e->kind != MIDI_KIND_END; ++e) {
    if (!IsSysEx(*e) || !e->bytes || e->header) continue;
    auto* header = new (std::nothrow) plat::MidiHeader();
    if (!header) continue;
    // The first bytes of the message (at most eight), for the debugger.
    uint32_t length = e->sysexLength + 1;
    char line[kDebugLine];
    int n = std::snprintf(line, sizeof line, "%s:", "MIDI:SysEx");
    for (uint32_t i = 0; i < length && i < 8; ++i)
      n += std::snprintf(line + n, sizeof line - size_t(n), "%02x,", e->bytes[i]);
    line[n - 1] = '\n';
    DebugOut("%s", line);

    header->data = e->bytes;
    header->flags = 0;
    header->bufferLength = length;
    if (!plat::MidiOutPrepareHeader(out, header, sizeof(plat::MidiHeader)))
      plat::MessageBox(nullptr, "midiOutPrepareHeader() failed.", "Error", plat::MB_OK);
    e->header = header;
  }
  return 1;
}

int FreeSysExHeaders(MidiEvent* list) {
  if (!list) return 1;
  for (MidiEvent* e = list; e->kind != MIDI_KIND_END; ++e) {
    if (!e->header) continue;
    // The output was reset, so the buffer is no longer in use.
    plat::MidiOutUnprepareHeader(gMidiOut, e->header, sizeof(plat::MidiHeader));
    delete e->header;
    e->header = nullptr;
  }
  return 1;
}

int MidiPause() {
  std::lock_guard<std::mutex> lock(gMidiLock);
  SilenceChannels();
  gMidiRunning = 0;
  return 1;
}

int MidiResume() {
  std::lock_guard<std::mutex> lock(gMidiLock);
  if (!gMidiActive || gMidiRunning) return 0;
  gMidiRunning = 1;
  return 1;
}

int MidiStop() {
  if (!gMidiActive) return 0;
  // Joins the timer thread: no callback runs once this returns.
  if (gMidiTimerId) plat::TimeKillEvent(gMidiTimerId);
  if (gMidiPeriodSet) plat::TimeEndPeriod(gMidiPeriod);
  gMidiPeriodSet = false;

  std::lock_guard<std::mutex> lock(gMidiLock);
  SilenceChannels();
  plat::MidiOutReset(gMidiOut);
  FreeSysExHeaders(gMidiEvents[gMidiCurrentSlot]);
  gMidiTimerId = 0;
  gMidiEventIndex = 0;
  gMidiRunning = 0;
  gMidiActive = 0;
  return 1;
}

int MidiCloseDevice() {
  MidiStop();
  if (!plat::MidiOutReset(gMidiOut)) {
    DebugOut("midiOutReset()に失敗しました\n");
    return 0;
  }
  if (!plat::MidiOutClose(gMidiOut)) {
    DebugOut("midiOutClose()に失敗しました\n");
    return 0;
  }
  for (int slot = 0; slot < kMidiSlots; ++slot) FreeSlot(slot);
  std::lock_guard<std::mutex> lock(gMidiLock);
  gMidiOut = nullptr;
  return 1;
}

unsigned long MidiGetElapsedMs() {
  std::lock_guard<std::mutex> lock(gMidiLock);
  return uint32_t(plat::TimeGetTime() - gMidiStartTime);
}

double MidiGetBpm() {
  std::lock_guard<std::mutex> lock(gMidiLock);
  return gMidiCurrentTempo.bpm;
}

int MidiSetDefaultPeriod(int ms) {
  gMidiDefaultPeriod = uint16_t(ms);
  return 1;
}

int MidiIsPlaying() {
  std::lock_guard<std::mutex> lock(gMidiLock);
  return gMidiRunning;
}

int MidiLoadAndPlay(const char* path, int loop) {
  if (!MidiLoad(0, path)) return 0;
  return MidiPlay(0, loop);
}

uint32_t MidiCallbackCount() { return gMidiCallbacks.load(std::memory_order_relaxed); }
