#include <algorithm>
#include <cstring>

#include "platform/clock.h"
#include "sound/audio_format_registry.h"
#include "sound/sound_manager.h"

namespace {

// Static, frequency, pan and volume control, position notification, global
// focus and the precise play cursor.
constexpr uint32_t kChannelBufferFlags = plat::SB_STATIC | plat::SB_CTRL_FREQUENCY | plat::SB_CTRL_PAN |
                                         plat::SB_CTRL_VOLUME | plat::SB_CTRL_POSITION_NOTIFY |
                                         plat::SB_GLOBAL_FOCUS | plat::SB_PRECISE_CURSOR;
static_assert(kChannelBufferFlags == 0x181E2, "channel buffer flags");

constexpr uint32_t kStreamSeconds = 10;
constexpr uint32_t kRefillPacingMs = 1000;

// The extension of a path: the text after the last '.' among its last nine
// characters, or those nine characters when none of them is a '.'.
const char* ExtensionOf(const char* path) {
  size_t len = std::strlen(path);
  size_t first = len > 9 ? len - 9 : 0;
  for (size_t i = len; i > first; --i)
    if (path[i - 1] == '.') return path + i;
  return path + first;
}

}  // namespace

uint32_t CSoundChannel::BytesPerSecond() const {
  WAVEFORMATEX* f = reader ? reader->GetFormat() : nullptr;
  return f ? f->avgBytesPerSec : 0;
}

void CSoundChannel::DropSound() {
  if (reader) {
    DestroyAudioFile(reader);
    reader = nullptr;
    if (buffer) buffer->Release();
    buffer = nullptr;
  }
}

bool CSoundChannel::Load(const char* path, plat::AudioDevice* device) {
  if (!device) return false;
  isMidi = false;
  savedCursor = 0;
  DropSound();
  if (!path) return false;

  reader = gAudioFormatRegistry.CreateForExtension(ExtensionOf(path));
  if (!reader) return false;
  // A reader that fails to open stays until the next load replaces it.
  if (!reader->Open(path)) return false;

  WAVEFORMATEX* format = reader->GetFormat();
  plat::WaveFormat deviceFormat{};
  if (format) deviceFormat = ToDeviceFormat(*format);
  plat::BufferDesc desc;
  desc.flags = kChannelBufferFlags;
  desc.format = &deviceFormat;
  if (format && streamed) {
    bufferBytes = format->avgBytesPerSec * kStreamSeconds;
  } else {
    bufferBytes = reader->GetSize();
    if (bufferBytes == 0) {
      DestroyAudioFile(reader);
      reader = nullptr;
      return false;
    }
  }
  desc.bufferBytes = bufferBytes;
  // The device refuses formats it cannot play (which also rules out a zero byte rate).
  buffer = format ? device->CreateSoundBuffer(desc) : nullptr;
  if (!buffer) {
    DestroyAudioFile(reader);
    reader = nullptr;
    return false;
  }

  state = CHANNEL_STOPPED;
  totalBytes = reader->GetSize();
  durationMs = uint32_t(uint64_t(totalBytes) * 1000 / format->avgBytesPerSec);
  FillWhole();
  if (streamedBytes == 0 && totalBytes > 0) {
    // The reader claims sound but delivers none (a data chunk that runs past
    // the end of the file, a stream that does not decode): no sound to keep.
    DropSound();
    return false;
  }
  return true;
}

bool CSoundChannel::Release() {
  if (!buffer) {
    // A reader whose Open failed has no buffer; it is freed all the same.
    if (reader) DestroyAudioFile(reader);
    reader = nullptr;
    return false;
  }
  DestroyAudioFile(reader);
  reader = nullptr;
  buffer->Release();
  buffer = nullptr;
  return true;
}

void CSoundChannel::Start(uint32_t prio) {
  if (!HasBuffer()) return;
  state = CHANNEL_PLAYING;
  carry = 0;
  nextWrite = 0;
  lastWriteCursor = 0;
  priority = prio;
  if (streamed) {
    buffer->Play(plat::SB_PLAY_LOOPING);
    startTime = plat::TimeGetTime();
  } else {
    buffer->Play(loop ? uint32_t(plat::SB_PLAY_LOOPING) : 0u);
  }
}

void CSoundChannel::StopBuffer() {
  if (!HasBuffer()) return;
  state = CHANNEL_STOPPED;
  buffer->Stop();
}

uint32_t CSoundChannel::FillRegion(uint8_t* dst, uint32_t bytes, uint32_t position, bool* wrapped) {
  uint32_t got = bytes;
  reader->Read(position, dst, &got);
  uint32_t filled = std::min(got, bytes);
  if (streamed && loop) {
    // Once the sound ends, a looping stream goes on from its start at once.
    while (filled < bytes) {
      uint32_t more = bytes - filled;
      reader->Read(CQaAudioFile::kFromStart, dst + filled, &more);
      more = std::min(more, bytes - filled);
      if (more == 0) break;
      filled += more;
      streamedBytes = more;  // counted from the latest wrap
      *wrapped = true;
    }
  }
  std::memset(dst + filled, 0, bytes - filled);
  return filled;
}

bool CSoundChannel::FillWhole() {
  if (!HasBuffer()) return false;
  streamedBytes = 0;
  void* p1 = nullptr;
  uint32_t n1 = 0;
  if (!buffer->Lock(0, bufferBytes, &p1, &n1, nullptr, nullptr)) return true;
  bool wrapped = false;
  uint32_t filled = FillRegion(static_cast<uint8_t*>(p1), n1, CQaAudioFile::kFromStart, &wrapped);
  if (!wrapped) streamedBytes = filled;
  buffer->Unlock(p1, n1, nullptr, 0);
  return true;
}

void CSoundChannel::Refill() {
  if (!HasBuffer()) return;
  uint32_t now = plat::TimeGetTime();
  if (!loop && now - startTime >= durationMs) {
    StopBuffer();
    return;
  }
  if (now < gLastRefill + kRefillPacingMs && !refillNow) return;
  refillNow = false;
  uint32_t play = 0, write = 0;
  buffer->GetCurrentPosition(&play, &write);
  gLastRefill = plat::TimeGetTime();

  uint32_t span = (bufferBytes + write - lastWriteCursor) % bufferBytes;
  // Never overwrite unplayed data behind the play cursor.
  if (nextWrite < play && play < nextWrite + span) span = play - nextWrite;
  lastWriteCursor = write;
  span += carry;
  carry = 0;
  // A refill never wraps: the ring's start is written by a later one.
  if (nextWrite + span > bufferBytes) {
    carry = nextWrite + span - bufferBytes;
    span = bufferBytes - nextWrite;
  }
  if (span == 0) return;

  void* p1 = nullptr;
  uint32_t locked = 0;
  if (!buffer->Lock(nextWrite, span, &p1, &locked, nullptr, nullptr)) {
    carry += span;  // nothing written; owed to the next refill
    return;
  }
  uint8_t* dst = static_cast<uint8_t*>(p1);
  uint32_t delivered = 0;
  if (totalBytes > streamedBytes) {
    delivered = locked;
    reader->Read(CQaAudioFile::kContinue, dst, &delivered);
    delivered = std::min(delivered, locked);
    streamedBytes += delivered;
    // The reader has nothing more although its size promised more: the sound
    // has ended, so the next refill starts it again (or goes silent).
    if (delivered == 0) streamedBytes = totalBytes;
  } else if (loop) {
    delivered = locked;
    reader->Read(CQaAudioFile::kFromStart, dst, &delivered);
    delivered = std::min(delivered, locked);
    streamedBytes = delivered;
  } else {
    // Past the end of a sound that does not loop: silence until it is stopped.
    std::memset(dst, 0, locked);
    delivered = locked;
  }
  // Bytes the reader did not deliver are silenced rather than left stale.
  std::memset(dst + delivered, 0, locked - delivered);
  buffer->Unlock(p1, locked, nullptr, 0);
  if (delivered < locked) carry += locked - delivered;
  nextWrite = (nextWrite + delivered) % bufferBytes;
}

void CSoundChannel::StreamSeek(uint32_t ms) {
  if (!HasBuffer()) return;
  uint32_t play = 0, write = 0;
  buffer->GetCurrentPosition(&play, &write);
  void* p1 = nullptr;
  void* p2 = nullptr;
  uint32_t n1 = 0, n2 = 0;
  uint32_t delivered = 0;
  bool wrapped = false;
  if (buffer->Lock(write, bufferBytes, &p1, &n1, &p2, &n2)) {
    delivered = FillRegion(static_cast<uint8_t*>(p1), n1, ms, &wrapped);
    if (p2 && n2) {
      bool wrappedSecond = false;
      uint32_t more = FillRegion(static_cast<uint8_t*>(p2), n2, CQaAudioFile::kContinue, &wrappedSecond);
      // Still counting from a wrap in the first region.
      if (wrapped && !wrappedSecond) streamedBytes += more;
      wrapped = wrapped || wrappedSecond;
      delivered += more;
    }
    buffer->Unlock(p1, n1, p2, n2);
  }
  nextWrite = (write + delivered) % bufferBytes;
  lastWriteCursor = write;
  carry = 0;
  if (!wrapped)
    streamedBytes = uint32_t(uint64_t(BytesPerSecond()) * (ms / 1000) + delivered);
  refillNow = true;
}

bool CSoundChannel::Seek(uint32_t ms) {
  if (!HasBuffer()) return false;
  if (streamed) {
    StreamSeek(ms);
    startTime = plat::TimeGetTime() - ms;
    savedMs = ms;
  } else {
    // A static seek lands on a whole second.
    uint64_t at = uint64_t(BytesPerSecond()) * (ms / 1000);
    SetPosition(at > 0xFFFFFFFFu ? 0xFFFFFFFFu : uint32_t(at));
  }
  return true;
}

uint32_t CSoundChannel::GetPositionMs() {
  if (!HasBuffer()) return 0;
  if (state == CHANNEL_PAUSED) return savedMs;
  if (streamed) {
    if (durationMs == 0) return 0;
    return (plat::TimeGetTime() - startTime) % durationMs;
  }
  uint32_t play = 0;
  buffer->GetCurrentPosition(&play, nullptr);
  uint32_t bps = BytesPerSecond();
  if (bps == 0) return 0;
  return uint32_t(play / (bps / 1000.0));
}

bool CSoundChannel::Pause() {
  if (!HasBuffer()) return false;
  buffer->GetCurrentPosition(&savedCursor, nullptr);
  savedMs = GetPositionMs();
  StopBuffer();
  return true;
}

bool CSoundChannel::Resume() {
  if (!HasBuffer()) return false;
  if (streamed) {
    StreamSeek(savedMs);
    startTime = plat::TimeGetTime() - savedMs;
  } else {
    buffer->SetCurrentPosition(savedCursor);
  }
  buffer->Play(loop || streamed ? uint32_t(plat::SB_PLAY_LOOPING) : 0u);
  savedCursor = 0;
  return true;
}

void CSoundChannel::SetPosition(uint32_t offset) {
  if (HasBuffer()) buffer->SetCurrentPosition(offset);
}
void CSoundChannel::SetVolume(int32_t v) {
  if (HasBuffer()) buffer->SetVolume(v);
}
void CSoundChannel::SetPan(int32_t pan) {
  if (HasBuffer()) buffer->SetPan(pan);
}
void CSoundChannel::SetFrequency(uint32_t hz) {
  if (HasBuffer()) buffer->SetFrequency(hz);
}
int32_t CSoundChannel::GetVolumeDb() {
  int32_t v = 0;
  if (HasBuffer()) buffer->GetVolume(&v);
  return v;
}
int32_t CSoundChannel::GetPanValue() {
  int32_t p = 0;
  if (HasBuffer()) buffer->GetPan(&p);
  return p;
}
uint32_t CSoundChannel::GetFrequencyHz() {
  uint32_t hz = 0;
  if (HasBuffer()) buffer->GetFrequency(&hz);
  return hz;
}
