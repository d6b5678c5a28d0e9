// Fuzzes the WAV reader: the bytes become a file, which is opened and read
// from several positions and then to its end.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "sound/wave_audio_file.h"

namespace {

const std::string& TempPath() {
  static const std::string path = [] {
    char name[] = "/tmp/fuzz_sound_wav_XXXXXX";
    int fd = mkstemp(name);
    if (fd < 0) std::abort();
    close(fd);
    std::atexit([] { unlink(TempPath().c_str()); });
    return std::string(name);
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = TempPath();
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);

  CWaveAudioFile reader;
  if (reader.Open(path.c_str())) {
    reader.GetFormat();
    reader.GetSize();
    reader.GetLengthMSec();
    static uint8_t buf[8192];
    const uint32_t positions[] = {CQaAudioFile::kFromStart, CQaAudioFile::kContinue, 3, 1000, 0x7FFFFFFF, 0};
    for (uint32_t position : positions) {
      uint32_t n = sizeof buf;
      reader.Read(position, buf, &n);
      if (n > sizeof buf) std::abort();
    }
    for (int i = 0; i < 256; ++i) {
      uint32_t n = sizeof buf;
      reader.Read(CQaAudioFile::kContinue, buf, &n);
      if (n > sizeof buf) std::abort();
      if (n == 0) break;
    }
  }
  reader.Close();
  return 0;
}
