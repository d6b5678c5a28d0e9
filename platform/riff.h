// RIFF chunk reading over a buffered file: descend into chunks, find a chunk by
// id inside a parent, ascend out of one, and raw reads and seeks in between.
#pragma once
#include <cstdint>
#include <cstdio>

namespace plat {

constexpr uint32_t FourCC(char a, char b, char c, char d) {
  return uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 |
         uint32_t(uint8_t(d)) << 24;
}

// One chunk as found by Descend.
struct ChunkInfo {
  uint32_t id = 0;          // chunk id
  uint32_t size = 0;        // size of the chunk's data, as the file states it
  uint32_t formType = 0;    // form or list type of a "RIFF" or "LIST" chunk
  uint32_t dataOffset = 0;  // file offset of the data (for RIFF/LIST: of the form type)
  uint32_t flags = 0;
};

// Descend flags: find a chunk whose id is given in ChunkInfo::id, or a RIFF or
// LIST chunk whose form type is given in ChunkInfo::formType.
enum : unsigned {
  RIFF_FIND_CHUNK = 0x0010,
  RIFF_FIND_RIFF = 0x0020,
  RIFF_FIND_LIST = 0x0040,
};

class RiffReader {
 public:
  RiffReader() = default;
  RiffReader(const RiffReader&) = delete;
  RiffReader& operator=(const RiffReader&) = delete;
  ~RiffReader() { Close(); }

  // Opens a file for buffered reading (Windows-style relative paths accepted).
  bool Open(const char* path);
  bool IsOpen() const { return file_ != nullptr; }
  void Close();

  // Reads the chunk header at the current position (flags 0), or walks chunk by
  // chunk to the first one that matches (RIFF_FIND_*), never past the end of
  // parent when one is given. On success the position is at the chunk's data
  // (behind the form type for RIFF and LIST chunks).
  bool Descend(ChunkInfo* ck, const ChunkInfo* parent, unsigned flags);
  // Moves to the end of the chunk, past its pad byte when its size is odd.
  bool Ascend(const ChunkInfo* ck);

  // Reads up to bytes bytes; answers the count read (short at the end), -1 on error.
  int64_t Read(void* dst, int64_t bytes);
  // fseek semantics; answers the new position or -1.
  int64_t Seek(int64_t offset, int origin);
  int64_t Tell() const;

 private:
  FILE* file_ = nullptr;
};

}  // namespace plat
