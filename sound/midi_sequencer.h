// The MIDI sequencer: 256 slots of Standard MIDI Files, one played at a time
// on the MIDI output, driven by a periodic timer on its own thread.
#pragma once

int MidiOpenDevice();
int MidiLoad(int slot, const char* path);
int MidiUnload(int slot);
int MidiPlay(int slot, int loop);
int MidiPause();
int MidiResume();
int MidiStop();
int MidiCloseDevice();
unsigned long MidiGetElapsedMs();
