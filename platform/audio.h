// The sound device: one SDL audio output (44,100 Hz, 16-bit stereo) and our own
// mixer of sound buffers.
//
// A sound buffer is a ring of PCM bytes in its own format. It is written through
// Lock/Unlock (two regions when the locked span wraps), played once or looped,
// and reports a play cursor (the next byte to be mixed) and a write cursor (the
// first byte that may be written safely; the mixer reads nothing ahead of the
// play cursor, so both are equal). Volume and pan are in hundredths of a
// decibel of attenuation (0 full, -10000 silence); frequency in Hz, resampled
// linearly to the device rate.
//
// The mixer runs on SDL's audio thread; every buffer operation takes the mixer's
// lock. Tests can switch to manual pull (SetAudioManualPull) and render frames
// by hand with MixAudio, so no sound card and no device thread are involved.
#pragma once
#include <cstdint>

#include "platform/window_lookup.h"

namespace plat {

// A PCM format record: 18 bytes, packed; extraSize bytes of codec data may follow.
#pragma pack(push, 1)
struct WaveFormat {
  uint16_t formatTag;       // 1 = PCM
  uint16_t channels;
  uint32_t samplesPerSec;
  uint32_t avgBytesPerSec;
  uint16_t blockAlign;      // bytes per frame
  uint16_t bitsPerSample;
  uint16_t extraSize;       // bytes of codec data after the record
};
#pragma pack(pop)
static_assert(sizeof(WaveFormat) == 18, "format record layout");

constexpr uint16_t WAVE_FORMAT_PCM = 1;

// The device's mixing rate and layout.
constexpr int kMixRate = 44100;
constexpr int kMixChannels = 2;

// Buffer description flags.
enum : uint32_t {
  SB_PRIMARY = 0x00000001u,          // the device's primary buffer (format only)
  SB_STATIC = 0x00000002u,
  SB_CTRL_FREQUENCY = 0x00000020u,
  SB_CTRL_PAN = 0x00000040u,
  SB_CTRL_VOLUME = 0x00000080u,
  SB_CTRL_POSITION_NOTIFY = 0x00000100u,
  SB_GLOBAL_FOCUS = 0x00008000u,
  SB_PRECISE_CURSOR = 0x00010000u,
};

// Play flags.
enum : uint32_t { SB_PLAY_LOOPING = 0x00000001u };

// Status bits.
enum : uint32_t { SB_STATUS_PLAYING = 0x1u, SB_STATUS_LOOPING = 0x4u };

// Cooperative levels.
enum : uint32_t { SB_COOP_NORMAL = 1, SB_COOP_PRIORITY = 2 };

// Limits of a secondary buffer.
constexpr uint32_t kBufferMinBytes = 4;
constexpr uint32_t kBufferMaxBytes = 0x0FFFFFFFu;
constexpr uint32_t kFrequencyMin = 100;
constexpr uint32_t kFrequencyMax = 200000;
constexpr uint32_t kFrequencyOriginal = 0;  // SetFrequency(0): back to the format's rate
constexpr int32_t kVolumeMin = -10000, kVolumeMax = 0;
constexpr int32_t kPanLeft = -10000, kPanRight = 10000;

struct BufferDesc {
  uint32_t flags = 0;
  uint32_t bufferBytes = 0;              // 0 for the primary buffer
  const WaveFormat* format = nullptr;    // null for the primary buffer
};

class AudioDevice;

class SoundBuffer {
 public:
  // Locks bytes bytes from offset (wrapping at the end of the ring into a second
  // region). Fails for the primary buffer, an offset outside the ring, a span
  // larger than the ring, or while a lock is outstanding.
  bool Lock(uint32_t offset, uint32_t bytes, void** p1, uint32_t* n1, void** p2, uint32_t* n2);
  // Commits n1 bytes of the first region and n2 of the second.
  bool Unlock(void* p1, uint32_t n1, void* p2, uint32_t n2);

  bool Play(uint32_t flags);
  bool Stop();
  bool GetStatus(uint32_t* status);
  bool SetCurrentPosition(uint32_t offset);
  bool GetCurrentPosition(uint32_t* play, uint32_t* write);

  bool SetVolume(int32_t hundredthsDb);
  bool GetVolume(int32_t* hundredthsDb);
  bool SetPan(int32_t pan);
  bool GetPan(int32_t* pan);
  bool SetFrequency(uint32_t hz);
  bool GetFrequency(uint32_t* hz);

  // The primary buffer's output format (kept; the device always mixes at 44,100 Hz stereo).
  bool SetFormat(const WaveFormat* format);
  bool GetFormat(WaveFormat* format);

  // Stops the buffer and frees it.
  void Release();

  struct State;  // opaque: the mixer's view of the buffer

 private:
  friend class AudioDevice;
  friend struct MixerAccess;
  SoundBuffer() = default;
  ~SoundBuffer() = default;
  State* s_ = nullptr;
};

class AudioDevice {
 public:
  // Opens the default audio output. Null when no output can be opened.
  static AudioDevice* Create();

  // Binds the device to a window; fails for a handle that names no live window.
  bool SetCooperativeLevel(WindowHandle window, uint32_t level);
  // A secondary buffer in a PCM format (8 or 16 bits, 1 or 2 channels, 100 to
  // 200,000 Hz, consistent block alignment and byte rate), or the primary
  // buffer with SB_PRIMARY. Null when the description is refused.
  SoundBuffer* CreateSoundBuffer(const BufferDesc& desc);

  // Frees every buffer still made by the device and closes the output.
  void Release();

  struct State;  // opaque

 private:
  friend class SoundBuffer;
  AudioDevice() = default;
  ~AudioDevice() = default;
  State* s_ = nullptr;
};

// Test hooks: in manual pull mode a created device keeps the SDL output paused,
// and the mixed frames come only from MixAudio. Set it before Create.
void SetAudioManualPull(bool manual);
bool AudioManualPull();
// Mixes frames stereo frames at 44,100 Hz into out (interleaved, left first):
// every playing buffer and every extra mix source, clipped to 16 bits.
void MixAudio(int16_t* out, int frames);
// Same, unclipped floats with full scale 1.0.
void MixAudioFloat(float* out, int frames);
// Number of live secondary buffers (for leak checks).
int LiveSoundBuffers();

}  // namespace plat
