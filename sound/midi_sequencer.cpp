// Placeholder sequencer: accepts every call and plays nothing.
#include "sound/midi_sequencer.h"

int MidiOpenDevice() { return 1; }
int MidiLoad(int, const char*) { return 0; }
int MidiUnload(int) { return 1; }
int MidiPlay(int, int) { return 0; }
int MidiPause() { return 1; }
int MidiResume() { return 0; }
int MidiStop() { return 0; }
int MidiCloseDevice() { return 1; }
unsigned long MidiGetElapsedMs() { return 0; }
