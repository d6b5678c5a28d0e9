/*
 * Tonvox: the sound library's plain functions, for C and C++ alike. Each one
 * forwards to the member of the same name of gSound (tonvox/tonvox_class.h).
 *
 * Call Tonvox_Initialize first (it binds the sound device to a window of this
 * process, an SDL window, so create one before) and Tonvox_Deinitialize last.
 * Channels are 0 to 255; volume 0 to 100; pan -10000 (left) to 10000 (right)
 * in hundredths of a decibel; frequency in Hz; positions in milliseconds.
 * Every bool is one byte: 0 false, 1 true.
 */
#ifndef TONVOX_TONVOX_H
#define TONVOX_TONVOX_H

#include <tonvox/export.h>

#ifdef __cplusplus
#define TONVOX_API extern "C" TONVOX_VISIBLE
/* The reader interface is C++ (tonvox/audio_file.h); C passes it as an opaque pointer. */
class CQaAudioFile;
#else
#include <stdbool.h>
#define TONVOX_API extern TONVOX_VISIBLE
typedef struct CQaAudioFile CQaAudioFile;
#endif

TONVOX_API bool Tonvox_Initialize(bool flag);
TONVOX_API bool Tonvox_Deinitialize(void);
TONVOX_API bool Tonvox_Load(int channel, const char* path, bool streamed);
TONVOX_API bool Tonvox_Load_UsePlugin(int channel, const char* path, bool streamed, const char* plugin);
TONVOX_API bool Tonvox_Unload(int channel);
TONVOX_API bool Tonvox_Play(int channel, bool loop);
TONVOX_API bool Tonvox_Stop(int channel);
TONVOX_API bool Tonvox_StopAll(void);
TONVOX_API bool Tonvox_Pause(int channel);
TONVOX_API bool Tonvox_Resume(int channel);
TONVOX_API bool Tonvox_PauseAll(void);
TONVOX_API bool Tonvox_ResumeAll(void);
TONVOX_API bool Tonvox_CtrlVolume(int channel, int volume);
TONVOX_API bool Tonvox_CtrlPan(int channel, int pan);
TONVOX_API int Tonvox_GetVolume(int channel);
TONVOX_API int Tonvox_GetPan(int channel);
TONVOX_API void Tonvox_CallByFrame(void);
TONVOX_API unsigned long Tonvox_GetPlayingTimeByMSec(int channel);
TONVOX_API bool Tonvox_SeekToTime(int channel, unsigned long ms);
TONVOX_API const char* Tonvox_GetAudioName(int channel);
/* Registers a copy of reader (its CreateInstance) for extension; the caller keeps reader. */
TONVOX_API bool Tonvox_RegisterAudioFormat(const char* extension, CQaAudioFile* reader);
TONVOX_API bool Tonvox_SetFrequency(int channel, int hz);
TONVOX_API int Tonvox_GetFrequency(int channel);

#endif
