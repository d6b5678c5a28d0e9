#include "platform/sf2_font.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "platform/riff.h"

namespace plat {

namespace {

// The font is parsed from memory (the file is small and read whole), so the
// chunks are walked here rather than through the file-based RiffReader.
struct Chunk {
  uint32_t id = 0;
  const uint8_t* data = nullptr;
  uint32_t size = 0;
};

uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t U32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

// Calls f(chunk) for every chunk in [p, p + size); false when one runs past the end.
template <class F>
bool EachChunk(const uint8_t* p, uint32_t size, F f) {
  uint32_t off = 0;
  while (size - off >= 8) {
    Chunk c{U32(p + off), p + off + 8, U32(p + off + 4)};
    if (c.size > size - off - 8) return false;
    f(c);
    off += 8 + c.size;
    if (c.size & 1) {
      if (off == size) break;  // a missing pad byte at the very end is harmless
      ++off;
    }
  }
  return true;
}

// Every record-list chunk of the preset data, with its record size.
struct Records {
  const uint8_t* data = nullptr;
  uint32_t count = 0;
  const uint8_t* At(uint32_t i) const { return data + size_t(i) * stride; }
  uint32_t stride = 0;
};

bool TakeRecords(const Chunk& c, uint32_t stride, Records* r) {
  if (c.size % stride != 0) return false;
  r->data = c.data;
  r->count = c.size / stride;
  r->stride = stride;
  return true;
}

// Generators that only an instrument zone may set; a preset zone's are ignored.
bool InstrumentOnly(int g) {
  switch (g) {
    case kGenStartOffset: case kGenEndOffset: case kGenLoopStartOffset: case kGenLoopEndOffset:
    case kGenStartCoarseOffset: case kGenEndCoarseOffset: case kGenLoopStartCoarseOffset:
    case kGenKeynum: case kGenVelocity: case kGenLoopEndCoarseOffset: case kGenSampleModes:
    case kGenExclusiveClass: case kGenOverridingRootKey: case kGenSampleId:
      return true;
    default:
      return false;
  }
}

// A zone's generator values as read, with its ranges.
struct Zone {
  int32_t gen[kGenCount];
  uint8_t keyLo = 0, keyHi = 127, velLo = 0, velHi = 127;
};

void Defaults(Zone* z) {
  std::fill(std::begin(z->gen), std::end(z->gen), 0);
  for (int g : {int(kGenDelayVolEnv), int(kGenAttackVolEnv), int(kGenHoldVolEnv), int(kGenDecayVolEnv), int(kGenReleaseVolEnv),
                21, 23, 25, 26, 27, 28, 30})  // every delay and time: 1 ms
    z->gen[g] = -12000;
  z->gen[8] = 13500;  // filter cutoff: open
  z->gen[kGenScaleTuning] = 100;
  z->gen[kGenKeynum] = -1;
  z->gen[kGenVelocity] = -1;
  z->gen[kGenOverridingRootKey] = -1;
}

// Applies the generators gens[first, last) to z (instrument or preset level).
void Apply(Zone* z, const Records& gens, uint32_t first, uint32_t last, bool preset) {
  for (uint32_t i = first; i < last; ++i) {
    const uint8_t* r = gens.At(i);
    uint16_t op = U16(r);
    if (op >= kGenCount) continue;
    if (op == kGenKeyRange) {
      z->keyLo = std::min<uint8_t>(r[2], 127);
      z->keyHi = std::min<uint8_t>(r[3], 127);
    } else if (op == kGenVelRange) {
      z->velLo = std::min<uint8_t>(r[2], 127);
      z->velHi = std::min<uint8_t>(r[3], 127);
    } else if (!(preset && InstrumentOnly(op))) {
      z->gen[op] = int16_t(U16(r + 2));
    }
  }
}

// The last generator of bag b, or -1 when the bag has none.
int LastGen(const Records& bags, const Records& gens, uint32_t b) {
  uint32_t first = U16(bags.At(b)), last = U16(bags.At(b + 1));
  return last > first ? U16(gens.At(last - 1)) : -1;
}

// Bags [first, last) of an item list: every item's bag index lies within the
// bag list (whose last record only closes it) and never goes backwards, and so
// does every bag's generator index.
bool CheckIndices(const Records& items, uint32_t indexAt, const Records& bags, const Records& gens) {
  if (items.count < 2 || bags.count < 1 || gens.count < 1) return false;
  for (uint32_t i = 0; i + 1 < items.count; ++i)
    if (U16(items.At(i) + indexAt) > U16(items.At(i + 1) + indexAt)) return false;
  if (U16(items.At(items.count - 1) + indexAt) > bags.count - 1) return false;
  for (uint32_t b = 0; b + 1 < bags.count; ++b)
    if (U16(bags.At(b)) > U16(bags.At(b + 1))) return false;
  return U16(bags.At(bags.count - 1)) <= gens.count;
}

int16_t Clamp16(int32_t v) { return int16_t(std::clamp<int32_t>(v, -32768, 32767)); }

}  // namespace

std::shared_ptr<const Sf2Font> Sf2Font::Load(const char* path) {
  if (!path) return nullptr;
  FILE* f = std::fopen(path, "rb");
  if (!f) return nullptr;
  // Read whole, in one piece: the file's size first (no font is 2 GiB).
  std::unique_ptr<uint8_t[]> bytes;
  long size = -1;
  if (std::fseek(f, 0, SEEK_END) == 0 && (size = std::ftell(f)) > 0 && size < (1L << 31) &&
      std::fseek(f, 0, SEEK_SET) == 0) {
    bytes.reset(new uint8_t[size_t(size)]);
    if (std::fread(bytes.get(), 1, size_t(size), f) != size_t(size)) size = -1;
  }
  std::fclose(f);
  return size > 0 ? Parse(bytes.get(), size_t(size)) : nullptr;
}

std::shared_ptr<const Sf2Font> Sf2Font::Shared(const char* path) {
  if (!path) return nullptr;
  static std::mutex mu;
  static std::map<std::string, std::weak_ptr<const Sf2Font>> fonts;
  std::lock_guard<std::mutex> lock(mu);
  std::weak_ptr<const Sf2Font>& slot = fonts[path];
  std::shared_ptr<const Sf2Font> font = slot.lock();
  if (!font) slot = font = Load(path);
  return font;
}

std::shared_ptr<const Sf2Font> Sf2Font::Parse(const uint8_t* data, size_t size) {
  if (!data || size < 12 || size > 0xFFFFFFFFu) return nullptr;
  if (U32(data) != FourCC('R', 'I', 'F', 'F') || U32(data + 8) != FourCC('s', 'f', 'b', 'k')) return nullptr;
  uint32_t riffSize = std::min<uint32_t>(U32(data + 4), uint32_t(size - 8));
  if (riffSize < 4) return nullptr;

  Chunk smpl;
  Records phdr, pbag, pgen, inst, ibag, igen, shdr;
  bool ok = true;
  bool have[7] = {};
  ok = EachChunk(data + 12, riffSize - 4, [&](const Chunk& list) {
    if (list.id != FourCC('L', 'I', 'S', 'T') || list.size < 4) return;
    uint32_t type = U32(list.data);
    ok = ok && EachChunk(list.data + 4, list.size - 4, [&](const Chunk& c) {
      if (type == FourCC('s', 'd', 't', 'a') && c.id == FourCC('s', 'm', 'p', 'l')) smpl = c;
      if (type != FourCC('p', 'd', 't', 'a')) return;
      struct {
        uint32_t id, stride;
        Records* r;
      } const lists[] = {{FourCC('p', 'h', 'd', 'r'), 38, &phdr}, {FourCC('p', 'b', 'a', 'g'), 4, &pbag},
                         {FourCC('p', 'g', 'e', 'n'), 4, &pgen},  {FourCC('i', 'n', 's', 't'), 22, &inst},
                         {FourCC('i', 'b', 'a', 'g'), 4, &ibag},  {FourCC('i', 'g', 'e', 'n'), 4, &igen},
                         {FourCC('s', 'h', 'd', 'r'), 46, &shdr}};
      for (int i = 0; i < 7; ++i)
        if (c.id == lists[i].id) {
          ok = ok && TakeRecords(c, lists[i].stride, lists[i].r);
          have[i] = true;
        }
    });
  });
  if (!ok || !smpl.data) return nullptr;
  for (bool h : have)
    if (!h) return nullptr;
  if (!CheckIndices(phdr, 24, pbag, pgen) || !CheckIndices(inst, 20, ibag, igen) || shdr.count < 1) return nullptr;

  auto font = std::make_shared<Sf2Font>();
  font->sampleCount_ = smpl.size / 2;
  font->data_.resize(size_t(font->sampleCount_) + kSamplePad);
  std::memcpy(font->data_.data(), smpl.data, size_t(font->sampleCount_) * 2);

  // Sample headers (the last one only closes the list). ROM samples are not in
  // the file: those become empty.
  for (uint32_t i = 0; i + 1 < shdr.count; ++i) {
    const uint8_t* r = shdr.At(i);
    Sf2Sample s{U32(r + 20), U32(r + 24), U32(r + 28), U32(r + 32), U32(r + 36), r[40], int8_t(r[41])};
    if (U16(r + 44) & 0x8000) s.start = s.end = s.loopStart = s.loopEnd = 0;
    font->samples_.push_back(s);
  }
  const uint32_t sampleHeaders = uint32_t(font->samples_.size());
  const uint32_t instruments = inst.count - 1;

  // Zone pairs looked at in all; bounds the work a hostile font can cause.
  uint64_t budget = uint64_t(kMaxRegions) * 16;
  for (uint32_t p = 0; p + 1 < phdr.count; ++p) {
    const uint8_t* ph = phdr.At(p);
    Sf2Preset preset{U16(ph + 22), U16(ph + 20), uint32_t(font->regions_.size()), 0};
    uint32_t bag0 = U16(ph + 24), bag1 = U16(phdr.At(p + 1) + 24);
    Zone presetGlobal;
    std::fill(std::begin(presetGlobal.gen), std::end(presetGlobal.gen), 0);
    for (uint32_t b = bag0; b < bag1; ++b) {
      uint32_t g0 = U16(pbag.At(b)), g1 = U16(pbag.At(b + 1));
      int last = LastGen(pbag, pgen, b);
      if (last != kGenInstrument) {
        if (b == bag0) Apply(&presetGlobal, pgen, g0, g1, true);
        continue;
      }
      Zone pz = presetGlobal;
      Apply(&pz, pgen, g0, g1, true);
      uint32_t i = U16(pgen.At(g1 - 1) + 2);
      if (i >= instruments) continue;
      uint32_t ib0 = U16(inst.At(i) + 20), ib1 = U16(inst.At(i + 1) + 20);
      Zone instGlobal;
      Defaults(&instGlobal);
      for (uint32_t ib = ib0; ib < ib1; ++ib) {
        if (budget == 0 || font->regions_.size() >= kMaxRegions) break;
        --budget;
        uint32_t h0 = U16(ibag.At(ib)), h1 = U16(ibag.At(ib + 1));
        if (LastGen(ibag, igen, ib) != kGenSampleId) {
          if (ib == ib0) Apply(&instGlobal, igen, h0, h1, false);
          continue;
        }
        Zone iz = instGlobal;
        Apply(&iz, igen, h0, h1, false);
        uint32_t sample = uint16_t(iz.gen[kGenSampleId]);
        if (sample >= sampleHeaders) continue;
        Sf2Region r{};
        r.keyLo = std::max(pz.keyLo, iz.keyLo);
        r.keyHi = std::min(pz.keyHi, iz.keyHi);
        r.velLo = std::max(pz.velLo, iz.velLo);
        r.velHi = std::min(pz.velHi, iz.velHi);
        if (r.keyLo > r.keyHi || r.velLo > r.velHi) continue;
        r.sample = sample;
        for (int g = 0; g < kGenCount; ++g) r.gen[g] = Clamp16(iz.gen[g] + (InstrumentOnly(g) ? 0 : pz.gen[g]));
        font->regions_.push_back(r);
      }
    }
    preset.regionCount = uint32_t(font->regions_.size()) - preset.firstRegion;
    font->presets_.push_back(preset);
  }
  // Sorted for lookup; of two presets with one number the first in the file wins.
  std::stable_sort(font->presets_.begin(), font->presets_.end(), [](const Sf2Preset& a, const Sf2Preset& b) {
    return a.bank != b.bank ? a.bank < b.bank : a.program < b.program;
  });
  return font;
}

const Sf2Preset* Sf2Font::Find(int bank, int program) const {
  auto it = std::lower_bound(presets_.begin(), presets_.end(), std::make_pair(bank, program),
                             [](const Sf2Preset& p, const std::pair<int, int>& k) {
                               return p.bank != k.first ? p.bank < k.first : p.program < k.second;
                             });
  if (it == presets_.end() || it->bank != bank || it->program != program) return nullptr;
  return &*it;
}

}  // namespace plat
