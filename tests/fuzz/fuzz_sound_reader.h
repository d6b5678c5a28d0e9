// Runs an audio-file reader over untrusted bytes: opened, queried, read from
// several positions and then to its end; no read may report more than it was given.
#pragma once
#include <cstdint>
#include <cstdlib>

#include "sound/audio_file.h"
#include "tests/fuzz/fuzz_support.h"

namespace fuzz {

template <typename Reader>
int ExerciseAudioReader(const char* tag, const uint8_t* data, size_t size) {
  static const WorkFolder folder(tag, "");
  const std::string path = folder.path() + "/input";
  WriteBytes(path, data, size);

  Reader reader;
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

}  // namespace fuzz
