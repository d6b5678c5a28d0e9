// CWaveAudioFile: reads RIFF WAVE files.
#pragma once
#include "platform/riff.h"
#include "sound/audio_file.h"

class CWaveAudioFile : public CQaAudioFile {
 public:
  bool Open(const char* path) override;
  bool Read(uint32_t position, void* dst, uint32_t* inOutBytes) override;
  bool Close() override;
  CQaAudioFile* CreateInstance() override;
  WAVEFORMATEX* GetFormat() override { return format; }
  // Bytes of the "data" chunk not yet delivered.
  uint32_t GetSize() override { return dataChunk.size; }
  uint32_t GetLengthMSec() override;

 private:
  bool ParseRiff();
  bool ResetFile();
  bool ReadData(void* dst, uint32_t bytes, uint32_t* delivered);

  plat::RiffReader file;
  plat::ChunkInfo dataChunk;  // size: bytes not yet delivered
  plat::ChunkInfo riffChunk;
  WAVEFORMATEX* format = nullptr;  // malloc'd, 18 bytes plus any extra format bytes
};
