// COggAudioFile: decodes Ogg Vorbis files with libvorbisfile into 16-bit PCM.
#pragma once
#include <vorbis/vorbisfile.h>

#include <cstdio>

#include "sound/audio_file.h"

class COggAudioFile : public CQaAudioFile {
 public:
  COggAudioFile();
  bool Open(const char* path) override;
  bool Read(uint32_t position, void* dst, uint32_t* inOutBytes) override;
  bool Close() override;
  CQaAudioFile* CreateInstance() override;
  WAVEFORMATEX* GetFormat() override { return format; }
  // Average bytes per second times the stream's length in seconds.
  uint32_t GetSize() override;
  uint32_t GetLengthMSec() override;

 private:
  void CloseDecoder();

  FILE* file = nullptr;  // owned by the decoder once it is open
  OggVorbis_File vf;
  vorbis_info* info = nullptr;
  WAVEFORMATEX* format = nullptr;
  bool decoderOpen = false;
};
