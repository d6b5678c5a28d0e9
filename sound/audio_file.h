// The library's side of the reader interface (tonvox/audio_file.h): the format
// record under its usual name, its hand-over to the sound device, and the end
// of a reader's life.
#pragma once
#include <tonvox/audio_file.h>

#include "platform/audio.h"

using WAVEFORMATEX = TonvoxWaveFormat;

static_assert(sizeof(WAVEFORMATEX) == sizeof(plat::WaveFormat) &&
                  offsetof(WAVEFORMATEX, channels) == offsetof(plat::WaveFormat, channels) &&
                  offsetof(WAVEFORMATEX, samplesPerSec) == offsetof(plat::WaveFormat, samplesPerSec) &&
                  offsetof(WAVEFORMATEX, avgBytesPerSec) == offsetof(plat::WaveFormat, avgBytesPerSec) &&
                  offsetof(WAVEFORMATEX, blockAlign) == offsetof(plat::WaveFormat, blockAlign) &&
                  offsetof(WAVEFORMATEX, bitsPerSample) == offsetof(plat::WaveFormat, bitsPerSample) &&
                  offsetof(WAVEFORMATEX, extraSize) == offsetof(plat::WaveFormat, extraSize),
              "a reader's format record and the device's describe PCM alike");
static_assert(WAVEFORMATEX::kPcm == plat::WAVE_FORMAT_PCM, "PCM tag");

// The device's copy of a reader's format record (the 18 bytes; the device
// plays PCM only, so codec bytes after the record do not travel).
plat::WaveFormat ToDeviceFormat(const WAVEFORMATEX& format);

// Ends the life of a reader made by CreateInstance: Close, then delete.
void DestroyAudioFile(CQaAudioFile* reader);
