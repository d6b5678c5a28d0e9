// The MIDI sequencer: 256 slots of Standard MIDI Files, one played at a time
// on the MIDI output, driven by a periodic timer on its own thread.
//
// Every entry point runs on the library's caller thread; only MidiTimerProc
// runs on the timer thread. One lock keeps the two apart: the callback holds it
// for its whole run, and the entry points hold it while they change the
// playback state, so a pause never lets a note through after its notes-off.
// MidiStop kills the timer (waiting for a callback in progress) before it lets
// go of the list, and loading or unloading the slot that plays stops it first.
#pragma once
#include <cstdint>

#include "sound/midi_file.h"

namespace plat {
class MidiOut;
}

constexpr int kMidiSlots = 256;

// Module state (caller thread; the playback fields below are shared with the
// timer callback under the sequencer's lock).
extern plat::MidiOut* gMidiOut;              // the open output, null until opened
extern uint8_t* gMidiFileImage[kMidiSlots];  // a file read whole, kept only until converted
extern MidiEvent* gMidiEvents[kMidiSlots];   // converted lists, null when none
extern MidiTempo gMidiTempo[kMidiSlots];     // each slot's tempo at the end of its conversion
extern uint16_t gMidiPeriod;                 // timer period chosen by the last play, 0 before any
extern uint16_t gMidiDefaultPeriod;          // requested timer period, 5 ms

int MidiOpenDevice();
int MidiLoad(int slot, const char* path);
int MidiUnload(int slot);
int MidiPlay(int slot, int loop);
int MidiPause();
int MidiResume();
int MidiStop();
int MidiCloseDevice();
unsigned long MidiGetElapsedMs();

// The timer callback; user is the list being played.
void MidiTimerProc(uint32_t timerId, void* user);
// Gives every SysEx event of the list a prepared output header (and writes the
// first bytes of each message to the debugger output). Answers 1.
int PrepareSysExHeaders(MidiEvent* list, plat::MidiOut* out);
// Frees the headers again. Answers 1.
int FreeSysExHeaders(MidiEvent* list);

double MidiGetBpm();
int MidiSetDefaultPeriod(int ms);
int MidiIsPlaying();
int MidiLoadAndPlay(const char* path, int loop);

// Test hook: timer callbacks run so far.
uint32_t MidiCallbackCount();
