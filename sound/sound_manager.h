// The sound manager: the sound device, its primary buffer and 256 channels.
//
// A channel holds one sound: a file decoded by a reader into a sound buffer,
// either whole (static) or through a 10-second ring topped up while it plays
// (streamed), or a flag saying that the MIDI slot of the same number holds a
// Standard MIDI File, which the sequencer plays.
#pragma once
#include <cstdint>

#include "platform/audio.h"
#include "sound/audio_file.h"

enum ChannelState : int {
  CHANNEL_STOPPED = 0,
  CHANNEL_PAUSED = 1,
  CHANNEL_PLAYING = 2,
};

class CSoundChannel {
 public:
  CQaAudioFile* reader = nullptr;  // owned
  bool streamed = false;
  bool loop = false;
  bool isMidi = false;
  bool refillNow = false;          // the next refill ignores the 1000 ms pacing
  int state = CHANNEL_STOPPED;
  uint32_t bufferBytes = 0;
  uint32_t lastWriteCursor = 0;    // write cursor seen at the last refill
  uint32_t nextWrite = 0;          // ring offset of the next fresh data
  uint32_t carry = 0;              // bytes owed from earlier refills
  uint32_t streamedBytes = 0;      // bytes of the file delivered so far
  uint32_t totalBytes = 0;
  uint32_t durationMs = 0;
  uint32_t startTime = 0;          // clock time of a streamed channel's position 0
  uint32_t savedCursor = 0;        // play cursor saved by a pause (static)
  uint32_t savedMs = 0;            // position saved by a pause or a streamed seek
  uint32_t priority = 0;
  plat::SoundBuffer* buffer = nullptr;  // owned

  bool IsLoaded() const { return buffer != nullptr || isMidi; }

  bool Load(const char* path, plat::AudioDevice* device);
  // Closes and frees the reader and the buffer; false when there was no buffer.
  bool Release();
  void Start(uint32_t priority);
  void StopBuffer();
  bool FillWhole();
  void Refill();
  void StreamSeek(uint32_t ms);
  bool Seek(uint32_t ms);
  uint32_t GetPositionMs();
  bool Pause();
  bool Resume();

  void SetPosition(uint32_t offset);
  void SetVolume(int32_t hundredthsDb);
  void SetPan(int32_t pan);
  void SetFrequency(uint32_t hz);
  int32_t GetVolumeDb();
  int32_t GetPanValue();
  uint32_t GetFrequencyHz();

 private:
  bool HasBuffer() const { return buffer != nullptr && !isMidi; }
  uint32_t BytesPerSecond() const;
  // Drops reader and buffer without touching state or flags.
  void DropSound();
  // Reads into a locked region. Past the end of a looping sound the reader
  // starts again from the top; whatever stays unfilled is silenced.
  uint32_t FillRegion(uint8_t* dst, uint32_t bytes, uint32_t position, bool* wrapped);
};

class CSoundManager {
 public:
  static constexpr int kChannels = 256;

  plat::AudioDevice* device = nullptr;
  plat::SoundBuffer* primary = nullptr;
  plat::WaveFormat primaryFormat{};
  CSoundChannel channels[kChannels];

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
  bool RegisterAudioFormat(const char* extension, CQaAudioFile& reader);
  bool SetFrequency(int channel, int hz);
  int GetFrequency(int channel);
};

// 1 from the moment the primary buffer is set up until Deinitialize.
extern uint8_t gSoundInitialized;
// Clock time of the last stream refill of any channel (one pacing for all).
extern uint32_t gLastRefill;
