// The WAV reader over RIFF files made by the tests.
#include <gtest/gtest.h>

#include <cstring>

#include "sound/wave_audio_file.h"
#include "tests/sound/sound_fixtures.h"

namespace soundtest {
namespace {

// Each test writes a file into a temporary folder, opens it and compares what Read delivers with
// the PCM bytes that went in. Read takes a position, either a time in milliseconds or one of these
// two special values, and a count that holds the bytes wanted going in and the bytes delivered
// coming out. GetSize reports the bytes still left, so it falls as reads move forward. Open has to
// succeed before Read can deliver anything.
constexpr uint32_t kStart = CQaAudioFile::kFromStart;
constexpr uint32_t kNext = CQaAudioFile::kContinue;

class WaveReader : public ::testing::Test {
 protected:
  // Runs even when an ASSERT ends a test early, so the file is closed before dir_ is destroyed.
  void TearDown() override { reader_.Close(); }
  testutil::TempDir dir_;
  CWaveAudioFile reader_;
};

TEST_F(WaveReader, DeliversPcmFromTheRequestedPosition) {
  std::vector<uint8_t> pcm = ToBytes(Pattern(2 * 44100));  // two seconds
  dir_.Write("two.wav", MakeWav(pcm));
  ASSERT_TRUE(reader_.Open("two.wav"));
  const WAVEFORMATEX* f = reader_.GetFormat();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->formatTag, 1);
  EXPECT_EQ(f->channels, 2);
  EXPECT_EQ(f->samplesPerSec, 44100u);
  EXPECT_EQ(f->avgBytesPerSec, 176400u);
  EXPECT_EQ(f->blockAlign, 4);
  EXPECT_EQ(f->bitsPerSample, 16);
  EXPECT_EQ(reader_.GetSize(), pcm.size());
  EXPECT_EQ(reader_.GetLengthMSec(), 2000u);
  EXPECT_STREQ(reader_.GetName(), "two.wav");

  // Offsets are milliseconds times 176400 / 1000, lowered to a multiple of the 4-byte frame: 1999
  // ms gives 352623.6, hence 352620. The times jump back and forth to show that a timed read does
  // not depend on where the last one stopped.
  struct Case {
    uint32_t position;
    size_t offset;  // where the delivered bytes start in the data
  } cases[] = {
      {kStart, 0}, {1000, 176400}, {3, 528},  // 529.2 bytes, lowered to a whole frame
      {0, 0},      {1999, 352620},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    std::vector<uint8_t> got(400);
    uint32_t n = 400;
    // Near the end the count is cut short: from 352620 only 180 of the 352800 bytes remain.
    uint32_t want = uint32_t(std::min<size_t>(400, pcm.size() - c.offset));
    EXPECT_TRUE(reader_.Read(c.position, got.data(), &n));
    ASSERT_EQ(n, want);
    EXPECT_EQ(0, std::memcmp(got.data(), pcm.data() + c.offset, n));
    EXPECT_EQ(reader_.GetSize(), pcm.size() - c.offset - n);
    // Continues only where two full 400-byte reads fit, which leaves out the 1999 ms case.
    if (c.offset + 800 <= pcm.size()) {
      // Continuing takes the next bytes.
      n = 400;
      EXPECT_TRUE(reader_.Read(kNext, got.data(), &n));
      ASSERT_EQ(n, 400u);
      EXPECT_EQ(0, std::memcmp(got.data(), pcm.data() + c.offset + 400, 400));
    }
  }
  // A time past the end leaves nothing to deliver.
  uint32_t n = 400;
  std::vector<uint8_t> got(400);
  // Running out of data is a success with a count of zero, unlike a failed read, which returns
  // false.
  EXPECT_TRUE(reader_.Read(5000, got.data(), &n));
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(reader_.GetSize(), 0u);
}

TEST_F(WaveReader, SkipsOtherChunksAndKeepsExtraFormatBytes) {
  std::vector<uint8_t> pcm = ToBytes(Pattern(300));
  WavLayout s;
  s.tag = 0x11;
  s.fmtExtra = {4, 0, 0xA1, 0xB2, 0xC3, 0xD4};  // extra size 4, then its bytes
  // An odd-sized chunk is followed by a pad byte.
  s.beforeData = {'L', 'I', 'S', 'T', 5, 0, 0, 0, 'a', 'b', 'c', 'd', 'e', 0,
                  'f', 'a', 'c', 't', 4, 0, 0, 0, 1, 2, 3, 4};
  dir_.Write("adpcm.wav", MakeWav(pcm, s));
  ASSERT_TRUE(reader_.Open("adpcm.wav"));
  const WAVEFORMATEX* f = reader_.GetFormat();
  EXPECT_EQ(f->formatTag, 0x11);
  ASSERT_EQ(f->extraSize, 4);
  // The extra bytes lie directly behind the structure, so the format block must be kept whole, not
  // as a bare WAVEFORMATEX.
  const uint8_t* extra = reinterpret_cast<const uint8_t*>(f) + sizeof(WAVEFORMATEX);
  EXPECT_EQ(std::vector<uint8_t>(extra, extra + 4), (std::vector<uint8_t>{0xA1, 0xB2, 0xC3, 0xD4}));
  std::vector<uint8_t> got(pcm.size());
  uint32_t n = uint32_t(got.size());
  EXPECT_TRUE(reader_.Read(kStart, got.data(), &n));
  EXPECT_EQ(got, pcm);
}

TEST_F(WaveReader, RefusesFilesThatAreNotWaveSound) {
  std::vector<uint8_t> good = MakeWav(ToBytes(Pattern(100)));
  // Overwrites bytes in a copy, so each case has a single defect. The offsets are those of a plain
  // header: RIFF size at 4, fmt size at 16, data id at 36.
  auto with = [&](size_t at, std::vector<uint8_t> bytes) {
    std::vector<uint8_t> f = good;
    std::copy(bytes.begin(), bytes.end(), f.begin() + long(at));
    return f;
  };
  // Leaves 10 of the 16 fmt bytes, which start at offset 20.
  std::vector<uint8_t> cutInFmt(good.begin(), good.begin() + 30);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"not RIFF", with(0, {'R', 'I', 'F', 'X'})},
      {"not WAVE", with(8, {'A', 'V', 'I', ' '})},
      {"no fmt chunk", with(12, {'f', 'm', 't', 'x'})},
      {"fmt shorter than 16", with(16, {15, 0, 0, 0})},
      {"no data chunk", with(36, {'d', 'a', 't', 'x'})},
      {"cut inside fmt", cutInFmt},
      {"RIFF too small to hold fmt", with(4, {8, 0, 0, 0})},
      {"empty", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dir_.Write("bad.wav", c.bytes);
    CWaveAudioFile r;
    EXPECT_FALSE(r.Open("bad.wav"));
    uint32_t n = 16;
    uint8_t buf[16];
    EXPECT_FALSE(r.Read(kStart, buf, &n));
    // A failed read also clears the count, so a caller that looks only at n sees no data.
    EXPECT_EQ(n, 0u);
    r.Close();
  }
  CWaveAudioFile r;
  EXPECT_FALSE(r.Open("missing.wav"));
  r.Close();
}

TEST_F(WaveReader, DataPastTheEndOfTheFileDeliversNothing) {
  std::vector<uint8_t> pcm = ToBytes(Pattern(100));
  WavLayout s;
  // The header claims 1000 bytes more than the file holds. Open and GetSize go by the header; the
  // shortage shows only in Read, which then reports zero bytes, not the part that exists.
  s.dataSizeField = int64_t(pcm.size()) + 1000;
  dir_.Write("lying.wav", MakeWav(pcm, s));
  ASSERT_TRUE(reader_.Open("lying.wav"));
  EXPECT_EQ(reader_.GetSize(), pcm.size() + 1000);
  std::vector<uint8_t> got(pcm.size() + 1000);
  uint32_t n = uint32_t(got.size());
  EXPECT_FALSE(reader_.Read(kStart, got.data(), &n));
  EXPECT_EQ(n, 0u);
}

TEST_F(WaveReader, ZeroBlockAlignmentSeeksWithoutDividing) {
  std::vector<uint8_t> pcm = ToBytes(Pattern(44100));
  WavLayout s;
  s.blockAlign = 0;
  s.avgBytes = 176400;
  dir_.Write("noalign.wav", MakeWav(pcm, s));
  ASSERT_TRUE(reader_.Open("noalign.wav"));
  uint8_t got[8];
  uint32_t n = 8;
  // 3 ms is 529.2 bytes; with no frame size to round to, only the fraction is dropped.
  EXPECT_TRUE(reader_.Read(3, got, &n));  // 529 bytes in, not lowered
  ASSERT_EQ(n, 8u);
  EXPECT_EQ(0, std::memcmp(got, pcm.data() + 529, 8));
}

TEST_F(WaveReader, NullPathReopensTheEarlierFileAndCloseForgetsIt) {
  std::vector<uint8_t> pcm = ToBytes(Pattern(50));
  dir_.Write("re.wav", MakeWav(pcm));
  ASSERT_TRUE(reader_.Open("re.wav"));
  uint8_t buf[40];
  uint32_t n = 40;
  reader_.Read(kStart, buf, &n);
  ASSERT_TRUE(reader_.Open(nullptr));
  // The full size is back although 40 bytes were read, so reopening also rewinds.
  EXPECT_EQ(reader_.GetSize(), pcm.size());
  EXPECT_STREQ(reader_.GetName(), "re.wav");
  EXPECT_TRUE(reader_.Close());
  EXPECT_EQ(reader_.GetName(), nullptr);
  EXPECT_FALSE(reader_.Open(nullptr));
}

}  // namespace
}  // namespace soundtest
