/*
 * Converts a reader's format record into the device's type and ends readers, a null one being
 * ignored.
 */
#include "sound/audio_file.h"

plat::WaveFormat ToDeviceFormat(const WAVEFORMATEX& f) {
  return plat::WaveFormat{f.formatTag, f.channels, f.samplesPerSec, f.avgBytesPerSec,
                          f.blockAlign, f.bitsPerSample, f.extraSize};
}

void DestroyAudioFile(CQaAudioFile* reader) {
  if (!reader) return;
  reader->Close();
  delete reader;
}
