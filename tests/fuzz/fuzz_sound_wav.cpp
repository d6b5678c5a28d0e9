// Fuzzes the WAV reader: the bytes become a file, which is opened and read
// from several positions and then to its end.
#include "sound/wave_audio_file.h"
#include "tests/fuzz/fuzz_sound_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::ExerciseAudioReader<CWaveAudioFile>("wav", data, size);
}
