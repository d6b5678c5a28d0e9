#include "sound/audio_file.h"

#include <new>

void FreeAudioFile(CQaAudioFile* reader) {
  // The interface has no virtual destructor: everything the reader held was
  // released by Close, so only its storage remains (it came from new).
  if (reader) ::operator delete(static_cast<void*>(reader));
}

void DestroyAudioFile(CQaAudioFile* reader) {
  if (!reader) return;
  reader->Close();
  FreeAudioFile(reader);
}
