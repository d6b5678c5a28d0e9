// Any bytes as an event file: the reader keeps what it can and never reads or
// writes outside its records.
#include <cstdint>
#include <cstdio>

#include "field/event_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  FILE* f = fmemopen(const_cast<uint8_t*>(data), size, "rb");
  if (!f) return 0;
  CPairNode* triggers = nullptr;
  CEventCommand* commands = nullptr;
  ReadEventStream(f, &triggers, &commands);
  std::fclose(f);
  if (triggers) triggers->FreeList();
  if (commands) commands->FreeList();
  return 0;
}
