#include "platform/wavetable_synth.h"

#include <algorithm>
#include <cmath>

namespace plat {

namespace {

constexpr int kDrumChannel = 9;
constexpr int kDrumBank = 128;
constexpr uint16_t kNoRpn = 0x3FFF;
// The envelope counts a voice as silent from 96 dB down; decay and release
// times are those of a fall by 100 dB.
constexpr float kSilentCb = 960.0f;
// A voice whose loudest point would come out below this (about 94 dB under
// full scale, under a 16-bit output's last step) has ended: in a dense song
// this frees a quarter of the voices, mostly long releases.
constexpr float kFloorAmp = 2e-5f;
constexpr float kEnvRangeCb = 1000.0f;
// Every voice is scaled by this (and by the 16-bit points' own scale): a
// dense song then sounds a little louder than the same song without reverb
// and chorus through the synthesiser used before, and stays well clear of
// full scale.
constexpr float kMasterGain = 0.25f / 32768.0f;
// Fonts are voiced for players that count the initial attenuation at 0.4 of
// its stated centibels, as the first hardware to play them did.
constexpr float kAttenuationScale = 0.4f;
// Pitch ratios above this are played at it (keeps the kernel's positions in range).
constexpr double kMaxRatio = 63.0;

// The inner loop may read a little past a span's last point.
static_assert(Sf2Font::kSamplePad >= synth::kSpanOverRead + 2);

enum Stage : uint8_t { kDelay, kAttack, kHold, kDecay, kSustain, kRelease };

float CbToAmp(float cb) { return std::exp2(cb * (-1.0f / 60.205999f)); }  // 10^(-cb / 200)

double TimecentsToFrames(int tc, int rate) {
  return std::exp2(std::clamp(tc, -12000, 8000) / 1200.0) * rate;
}

}  // namespace

struct WavetableSynth::Channel {
  uint8_t program = 0, bank = 0, volume = 100, expression = 127, pan = 64;
  uint8_t dataMsb = 2, dataLsb = 0;
  bool sustain = false;
  int bend = 8192;
  int bendRangeCents = 200;
  uint16_t rpn = kNoRpn;
  const Sf2Preset* preset = nullptr;
  float gain = 0;  // volume and expression curves
};

struct WavetableSynth::Voice {
  bool active = false;
  uint8_t channel = 0, key = 0, noteKey = 0;
  uint32_t serial = 0;
  const Sf2Region* region = nullptr;
  uint64_t pos = 0, step = 0;          // 32.32 index into the font's sample data
  uint32_t end = 0, loopStart = 0, loopEnd = 0;
  uint8_t loopMode = 0;                 // 0 none, 1 continuous, 3 until release
  double baseCents = 0, rateRatio = 1;  // pitch without bend; sample rate / output rate
  float gain = 0;                       // attenuation and velocity, times the master gain
  float panL = 0, panR = 0;
  // Envelope.
  Stage stage = kDelay;
  double t = 0;                    // frames into the stage
  double len[4] = {};              // frames of delay, attack, hold, decay
  double releaseFrames = 0;
  float sustainCb = 0, releaseFromCb = 0;
  float endCb = 0;                 // where the envelope takes the voice below kFloorAmp
  bool released = false, held = false, cut = false, ended = false;
  float lastL = 0, lastR = 0;      // gains at the end of the last block
};

WavetableSynth::WavetableSynth(std::shared_ptr<const Sf2Font> font, int sampleRate)
    : font_(std::move(font)),
      rate_(std::max(sampleRate, 1)),
      mix_(synth::ActiveMixSpan()),
      portable_(synth::MixSpanKernel(synth::MixKernel::kPortable)),
      channels_(new Channel[kChannels]),
      voices_(new Voice[kMaxVoices]) {
  SystemReset();
}

WavetableSynth::~WavetableSynth() {
  delete[] channels_;
  delete[] voices_;
}

void WavetableSynth::SystemReset() {
  for (int v = 0; v < kMaxVoices; ++v) voices_[v].cut = true;
  for (int ch = 0; ch < kChannels; ++ch) ResetChannel(ch);
}

void WavetableSynth::ResetChannel(int ch) {
  Channel& c = channels_[ch];
  c = Channel{};
  ResetControllers(ch);
  SelectPreset(ch);
}

void WavetableSynth::ResetControllers(int ch) {
  Channel& c = channels_[ch];
  c.expression = 127;
  c.sustain = false;
  c.bend = 8192;
  c.rpn = kNoRpn;
  float v = c.volume / 127.0f, e = c.expression / 127.0f;
  c.gain = v * v * e * e;
  for (int i = 0; i < kMaxVoices; ++i) {
    Voice& vo = voices_[i];
    if (!vo.active || vo.channel != ch) continue;
    if (vo.held) Release(vo);
    UpdatePitch(vo);
  }
}

void WavetableSynth::SelectPreset(int ch) {
  Channel& c = channels_[ch];
  c.preset = nullptr;
  if (!font_) return;
  int bank = ch == kDrumChannel ? kDrumBank : c.bank;
  c.preset = font_->Find(bank, c.program);
  if (!c.preset) c.preset = bank == kDrumBank ? font_->Find(kDrumBank, 0) : font_->Find(0, c.program);
}

void WavetableSynth::AllSoundOff() {
  for (int ch = 0; ch < kChannels; ++ch) channels_[ch].sustain = false;
  for (int v = 0; v < kMaxVoices; ++v) voices_[v].cut = true;
}

int WavetableSynth::ActiveVoices() const {
  int n = 0;
  for (int v = 0; v < kMaxVoices; ++v) n += voices_[v].active;
  return n;
}

void WavetableSynth::ShortMessage(uint32_t msg) {
  int status = int(msg & 0xFF);
  int ch = status & 0x0F;
  int d1 = int((msg >> 8) & 0x7F), d2 = int((msg >> 16) & 0x7F);
  switch (status & 0xF0) {
    case 0x80: NoteOff(ch, d1); break;
    case 0x90:
      if (d2 == 0)
        NoteOff(ch, d1);
      else
        NoteOn(ch, d1, d2);
      break;
    case 0xB0: ControlChange(ch, d1, d2); break;
    case 0xC0: ProgramChange(ch, d1); break;
    case 0xE0: PitchBend(ch, d1 | d2 << 7); break;
    case 0xF0:
      if (status == 0xFF) SystemReset();
      break;
    default: break;  // key and channel pressure are not used; data bytes alone play nothing
  }
}

void WavetableSynth::SysEx(const uint8_t* d, uint32_t n) {
  if (!d || n < 2 || d[0] != 0xF0) return;
  // GM system on (F0 7E id 09 01 F7), GS reset (F0 41 id 42 12 40 00 7F 00 sum F7),
  // XG system on (F0 43 1n 4C 00 00 7E 00 F7).
  bool gm = n >= 5 && d[1] == 0x7E && d[3] == 0x09 && (d[4] == 0x01 || d[4] == 0x03);
  bool gs = n >= 9 && d[1] == 0x41 && d[3] == 0x42 && d[4] == 0x12 && d[5] == 0x40 && d[6] == 0x00 && d[7] == 0x7F;
  bool xg = n >= 8 && d[1] == 0x43 && (d[2] & 0xF0) == 0x10 && d[3] == 0x4C && d[4] == 0 && d[5] == 0 &&
            d[6] == 0x7E;
  if (gm || gs || xg) SystemReset();
}

void WavetableSynth::ProgramChange(int ch, int program) {
  channels_[ch].program = uint8_t(program);
  SelectPreset(ch);
}

void WavetableSynth::PitchBend(int ch, int value) {
  channels_[ch].bend = value;
  for (int i = 0; i < kMaxVoices; ++i)
    if (voices_[i].active && voices_[i].channel == ch) UpdatePitch(voices_[i]);
}

void WavetableSynth::ControlChange(int ch, int cc, int value) {
  Channel& c = channels_[ch];
  auto eachVoice = [&](auto f) {
    for (int i = 0; i < kMaxVoices; ++i)
      if (voices_[i].active && voices_[i].channel == ch) f(voices_[i]);
  };
  switch (cc) {
    case 0: c.bank = uint8_t(value); break;  // takes effect with the next program change
    case 6:
    case 38:
      (cc == 6 ? c.dataMsb : c.dataLsb) = uint8_t(value);
      if (c.rpn == 0) {
        c.bendRangeCents = c.dataMsb * 100 + c.dataLsb;
        eachVoice([&](Voice& v) { UpdatePitch(v); });
      }
      break;
    case 7:
    case 11: {
      (cc == 7 ? c.volume : c.expression) = uint8_t(value);
      float v = c.volume / 127.0f, e = c.expression / 127.0f;
      c.gain = v * v * e * e;
      break;
    }
    case 10:
      c.pan = uint8_t(value);
      eachVoice([&](Voice& v) { UpdatePan(v); });
      break;
    case 64:
      c.sustain = value >= 64;
      if (!c.sustain) eachVoice([&](Voice& v) {
          if (v.held) Release(v);
        });
      break;
    case 98:
    case 99: c.rpn = kNoRpn; break;  // NRPNs are not used
    case 100: c.rpn = uint16_t((c.rpn & 0x3F80) | value); break;
    case 101: c.rpn = uint16_t((c.rpn & 0x7F) | value << 7); break;
    case 120:  // all sound off
      eachVoice([](Voice& v) { v.cut = true; });
      break;
    case 121: ResetControllers(ch); break;
    case 123:  // all notes off: the pedal still holds them
      eachVoice([&](Voice& v) {
        if (!v.released && !v.cut) {
          if (c.sustain)
            v.held = true;
          else
            Release(v);
        }
      });
      break;
    default: break;
  }
}

void WavetableSynth::NoteOff(int ch, int key) {
  for (int i = 0; i < kMaxVoices; ++i) {
    Voice& v = voices_[i];
    if (!v.active || v.channel != ch || v.noteKey != key || v.released || v.held) continue;
    if (channels_[ch].sustain)
      v.held = true;
    else
      Release(v);
  }
}

void WavetableSynth::Release(Voice& v) {
  if (v.released) return;
  // The release falls from wherever the envelope is now.
  float cb;
  switch (v.stage) {
    case kDelay: cb = kSilentCb; break;
    case kAttack: {
      float amp = v.len[kAttack] > 0 ? float(v.t / v.len[kAttack]) : 1.0f;
      cb = amp > 1e-5f ? std::min(kSilentCb, -200.0f * std::log10(amp)) : kSilentCb;
      break;
    }
    case kHold: cb = 0; break;
    case kDecay: cb = std::min(v.sustainCb, float(kEnvRangeCb * v.t / std::max(v.len[kDecay], 1.0))); break;
    case kSustain: cb = v.sustainCb; break;
    default: return;
  }
  v.released = true;
  v.held = false;
  v.stage = kRelease;
  v.t = 0;
  v.releaseFromCb = cb;
}

void WavetableSynth::UpdatePitch(Voice& v) {
  const Channel& c = channels_[v.channel];
  double cents = v.baseCents + (c.bend - 8192) * c.bendRangeCents / 8192.0;
  double ratio = std::min(std::exp2(cents / 1200.0) * v.rateRatio, kMaxRatio);
  v.step = uint64_t(ratio * 4294967296.0);
}

void WavetableSynth::UpdatePan(Voice& v) {
  // CC10: 0 is hard left, 64 the centre, 127 hard right.
  int cc = channels_[v.channel].pan;
  int pan = std::clamp(v.region->gen[kGenPan] + (cc - 64) * 500 / (cc > 64 ? 63 : 64), -500, 500);
  double angle = (pan + 500) * (M_PI / 2000.0);
  v.panL = float(std::cos(angle));
  v.panR = float(std::sin(angle));
}

WavetableSynth::Voice& WavetableSynth::FreeVoice() {
  Voice* best = nullptr;
  for (int i = 0; i < kMaxVoices; ++i)
    if (!voices_[i].active) return voices_[i];
  // All sounding: the quietest of the voices on their way out, else the oldest.
  float quietest = 2.0f;
  for (int i = 0; i < kMaxVoices; ++i) {
    Voice& v = voices_[i];
    if (!(v.released || v.cut)) continue;
    float level = std::max(v.lastL, v.lastR);
    if (level < quietest) quietest = level, best = &v;
  }
  if (!best) {
    best = &voices_[0];
    for (int i = 1; i < kMaxVoices; ++i)
      if (voices_[i].serial < best->serial) best = &voices_[i];
  }
  best->active = false;
  return *best;
}

void WavetableSynth::NoteOn(int ch, int key, int velocity) {
  Channel& c = channels_[ch];
  if (!c.preset || !font_) return;
  const uint32_t note = ++serial_;
  const Sf2Region* regions = font_->Regions() + c.preset->firstRegion;
  const uint32_t count = font_->SampleCount();
  for (uint32_t r = 0; r < c.preset->regionCount; ++r) {
    const Sf2Region& z = regions[r];
    if (key < z.keyLo || key > z.keyHi || velocity < z.velLo || velocity > z.velHi) continue;
    const int16_t* g = z.gen;
    // A new note of an exclusive class cuts the channel's older ones.
    if (int cls = g[kGenExclusiveClass]) {
      for (int i = 0; i < kMaxVoices; ++i) {
        Voice& o = voices_[i];
        if (o.active && o.channel == ch && o.serial != note && o.region->gen[kGenExclusiveClass] == cls) o.cut = true;
      }
    }
    const Sf2Sample& s = font_->Samples()[z.sample];
    auto at = [&](uint32_t base, int fine, int coarse) {
      int64_t p = int64_t(base) + fine + int64_t(coarse) * 32768;
      return uint32_t(std::clamp<int64_t>(p, 0, count));
    };
    uint32_t start = at(s.start, g[kGenStartOffset], g[kGenStartCoarseOffset]);
    uint32_t end = std::max(start, at(s.end, g[kGenEndOffset], g[kGenEndCoarseOffset]));
    if (end - start < 2) continue;
    uint32_t loopStart = std::clamp(at(s.loopStart, g[kGenLoopStartOffset], g[kGenLoopStartCoarseOffset]), start, end);
    uint32_t loopEnd = std::clamp(at(s.loopEnd, g[kGenLoopEndOffset], g[kGenLoopEndCoarseOffset]), start, end);
    int mode = g[kGenSampleModes] & 3;
    if (mode == 2 || loopEnd <= loopStart) mode = 0;

    Voice& v = FreeVoice();
    v = Voice{};
    v.active = true;
    v.channel = uint8_t(ch);
    v.noteKey = uint8_t(key);
    v.key = g[kGenKeynum] >= 0 && g[kGenKeynum] <= 127 ? uint8_t(g[kGenKeynum]) : uint8_t(key);
    int vel = g[kGenVelocity] >= 1 && g[kGenVelocity] <= 127 ? g[kGenVelocity] : velocity;
    v.serial = note;
    v.region = &z;
    v.pos = uint64_t(start) << 32;
    v.end = end;
    v.loopStart = loopStart;
    v.loopEnd = loopEnd;
    v.loopMode = uint8_t(mode);

    int root = g[kGenOverridingRootKey] >= 0 && g[kGenOverridingRootKey] <= 127 ? g[kGenOverridingRootKey]
               : s.originalPitch <= 127                                          ? s.originalPitch
                                                                                 : 60;
    v.baseCents = double(g[kGenScaleTuning]) * (v.key - root) + 100.0 * g[kGenCoarseTune] + g[kGenFineTune] +
                  s.pitchCorrection;
    v.rateRatio = double(std::clamp<uint32_t>(s.sampleRate, 400, 192000)) / rate_;
    UpdatePitch(v);
    UpdatePan(v);

    // Initial attenuation and the standard velocity curve (40 log10(v / 127) dB).
    float att = float(std::clamp<int>(g[kGenInitialAttenuation], 0, 1440)) * kAttenuationScale;
    float velCb = std::min(kSilentCb, -400.0f * std::log10(vel / 127.0f));
    v.gain = CbToAmp(att + velCb) * kMasterGain;
    v.endCb = std::clamp(200.0f * std::log10(v.gain * 32768.0f / kFloorAmp), 0.0f, kSilentCb);

    v.len[kDelay] = TimecentsToFrames(g[kGenDelayVolEnv], rate_);
    v.len[kAttack] = TimecentsToFrames(g[kGenAttackVolEnv], rate_);
    v.len[kHold] = TimecentsToFrames(g[kGenHoldVolEnv] + g[kGenKeyToVolEnvHold] * (60 - v.key), rate_);
    v.len[kDecay] = TimecentsToFrames(g[kGenDecayVolEnv] + g[kGenKeyToVolEnvDecay] * (60 - v.key), rate_);
    v.releaseFrames = TimecentsToFrames(g[kGenReleaseVolEnv], rate_);
    v.sustainCb = float(std::clamp<int>(g[kGenSustainVolEnv], 0, 1440));
  }
}

namespace {

// Advances the envelope by n frames; answers its amplitude then (0 once it
// has fallen silent, which also ends the voice).
float AdvanceEnvelope(WavetableSynth::Voice& v, double n) {
  while (v.stage < kDecay) {
    double len = v.len[v.stage];
    if (v.t + n < len) {
      v.t += n;
      n = 0;
      break;
    }
    n -= len - v.t;
    v.t = 0;
    v.stage = Stage(v.stage + 1);
  }
  v.t += n;
  float cb;
  switch (v.stage) {
    case kDelay: return 0;
    case kAttack: return float(v.t / v.len[kAttack]);
    case kHold: return 1;
    case kDecay:
      cb = float(kEnvRangeCb * v.t / std::max(v.len[kDecay], 1.0));
      if (cb >= v.sustainCb) {
        cb = v.sustainCb;
        v.stage = kSustain;
      }
      break;
    case kSustain: cb = v.sustainCb; break;
    default: cb = v.releaseFromCb + float(kEnvRangeCb * v.t / std::max(v.releaseFrames, 1.0)); break;
  }
  if (cb >= v.endCb) {
    v.ended = true;
    return 0;
  }
  return CbToAmp(cb);
}

}  // namespace

void WavetableSynth::Render(float* out, int frames) {
  alignas(64) float left[kBlockFrames], right[kBlockFrames];
  while (frames > 0) {
    int n = std::min(frames, kBlockFrames);
    std::fill(left, left + n, 0.0f);
    std::fill(right, right + n, 0.0f);
    RenderBlock(left, right, n);
    for (int i = 0; i < n; ++i) {
      out[2 * i] += left[i];
      out[2 * i + 1] += right[i];
    }
    out += 2 * n;
    frames -= n;
  }
}

void WavetableSynth::RenderBlock(float* left, float* right, int n) {
  for (int i = 0; i < kMaxVoices; ++i) {
    Voice& v = voices_[i];
    if (!v.active) continue;
    RenderVoice(v, left, right, n);
  }
}

void WavetableSynth::RenderVoice(Voice& v, float* left, float* right, int n) {
  // Gains at the block's end: a cut voice fades out within the block.
  float amp = v.cut ? 0.0f : AdvanceEnvelope(v, n) * v.gain * channels_[v.channel].gain;
  float endL = amp * v.panL, endR = amp * v.panR;
  synth::VoiceSpan span{};
  span.step = v.step;
  span.gainL = v.lastL;
  span.gainR = v.lastR;
  span.slopeL = (endL - v.lastL) / float(n);
  span.slopeR = (endR - v.lastR) / float(n);
  const int16_t* data = font_->SampleData();
  int done = 0;
  bool finished = false;
  while (done < n) {
    const bool looping = v.loopMode == 1 || (v.loopMode == 3 && !v.released);
    const uint32_t limit = looping ? v.loopEnd : v.end;
    uint32_t k = uint32_t(v.pos >> 32);
    if (k >= limit) {
      if (!looping) {
        finished = true;
        break;
      }
      uint64_t loopLen = uint64_t(v.loopEnd - v.loopStart) << 32;
      v.pos = (uint64_t(v.loopStart) << 32) + (v.pos - (uint64_t(v.loopStart) << 32)) % loopLen;
      continue;
    }
    span.first = done;
    span.frac = uint32_t(v.pos);
    if (k + 1 < limit) {
      // Frames whose point and neighbour both lie before the limit.
      uint64_t room = (uint64_t(limit - 1) << 32) - v.pos;
      int m = n - done;
      if (uint64_t(m - 1) * v.step >= room) m = int((room + v.step - 1) / std::max<uint64_t>(v.step, 1));
      span.data = data + k;
      span.n = m;
      mix_(span, left, right);
      v.pos += uint64_t(m) * v.step;
      done += m;
    } else {
      // The last point before the limit: its neighbour is the loop start, or
      // silence after the sample's end.
      const int16_t pair[2] = {data[k], looping ? data[v.loopStart] : int16_t(0)};
      span.data = pair;
      span.n = 1;
      portable_(span, left, right);
      v.pos += v.step;
      ++done;
    }
  }
  v.lastL = endL;
  v.lastR = endR;
  if (finished || v.cut || v.ended) v.active = false;
}

}  // namespace plat
