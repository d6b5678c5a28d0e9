// libFuzzer target: the Standard MIDI File reader on arbitrary bytes.
#include <cstddef>
#include <cstdint>

#include "sound/midi_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MidiEvent* list = nullptr;
  MidiTempo tempo = {};
  SmfError error = SMF_OK;
  if (ParseMidiFile(data, size, &list, &tempo, &error) == kSmfFailed) {
    if (list || error == SMF_OK) __builtin_trap();
    return 0;
  }
  PackShortMessages(list);
  ConvertTicksToMs(list, &tempo);
  // Playing order: converted times never go back.
  uint32_t last = 0;
  for (const MidiEvent* e = list; e->kind != MIDI_KIND_END; ++e) {
    if (e->time < last) __builtin_trap();
    last = e->time;
  }
  FreeEventList(list);

  // Variable-length quantities survive a round trip.
  if (size >= 4) {
    uint32_t value = (uint32_t(data[0]) << 24 | uint32_t(data[1]) << 16 | uint32_t(data[2]) << 8 | data[3]) &
                     0x0FFFFFFFu;
    uint8_t buf[4];
    int n = WriteVarLen(buf, value);
    int used = 0;
    if (n < 1 || ReadVarLen(buf, &used) != value || used != n) __builtin_trap();
  }
  return 0;
}
