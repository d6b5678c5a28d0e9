// Standard MIDI File reader: a file image (format 0 or 1) becomes one flat list
// of event records in playing order, times in milliseconds and channel
// messages packed as the MIDI output takes them.
//
// The image is untrusted: every length is checked against the bytes that are
// really there, and a file that ends before its header or track lengths say
// fails to convert instead of being read past its end.
#pragma once
#include <cstddef>
#include <cstdint>

namespace plat {
struct MidiHeader;
}

// Record kinds besides the channel kinds 0x80 to 0xE0.
enum : uint16_t {
  MIDI_KIND_META = 0xFF,
  MIDI_KIND_SYSEX = 0xF0,
  MIDI_KIND_SYSEX_ESCAPE = 0xF7,
  MIDI_KIND_END = 0xFFFF,
};

enum : uint16_t {
  MIDI_META_SEQUENCE_NUMBER = 0x00,
  MIDI_META_END_OF_TRACK = 0x2F,
  MIDI_META_TEMPO = 0x51,
  MIDI_META_TIME_SIGNATURE = 0x58,
};

// One event. A list is an array of them closed by a record of kind MIDI_KIND_END.
struct MidiEvent {
  // Ticks from the start of the track while parsing; ms from the start of the
  // song after ConvertTicksToMs.
  uint32_t time;
  // Channel event: its data bytes while parsing (first in the low byte), then the
  // packed short message. Tempo: µs per quarter note. Time signature: numerator
  // in the low byte, denominator power in the next.
  uint32_t data;
  uint16_t kind;      // status & 0xF0 for channel events, or a MIDI_KIND_*
  uint16_t metaType;  // meta events
  // SysEx events: the length of the event's data as stored in the file. The
  // message is the sysexLength + 1 bytes from the status byte to the closing 0xF7.
  uint32_t sysexLength;
  uint8_t channel;    // channel events: status & 0x0F
  // Owned heap bytes: a meta event's NUL-terminated text (every type but 0x00,
  // 0x2F, 0x51 and 0x58) or a SysEx event's message buffer; null otherwise.
  uint8_t* bytes;
  // A SysEx event's output header while its list is playing; null otherwise.
  plat::MidiHeader* header;
};

struct MidiTempo {
  uint32_t usPerQuarter;
  uint16_t division;    // ticks per quarter note
  uint8_t format;       // 0 or 1
  uint8_t trackCount;   // from the header; 1 after a format-1 merge
  double bpm;
  double msPerTick;
};

constexpr uint8_t kSmfFailed = 0xFF;
constexpr int kSmfMaxTracks = 33;

// Why a conversion failed.
enum SmfError {
  SMF_OK = 0,
  SMF_BAD_HEADER,       // header length not 6, format above 1, more than 33 tracks
  SMF_TRUNCATED,        // the image ends before a length says
  SMF_UNKNOWN_EVENT,    // a status byte that is no event, or data without running status
  SMF_NO_MEMORY,
};

// Stores the tempo and recomputes bpm and msPerTick from it and the division.
// A tempo of 0 gives an unbounded bpm and 0 ms per tick; a division of 0 also
// gives 0 ms per tick.
void SetTempo(MidiTempo* tempo, uint32_t usPerQuarter);

// Converts an image of size bytes. Answers the format (0 or 1) with *out the
// new list and the header's division, format and track count in *tempo, or
// kSmfFailed with *out null (and the reason in *error when given).
uint8_t ParseMidiFile(const uint8_t* image, size_t size, MidiEvent** out, MidiTempo* tempo,
                      SmfError* error = nullptr);
// One track chunk (id, length, events) among avail bytes. Answers its list with
// the bytes the chunk takes (8 + its length) and the record count including the
// end record, or null and the reason.
MidiEvent* ParseTrack(const uint8_t* chunk, size_t avail, size_t* used, size_t* count,
                      SmfError* error);
// The tracks (trackCount chunks back to back from first) merged by time; on
// equal times the lower track comes first. Sets tempo->trackCount to 1.
bool MergeTracks(const uint8_t* first, size_t avail, MidiTempo* tempo, MidiEvent** out,
                 SmfError* error);

// Tick times to ms, starting at 120 beats per minute and following the tempo
// events; tempo ends holding the last tempo. Answers 1.
int ConvertTicksToMs(MidiEvent* list, MidiTempo* tempo);
// Channel events' data to packed short messages. Answers 1.
int PackShortMessages(MidiEvent* list);
// Frees every text and message buffer of the list and the list itself. Answers 1.
int FreeEventList(MidiEvent* list);

// The file read whole into a new heap buffer (one spare byte at the end), which
// the caller frees with std::free; null on failure, with *size the error
// number when the file cannot be opened, 0 when it is too large, 1 for a
// failed read.
uint8_t* ReadWholeFile(const char* path, uint32_t* size);
// count (1 to 4) bytes big-endian; 0 for another count.
uint32_t ReadBigEndian(int count, const uint8_t* p);
// A variable-length quantity of at most four bytes; *count receives the bytes
// used. A quantity that would need a fifth byte answers 0 after its four bytes.
uint32_t ReadVarLen(const uint8_t* p, int* count);
// Encodes value (below 2^28) into 1 to 4 bytes; 0 bytes for larger values.
int WriteVarLen(uint8_t* buffer, uint32_t value);
