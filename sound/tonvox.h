// Tonvox: the sound library's plain C interface. Each function forwards to the
// member of the same name of gSound (see tonvox_class.h).
//
// Channels are 0 to 255; volume 0 to 100; pan -10000 (left) to 10000 (right)
// in hundredths of a decibel; frequency in Hz; positions in milliseconds.
#pragma once

#define TONVOX_API extern "C" __attribute__((visibility("default")))

class CQaAudioFile;

TONVOX_API bool Tonvox_Initialize(bool flag);
TONVOX_API bool Tonvox_Deinitialize();
TONVOX_API bool Tonvox_Load(int channel, const char* path, bool streamed);
TONVOX_API bool Tonvox_Load_UsePlugin(int channel, const char* path, bool streamed, const char* plugin);
TONVOX_API bool Tonvox_Unload(int channel);
TONVOX_API bool Tonvox_Play(int channel, bool loop);
TONVOX_API bool Tonvox_Stop(int channel);
TONVOX_API bool Tonvox_StopAll();
TONVOX_API bool Tonvox_Pause(int channel);
TONVOX_API bool Tonvox_Resume(int channel);
TONVOX_API bool Tonvox_PauseAll();
TONVOX_API bool Tonvox_ResumeAll();
TONVOX_API bool Tonvox_CtrlVolume(int channel, int volume);
TONVOX_API bool Tonvox_CtrlPan(int channel, int pan);
TONVOX_API int Tonvox_GetVolume(int channel);
TONVOX_API int Tonvox_GetPan(int channel);
TONVOX_API void Tonvox_CallByFrame();
TONVOX_API unsigned long Tonvox_GetPlayingTimeByMSec(int channel);
TONVOX_API bool Tonvox_SeekToTime(int channel, unsigned long ms);
TONVOX_API const char* Tonvox_GetAudioName(int channel);
TONVOX_API bool Tonvox_RegisterAudioFormat(const char* extension, CQaAudioFile* reader);
TONVOX_API bool Tonvox_SetFrequency(int channel, int hz);
TONVOX_API int Tonvox_GetFrequency(int channel);
