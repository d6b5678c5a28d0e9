#include "sound/ogg_audio_file.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/audio_kernels.h"
#include "platform/files.h"

namespace {

size_t ReadCb(void* ptr, size_t size, size_t count, void* stream) {
  return std::fread(ptr, size, count, static_cast<FILE*>(stream));
}
int SeekCb(void* stream, ogg_int64_t offset, int whence) {
  return std::fseek(static_cast<FILE*>(stream), long(offset), whence);
}
int CloseCb(void* stream) { return std::fclose(static_cast<FILE*>(stream)); }
long TellCb(void* stream) { return std::ftell(static_cast<FILE*>(stream)); }

// A stream with holes reports each one once; this many in one read means the
// data is beyond repair.
constexpr int kMaxHoles = 64;
// The most channels a Vorbis stream can hold.
constexpr int kMaxChannels = 255;

uint32_t ToU32(double v) {
  if (!(v > 0.0)) return 0;  // also NaN
  if (v >= 4294967295.0) return 0xFFFFFFFFu;
  return uint32_t(v);
}

}  // namespace

COggAudioFile::COggAudioFile() { std::memset(&vf, 0, sizeof vf); }

CQaAudioFile* COggAudioFile::CreateInstance() { return new (std::nothrow) COggAudioFile; }

void COggAudioFile::CloseDecoder() {
  if (decoderOpen) ov_clear(&vf);  // closes the file through the close callback
  decoderOpen = false;
  file = nullptr;
  info = nullptr;
  std::memset(&vf, 0, sizeof vf);
}

bool COggAudioFile::Open(const char* path) {
  if (path) {
    char* copy = strdup(path);
    if (!copy) return false;
    std::free(name);
    name = copy;
  }
  if (!name) return false;
  CloseDecoder();
  std::free(format);
  format = nullptr;

  file = plat::OpenFile(name, "rb");
  if (!file) return false;
  ov_callbacks callbacks = {ReadCb, SeekCb, CloseCb, TellCb};
  if (ov_open_callbacks(file, &vf, nullptr, 0, callbacks) < 0) {
    // A refused stream is not taken over by the decoder: close it here.
    std::fclose(file);
    file = nullptr;
    std::memset(&vf, 0, sizeof vf);
    return false;
  }
  decoderOpen = true;
  info = ov_info(&vf, -1);
  auto* f = static_cast<WAVEFORMATEX*>(std::malloc(sizeof(WAVEFORMATEX)));
  if (!info || !f) {
    std::free(f);
    CloseDecoder();
    return false;
  }
  f->formatTag = plat::WAVE_FORMAT_PCM;
  f->channels = uint16_t(info->channels);
  f->samplesPerSec = uint32_t(info->rate);
  f->bitsPerSample = 16;
  f->blockAlign = uint16_t(f->channels * 2);
  f->avgBytesPerSec = uint32_t(f->blockAlign) * f->samplesPerSec;
  f->extraSize = 0;
  format = f;
  return true;
}

bool COggAudioFile::Read(uint32_t position, void* dst, uint32_t* inOutBytes) {
  uint32_t want = *inOutBytes;
  *inOutBytes = 0;
  if (!decoderOpen) return false;
  if (position == kFromStart)
    ov_time_seek(&vf, 0.0);
  else if (position != kContinue)
    ov_time_seek(&vf, position / 1000.0);

  // Decoded as floats and converted here, straight into dst: the same bits
  // as libvorbisfile's own 16-bit reads, several samples at a time.
  const plat::mix::Kernels& kernels = plat::ActiveMixKernels();
  uint8_t* out = static_cast<uint8_t*>(dst);
  uint32_t delivered = 0;
  long last = 0;
  int holes = 0;
  int bitstream = 0;
  while (delivered < want) {
    const vorbis_info* now = ov_info(&vf, -1);
    const int channels = now ? now->channels : 0;
    if (channels < 1 || channels > kMaxChannels) {
      last = OV_EINVAL;
      break;
    }
    const uint32_t frameBytes = 2u * uint32_t(channels);
    const uint32_t room = (want - delivered) / frameBytes;
    if (room == 0) {  // whole frames only: the rest of the request stays empty
      last = OV_EINVAL;
      break;
    }
    float** planes = nullptr;
    last = ov_read_float(&vf, &planes, room > uint32_t(INT_MAX) ? INT_MAX : int(room), &bitstream);
    if (last == 0) break;  // end of the stream
    if (last < 0) {
      // A hole loses some sound but the stream goes on; other errors end it.
      if (last == OV_HOLE && ++holes < kMaxHoles) continue;
      break;
    }
    // A chained stream may change its channel count at a link: what does not
    // fit the request is dropped rather than written past it.
    const vorbis_info* link = ov_info(&vf, -1);
    const int got = link ? link->channels : 0;
    if (got < 1 || got > kMaxChannels) break;
    const uint32_t fits = (want - delivered) / (2u * uint32_t(got));
    const uint32_t frames = std::min(uint32_t(last), fits);
    kernels.toPcm16(planes, got, frames, reinterpret_cast<int16_t*>(out + delivered));
    delivered += frames * 2u * uint32_t(got);
    if (frames == 0) break;
  }
  *inOutBytes = delivered;
  return last > 0;
}

bool COggAudioFile::Close() {
  if (decoderOpen) {
    int r = ov_clear(&vf);
    decoderOpen = false;
    file = nullptr;
    info = nullptr;
    std::memset(&vf, 0, sizeof vf);
    if (r != 0) return false;
  }
  std::free(name);
  name = nullptr;
  std::free(format);
  format = nullptr;
  return true;
}

uint32_t COggAudioFile::GetSize() {
  if (!decoderOpen || !format) return 0;
  return ToU32(double(format->avgBytesPerSec) * ov_time_total(&vf, -1));
}

uint32_t COggAudioFile::GetLengthMSec() {
  if (!decoderOpen) return 0;
  return ToU32(ov_time_total(&vf, -1) * 1000.0);
}
