/*
 * Builds a song's event list in stages over arrays of MidiEvent. ParseMidiFile checks the header,
 * then has ParseTrack build the list directly for format 0, or one list per track through
 * MergeTracks for format 1. ConvertTicksToMs and PackShortMessages then rewrite that list in
 * place, so each is to be run once per list; neither needs the other's result. Every walk stops at
 * the MIDI_KIND_END record, which MakeEnd writes before a list leaves the parser, and
 * FreeEventList releases the array with its payloads.
 */
#include "sound/midi_file.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/files.h"
#include "platform/midi_out.h"

namespace {

constexpr size_t kHeaderBytes = 14;
constexpr size_t kChunkHeaderBytes = 8;

// A variable-length quantity that must end before end.
bool ReadVarLenIn(const uint8_t*& p, const uint8_t* end, uint32_t* value) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) {
    if (p >= end) return false;
    uint8_t b = *p++;
    v = (v << 7) | (b & 0x7F);
    // A clear top bit marks the last byte: 81 48 gives (1 << 7) | 0x48 = 200.
    if (!(b & 0x80)) {
      *value = v;
      return true;
    }
  }
  *value = 0;  // would need a fifth byte
  return true;
}

void FreePayloads(MidiEvent* list, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    std::free(list[i].bytes);
    list[i].bytes = nullptr;
    delete list[i].header;
    list[i].header = nullptr;
  }
}

MidiEvent* Fail(SmfError why, SmfError* error) {
  if (error) *error = why;
  return nullptr;
}

// Frees the record's payload first, because the reset drops the only pointer to it.
void MakeEnd(MidiEvent& e, uint32_t time) {
  std::free(e.bytes);
  e = MidiEvent{};
  e.kind = MIDI_KIND_END;
  e.time = time;
}

// ms as an integer; out-of-range values saturate instead of overflowing.
uint32_t ToMs(double ms) {
  // Written as a negated comparison so that NaN also gives 0.
  if (!(ms >= 0.0)) return 0;
  if (ms >= 4294967295.0) return 0xFFFFFFFFu;
  return uint32_t(ms);
}

bool IsChannelKind(uint16_t kind) { return kind >= 0x80 && kind <= 0xE0 && (kind & 0x0F) == 0; }
bool HasOneDataByte(uint16_t kind) { return kind == 0xC0 || kind == 0xD0; }

}  // namespace

// With 500000 µs and a division of 100, bpm is 120 and msPerTick is 60000 / 120 / 100 = 5. The
// division must be set beforehand, since msPerTick is derived from it here.
void SetTempo(MidiTempo* tempo, uint32_t usPerQuarter) {
  tempo->usPerQuarter = usPerQuarter;
  tempo->bpm = usPerQuarter ? 60000000.0 / usPerQuarter : INFINITY;
  tempo->msPerTick = (usPerQuarter && tempo->division) ? 60000.0 / tempo->bpm / tempo->division : 0.0;
}

uint32_t ReadBigEndian(int count, const uint8_t* p) {
  if (count < 0 || count > 4) return 0;
  uint32_t v = 0;
  for (int i = 0; i < count; ++i) v = (v << 8) | p[i];
  return v;
}

// Has no end pointer, so the caller must guarantee readable bytes up to the last one of the
// quantity, four at most. Track parsing uses ReadVarLenIn instead.
uint32_t ReadVarLen(const uint8_t* p, int* count) {
  uint32_t v = 0;
  int i = 0;
  for (; i < 4; ++i) {
    v = (v << 7) | (p[i] & 0x7F);
    if (!(p[i] & 0x80)) break;
  }
  if (i == 4) {
    if (count) *count = 4;
    return 0;
  }
  if (count) *count = i + 1;
  return v;
}

// The most significant 7-bit group goes first, and all bytes but the last carry the top bit: 200
// needs two groups and becomes 81 48. Zero still takes one byte. The buffer needs room for up to
// four.
int WriteVarLen(uint8_t* buffer, uint32_t value) {
  if (value >= (1u << 28)) return 0;
  int n = 1;
  while (n < 4 && (value >> (7 * n))) ++n;
  for (int i = 0; i < n; ++i) {
    uint8_t b = uint8_t((value >> (7 * (n - 1 - i))) & 0x7F);
    if (i < n - 1) b |= 0x80;
    buffer[i] = b;
  }
  return n;
}

uint8_t* ReadWholeFile(const char* path, uint32_t* size) {
  uint32_t dummy;
  // Lets the code below store through size without testing it each time.
  if (!size) size = &dummy;
  FILE* f = plat::OpenFile(path, "rb");
  if (!f) {
    *size = uint32_t(errno);
    return nullptr;
  }
  long long length = -1;
  if (std::fseek(f, 0, SEEK_END) == 0) length = ftello(f);
  if (length < 0 || std::fseek(f, 0, SEEK_SET) != 0) {
    std::fclose(f);
    *size = 1;
    return nullptr;
  }
  // The length has to fit the 32-bit *size.
  if (length >= 0xFFFFFFFFll) {
    std::fclose(f);
    *size = 0;
    return nullptr;
  }
  // The extra byte holds the closing zero and keeps the allocation nonzero for an empty file,
  // which succeeds with size 0.
  auto* buffer = static_cast<uint8_t*>(std::malloc(size_t(length) + 1));
  if (!buffer || std::fread(buffer, 1, size_t(length), f) != size_t(length)) {
    std::free(buffer);
    std::fclose(f);
    *size = 1;
    return nullptr;
  }
  std::fclose(f);
  buffer[length] = 0;
  *size = uint32_t(length);
  return buffer;
}

MidiEvent* ParseTrack(const uint8_t* chunk, size_t avail, size_t* used, size_t* count,
                      SmfError* error) {
  // Must precede the next check, whose subtraction would wrap for a smaller avail.
  if (avail < kChunkHeaderBytes) return Fail(SMF_TRUNCATED, error);
  uint32_t length = ReadBigEndian(4, chunk + 4);
  if (length > avail - kChunkHeaderBytes) return Fail(SMF_TRUNCATED, error);

  // Every event takes at least two bytes, so length records (plus one for an
  // empty track's end record) always suffice.
  size_t capacity = size_t(length) + 1;
  // Zeroed memory matters: records without a payload keep null pointers, which the cleanup relies
  // on.
  auto* list = static_cast<MidiEvent*>(std::calloc(capacity, sizeof(MidiEvent)));
  if (!list) return Fail(SMF_NO_MEMORY, error);

  const uint8_t* p = chunk + kChunkHeaderBytes;
  const uint8_t* end = p + length;
  size_t n = 0;
  uint8_t running = 0;
  uint32_t clock = 0;
  SmfError why = SMF_OK;

  while (p < end) {
    uint32_t delta;
    // A delta time must be followed by at least one more byte, the status or a data byte under
    // running status.
    if (!ReadVarLenIn(p, end, &delta) || p >= end) {
      why = SMF_TRUNCATED;
      break;
    }
    // Deltas add up to an absolute tick. The sum wraps at 32 bits, and ConvertTicksToMs takes
    // unsigned differences to match.
    clock += delta;
    MidiEvent& e = list[n];
    e.time = clock;
    uint8_t status = *p++;

    if (status < 0xF0) {
      uint8_t first;
      // Running status: a byte below 0x80 is already the first data byte, and the previous channel
      // status applies. After 90 3C 64, the event bytes 3C 00 read as 90 3C 00.
      if (status < 0x80) {
        if (!running) {
          why = SMF_UNKNOWN_EVENT;
          break;
        }
        first = status;
        status = running;
      } else {
        if (p >= end) {
          why = SMF_TRUNCATED;
          break;
        }
        first = *p++;
      }
      e.kind = status & 0xF0;
      e.channel = status & 0x0F;
      uint8_t second = 0;
      if (!HasOneDataByte(e.kind)) {
        if (p >= end) {
          why = SMF_TRUNCATED;
          break;
        }
        second = *p++;
      }
      e.data = uint32_t(first) | (uint32_t(second) << 8);
      running = status;
    } else if (status == 0xFF) {
      uint32_t len;
      if (p >= end) {
        why = SMF_TRUNCATED;
        break;
      }
      uint8_t type = *p++;
      if (!ReadVarLenIn(p, end, &len) || len > size_t(end - p)) {
        why = SMF_TRUNCATED;
        break;
      }
      e.kind = MIDI_KIND_META;
      e.metaType = type;
      switch (type) {
        case MIDI_META_SEQUENCE_NUMBER:
        case MIDI_META_END_OF_TRACK:
          break;
        case MIDI_META_TEMPO:
          // Up to three bytes are read, so 07 A1 20 gives 500000; a longer payload leaves data at
          // 0.
          if (len < 4) e.data = ReadBigEndian(int(len), p);
          break;
        case MIDI_META_TIME_SIGNATURE:
          e.data = (len > 0 ? p[0] : 0u) | (len > 1 ? uint32_t(p[1]) << 8 : 0u);
          break;
        default: {
          auto* text = static_cast<uint8_t*>(std::malloc(size_t(len) + 1));
          if (!text) {
            why = SMF_NO_MEMORY;
            break;
          }
          std::memcpy(text, p, len);
          text[len] = 0;
          e.bytes = text;
          break;
        }
      }
      // The break after a failed malloc leaves only the switch, so the loop has to be left here.
      if (why != SMF_OK) break;
      p += len;
    } else if (status == 0xF0 || status == 0xF7) {
      uint32_t len;
      if (!ReadVarLenIn(p, end, &len) || len > size_t(end - p)) {
        why = SMF_TRUNCATED;
        break;
      }
      // Room for the status byte, the len data bytes and one trailing zero.
      auto* msg = static_cast<uint8_t*>(std::calloc(size_t(len) + 2, 1));
      if (!msg) {
        why = SMF_NO_MEMORY;
        break;
      }
      msg[0] = status;
      std::memcpy(msg + 1, p, len);
      msg[len] = 0xF7;  // the stored data's last byte is the closing F7
      e.kind = status;
      e.sysexLength = len;
      e.bytes = msg;
      p += len;
    } else {
      why = SMF_UNKNOWN_EVENT;
      break;
    }
    ++n;
  }

  if (why != SMF_OK) {
    // Includes the record being built when parsing stopped; its payload pointer is still null, and
    // freeing null does nothing.
    FreePayloads(list, n + 1);
    std::free(list);
    return Fail(why, error);
  }
  // The track's last event (End of Track in a well-formed file) closes the list.
  if (n == 0)
    MakeEnd(list[n++], 0);
  else
    MakeEnd(list[n - 1], list[n - 1].time);
  *used = kChunkHeaderBytes + length;
  *count = n;
  return list;
}

bool MergeTracks(const uint8_t* first, size_t avail, MidiTempo* tempo, MidiEvent** out,
                 SmfError* error) {
  // Must not exceed kSmfMaxTracks, the size of the arrays below; ParseMidiFile checks this before
  // calling.
  const int tracks = tempo->trackCount;
  MidiEvent* lists[kSmfMaxTracks] = {};
  size_t next[kSmfMaxTracks] = {};
  size_t offset = 0, total = 0;
  auto freeAll = [&](int upTo) {
    for (int i = 0; i < upTo; ++i) FreeEventList(lists[i]);
  };
  for (int i = 0; i < tracks; ++i) {
    size_t used = 0, count = 0;
    // ParseTrack refuses a chunk longer than the bytes left, so offset stays within avail and the
    // subtraction cannot wrap.
    lists[i] = ParseTrack(first + offset, avail - offset, &used, &count, error);
    if (!lists[i]) {
      freeAll(i);
      return false;
    }
    offset += used;
    // Leaves out each track's end record; the merged list gets a single one of its own.
    total += count - 1;
  }
  auto* merged = static_cast<MidiEvent*>(std::calloc(total + 1, sizeof(MidiEvent)));
  if (!merged) {
    freeAll(tracks);
    if (error) *error = SMF_NO_MEMORY;
    return false;
  }
  size_t k = 0;
  // Each round takes the earliest record among the heads of the tracks. With track 0 at ticks 0
  // and 10 and track 1 at 0 and 5, the order is 0 (track 0), 0 (track 1), 5, 10. A track whose
  // head is its end record is finished.
  for (;;) {
    int best = -1;
    for (int i = 0; i < tracks; ++i) {
      const MidiEvent& e = lists[i][next[i]];
      if (e.kind == MIDI_KIND_END) continue;
      if (best < 0 || e.time < lists[best][next[best]].time) best = i;  // ties: lower track
    }
    if (best < 0) break;
    merged[k++] = lists[best][next[best]++];
  }
  MakeEnd(merged[k], 0);
  // The payloads now belong to the merged list.
  for (int i = 0; i < tracks; ++i) std::free(lists[i]);
  tempo->trackCount = 1;
  *out = merged;
  return true;
}

uint8_t ParseMidiFile(const uint8_t* image, size_t size, MidiEvent** out, MidiTempo* tempo,
                      SmfError* error) {
  SmfError ignored;
  if (!error) error = &ignored;
  *error = SMF_OK;
  *out = nullptr;
  // Eight bytes are enough to read the header length; the full 14 are required only once that
  // length proves to be 6.
  if (!image || size < 8) {
    *error = SMF_TRUNCATED;
    return kSmfFailed;
  }
  if (ReadBigEndian(4, image + 4) != 6) {
    *error = SMF_BAD_HEADER;
    return kSmfFailed;
  }
  if (size < kHeaderBytes) {
    *error = SMF_TRUNCATED;
    return kSmfFailed;
  }
  // Only the low bytes of the format and the track count are used.
  uint8_t format = image[9];
  uint8_t tracks = image[11];
  // The track limit protects the fixed arrays in MergeTracks. Zero tracks pass, and in format 1
  // give a list holding just the end record.
  if (format > 1 || tracks > kSmfMaxTracks) {
    *error = SMF_BAD_HEADER;
    return kSmfFailed;
  }
  tempo->division = uint16_t(ReadBigEndian(2, image + 12));
  tempo->format = format;
  tempo->trackCount = tracks;

  MidiEvent* list = nullptr;
  if (format == 0) {
    size_t used, count;
    // Format 0 reads one chunk, whatever track count the header gives.
    list = ParseTrack(image + kHeaderBytes, size - kHeaderBytes, &used, &count, error);
  } else if (!MergeTracks(image + kHeaderBytes, size - kHeaderBytes, tempo, &list, error)) {
    list = nullptr;
  }
  if (!list) return kSmfFailed;
  *out = list;
  return format;
}

int ConvertTicksToMs(MidiEvent* list, MidiTempo* tempo) {
  SetTempo(tempo, 500000);
  double ms = 0.0;
  uint32_t previous = 0;
  for (MidiEvent* e = list; e->kind != MIDI_KIND_END; ++e) {
    // Adds only the ticks since the previous event, at the tempo in force over that stretch. The
    // running sum stays a double, so rounding to whole ms does not build up. At division 100, tick
    // 100 lands at 500 ms; if a tempo of 250000 is set there, tick 200 lands at 750 ms.
    ms += double(uint32_t(e->time - previous)) * tempo->msPerTick;
    previous = e->time;
    e->time = ToMs(ms);
    // Applied after this event's own time is fixed, so the new tempo counts only from here on.
    if (e->kind == MIDI_KIND_META && e->metaType == MIDI_META_TEMPO) SetTempo(tempo, e->data);
  }
  return 1;
}

int PackShortMessages(MidiEvent* list) {
  for (MidiEvent* e = list; e->kind != MIDI_KIND_END; ++e) {
    if (!IsChannelKind(e->kind)) continue;
    uint32_t first = e->data & 0xFF, second = (e->data >> 8) & 0xFF;
    // Status goes in the low byte, then the data bytes: kind 0x90, channel 2, data 3C 64 packs to
    // 0x643C92.
    uint32_t packed = uint32_t(e->kind) + e->channel + (first << 8);
    if (!HasOneDataByte(e->kind)) packed += second << 16;
    e->data = packed;
  }
  return 1;
}

int FreeEventList(MidiEvent* list) {
  if (!list) return 1;
  size_t n = 0;
  while (list[n].kind != MIDI_KIND_END) ++n;
  // Counts the end record too; its pointers are null.
  FreePayloads(list, n + 1);
  std::free(list);
  return 1;
}
