// The mixer's vector kernels against its portable ones: every set must give the
// same float sums, bit for bit, for every sample layout and rate.
#include <gtest/gtest.h>

#if defined(__x86_64__)
#include <cpuid.h>
#endif

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "platform/audio.h"
#include "platform/audio_kernels.h"

namespace soundtest {
namespace {

using plat::MixKernelSet;
namespace mix = plat::mix;

std::vector<MixKernelSet> FastSets() {
  std::vector<MixKernelSet> sets;
  for (MixKernelSet s : {MixKernelSet::kSse2, MixKernelSet::kAvx2, MixKernelSet::kAvx512})
    if (plat::MixKernelSetAvailable(s)) sets.push_back(s);
  return sets;
}

const char* Name(MixKernelSet s) {
  switch (s) {
    case MixKernelSet::kPortable: return "portable";
    case MixKernelSet::kSse2: return "SSE2";
    case MixKernelSet::kAvx2: return "AVX2";
    case MixKernelSet::kAvx512: return "AVX-512";
  }
  return "?";
}

// Random bytes with the extremes of both sample sizes sprinkled in (0, 255;
// -32768 and 32767 as little-endian pairs), plus the pad a ring keeps.
std::vector<uint8_t> Samples(size_t bytes, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> v(bytes + mix::kRingPadBytes);
  for (size_t i = 0; i < bytes; ++i) v[i] = uint8_t(rng());
  const uint8_t extremes[][2] = {{0x00, 0x80}, {0xFF, 0x7F}, {0x00, 0x00}, {0xFF, 0xFF}};
  for (size_t i = 0; i + 1 < bytes; i += 14) std::memcpy(&v[i], extremes[(i / 14) % 4], 2);
  return v;
}

bool SameBits(const std::vector<float>& a, const std::vector<float>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

TEST(MixKernels, EverySetAddsTheSameBitsAsThePortableLoops) {
  // Lengths around the vector widths; steps from a tenth of a frame to the
  // fastest rate, with fractions that do not land on exact halves, and around
  // the widest that a window of 32 frames serves for 16 lanes; gains that
  // silence a side, keep full scale or attenuate unevenly.
  const uint32_t lengths[] = {0, 1, 3, 7, 8, 9, 15, 16, 17, 31, 33, 100, 441};
  constexpr uint64_t kOne = uint64_t(1) << 32;
  const uint64_t steps[] = {kOne,          429496730,     11025 * kOne / 44100, 22050 * kOne / 44100 + 7,
                            6000000011ull, 29 * kOne / 15, 2 * kOne,             200000 * kOne / 44100};
  struct Gains {
    float l, r;
  } gains[] = {{1.f / 32768.f, 1.f / 32768.f}, {0.f, 1.f / 128.f}, {0.37f / 32768.f, 0.f}, {3.1e-5f, 1.7e-6f}};
  const uint32_t kFrames = 3000;  // frames in the fixture ring
  const mix::Kernels& portable = plat::MixKernelsOf(MixKernelSet::kPortable);
  for (MixKernelSet set : FastSets()) {
    const mix::Kernels& fast = plat::MixKernelsOf(set);
    for (int layout = 0; layout < mix::kLayouts; ++layout) {
      const uint32_t frameBytes = uint32_t((layout >= mix::k16Mono ? 2 : 1) * (layout % 2 ? 2 : 1));
      const std::vector<uint8_t> ring = Samples(size_t(kFrames) * frameBytes, 17u + uint32_t(layout));
      for (uint32_t n : lengths)
        for (const Gains& g : gains) {
          SCOPED_TRACE(testing::Message() << Name(set) << ", layout " << layout << ", " << n << " frames, gains "
                                          << g.l << "/" << g.r);
          // Whatever the output held before is summed onto, not replaced.
          std::vector<float> want(2 * size_t(n) + 8, 0.25f), got = want;
          const uint32_t first = 5 + n % 3;  // an odd starting frame
          portable.direct[layout](ring.data() + first * frameBytes, want.data(), g.l, g.r, n);
          fast.direct[layout](ring.data() + first * frameBytes, got.data(), g.l, g.r, n);
          EXPECT_TRUE(SameBits(want, got)) << "same rate";
          for (uint64_t step : steps) {
            // Start on a fraction: in the ring's first frame, and far enough in
            // that the last frame read is the ring's second last.
            const uint64_t last = (uint64_t(kFrames - 2) << 32) + 0xFFFFFFFFull;
            for (uint64_t pos : {uint64_t(0x9E3779B9), n ? last - uint64_t(n - 1) * step : 12345}) {
              std::vector<float> w(2 * size_t(n) + 8, -0.5f), f = w;
              const uint64_t endW = portable.interp[layout](ring.data(), w.data(), pos, step, n, g.l, g.r);
              const uint64_t endF = fast.interp[layout](ring.data(), f.data(), pos, step, n, g.l, g.r);
              EXPECT_EQ(endW, endF) << "step " << step << " from " << pos;
              EXPECT_TRUE(SameBits(w, f)) << "step " << step << " from " << pos;
            }
          }
        }
    }
  }
}

TEST(MixKernels, EverySetConvertsDecodedSoundToTheSameSixteenBits) {
  // Ties on both sides of zero, the edges of the clip, values far past it (also
  // past 32 bits) and NaN, in runs of every length around the vector width.
  std::vector<float> values = {0.f, -0.f, 0.5f / 32768, -0.5f / 32768, 1.5f / 32768, -2.5f / 32768,
                               1.f, -1.f, 32767.5f / 32768, -32768.5f / 32768, 1.0001f, -1.0001f,
                               65535.f, 65536.f, -65536.f, 1e30f, -1e30f, std::nanf("")};
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> loud(-1.2f, 1.2f);
  while (values.size() < 64) values.push_back(loud(rng));
  const mix::Kernels& portable = plat::MixKernelsOf(MixKernelSet::kPortable);
  for (MixKernelSet set : FastSets())
    for (int channels : {1, 2, 3})
      for (uint32_t frames : {0u, 1u, 7u, 8u, 9u, 17u, 21u}) {
        SCOPED_TRACE(testing::Message() << Name(set) << ", " << channels << " channels, " << frames << " frames");
        std::vector<const float*> planes;
        for (int c = 0; c < channels; ++c) planes.push_back(values.data() + 13 * c);
        std::vector<int16_t> want(size_t(channels) * frames + 1, 77), got = want;
        portable.toPcm16(planes.data(), channels, frames, want.data());
        plat::MixKernelsOf(set).toPcm16(planes.data(), channels, frames, got.data());
        EXPECT_EQ(want, got);
      }
  // The portable rounding itself, on the cases that tell one rounding from
  // another; 65536 is 2^31 once scaled, the first value too large.
  const float* one[1] = {values.data()};
  std::vector<int16_t> first(18);
  portable.toPcm16(one, 1, 18, first.data());
  EXPECT_EQ(first, (std::vector<int16_t>{0, 0, 0, 0, 2, -2, 32767, -32768, 32767, -32768, 32767, -32768, 32767,
                                         -32768, -32768, -32768, -32768, -32768}));
}

#if defined(__x86_64__)
// Whether the processor reports the upper bits of vector registers 0 to 15 as
// in use (those the SSE instructions share; registers 16 to 31 do not matter).
bool UpperStateInUse() {
  uint32_t eax = 0, edx = 0;
  asm volatile("xgetbv" : "=a"(eax), "=d"(edx) : "c"(1));
  return (eax & (1u << 2 | 1u << 6)) != 0;
}

// Whether the processor can report it: XGETBV(1) exists, and its answer tells
// dirty upper halves from clear ones.
bool CanTellUpperState() {
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (!__get_cpuid_count(0xD, 1, &a, &b, &c, &d) || !(a & (1u << 2))) return false;
  if (!__builtin_cpu_supports("avx")) return false;
  const float ones[8] = {1, 1, 1, 1, 1, 1, 1, 1};
  asm volatile("vmovups %0, %%ymm8" : : "m"(ones) : "xmm8");
  const bool dirty = UpperStateInUse();
  asm volatile("vzeroupper" : : : "xmm8");
  return dirty && !UpperStateInUse();
}

TEST(MixKernels, EveryKernelLeavesTheUpperHalvesOfTheVectorRegistersClear) {
  // The SSE code that runs after a kernel (the output conversion, the Ogg
  // decoder on the same thread) slows to about half its speed while the upper
  // halves are in use, so every kernel must clear them, also one that ends in
  // the portable loop for its last frames.
  if (!CanTellUpperState()) GTEST_SKIP() << "the processor does not report its vector state";
  std::vector<uint8_t> ring = Samples(4 * 200, 3);
  std::vector<float> out(2 * 64);
  for (MixKernelSet set : FastSets()) {
    const mix::Kernels& k = plat::MixKernelsOf(set);
    for (int layout = 0; layout < mix::kLayouts; ++layout) {
      k.direct[layout](ring.data(), out.data(), 0.5f, 0.5f, 37);
      EXPECT_FALSE(UpperStateInUse()) << Name(set) << ", layout " << layout << ", same rate";
      k.interp[layout](ring.data(), out.data(), 12345, uint64_t(1) << 31, 37, 0.5f, 0.5f);
      EXPECT_FALSE(UpperStateInUse()) << Name(set) << ", layout " << layout << ", resampled";
    }
    const float* planes[2] = {out.data(), out.data() + 64};
    std::vector<int16_t> pcm(2 * 37);
    k.toPcm16(planes, 2, 37, pcm.data());
    EXPECT_FALSE(UpperStateInUse()) << Name(set) << ", conversion";
  }
}
#endif

TEST(MixKernels, TheMixerGivesTheSameBitsWithEverySet) {
  // Sounds of every layout, at and off the device rate, looping and playing
  // once, at full volume, silent and panned to either side: the mixer's own
  // loop around the kernels (the end of a sound, the wrap of a looping one,
  // a resampled sound's last frame) must not depend on the set either.
  plat::SetAudioManualPull(true);
  plat::AudioDevice* device = plat::AudioDevice::Create();
  ASSERT_NE(device, nullptr);
  struct Voice {
    uint16_t channels, bits;
    uint32_t rate, frames;
    bool loop;
    int32_t volume, pan;
  } voices[] = {
      {2, 16, 44100, 997, true, 0, 0},         {1, 16, 44100, 523, false, -600, 2500},
      {2, 8, 44100, 301, true, -10000, 0},     {1, 8, 44100, 77, true, 0, -10000},
      {2, 16, 22050, 613, true, -1200, 10000}, {1, 16, 48000, 1201, false, 0, 0},
      {2, 8, 11025, 45, true, -300, -4000},    {1, 8, 8000, 333, false, -50, 700},
      {1, 16, 200000, 2999, true, 0, 0},       {2, 16, 100, 5, true, 0, 0},
  };
  std::vector<plat::SoundBuffer*> buffers;
  for (size_t v = 0; v < std::size(voices); ++v) {
    const Voice& c = voices[v];
    const uint16_t align = uint16_t(c.channels * c.bits / 8);
    plat::WaveFormat f{plat::WAVE_FORMAT_PCM, c.channels, c.rate, c.rate * align, align, c.bits, 0};
    plat::BufferDesc d;
    d.flags = plat::SB_STATIC;
    d.bufferBytes = c.frames * align;
    d.format = &f;
    plat::SoundBuffer* b = device->CreateSoundBuffer(d);
    ASSERT_NE(b, nullptr) << v;
    std::vector<uint8_t> pcm = Samples(d.bufferBytes, 100u + uint32_t(v));
    void* p1;
    uint32_t n1;
    ASSERT_TRUE(b->Lock(0, d.bufferBytes, &p1, &n1, nullptr, nullptr));
    std::memcpy(p1, pcm.data(), n1);
    ASSERT_TRUE(b->Unlock(p1, n1, nullptr, 0));
    ASSERT_TRUE(b->SetVolume(c.volume));
    ASSERT_TRUE(b->SetPan(c.pan));
    buffers.push_back(b);
  }
  auto mixWith = [&](MixKernelSet set) {
    plat::UseMixKernelSet(set);
    EXPECT_EQ(plat::ActiveMixKernelSet(), set);
    for (size_t v = 0; v < buffers.size(); ++v) {
      EXPECT_TRUE(buffers[v]->SetCurrentPosition(0));
      EXPECT_TRUE(buffers[v]->Play(voices[v].loop ? uint32_t(plat::SB_PLAY_LOOPING) : 0u));
    }
    // Uneven pulls, one across a mixing chunk.
    std::vector<float> out(2 * 6000);
    size_t at = 0;
    for (int n : {1, 7, 441, 1500, 16, 2035, 2000}) {
      plat::MixAudioFloat(out.data() + 2 * at, n);
      at += size_t(n);
    }
    return out;
  };
  const std::vector<float> want = mixWith(MixKernelSet::kPortable);
  for (MixKernelSet set : FastSets()) EXPECT_TRUE(SameBits(want, mixWith(set))) << Name(set);
  plat::UseMixKernelSet(MixKernelSet::kAvx512);
  for (plat::SoundBuffer* b : buffers) b->Release();
  device->Release();
}

}  // namespace
}  // namespace soundtest
