/*
 * Reads the sound data of RIFF WAVE files, from the start, from a time or onward from the last
 * read. Open checks the container, copies the format into malloc'd memory and leaves the file at
 * the first data byte. From then on dataChunk.size counts the bytes still to come: reads lower it,
 * and ResetFile restores it by finding the chunk again.
 */
#include "sound/wave_audio_file.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

constexpr uint32_t kRiffId = plat::FourCC('R', 'I', 'F', 'F');
constexpr uint32_t kWaveId = plat::FourCC('W', 'A', 'V', 'E');
constexpr uint32_t kFmtId = plat::FourCC('f', 'm', 't', ' ');
constexpr uint32_t kDataId = plat::FourCC('d', 'a', 't', 'a');

uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t Le32(const uint8_t* p) {
  // Bytes are widened before the shift, since a high byte of 128 or more would overflow a signed
  // int. The bytes 44 AC 00 00 in hex give 44100.
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

}  // namespace

CQaAudioFile* CWaveAudioFile::CreateInstance() { return new (std::nothrow) CWaveAudioFile; }

bool CWaveAudioFile::Open(const char* path) {
  if (path) {
    // Copied before the old name is freed, so path may be that very name. A null path reopens the
    // stored one.
    char* copy = strdup(path);
    if (!copy) return false;
    std::free(name);
    name = copy;
  }
  if (!name) return false;
  // Reopening starts from scratch.
  file.Close();
  std::free(format);
  format = nullptr;
  dataChunk = plat::ChunkInfo{};
  riffChunk = plat::ChunkInfo{};

  if (!file.Open(name)) return false;
  if (!ParseRiff()) {
    file.Close();
    return false;
  }
  return ResetFile();
}

bool CWaveAudioFile::ParseRiff() {
  if (file.Seek(0, SEEK_SET) < 0) return false;
  riffChunk = plat::ChunkInfo{};
  if (!file.Descend(&riffChunk, nullptr, 0)) return false;
  if (riffChunk.id != kRiffId || riffChunk.formType != kWaveId) return false;

  plat::ChunkInfo fmt;
  fmt.id = kFmtId;
  if (!file.Descend(&fmt, &riffChunk, plat::RIFF_FIND_CHUNK)) return false;
  if (fmt.size < 16) return false;

  uint8_t raw[16];
  if (file.Read(raw, 16) != 16) return false;
  uint16_t tag = Le16(raw);
  uint16_t extra = 0;
  if (tag != plat::WAVE_FORMAT_PCM) {
    uint8_t n[2];
    if (file.Read(n, 2) != 2) return false;
    extra = Le16(n);
  }
  // The extra format bytes follow the structure in the same block, so one free releases both.
  auto* f = static_cast<WAVEFORMATEX*>(std::malloc(sizeof(WAVEFORMATEX) + extra));
  if (!f) return false;
  f->formatTag = tag;
  f->channels = Le16(raw + 2);
  f->samplesPerSec = Le32(raw + 4);
  f->avgBytesPerSec = Le32(raw + 8);
  f->blockAlign = Le16(raw + 12);
  f->bitsPerSample = Le16(raw + 14);
  f->extraSize = extra;
  if (extra && file.Read(reinterpret_cast<uint8_t*>(f) + sizeof(WAVEFORMATEX), extra) != extra) {
    std::free(f);
    return false;
  }
  if (!file.Ascend(&fmt)) {
    std::free(f);
    return false;
  }
  // Stored only once everything has been read, so a failed parse leaves format null and Read
  // refuses to work.
  format = f;
  return true;
}

bool CWaveAudioFile::ResetFile() {
  // Skips the four-byte form type, so the search for the data chunk starts at the first chunk
  // inside the RIFF.
  if (file.Seek(int64_t(riffChunk.dataOffset) + 4, SEEK_SET) < 0) return false;
  plat::ChunkInfo data;
  data.id = kDataId;
  if (!file.Descend(&data, &riffChunk, plat::RIFF_FIND_CHUNK)) return false;
  dataChunk = data;
  return true;
}

bool CWaveAudioFile::ReadData(void* dst, uint32_t bytes, uint32_t* delivered) {
  *delivered = 0;
  // The caller must keep bytes within dataChunk.size, or this unsigned count wraps round. Read
  // does so by taking the smaller of the two.
  dataChunk.size -= bytes;
  if (bytes == 0) return true;
  if (file.Read(dst, bytes) != int64_t(bytes)) return false;  // the file ends early
  *delivered = bytes;
  return true;
}

bool CWaveAudioFile::Read(uint32_t position, void* dst, uint32_t* inOutBytes) {
  uint32_t want = *inOutBytes;
  *inOutBytes = 0;
  if (!file.IsOpen() || !format) return false;
  if (position == kFromStart) {
    if (!ResetFile()) return false;
  } else if (position != kContinue) {
    if (!ResetFile()) return false;
    // The 64-bit product matters: at 176400 bytes a second, 32 bits overflow after about 24
    // seconds. 5 ms gives 882, and a block of 4 cuts it to 880, so that reading starts on a whole
    // frame.
    uint64_t offset = uint64_t(format->avgBytesPerSec) * position / 1000;
    if (format->blockAlign) offset -= offset % format->blockAlign;
    // A time past the end leaves nothing to deliver.
    if (offset > dataChunk.size) offset = dataChunk.size;
    if (file.Seek(int64_t(offset), SEEK_CUR) < 0) return false;
    dataChunk.size -= uint32_t(offset);
  }
  // At the end of the data n is 0, and the read succeeds with nothing delivered.
  uint32_t n = want < dataChunk.size ? want : dataChunk.size;
  uint32_t delivered = 0;
  bool ok = ReadData(dst, n, &delivered);
  *inOutBytes = delivered;
  return ok;
}

bool CWaveAudioFile::Close() {
  file.Close();
  std::free(format);
  format = nullptr;
  std::free(name);
  // Forgetting the name means that a later Open needs a path again.
  name = nullptr;
  dataChunk = plat::ChunkInfo{};
  riffChunk = plat::ChunkInfo{};
  return true;
}

uint32_t CWaveAudioFile::GetLengthMSec() {
  if (!format || format->avgBytesPerSec == 0) return 0;
  // Measures what is still undelivered, so the full length comes only before any data is read:
  // 352800 bytes at 176400 a second give 2000 ms.
  return uint32_t(uint64_t(dataChunk.size) * 1000 / format->avgBytesPerSec);
}
