// The Ogg Vorbis reader against libvorbisfile's own decoding of the same file.
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <cstring>

#include "sound/ogg_audio_file.h"
#include "tests/sound/sound_fixtures.h"

namespace soundtest {
namespace {

// Compares COggAudioFile with the PCM that DecodeOgg gets from the same file, byte for byte where
// sound is checked. Before each test the fixture writes tone.ogg and mono.ogg to a temporary
// folder and keeps the decoded bytes of tone.ogg in ref_. The tests read from kStart, kNext or a
// time, and check the count written back as well as the returned bool. The failure and reopening
// tests also compare the number of open descriptors before and after.
constexpr uint32_t kStart = CQaAudioFile::kFromStart;
constexpr uint32_t kNext = CQaAudioFile::kContinue;

// The raw count includes ".", ".." and the descriptor opendir itself holds, so one value means
// little; the tests compare two calls, where these extras cancel out.
int OpenDescriptors() {
  int n = 0;
  if (DIR* d = opendir("/proc/self/fd")) {
    while (readdir(d)) ++n;
    closedir(d);
  }
  return n;
}

class OggReader : public ::testing::Test {
 protected:
  void SetUp() override {
    // Static, so the encoder runs once per process and later tests write the same bytes again.
    static const std::vector<uint8_t> stereo = EncodeOgg(Tones(44100), 2, 44100);
    static const std::vector<uint8_t> mono = [] {
      // Tones returns interleaved stereo, so the even indices are the left channel; 11025 frames
      // at 22050 Hz make half a second.
      std::vector<int16_t> both = Tones(11025, 22050), left;
      for (size_t i = 0; i < both.size(); i += 2) left.push_back(both[i]);
      return EncodeOgg(left, 1, 22050);
    }();
    dir_.Write("tone.ogg", stereo);
    dir_.Write("mono.ogg", mono);
    ref_ = ToBytes(DecodeOgg("tone.ogg"));
    // A floor for the offsets used below: the furthest fixed comparison ends at byte 22050 * 4 +
    // 4000 = 92200.
    ASSERT_GT(ref_.size(), 100000u);
  }
  void TearDown() override { reader_.Close(); }
  testutil::TempDir dir_;
  std::vector<uint8_t> ref_;
  COggAudioFile reader_;
};

TEST_F(OggReader, ReportsSixteenBitPcmOfTheStream) {
  ASSERT_TRUE(reader_.Open("tone.ogg"));
  const WAVEFORMATEX* f = reader_.GetFormat();
  EXPECT_EQ(f->formatTag, 1);
  EXPECT_EQ(f->channels, 2);
  EXPECT_EQ(f->samplesPerSec, 44100u);
  EXPECT_EQ(f->bitsPerSample, 16);
  EXPECT_EQ(f->blockAlign, 4);
  EXPECT_EQ(f->avgBytesPerSec, 176400u);
  EXPECT_NEAR(double(reader_.GetSize()), double(ref_.size()), 4.0);
  EXPECT_NEAR(double(reader_.GetLengthMSec()), 1000.0, 1.0);

  COggAudioFile mono;
  ASSERT_TRUE(mono.Open("mono.ogg"));
  EXPECT_EQ(mono.GetFormat()->channels, 1);
  EXPECT_EQ(mono.GetFormat()->blockAlign, 2);
  EXPECT_EQ(mono.GetFormat()->avgBytesPerSec, 44100u);
  EXPECT_TRUE(mono.Close());
}

TEST_F(OggReader, ReadsMatchTheDecodedStreamAndStopAtItsEnd) {
  ASSERT_TRUE(reader_.Open("tone.ogg"));
  std::vector<uint8_t> got(ref_.size() + 200000);
  uint32_t n = 70000;
  EXPECT_TRUE(reader_.Read(kStart, got.data(), &n));
  ASSERT_EQ(n, 70000u);
  // Past the end: the rest is delivered and the answer is false.
  uint32_t rest = uint32_t(ref_.size());
  // Asks for ref_.size() bytes when 70000 fewer remain, so the reader has to shorten the count
  // itself.
  EXPECT_FALSE(reader_.Read(kNext, got.data() + 70000, &rest));
  EXPECT_EQ(70000u + rest, ref_.size());
  got.resize(ref_.size());
  EXPECT_TRUE(got == ref_);
  uint32_t none = 100;
  EXPECT_FALSE(reader_.Read(kNext, got.data(), &none));
  EXPECT_EQ(none, 0u);

  // A time seeks; the start rewinds.
  struct Case {
    // Times are in milliseconds: 500 ms at 44100 Hz is frame 22050, byte 88200. The first seek
    // follows a read that ran dry, so it must also revive an ended stream.
    uint32_t position;
    size_t offset;
  } cases[] = {{500, 22050 * 4}, {kStart, 0}, {250, 11025 * 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    std::vector<uint8_t> part(4000);
    uint32_t m = 4000;
    EXPECT_TRUE(reader_.Read(c.position, part.data(), &m));
    ASSERT_EQ(m, 4000u);
    EXPECT_EQ(0, std::memcmp(part.data(), ref_.data() + c.offset, 4000));
  }
}

TEST_F(OggReader, PiecesOfAnySizeGiveTheBitsOfTheLibrarysOwnSixteenBitReads) {
  // A full-scale square wave decodes past full scale (so the conversion clips),
  // and a mono stream has two-byte frames. Read in uneven pieces, the first
  // not a whole number of frames: that one ends at its last whole frame.
  std::vector<int16_t> square(2 * 30000);
  for (size_t i = 0; i < square.size(); ++i) square[i] = (i / 2 / 37) % 2 ? 32767 : -32768;
  dir_.Write("loud.ogg", EncodeOgg(square, 2, 44100));
  struct Case {
    const char* file;
    uint32_t frameBytes;
  } cases[] = {{"loud.ogg", 4}, {"mono.ogg", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::vector<uint8_t> want = ToBytes(DecodeOgg(c.file));
    ASSERT_GT(want.size(), 10000u);
    if (c.frameBytes == 4) {
      const std::vector<int16_t> s = ToSamples(want);
      ASSERT_NE(std::count(s.begin(), s.end(), int16_t(32767)), 0) << "the fixture clips";
    }
    COggAudioFile r;
    ASSERT_TRUE(r.Open(c.file));
    std::vector<uint8_t> got(want.size() + 64);
    // 4005 bytes: the odd byte completes neither a 4-byte nor a 2-byte frame, so both files must
    // give 4004.
    uint32_t n = 4 * 1001 + 1;
    r.Read(kStart, got.data(), &n);
    EXPECT_EQ(n, 4004u);
    size_t at = n;
    for (uint32_t piece : {1u, 4u, 7777u, 3u, 100000u, 0u, 40000u}) {
      uint32_t m = std::min<uint32_t>(piece, uint32_t(got.size() - at));
      r.Read(kNext, got.data() + at, &m);
      // Advancing by the delivered count, not the requested one, keeps got contiguous when a piece
      // is cut to whole frames.
      at += m;
    }
    while (at < want.size()) {  // the rest in whole frames
      uint32_t m = uint32_t(got.size() - at);
      r.Read(kNext, got.data() + at, &m);
      // A reader that runs dry too early ends the loop here, and the comparison below then fails
      // on size instead of the test hanging.
      if (m == 0) break;
      at += m;
    }
    got.resize(at);
    EXPECT_TRUE(got == want);
    EXPECT_TRUE(r.Close());
  }
}

TEST_F(OggReader, RefusesWhatDoesNotDecodeAndLeaksNoFile) {
  std::vector<uint8_t> good = EncodeOgg(Tones(4410), 2, 44100);
  std::vector<uint8_t> headerOnly(good.begin(), good.begin() + 60);
  std::vector<uint8_t> flipped = good;
  for (size_t i = 0; i < 200 && i < flipped.size(); ++i) flipped[i] ^= 0x5A;
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"noise", ToBytes(Pattern(1000))},
      {"cut in the headers", headerOnly},
      {"damaged headers", flipped},
      {"empty", {}},
  };
  int before = OpenDescriptors();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dir_.Write("bad.ogg", c.bytes);
    // Ten rounds per case, so that even one descriptor lost per failed Open adds up in the final
    // count.
    for (int i = 0; i < 10; ++i) {
      COggAudioFile r;
      EXPECT_FALSE(r.Open("bad.ogg"));
      uint8_t buf[16];
      uint32_t n = 16;
      EXPECT_FALSE(r.Read(kStart, buf, &n));
      EXPECT_EQ(n, 0u);
      EXPECT_EQ(r.GetSize(), 0u);
      EXPECT_TRUE(r.Close());
    }
  }
  COggAudioFile missing;
  EXPECT_FALSE(missing.Open("missing.ogg"));
  EXPECT_TRUE(missing.Close());
  EXPECT_EQ(OpenDescriptors(), before);
}

TEST_F(OggReader, CloseReleasesTheFileOnce) {
  int before = OpenDescriptors();
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(reader_.Open("tone.ogg"));
    ASSERT_TRUE(reader_.Open(nullptr));  // reopening releases the earlier decoder
    // A null path opens the stored name again, so the name has to survive the release of the
    // earlier decoder.
    EXPECT_STREQ(reader_.GetName(), "tone.ogg");
    EXPECT_TRUE(reader_.Close());
    EXPECT_EQ(reader_.GetName(), nullptr);
  }
  EXPECT_EQ(OpenDescriptors(), before);
}

}  // namespace
}  // namespace soundtest
