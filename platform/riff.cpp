/*
 * Walks the chunks of a RIFF file with the stdio position as its only cursor. Descend reads
 * headers from there and hops over siblings until one matches, Ascend jumps past a chunk using its
 * ChunkInfo, and Read and Seek move the same cursor. A search therefore runs forward only: to find
 * an earlier chunk, seek back first.
 */
#include "platform/riff.h"

#include "platform/files.h"

namespace plat {
namespace {

// Packs bytes in the same order as FourCC, so ids read from the file compare directly with its
// constants.
uint32_t Le32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

constexpr uint32_t kRiff = FourCC('R', 'I', 'F', 'F');
constexpr uint32_t kList = FourCC('L', 'I', 'S', 'T');

}  // namespace

bool RiffReader::Open(const char* path) {
  Close();
  file_ = OpenFile(path, "rb");
  return file_ != nullptr;
}

void RiffReader::Close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

int64_t RiffReader::Read(void* dst, int64_t bytes) {
  if (!file_ || bytes < 0) return -1;
  if (bytes == 0) return 0;
  size_t n = std::fread(dst, 1, size_t(bytes), file_);
  if (n < size_t(bytes) && std::ferror(file_)) return -1;
  return int64_t(n);
}

int64_t RiffReader::Seek(int64_t offset, int origin) {
  if (!file_) return -1;
  if (fseeko(file_, off_t(offset), origin) != 0) return -1;
  return Tell();
}

int64_t RiffReader::Tell() const {
  if (!file_) return -1;
  return int64_t(ftello(file_));
}

bool RiffReader::Descend(ChunkInfo* ck, const ChunkInfo* parent, unsigned flags) {
  if (!file_ || !ck) return false;
  // The parent's data ends at its data offset plus its stated size.
  int64_t parentEnd = parent ? int64_t(parent->dataOffset) + int64_t(parent->size) : INT64_MAX;
  // The request is read from ck, which is overwritten only on a match; a failed search leaves it
  // intact.
  uint32_t wantId = ck->id;
  uint32_t wantForm = ck->formType;
  if (flags & RIFF_FIND_RIFF) wantId = kRiff;
  if (flags & RIFF_FIND_LIST) wantId = kList;
  bool find = (flags & (RIFF_FIND_CHUNK | RIFF_FIND_RIFF | RIFF_FIND_LIST)) != 0;

  for (;;) {
    int64_t at = Tell();
    // A whole header must fit in the parent: a RIFF chunk at offset 0 with size 100 has its data
    // at 8 and ends at 108, so the last header can start at 100.
    if (at < 0 || at + 8 > parentEnd) return false;
    uint8_t head[8];
    if (Read(head, 8) != 8) return false;
    ChunkInfo found;
    found.id = Le32(head);
    found.size = Le32(head + 4);
    found.dataOffset = uint32_t(at + 8);
    bool hasForm = found.id == kRiff || found.id == kList;
    if (hasForm) {
      uint8_t form[4];
      if (Read(form, 4) != 4) return false;
      found.formType = Le32(form);
    }
    bool match = !find || (found.id == wantId &&
                           (!(flags & (RIFF_FIND_RIFF | RIFF_FIND_LIST)) || found.formType == wantForm));
    if (match) {
      *ck = found;
      return true;
    }
    // Skip the chunk (and its pad byte) and look at the next one.
    int64_t next = int64_t(found.dataOffset) + int64_t(found.size) + (found.size & 1);
    // Data at 20 with size 5 gives next = 20 + 5 + 1 = 26. Counting from dataOffset keeps a form
    // type already read from being skipped twice.
    if (next > parentEnd || Seek(next, SEEK_SET) < 0) return false;
  }
}

bool RiffReader::Ascend(const ChunkInfo* ck) {
  if (!file_ || !ck) return false;
  int64_t end = int64_t(ck->dataOffset) + int64_t(ck->size) + (ck->size & 1);
  return Seek(end, SEEK_SET) >= 0;
}

}  // namespace plat
