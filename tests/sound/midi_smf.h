// Standard MIDI Files built byte by byte for the reader and sequencer tests,
// and a buffer that ends right at a protected page, so that a read past the
// end of an image crashes the test instead of passing unnoticed.
#pragma once
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace miditest {

inline void PutVarLen(std::vector<uint8_t>& out, uint32_t v) {
  uint8_t tmp[4];
  int n = 0;
  do {
    tmp[n++] = uint8_t(v & 0x7F);
    v >>= 7;
  } while (v && n < 4);
  for (int i = n - 1; i >= 0; --i) out.push_back(uint8_t(tmp[i] | (i ? 0x80 : 0)));
}

inline void PutBig(std::vector<uint8_t>& out, uint32_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(uint8_t(v >> (8 * i)));
}

// A track's event bytes.
struct Track {
  std::vector<uint8_t> bytes;

  // A delta time followed by raw event bytes (status optional: running status).
  Track& Ev(uint32_t delta, std::initializer_list<uint8_t> raw) {
    PutVarLen(bytes, delta);
    bytes.insert(bytes.end(), raw);
    return *this;
  }
  Track& Meta(uint32_t delta, uint8_t type, const std::vector<uint8_t>& data) {
    PutVarLen(bytes, delta);
    bytes.push_back(0xFF);
    bytes.push_back(type);
    PutVarLen(bytes, uint32_t(data.size()));
    bytes.insert(bytes.end(), data.begin(), data.end());
    return *this;
  }
  Track& Tempo(uint32_t delta, uint32_t usPerQuarter) {
    return Meta(delta, 0x51, {uint8_t(usPerQuarter >> 16), uint8_t(usPerQuarter >> 8), uint8_t(usPerQuarter)});
  }
  // status 0xF0 or 0xF7, then the length and the data as given.
  Track& SysEx(uint32_t delta, uint8_t status, const std::vector<uint8_t>& data) {
    PutVarLen(bytes, delta);
    bytes.push_back(status);
    PutVarLen(bytes, uint32_t(data.size()));
    bytes.insert(bytes.end(), data.begin(), data.end());
    return *this;
  }
  Track& End(uint32_t delta = 0) { return Meta(delta, 0x2F, {}); }
  Track& Raw(std::initializer_list<uint8_t> raw) {
    bytes.insert(bytes.end(), raw);
    return *this;
  }
};

// "MTrk", length (the real one unless given), events.
inline std::vector<uint8_t> Chunk(const Track& t, int64_t lengthField = -1) {
  std::vector<uint8_t> out = {'M', 'T', 'r', 'k'};
  PutBig(out, lengthField < 0 ? uint32_t(t.bytes.size()) : uint32_t(lengthField), 4);
  out.insert(out.end(), t.bytes.begin(), t.bytes.end());
  return out;
}

struct Header {
  uint32_t length = 6;
  uint16_t format = 1;
  int trackCount = -1;  // -1: the number of tracks given
  uint16_t division = 500;
};

inline std::vector<uint8_t> Smf(const Header& h, const std::vector<Track>& tracks) {
  std::vector<uint8_t> out = {'M', 'T', 'h', 'd'};
  PutBig(out, h.length, 4);
  PutBig(out, h.format, 2);
  PutBig(out, h.trackCount < 0 ? uint32_t(tracks.size()) : uint32_t(h.trackCount), 2);
  PutBig(out, h.division, 2);
  for (const Track& t : tracks) {
    std::vector<uint8_t> c = Chunk(t);
    out.insert(out.end(), c.begin(), c.end());
  }
  return out;
}

// With division 500 at the starting 120 beats per minute one tick is one ms.
inline std::vector<uint8_t> Smf0(const Track& t, uint16_t division = 500) {
  Header h;
  h.format = 0;
  h.division = division;
  return Smf(h, {t});
}

// The bytes copied so that they end exactly where an inaccessible page begins.
class GuardedBytes {
 public:
  explicit GuardedBytes(const std::vector<uint8_t>& bytes) {
    page_ = size_t(sysconf(_SC_PAGESIZE));
    size_t dataPages = (bytes.size() + page_ - 1) / page_ + 1;
    total_ = (dataPages + 1) * page_;
    void* m = mmap(nullptr, total_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    base_ = static_cast<uint8_t*>(m == MAP_FAILED ? nullptr : m);
    if (!base_) return;
    uint8_t* guard = base_ + dataPages * page_;
    mprotect(guard, page_, PROT_NONE);
    data_ = guard - bytes.size();
    if (!bytes.empty()) std::memcpy(data_, bytes.data(), bytes.size());
    size_ = bytes.size();
  }
  ~GuardedBytes() {
    if (base_) munmap(base_, total_);
  }
  GuardedBytes(const GuardedBytes&) = delete;
  GuardedBytes& operator=(const GuardedBytes&) = delete;
  const uint8_t* data() const { return data_; }
  size_t size() const { return size_; }

 private:
  size_t page_ = 0, total_ = 0, size_ = 0;
  uint8_t* base_ = nullptr;
  uint8_t* data_ = nullptr;
};

}  // namespace miditest
