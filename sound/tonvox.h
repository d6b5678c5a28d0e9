// Tonvox: the sound library's plain C interface.
#pragma once

#define TONVOX_API extern "C" __attribute__((visibility("default")))

class CQaAudioFile;

TONVOX_API bool Tonvox_Initialize(bool flag);
TONVOX_API bool Tonvox_Deinitialize();
TONVOX_API bool Tonvox_Load(int channel, const char* path, bool streamed);
TONVOX_API bool Tonvox_Unload(int channel);
TONVOX_API bool Tonvox_Play(int channel, bool loop);
TONVOX_API bool Tonvox_Stop(int channel);
TONVOX_API void Tonvox_CallByFrame();
