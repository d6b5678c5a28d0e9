// The MIDI output: short messages (packed channel messages) and long ones
// (SysEx) played by our wavetable synthesiser (platform/wavetable_synth.h),
// whose sound is mixed into the audio device's output next to the sound buffers.
//
// The synthesiser uses a General MIDI soundfont from the system's standard
// place. It is made, and the soundfont read, only when MidiOutStartSynth asks
// (the sequencer does on its first song), since many programs never play MIDI;
// until then, and for good without a soundfont, the output is open and silent.
// Messages may be sent from any thread (the sequencer sends from its timer
// thread).
//
// Test seam: with recording switched on, outputs opened afterwards drive no
// synthesiser and log every short and long message and every reset, stamped
// with the millisecond clock (platform/clock.h).
#pragma once
#include <cstdint>
#include <vector>

namespace plat {

class MidiOut;  // an open output (opaque)

// A long-message buffer. data and bufferLength are the caller's; the output
// keeps the flags.
struct MidiHeader {
  uint8_t* data = nullptr;
  uint32_t bufferLength = 0;
  uint32_t bytesRecorded = 0;
  uintptr_t user = 0;
  uint32_t flags = 0;
};
enum : uint32_t {
  MHDR_DONE = 0x1u,       // the output has finished with the buffer
  MHDR_PREPARED = 0x2u,   // prepared by MidiOutPrepareHeader
};

// The device id of the default output (the only one there is).
constexpr uint32_t kMidiMapper = 0xFFFFFFFFu;

// Number of MIDI outputs: 1 (the synthesiser).
uint32_t MidiOutGetNumDevs();
// Opens the output (kMidiMapper or 0). False, with *out null, on failure.
bool MidiOutOpen(MidiOut** out, uint32_t deviceId);
// Makes the synthesiser and loads the soundfont, once per output; later calls
// answer at once. False when it cannot sound (no soundfont or no synthesiser);
// the output then stays silent. Messages sent before it are dropped.
bool MidiOutStartSynth(MidiOut* out);
// Status byte in the low byte, then the data bytes. False for a null output.
bool MidiOutShortMsg(MidiOut* out, uint32_t msg);
// Sends the header's bufferLength bytes; the header must be prepared. size is
// sizeof(MidiHeader) (or more).
bool MidiOutLongMsg(MidiOut* out, MidiHeader* header, uint32_t size);
bool MidiOutPrepareHeader(MidiOut* out, MidiHeader* header, uint32_t size);
bool MidiOutUnprepareHeader(MidiOut* out, MidiHeader* header, uint32_t size);
// Silences every note at once (every channel's sounds and notes off, sustain
// released); programs and other controllers stay.
bool MidiOutReset(MidiOut* out);
bool MidiOutClose(MidiOut* out);

// The soundfont outputs load, or null when the system has none.
const char* MidiSoundFontPath();

// ---- test seam ----
struct MidiOutRecord {
  enum Kind { SHORT, LONG, RESET } kind = SHORT;
  uint32_t time = 0;            // TimeGetTime when sent
  uint32_t msg = 0;             // short messages
  std::vector<uint8_t> bytes;   // long messages
};
// Outputs opened from now on record instead of synthesising.
void SetMidiOutRecording(bool on);
std::vector<MidiOutRecord> MidiOutRecorded();
void ClearMidiOutRecord();
// Overrides the device count (-1: the real count), to test a machine without outputs.
void SetMidiOutDeviceCount(int count);
// Outputs open now (for leak checks), and synthesisers made by them.
int LiveMidiOuts();
int LiveMidiSynths();
// Uses this soundfont path instead of the system's ("" for none); null restores.
void SetMidiSoundFontOverride(const char* path);

}  // namespace plat
