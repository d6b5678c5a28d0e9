// CTonvox: the sound library's exported class, and gSound, the one instance
// the plain Tonvox_* functions (tonvox/tonvox.h) use.
//
// Call Initialize first and Deinitialize last; the class has no destructor, so
// a manager still there when the library unloads is not freed. Copies share
// one manager: only one of them may call Deinitialize.
#ifndef TONVOX_TONVOX_CLASS_H
#define TONVOX_TONVOX_CLASS_H

#include <tonvox/audio_file.h>
#include <tonvox/export.h>

class CSoundManager;

class TONVOX_VISIBLE CTonvox {
 public:
  CTonvox();
  // A copy shares the manager, made or assigned alike.
  CTonvox(const CTonvox& other) = default;
  CTonvox& operator=(const CTonvox& other);

  bool Initialize(bool flag);
  bool Deinitialize();
  bool Load(int channel, const char* path, bool streamed, const char* plugin);
  bool Unload(int channel);
  bool Play(int channel, bool loop);
  bool Stop(int channel);
  bool StopAll();
  bool Pause(int channel);
  bool Resume(int channel);
  bool PauseAll();
  bool ResumeAll();
  bool CtrlVolume(int channel, int volume);
  bool CtrlPan(int channel, int pan);
  int GetVolume(int channel);
  int GetPan(int channel);
  void CallByFrame();
  unsigned long GetPlayingTimeByMSec(int channel);
  bool SeekToTime(int channel, unsigned long ms);
  const char* GetAudioName(int channel);
  // Needs no Initialize: the format registry lives as long as the library.
  bool RegisterAudioFormat(const char* extension, CQaAudioFile& reader);
  bool SetFrequency(int channel, int hz);
  int GetFrequency(int channel);

  CSoundManager* manager;  // owned; null before Initialize and after Deinitialize
};

extern TONVOX_VISIBLE CTonvox gSound;

#endif
