/*
 * Mixes PCM sound rings and extra sources into one stereo stream for SDL. Each output block starts
 * as silence; the secondary buffers are added through the active kernels, then the mix sources,
 * and MixAudio clips the sum to 16 bits. The audio thread and the callers share one Mixer: mu
 * guards the buffers, sourcesMu the extra sources and deviceMu the SDL output, which several
 * devices share by count. Buffer calls change only state under mu, so a change is heard from the
 * next mixed chunk. A buffer must not be used after its own Release or its device's.
 */
#include "platform/audio.h"

#include <SDL.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/audio_kernels.h"
#include "platform/audio_mix.h"

namespace plat {

struct SoundBuffer::State {
  AudioDevice* device = nullptr;
  bool primary = false;
  WaveFormat format{};
  WaveFormat primaryFormat{};
  uint32_t bytes = 0;    // ring size
  uint32_t frames = 0;   // whole frames in the ring
  // Owned, null for the primary buffer. The allocation runs kRingPadBytes beyond bytes, because
  // gathering kernels load four-byte words: for 8-bit mono, the word holding the last two frames
  // reaches past the ring.
  uint8_t* data = nullptr;

  bool playing = false;
  bool looping = false;
  uint32_t frame = 0;    // next frame to mix
  uint32_t frac = 0;     // fraction of a frame, 1/2^32 units
  uint64_t step = 0;     // source frames per output frame, 32.32 fixed point
  uint32_t frequency = 0;
  int32_t volume = 0;
  int32_t pan = 0;
  float gainL = 0.f, gainR = 0.f;  // include the scale of a source sample to 1.0

  bool locked = false;
  // Decided once in Lock and kept until Unlock, even if the buffer stops in between, so Unlock
  // knows where the caller's bytes went.
  bool staged = false;   // the lock hands out a copy (the buffer was playing)
  uint32_t lockOffset = 0, lockLen1 = 0, lockLen2 = 0;
  std::vector<uint8_t> staging;
};

struct AudioDevice::State {
  std::vector<SoundBuffer*> buffers;  // secondary and primary buffers it made
  WindowHandle window = nullptr;
  uint32_t level = 0;
};

// Gives the mixing code access to buffer internals.
struct MixerAccess {
  static SoundBuffer::State* Of(SoundBuffer* b) { return b->s_; }
};

namespace {

struct Source {
  int id;
  MixSource fn;
  void* user;
};

struct Mixer {
  std::mutex mu;                      // buffers and their state
  std::vector<SoundBuffer*> playing;  // every live secondary buffer
  std::mutex sourcesMu;
  std::vector<Source> sources;
  int nextSourceId = 1;

  // Guards the three fields below. It is held while the output opens and closes, so the mixing
  // path must not take it.
  std::mutex deviceMu;
  SDL_AudioDeviceID sdlDevice = 0;
  int openDevices = 0;
  bool manual = false;
};

Mixer& M() {
  static Mixer* m = new Mixer;  // never destroyed: the audio thread may outlive statics
  return *m;
}

// Amplitude is 10^(dB/20), and the input is in hundredths, hence the 2000: -2000 gives 0.1 and
// -600 about 0.501. The floor gives exactly 0, where the formula would leave 0.00001.
float Attenuation(int32_t hundredthsDb) {
  if (hundredthsDb <= kVolumeMin) return 0.f;
  if (hundredthsDb >= 0) return 1.f;
  return float(std::pow(10.0, double(hundredthsDb) / 2000.0));
}

// A positive pan attenuates the left side and a negative one the right; the other side keeps full
// gain. For a 16-bit buffer at volume -2000 and pan 600, gainR is 0.1 / 32768 and gainL about half
// of that. Call it after any change of volume or pan, as the mixer reads only the gains.
void UpdateGains(SoundBuffer::State* s) {
  float scale = s->format.bitsPerSample == 8 ? 1.f / 128.f : 1.f / 32768.f;
  float v = Attenuation(s->volume);
  float l = s->pan > 0 ? Attenuation(-s->pan) : 1.f;
  float r = s->pan < 0 ? Attenuation(s->pan) : 1.f;
  s->gainL = scale * v * l;
  s->gainR = scale * v * r;
}

// A 22050 Hz buffer gets 0x80000000, half a source frame per output frame. 44100 gives exactly 1
// << 32, which MixBuffer tests for to skip interpolation. The division truncates, so other rates
// may run slow by less than 1/2^32 of a frame per output frame.
void UpdateStep(SoundBuffer::State* s) {
  s->step = (uint64_t(s->frequency) << 32) / uint64_t(kMixRate);
}

// Mixes up to frames frames of one playing buffer into out and advances it.
template <int Bits, int Ch>
void MixBuffer(const mix::Kernels& k, SoundBuffer::State* s, float* out, uint32_t frames) {
  constexpr int kLayout = mix::LayoutOf(Bits, Ch);
  constexpr size_t kFrameBytes = Bits / 8 * Ch;
  const uint32_t total = s->frames;
  uint32_t done = 0;
  // At the device rate and on a whole frame, each output frame is one source frame. A fraction
  // left by an earlier rate sends even a 44100 Hz buffer down the interpolating path.
  if (s->step == (uint64_t(1) << 32) && s->frac == 0) {
    while (done < frames && s->playing) {
      // Stops at the end of the ring, so one pass never wraps inside a kernel. It is at least 1
      // because frame stays below total.
      uint32_t n = std::min(frames - done, total - s->frame);
      k.direct[kLayout](s->data + s->frame * kFrameBytes, out + 2 * size_t(done), s->gainL, s->gainR, n);
      done += n;
      s->frame += n;
      if (s->frame >= total) {
        s->frame = 0;
        if (!s->looping) s->playing = false;
      }
    }
    return;
  }
  const uint64_t step = s->step;
  const uint64_t end = uint64_t(total) << 32;
  // Needs total of at least 1, which MixOne ensures. With a one-frame ring the limit is 0 and
  // every output frame takes the else branch.
  const uint64_t limit = uint64_t(total - 1) << 32;  // below it the next frame is in the ring
  uint64_t pos = uint64_t(s->frame) << 32 | s->frac;
  while (done < frames) {
    if (pos < limit && step > 0) {
      // Rounds up to count the output frames that start below limit. With four frames, limit is
      // 3.0: from 0 at a step of 0.5 that is 6 (0 to 2.5), at 1.5 it is 2 (0 and 1.5). The kernel
      // can therefore read the following frame each time without a wrap test.
      uint64_t left = (limit - pos + step - 1) / step;
      uint32_t n = uint32_t(std::min<uint64_t>(left, frames - done));
      pos = k.interp[kLayout](s->data, out + 2 * size_t(done), pos, step, n, s->gainL, s->gainR);
      done += n;
    } else {
      // The last frame of the ring: interpolate towards the first one when looping.
      size_t idx = size_t(pos >> 32) * Ch;
      // A one-shot buffer has nothing after its last frame, so it interpolates towards itself and
      // holds that value.
      size_t next = s->looping ? 0 : idx;
      float t = float(uint32_t(pos)) * (1.f / 4294967296.f);
      float l0 = mix::SampleAt<Bits>(s->data, idx), l1 = mix::SampleAt<Bits>(s->data, next);
      float r0 = mix::SampleAt<Bits>(s->data, idx + Ch - 1), r1 = mix::SampleAt<Bits>(s->data, next + Ch - 1);
      out[2 * size_t(done)] += (l0 + (l1 - l0) * t) * s->gainL;
      out[2 * size_t(done) + 1] += (r0 + (r1 - r0) * t) * s->gainR;
      pos += step;
      ++done;
    }
    if (pos >= end) {
      if (!s->looping) {
        s->playing = false;
        // Rewinds, so the next Play starts from the top. The rest of out keeps what other buffers
        // added.
        pos = 0;
        break;
      }
      // A remainder rather than one subtraction, since a large step can pass a short ring several
      // times: position 5.25 in a two-frame ring becomes 1.25. The fraction survives, so the loop
      // keeps its pitch.
      pos %= end;
    }
  }
  s->frame = uint32_t(pos >> 32);
  s->frac = uint32_t(pos);
}

// Stopped buffers stay in the mixer's list and are skipped here. The two-way tests suffice because
// FormatPlayable admits only 8 or 16 bits and one or two channels.
void MixOne(const mix::Kernels& k, SoundBuffer::State* s, float* out, uint32_t frames) {
  if (!s->playing || s->frames == 0) return;
  bool stereo = s->format.channels == 2;
  if (s->format.bitsPerSample == 16) {
    stereo ? MixBuffer<16, 2>(k, s, out, frames) : MixBuffer<16, 1>(k, s, out, frames);
  } else {
    stereo ? MixBuffer<8, 2>(k, s, out, frames) : MixBuffer<8, 1>(k, s, out, frames);
  }
}

void MixChunk(float* out, int frames) {
  // Kernels and sources add to out, so it must start at zero.
  std::fill(out, out + 2 * size_t(frames), 0.f);
  Mixer& m = M();
  {
    const mix::Kernels& k = ActiveMixKernels();
    std::lock_guard<std::mutex> lock(m.mu);
    for (SoundBuffer* b : m.playing) MixOne(k, MixerAccess::Of(b), out, uint32_t(frames));
  }
  // Sources run under sourcesMu but after mu is released. A source may therefore call buffer
  // methods, but calling AddMixSource or RemoveMixSource from inside one would deadlock.
  std::lock_guard<std::mutex> lock(m.sourcesMu);
  for (const Source& src : m.sources) src.fn(src.user, out, frames);
}

// Bounds the stack array in MixAudio: 2 * 1024 floats, 8 KB.
constexpr int kChunkFrames = 1024;

void SdlCallback(void*, Uint8* stream, int len) {
  // A stereo 16-bit frame takes 4 bytes, so a 4096-byte request is 1024 frames.
  MixAudio(reinterpret_cast<int16_t*>(stream), len / 4);
}

// Refuses a record whose fields disagree: 16-bit stereo at 22050 Hz must have a blockAlign of 4
// and 88200 bytes per second. The null test comes first, so CreateSoundBuffer may pass the
// caller's pointer unchecked.
bool FormatPlayable(const WaveFormat* f) {
  if (!f || f->formatTag != WAVE_FORMAT_PCM) return false;
  if (f->channels != 1 && f->channels != 2) return false;
  if (f->bitsPerSample != 8 && f->bitsPerSample != 16) return false;
  if (f->blockAlign != f->channels * f->bitsPerSample / 8) return false;
  if (f->samplesPerSec < kFrequencyMin || f->samplesPerSec > kFrequencyMax) return false;
  return f->avgBytesPerSec == f->samplesPerSec * f->blockAlign;
}

}  // namespace

// ---- mixing entry points -------------------------------------------------

void MixAudioFloat(float* out, int frames) {
  while (frames > 0) {
    int n = std::min(frames, kChunkFrames);
    MixChunk(out, n);
    out += 2 * n;
    frames -= n;
  }
}

void MixAudio(int16_t* out, int frames) {
  float tmp[2 * kChunkFrames];
  while (frames > 0) {
    int n = std::min(frames, kChunkFrames);
    MixChunk(tmp, n);
    int i = 0;
#if defined(__SSE2__)
    // Eight samples at a time, as the scalar loop below: clipped, rounded to the
    // nearest (even on a tie, as lrint), and a NaN gives 0.
    const __m128 scale = _mm_set1_ps(32768.f), lo = _mm_set1_ps(-32768.f), hi = _mm_set1_ps(32767.f);
    for (; i + 8 <= 2 * n; i += 8) {
      __m128 a = _mm_mul_ps(_mm_loadu_ps(tmp + i), scale), b = _mm_mul_ps(_mm_loadu_ps(tmp + i + 4), scale);
      // The comparison mask is taken from the unclipped values. Without it a NaN would come out of
      // the max as the lower bound, a full-scale negative sample.
      a = _mm_and_ps(_mm_min_ps(_mm_max_ps(a, lo), hi), _mm_cmpord_ps(a, a));
      b = _mm_and_ps(_mm_min_ps(_mm_max_ps(b, lo), hi), _mm_cmpord_ps(b, b));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packs_epi32(_mm_cvtps_epi32(a), _mm_cvtps_epi32(b)));
    }
#endif
    // Takes the samples left after the groups of eight, or all of them without SSE2: 441 frames
    // are 882 samples, of which 880 go above and 2 here.
    for (; i < 2 * n; ++i) {
      float v = tmp[i] * 32768.f;
      // Full scale is uneven: 1.0 becomes 32768 and is cut to 32767, while -1.0 fits exactly.
      v = v < -32768.f ? -32768.f : (v > 32767.f ? 32767.f : v);
      out[i] = int16_t(std::lrint(v));
    }
    out += 2 * n;
    frames -= n;
  }
}

int AddMixSource(MixSource source, void* user) {
  // Ids start at 1, so 0 can mean refusal.
  if (!source) return 0;
  Mixer& m = M();
  std::lock_guard<std::mutex> lock(m.sourcesMu);
  int id = m.nextSourceId++;
  m.sources.push_back({id, source, user});
  return id;
}

// Waits for a running pass over the sources, so once it returns the source is not called again and
// its user data can be freed. An unknown id changes nothing.
void RemoveMixSource(int id) {
  Mixer& m = M();
  std::lock_guard<std::mutex> lock(m.sourcesMu);
  m.sources.erase(std::remove_if(m.sources.begin(), m.sources.end(),
                                 [id](const Source& s) { return s.id == id; }),
                  m.sources.end());
}

void SetAudioManualPull(bool manual) {
  Mixer& m = M();
  std::lock_guard<std::mutex> lock(m.deviceMu);
  // Kept even with no output open; Create applies it when it opens one.
  m.manual = manual;
  if (m.sdlDevice) SDL_PauseAudioDevice(m.sdlDevice, manual ? 1 : 0);
}

bool AudioManualPull() {
  Mixer& m = M();
  std::lock_guard<std::mutex> lock(m.deviceMu);
  return m.manual;
}

int LiveSoundBuffers() {
  Mixer& m = M();
  std::lock_guard<std::mutex> lock(m.mu);
  return int(m.playing.size());
}

// ---- device ---------------------------------------------------------------

AudioDevice* AudioDevice::Create() {
  Mixer& m = M();
  std::lock_guard<std::mutex> lock(m.deviceMu);
  // Only the first device opens the SDL output; later ones just raise the count.
  if (m.openDevices == 0) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
    SDL_AudioSpec want{};
    want.freq = kMixRate;
    want.format = AUDIO_S16SYS;
    want.channels = kMixChannels;
    want.samples = 1024;
    want.callback = SdlCallback;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware takes.
    m.sdlDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (m.sdlDevice == 0) {
      // Balances the init above, since the count was not raised and no Release will do it.
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return nullptr;
    }
    // SDL opens an output paused, so this call is what starts the callbacks.
    SDL_PauseAudioDevice(m.sdlDevice, m.manual ? 1 : 0);
  }
  ++m.openDevices;
  AudioDevice* d = new AudioDevice;
  d->s_ = new State;
  return d;
}

bool AudioDevice::SetCooperativeLevel(WindowHandle window, uint32_t level) {
  if (!IsWindow(window)) return false;
  if (level != SB_COOP_NORMAL && level != SB_COOP_PRIORITY) return false;
  s_->window = window;
  s_->level = level;
  return true;
}

SoundBuffer* AudioDevice::CreateSoundBuffer(const BufferDesc& desc) {
  auto* st = new SoundBuffer::State;
  st->device = this;
  if (desc.flags & SB_PRIMARY) {
    // The primary buffer is only a format record: it has no ring and never enters the mixer's
    // list.
    if (desc.bufferBytes != 0 || desc.format) {
      delete st;
      return nullptr;
    }
    st->primary = true;
    st->primaryFormat = WaveFormat{WAVE_FORMAT_PCM, 2, 22050, 88200, 4, 16, 0};
  } else {
    const WaveFormat* f = desc.format;
    // The order matters: f is dereferenced only after FormatPlayable has rejected null. The last
    // test guarantees at least one whole frame.
    if (!FormatPlayable(f) || desc.bufferBytes < kBufferMinBytes ||
        desc.bufferBytes > kBufferMaxBytes || desc.bufferBytes < f->blockAlign) {
      delete st;
      return nullptr;
    }
    // Zeroed pages are mapped lazily, so a large ring costs only what is written.
    st->data = static_cast<uint8_t*>(std::calloc(size_t(desc.bufferBytes) + mix::kRingPadBytes, 1));
    if (!st->data) {
      delete st;
      return nullptr;
    }
    std::memcpy(&st->format, f, sizeof(WaveFormat));
    // Codec data after the record is not copied, so the stored record must not announce any.
    st->format.extraSize = 0;
    st->bytes = desc.bufferBytes;
    // Bytes of an incomplete last frame can be locked but are not played: 10 bytes of 4-byte
    // frames give 2 frames.
    st->frames = desc.bufferBytes / f->blockAlign;
    st->frequency = f->samplesPerSec;
    UpdateStep(st);
    UpdateGains(st);
  }
  auto* b = new SoundBuffer;
  b->s_ = st;
  s_->buffers.push_back(b);
  // Comes last and under the lock, as the audio thread may mix the buffer as soon as it is listed.
  if (!st->primary) {
    Mixer& m = M();
    std::lock_guard<std::mutex> lock(m.mu);
    m.playing.push_back(b);
  }
  return b;
}

void AudioDevice::Release() {
  while (!s_->buffers.empty()) s_->buffers.back()->Release();
  Mixer& m = M();
  {
    std::lock_guard<std::mutex> lock(m.deviceMu);
    if (--m.openDevices == 0) {
      // Waiting with deviceMu held works because the callback takes only mu and sourcesMu. A mix
      // source that called AudioManualPull could block here for good.
      SDL_CloseAudioDevice(m.sdlDevice);  // waits for a running callback
      m.sdlDevice = 0;
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
  }
  delete s_;
  delete this;
}

// ---- buffers --------------------------------------------------------------

void SoundBuffer::Release() {
  Mixer& m = M();
  // Once erased under mu, the buffer is out of the audio thread's reach, so the memory below can
  // be freed without the lock.
  if (!s_->primary) {
    std::lock_guard<std::mutex> lock(m.mu);
    m.playing.erase(std::remove(m.playing.begin(), m.playing.end(), this), m.playing.end());
  }
  // The device's list has no lock of its own, so creating and releasing buffers of one device must
  // not overlap. Removing itself here is also what ends the loop in AudioDevice::Release.
  auto& owned = s_->device->s_->buffers;
  owned.erase(std::remove(owned.begin(), owned.end(), this), owned.end());
  std::free(s_->data);
  delete s_;
  delete this;
}

bool SoundBuffer::Lock(uint32_t offset, uint32_t bytes, void** p1, uint32_t* n1, void** p2,
                       uint32_t* n2) {
  if (!p1 || !n1) return false;
  std::lock_guard<std::mutex> lock(M().mu);
  State* s = s_;
  if (s->primary || s->locked || offset >= s->bytes || bytes == 0 || bytes > s->bytes) return false;
  // In a 1000-byte ring, 200 bytes from offset 900 give 100 at the end and 100 at the start.
  uint32_t len1 = std::min(bytes, s->bytes - offset);
  uint32_t len2 = bytes - len1;
  // Tested before any state changes, so a refused call leaves no lock behind.
  if (len2 && (!p2 || !n2)) return false;
  s->locked = true;
  s->lockOffset = offset;
  s->lockLen1 = len1;
  s->lockLen2 = len2;
  s->staged = s->playing;
  if (s->staged) {
    // The mixer is reading this ring: hand out a copy and commit it on Unlock.
    s->staging.resize(size_t(len1) + len2);
    std::memcpy(s->staging.data(), s->data + offset, len1);
    if (len2) std::memcpy(s->staging.data() + len1, s->data, len2);
    *p1 = s->staging.data();
    if (p2) *p2 = len2 ? s->staging.data() + len1 : nullptr;
  } else {
    *p1 = s->data + offset;
    if (p2) *p2 = len2 ? s->data : nullptr;
  }
  *n1 = len1;
  if (n2) *n2 = len2;
  return true;
}

bool SoundBuffer::Unlock(void* p1, uint32_t n1, void* p2, uint32_t n2) {
  std::lock_guard<std::mutex> lock(M().mu);
  State* s = s_;
  if (!s->locked) return false;
  // Cleared before the pointer check: a wrong p1 fails and drops the staged bytes, but the lock
  // still ends.
  s->locked = false;
  if (s->staged) {
    if (p1 != s->staging.data()) return false;
    // Counts above the locked lengths are cut. The second region starts at lockLen1 even when n1
    // is smaller. Copying under mu means the mixer sees the ring before or after the commit, not
    // halfway.
    std::memcpy(s->data + s->lockOffset, s->staging.data(), std::min(n1, s->lockLen1));
    if (s->lockLen2 && p2) std::memcpy(s->data, s->staging.data() + s->lockLen1, std::min(n2, s->lockLen2));
  }
  return true;
}

// Leaves the cursor alone, so it resumes where Stop left it. On a playing buffer it only changes
// looping.
bool SoundBuffer::Play(uint32_t flags) {
  std::lock_guard<std::mutex> lock(M().mu);
  if (s_->primary) return true;
  s_->playing = true;
  s_->looping = (flags & SB_PLAY_LOOPING) != 0;
  return true;
}

bool SoundBuffer::Stop() {
  std::lock_guard<std::mutex> lock(M().mu);
  s_->playing = false;
  return true;
}

bool SoundBuffer::GetStatus(uint32_t* status) {
  if (!status) return false;
  std::lock_guard<std::mutex> lock(M().mu);
  *status = (s_->playing ? uint32_t(SB_STATUS_PLAYING) : 0u) |
            (s_->playing && s_->looping ? uint32_t(SB_STATUS_LOOPING) : 0u);
  return true;
}

bool SoundBuffer::SetCurrentPosition(uint32_t offset) {
  std::lock_guard<std::mutex> lock(M().mu);
  State* s = s_;
  if (s->primary || offset >= s->bytes) return false;
  // Rounds down to a whole frame: byte 10 with 4-byte frames is frame 2. An offset in an
  // incomplete last frame goes to frame 0, keeping the cursor inside the range MixBuffer needs.
  uint32_t f = offset / s->format.blockAlign;
  s->frame = f < s->frames ? f : 0;
  s->frac = 0;
  return true;
}

bool SoundBuffer::GetCurrentPosition(uint32_t* play, uint32_t* write) {
  std::lock_guard<std::mutex> lock(M().mu);
  State* s = s_;
  if (s->primary) return false;
  // The fraction is dropped, so a slowly resampled buffer can report the same offset twice.
  uint32_t at = s->frame * s->format.blockAlign;
  if (play) *play = at;
  if (write) *write = at;
  return true;
}

bool SoundBuffer::SetVolume(int32_t v) {
  if (v < kVolumeMin || v > kVolumeMax) return false;
  std::lock_guard<std::mutex> lock(M().mu);
  if (s_->primary) return false;
  s_->volume = v;
  UpdateGains(s_);
  return true;
}

// For the primary buffer this still writes the default 0, but returns false.
bool SoundBuffer::GetVolume(int32_t* v) {
  if (!v) return false;
  std::lock_guard<std::mutex> lock(M().mu);
  *v = s_->volume;
  return !s_->primary;
}

bool SoundBuffer::SetPan(int32_t pan) {
  if (pan < kPanLeft || pan > kPanRight) return false;
  std::lock_guard<std::mutex> lock(M().mu);
  if (s_->primary) return false;
  s_->pan = pan;
  UpdateGains(s_);
  return true;
}

bool SoundBuffer::GetPan(int32_t* pan) {
  if (!pan) return false;
  std::lock_guard<std::mutex> lock(M().mu);
  *pan = s_->pan;
  return !s_->primary;
}

bool SoundBuffer::SetFrequency(uint32_t hz) {
  std::lock_guard<std::mutex> lock(M().mu);
  State* s = s_;
  if (s->primary) return false;
  // Replaced before the range test, which would refuse 0.
  if (hz == kFrequencyOriginal) hz = s->format.samplesPerSec;
  if (hz < kFrequencyMin || hz > kFrequencyMax) return false;
  s->frequency = hz;
  // The cursor and its fraction stay, so the pitch changes without a jump in position.
  UpdateStep(s);
  return true;
}

bool SoundBuffer::GetFrequency(uint32_t* hz) {
  if (!hz) return false;
  std::lock_guard<std::mutex> lock(M().mu);
  *hz = s_->frequency;
  return !s_->primary;
}

bool SoundBuffer::SetFormat(const WaveFormat* format) {
  if (!s_->primary || !format) return false;
  // Needs no lock, because the mixer never reads primaryFormat.
  std::memcpy(&s_->primaryFormat, format, sizeof(WaveFormat));
  return true;
}

bool SoundBuffer::GetFormat(WaveFormat* format) {
  if (!format) return false;
  std::memcpy(format, s_->primary ? &s_->primaryFormat : &s_->format, sizeof(WaveFormat));
  return true;
}

}  // namespace plat
