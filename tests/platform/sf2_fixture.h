// Soundfonts built byte by byte for the synthesiser tests (and the fuzz
// target's seeds): samples, instruments with zones, presets with zones, each
// zone a list of generators.
#pragma once
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace sf2test {

struct Gen {
  uint16_t op;
  uint16_t amount;
};
inline Gen G(uint16_t op, int value) { return {op, uint16_t(int16_t(value))}; }
inline Gen Range(uint16_t op, int lo, int hi) { return {op, uint16_t(lo | hi << 8)}; }

using Zone = std::vector<Gen>;

struct Preset {
  uint16_t bank, program;
  std::vector<Zone> zones;
};

class FontBuilder {
 public:
  // Adds a sample (followed by 46 zero points, as fonts store them); loop
  // points are relative to its first point. Answers its index.
  uint16_t AddSample(const std::vector<int16_t>& points, uint32_t loopStart, uint32_t loopEnd, uint32_t rate = 44100,
                     uint8_t pitch = 60) {
    uint32_t start = uint32_t(data_.size());
    data_.insert(data_.end(), points.begin(), points.end());
    data_.insert(data_.end(), 46, 0);
    samples_.push_back({start, start + uint32_t(points.size()), start + loopStart, start + loopEnd, rate, pitch});
    return uint16_t(samples_.size() - 1);
  }
  // Adds an instrument of these zones (a zone without a sample first is global).
  uint16_t AddInstrument(std::vector<Zone> zones) {
    instruments_.push_back(std::move(zones));
    return uint16_t(instruments_.size() - 1);
  }
  void AddPreset(Preset p) { presets_.push_back(std::move(p)); }

  std::vector<uint8_t> Build() const {
    std::vector<uint8_t> smpl(data_.size() * 2);
    std::memcpy(smpl.data(), data_.data(), smpl.size());
    std::vector<uint8_t> phdr, pbag, pmod(10, 0), pgen, inst, ibag, imod(10, 0), igen, shdr;
    auto zones = [](const std::vector<Zone>& zs, std::vector<uint8_t>& bag, std::vector<uint8_t>& gen) {
      for (const Zone& z : zs) {
        Put(bag, uint32_t(gen.size() / 4), 2);
        Put(bag, 0, 2);
        for (const Gen& g : z) {
          Put(gen, g.op, 2);
          Put(gen, g.amount, 2);
        }
      }
    };
    for (const Preset& p : presets_) {
      Name(phdr, "preset");
      Put(phdr, p.program, 2);
      Put(phdr, p.bank, 2);
      Put(phdr, uint32_t(pbag.size() / 4), 2);
      Put(phdr, 0, 12);
      zones(p.zones, pbag, pgen);
    }
    Name(phdr, "EOP");
    Put(phdr, 0, 4);
    Put(phdr, uint32_t(pbag.size() / 4), 2);
    Put(phdr, 0, 12);
    Put(pbag, uint32_t(pgen.size() / 4), 2);
    Put(pbag, 0, 2);
    Put(pgen, 0, 4);
    for (const auto& i : instruments_) {
      Name(inst, "instrument");
      Put(inst, uint32_t(ibag.size() / 4), 2);
      zones(i, ibag, igen);
    }
    Name(inst, "EOI");
    Put(inst, uint32_t(ibag.size() / 4), 2);
    Put(ibag, uint32_t(igen.size() / 4), 2);
    Put(ibag, 0, 2);
    Put(igen, 0, 4);
    for (const auto& s : samples_) {
      Name(shdr, "sample");
      for (uint32_t v : {s.start, s.end, s.loopStart, s.loopEnd, s.rate}) Put(shdr, v, 4);
      shdr.push_back(s.pitch);
      shdr.push_back(0);
      Put(shdr, 0, 2);
      Put(shdr, 1, 2);  // mono
    }
    Name(shdr, "EOS");
    Put(shdr, 0, 26);

    std::vector<uint8_t> info = List("INFO", {Chunk("ifil", {2, 0, 1, 0})});
    std::vector<uint8_t> sdta = List("sdta", {Chunk("smpl", smpl)});
    std::vector<uint8_t> pdta =
        List("pdta", {Chunk("phdr", phdr), Chunk("pbag", pbag), Chunk("pmod", pmod), Chunk("pgen", pgen),
                      Chunk("inst", inst), Chunk("ibag", ibag), Chunk("imod", imod), Chunk("igen", igen),
                      Chunk("shdr", shdr)});
    std::vector<uint8_t> body = {'s', 'f', 'b', 'k'};
    for (const auto* part : {&info, &sdta, &pdta}) body.insert(body.end(), part->begin(), part->end());
    return Chunk("RIFF", body);
  }

  static void Put(std::vector<uint8_t>& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(i < 4 ? uint8_t(v >> (8 * i)) : 0);
  }

 private:
  struct Sample {
    uint32_t start, end, loopStart, loopEnd, rate;
    uint8_t pitch;
  };
  static void Name(std::vector<uint8_t>& out, const char* name) {
    char n[20] = {};
    std::strncpy(n, name, 19);
    out.insert(out.end(), n, n + 20);
  }
  static std::vector<uint8_t> Chunk(const char* id, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> c(id, id + 4);
    Put(c, uint32_t(data.size()), 4);
    c.insert(c.end(), data.begin(), data.end());
    if (data.size() & 1) c.push_back(0);
    return c;
  }
  static std::vector<uint8_t> List(const char* type, std::vector<std::vector<uint8_t>> chunks) {
    std::vector<uint8_t> body(type, type + 4);
    for (const auto& c : chunks) body.insert(body.end(), c.begin(), c.end());
    return Chunk("LIST", body);
  }

  std::vector<int16_t> data_;
  std::vector<Sample> samples_;
  std::vector<std::vector<Zone>> instruments_;
  std::vector<Preset> presets_;
};

// `count` points of a sine of `period` points at amplitude 16000.
inline std::vector<int16_t> Sine(int count, int period) {
  std::vector<int16_t> v(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) v[size_t(i)] = int16_t(std::lround(16000 * std::sin(2 * M_PI * i / period)));
  return v;
}

// Generator numbers the fixtures use.
enum : uint16_t {
  kPan = 17,
  kAttack = 34,
  kHold = 35,
  kDecay = 36,
  kSustain = 37,
  kRelease = 38,
  kInstrument = 41,
  kKeyRange = 43,
  kVelRange = 44,
  kCoarseTune = 51,
  kSampleId = 53,
  kSampleModes = 54,
  kExclusiveClass = 57,
  kRootKey = 58,
};

// Programs of the test font (bank 0) and its drum kit (bank 128, program 0).
enum : uint8_t {
  kLooped = 0,       // a sine of period 100 at 44.1 kHz looped: 441 Hz at key 60
  kOneShot = 1,      // the same sine, 500 points, no loop
  kOctaveUp = 2,     // the looped instrument with the preset a coarse +12 on top
  kUntilRelease = 3, // looped until release, then plays out its 600-point tail (1 s release)
};

// Timecents of a time in seconds.
inline int Timecents(double seconds) { return int(std::lround(1200 * std::log2(seconds))); }

inline std::vector<uint8_t> TestFont() {
  FontBuilder b;
  uint16_t looped = b.AddSample(Sine(2000, 100), 1000, 1900);
  uint16_t once = b.AddSample(Sine(500, 100), 0, 0);
  uint16_t tail = b.AddSample(Sine(1600, 100), 500, 1000);
  // Global zones carry the loop and the release; the local ones name the sample.
  uint16_t tone = b.AddInstrument({{G(kSampleModes, 1), G(kRelease, Timecents(0.05))}, {G(kSampleId, looped)}});
  uint16_t shot = b.AddInstrument({{G(kSampleId, once)}});
  uint16_t untilRelease = b.AddInstrument({{G(kSampleModes, 3), G(kRelease, Timecents(1.0)), G(kSampleId, tail)}});
  // Drums: two hi-hats of one exclusive class, and a kick.
  uint16_t kit = b.AddInstrument({{G(kSampleModes, 1)},
                                  {Range(kKeyRange, 42, 42), G(kExclusiveClass, 1), G(kSampleId, looped)},
                                  {Range(kKeyRange, 46, 46), G(kExclusiveClass, 1), G(kSampleId, looped)},
                                  {Range(kKeyRange, 36, 36), G(kSampleId, looped)}});
  b.AddPreset({0, kLooped, {{G(kInstrument, tone)}}});
  b.AddPreset({0, kOneShot, {{G(kInstrument, shot)}}});
  b.AddPreset({0, kOctaveUp, {{G(kCoarseTune, 12)}, {G(kInstrument, tone)}}});
  b.AddPreset({0, kUntilRelease, {{G(kInstrument, untilRelease)}}});
  b.AddPreset({128, 0, {{G(kInstrument, kit)}}});
  return b.Build();
}

}  // namespace sf2test
