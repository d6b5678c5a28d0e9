// CQaAudioFile: the interface of an audio-file reader. A reader opens one file
// and delivers its sound as raw PCM bytes in the format it reports.
//
// Clients may derive their own readers and register them for an extension
// (Tonvox_RegisterAudioFormat). The interface has no destructor: the library
// ends a reader's life with Close followed by freeing its storage, so a reader
// releases everything it holds in Close, and a reader the library frees must
// come from its own class's CreateInstance (allocated with new).
#pragma once
#include <cstdint>

#include "platform/audio.h"

using WAVEFORMATEX = plat::WaveFormat;

class CQaAudioFile {
 public:
  // Read positions with a meaning of their own; any other value is a time in ms.
  static constexpr uint32_t kFromStart = 0xFFFFFFFEu;
  static constexpr uint32_t kContinue = 0xFFFFFFFFu;

  // Copies the path as the name (a null path reopens the file of an earlier
  // Open) and opens and parses the file; true when sound can be delivered.
  virtual bool Open(const char* path) = 0;
  // Positions the reader (kFromStart, kContinue or milliseconds), then copies up
  // to *inOutBytes bytes of PCM to dst and stores the count delivered.
  virtual bool Read(uint32_t position, void* dst, uint32_t* inOutBytes) = 0;
  // Releases the file, the name and everything Open acquired.
  virtual bool Close() = 0;
  // A new, unopened reader of the same class; null when memory runs out.
  virtual CQaAudioFile* CreateInstance() = 0;
  virtual const char* GetName() { return name; }
  virtual WAVEFORMATEX* GetFormat() = 0;
  virtual uint32_t GetSize() = 0;
  virtual uint32_t GetLengthMSec() = 0;

 protected:
  CQaAudioFile() = default;
  // Not virtual, and never run by the library (see above).
  ~CQaAudioFile() = default;

  char* name = nullptr;  // heap copy (strdup) of the path, null when none
};

// Ends the life of a reader made by CreateInstance: Close, then free its storage.
void DestroyAudioFile(CQaAudioFile* reader);
// Frees a reader whose Close has already been called.
void FreeAudioFile(CQaAudioFile* reader);
