// The Standard MIDI File reader on files built byte by byte.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "sound/midi_file.h"
#include "tests/common/fixtures.h"
#include "tests/sound/midi_smf.h"

namespace {

using miditest::GuardedBytes;
using miditest::Header;
using miditest::Smf;
using miditest::Smf0;
using miditest::Track;

// A converted list that frees itself.
struct Parsed {
  MidiEvent* list = nullptr;
  MidiTempo tempo = {};
  SmfError error = SMF_OK;
  // Starts as failed, so a result of 0 or 1 can only come from the parser.
  uint8_t result = kSmfFailed;

  // Parses the bytes and, unless convert is false, also packs the messages and turns ticks into
  // milliseconds. The image goes out of scope when the constructor returns, while tests read the
  // list and its texts afterwards.
  explicit Parsed(const std::vector<uint8_t>& bytes, bool convert = true) {
    GuardedBytes image(bytes);
    result = ParseMidiFile(image.data(), image.size(), &list, &tempo, &error);
    if (list && convert) {
      // Both steps rewrite the list in place. With convert false a test sees the parser's own
      // form: times in ticks and data without the status byte.
      EXPECT_EQ(PackShortMessages(list), 1);
      EXPECT_EQ(ConvertTicksToMs(list, &tempo), 1);
    }
  }
  ~Parsed() { FreeEventList(list); }
  // The list has no stored length: an entry of kind MIDI_KIND_END closes it and is not counted.
  // The list must not be null, so tests of failing files don't call this.
  size_t Count() const {
    size_t n = 0;
    while (list[n].kind != MIDI_KIND_END) ++n;
    return n;
  }
};

// For channel messages kind is the status without its channel, such as 0x90, and data holds the
// message bytes. For a tempo change data holds the microseconds per quarter note.
struct Want {
  uint32_t time;
  uint16_t kind;
  uint32_t data;
};

// The count is checked before the loop, so no index runs past the list. A failed assertion leaves
// only this helper, and the calling test goes on.
void ExpectEvents(const Parsed& p, const std::vector<Want>& want) {
  ASSERT_NE(p.list, nullptr);
  ASSERT_EQ(p.Count(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(p.list[i].time, want[i].time);
    EXPECT_EQ(p.list[i].kind, want[i].kind);
    EXPECT_EQ(p.list[i].data, want[i].data) << std::hex << p.list[i].data;
  }
}

// Running status lets an event leave out its status byte and reuse the last one. The track mixes
// one-byte and two-byte messages, so a wrong length would shift every later event.
TEST(SmfReader, Format0RunningStatusAndPackedMessages) {
  Track t;
  t.Ev(0, {0x90, 0x3C, 0x40})
      .Ev(100, {0x3C, 0x00})        // running status: another note on channel 0
      .Ev(0, {0xC5, 0x07})          // program change: one data byte
      .Ev(20, {0x09})               // running status with one data byte
      .Ev(30, {0xE1, 0x00, 0x40})
      .Ev(0, {0xB2, 0x07, 0x64})
      .End(10);
  std::vector<uint8_t> file = Smf0(t);

  Parsed raw(file, false);
  ASSERT_EQ(raw.result, 0);
  EXPECT_EQ(raw.tempo.format, 0);
  EXPECT_EQ(raw.tempo.trackCount, 1);
  EXPECT_EQ(raw.tempo.division, 500);
  // While parsing: ticks, and the data bytes with the first in the low byte.
  ExpectEvents(raw, {{0, 0x90, 0x403C}, {100, 0x90, 0x003C}, {100, 0xC0, 0x07}, {120, 0xC0, 0x09},
                     {150, 0xE0, 0x4000}, {150, 0xB0, 0x6407}});
  // The channel is split off from the status: 0xC5 gives kind 0xC0 and channel 5. The event after
  // it has no status byte and takes over both.
  EXPECT_EQ(raw.list[2].channel, 5);
  EXPECT_EQ(raw.list[3].channel, 5);
  EXPECT_EQ(raw.list[4].channel, 1);

  // Packing moves the data up one byte and puts the full status below it: 0x403C with status 0x90
  // becomes 0x403C90, and 0x07 on channel 5 becomes 0x07C5.
  Parsed packed(file);
  ExpectEvents(packed, {{0, 0x90, 0x00403C90},
                        {100, 0x90, 0x00003C90},
                        {100, 0xC0, 0x000007C5},
                        {120, 0xC0, 0x000009C5},
                        {150, 0xE0, 0x004000E1},
                        {150, 0xB0, 0x006407B2}});
}

TEST(SmfReader, TempoChangesSpaceOnlyTheEventsAfterThem) {
  // Division 500: 1 ms per tick at the starting 500,000 µs per quarter.
  Track t;
  t.Ev(0, {0x90, 60, 1})
      .Ev(400, {0x90, 61, 1})
      .Tempo(0, 250000)             // 0.5 ms per tick from here
      .Ev(0, {0x90, 62, 1})
      .Ev(200, {0x90, 63, 1})
      .Tempo(400, 1000000)          // 2 ms per tick
      .Ev(10, {0x90, 64, 1})
      .End();
  // After the change at 400 ms, 200 ticks of 0.5 ms lead to 500 and 400 more to 700. There the
  // tempo becomes 2 ms per tick, so 10 ticks end at 720.
  Parsed p(Smf0(t));
  ASSERT_EQ(p.result, 0);
  ExpectEvents(p, {{0, 0x90, 0x013C90},
                   {400, 0x90, 0x013D90},
                   {400, MIDI_KIND_META, 250000},
                   {400, 0x90, 0x013E90},
                   {500, 0x90, 0x013F90},
                   {700, MIDI_KIND_META, 1000000},
                   {720, 0x90, 0x014090}});
  // The record ends with the last tempo of the song.
  EXPECT_EQ(p.tempo.usPerQuarter, 1000000u);
  // 60,000,000 µs per minute divided by 1,000,000 µs per quarter gives 60 quarters a minute. One
  // quarter of 1000 ms over 500 ticks gives 2 ms per tick.
  EXPECT_DOUBLE_EQ(p.tempo.bpm, 60.0);
  EXPECT_DOUBLE_EQ(p.tempo.msPerTick, 2.0);

  // Milliseconds are truncated, not rounded: 500 / 3 ms per tick.
  Track thirds;
  thirds.Ev(1, {0x90, 60, 1}).Ev(1, {0x90, 61, 1}).End();
  Parsed q(Smf0(thirds, 3));
  // One tick is 166.67 ms and two are 333.33 ms. The 333 also shows that the fraction is carried
  // on: adding up truncated ticks would give 332.
  ExpectEvents(q, {{166, 0x90, 0x013C90}, {333, 0x90, 0x013D90}});
}

// At time 0 the order is conductor, a, b, and at 100 the note-off of a comes before the note-on of
// b. The conductor's end at 300 leaves no entry in the merged list.
TEST(SmfReader, Format1TracksMergeByTimeWithTheLowerTrackFirstOnTies) {
  Track conductor, a, b;
  conductor.Tempo(0, 500000).Meta(0, 0x03, {'c', 'o', 'n'}).End(300);
  a.Ev(0, {0x90, 60, 100}).Ev(100, {0x80, 60, 0}).End();
  b.Ev(0, {0x91, 64, 100}).Ev(50, {0x81, 64, 0}).Ev(50, {0x91, 67, 100}).End();
  Parsed p(Smf(Header{}, {conductor, a, b}));
  ASSERT_EQ(p.result, 1);
  // Three tracks go in, but the record counts one, since the merged list is a single track.
  EXPECT_EQ(p.tempo.trackCount, 1);
  EXPECT_EQ(p.tempo.format, 1);
  ExpectEvents(p, {{0, MIDI_KIND_META, 500000},
                   {0, MIDI_KIND_META, 0},
                   {0, 0x90, 0x643C90},
                   {0, 0x90, 0x644091},
                   {50, 0x80, 0x004081},
                   {100, 0x80, 0x003C80},
                   {100, 0x90, 0x644391}});
  // A text event keeps its bytes with a closing zero, so they can be read as a C string.
  EXPECT_STREQ(reinterpret_cast<const char*>(p.list[1].bytes), "con");
}

TEST(SmfReader, MetaTextsSysExAndTimeSignatures) {
  std::vector<uint8_t> text(200);
  for (size_t i = 0; i < text.size(); ++i) text[i] = uint8_t('a' + i % 26);
  Track t;
  // A length of 200 doesn't fit in seven bits and is written as 0x81 0x48, that is 1 * 128 + 72.
  t.Meta(0, 0x01, text)               // two-byte length
      .Ev(0, {0x90, 1, 2})
      .SysEx(10, 0xF0, {0x7E, 0x7F, 0x09, 0x01, 0xF7})
      .Meta(0, 0x58, {3, 2, 24, 8})
      .Meta(0, 0x00, {0, 7})
      .End();
  Parsed p(Smf0(t));
  ASSERT_EQ(p.Count(), 5u);
  ASSERT_NE(p.list[0].bytes, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(p.list[0].bytes)),
            std::string(text.begin(), text.end()));
  EXPECT_EQ(p.list[1].data, 0x020190u);

  const MidiEvent& sx = p.list[2];
  EXPECT_EQ(sx.kind, MIDI_KIND_SYSEX);
  EXPECT_EQ(sx.time, 10u);
  // The length is the one declared in the file, which leaves out the leading F0. The stored bytes
  // include it, so they number one more: 6 here.
  EXPECT_EQ(sx.sysexLength, 5u);
  const uint8_t message[] = {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
  EXPECT_EQ(std::memcmp(sx.bytes, message, sizeof message), 0);

  // The numerator is in the low byte and the power of two in the next: 3 + (2 << 8) = 0x0203. The
  // other two bytes of the time signature are not in data.
  EXPECT_EQ(p.list[3].data, 0x0203u);       // numerator 3, denominator 2^2
  EXPECT_EQ(p.list[4].bytes, nullptr);      // a sequence number keeps nothing
}

// The second chunk is well formed and holds notes 70 and 71, so finding only note 60 shows that it
// was skipped, not refused.
TEST(SmfReader, Format0ReadsOnlyItsFirstTrack) {
  Track first, second;
  first.Ev(0, {0x90, 60, 1}).End();
  second.Ev(0, {0x90, 70, 1}).Ev(0, {0x90, 71, 1}).End();
  Header h;
  h.format = 0;
  Parsed p(Smf(h, {first, second}));
  ASSERT_EQ(p.result, 0);
  ExpectEvents(p, {{0, 0x90, 0x013C90}});
}

TEST(SmfReader, TrackEndsAtItsDeclaredLength) {
  // The track's last event closes the list, End of Track or not; a text event
  // there is released rather than kept.
  Track t;
  // The End of Track in the middle stays as a plain meta event at tick 5, and the note after it is
  // read at 5 + 5 = 10. The text is last, so it becomes the end of the list.
  t.Ev(0, {0x90, 60, 1}).End(5).Ev(5, {0x90, 61, 1}).Meta(0, 0x01, {'z'});
  Parsed p(Smf0(t));
  ASSERT_EQ(p.result, 0);
  ExpectEvents(p, {{0, 0x90, 0x013C90}, {5, MIDI_KIND_META, 0}, {10, 0x90, 0x013D90}});
  // An empty track still yields a list.
  Parsed empty(Smf0(Track{}));
  // Zero events is a success: the list is there and holds only its end entry.
  ASSERT_EQ(empty.result, 0);
  EXPECT_EQ(empty.Count(), 0u);
}

// Each row gives one broken file with the expected result and error. Some rows are valid on
// purpose: 33 tracks are accepted where 34 are not, which fixes the limit from both sides.
TEST(SmfReader, MalformedFilesFailWithoutReadingOutsideTheirBytes) {
  Track good;
  good.Ev(0, {0x90, 60, 1}).End();
  auto withTrack = [&](const Track& t) { return Smf0(t); };
  auto header = [&](Header h, int tracks) { return Smf(h, std::vector<Track>(size_t(tracks), good)); };
  // Works on a copy and keeps the first n bytes. The file header takes 14 bytes and a chunk header
  // 8, so 10 cuts the first and 20 cuts the second.
  auto cut = [](std::vector<uint8_t> v, size_t n) {
    v.resize(n);
    return v;
  };
  // Keeps the real file header and adds a track chunk whose length field holds the given value
  // instead of the track's true size.
  auto lyingLength = [&](int64_t length) {
    std::vector<uint8_t> v = cut(Smf0(good), 14);
    std::vector<uint8_t> c = miditest::Chunk(good, length);
    v.insert(v.end(), c.begin(), c.end());
    return v;
  };
  Header h5;
  h5.length = 5;
  Header f2;
  f2.format = 2;
  Header f256;
  f256.format = 0x0100;  // only the low byte counts
  Header twoSaid;
  twoSaid.trackCount = 2;

  // A first track whose meta event claims bytes that belong to the next chunk.
  Track overrun;
  // The event claims 10 bytes but its track holds one. In the file the next chunk follows, so a
  // check against the end of the file alone would let this pass.
  overrun.Raw({0x00, 0xFF, 0x01, 0x0A, 'x'});

  struct Case {
    const char* name;
    std::vector<uint8_t> file;
    uint8_t result;
    SmfError error;
  } cases[] = {
      {"header length 5", header(h5, 1), kSmfFailed, SMF_BAD_HEADER},
      {"format 2", header(f2, 1), kSmfFailed, SMF_BAD_HEADER},
      {"34 tracks", header(Header{}, 34), kSmfFailed, SMF_BAD_HEADER},
      {"33 tracks", header(Header{}, 33), 1, SMF_OK},
      {"format 0x0100", header(f256, 1), 0, SMF_OK},
      {"shorter than the header", cut(Smf0(good), 10), kSmfFailed, SMF_TRUNCATED},
      {"header only", cut(Smf0(good), 14), kSmfFailed, SMF_TRUNCATED},
      {"chunk header cut", cut(Smf0(good), 20), kSmfFailed, SMF_TRUNCATED},
      {"track length past the end", lyingLength(int64_t(good.bytes.size()) + 1), kSmfFailed, SMF_TRUNCATED},
      {"track length 2^32-1", lyingLength(0xFFFFFFFF), kSmfFailed, SMF_TRUNCATED},
      {"second track missing", Smf(twoSaid, {good}), kSmfFailed, SMF_TRUNCATED},
      {"meta past the track", Smf(Header{}, {overrun, good}), kSmfFailed, SMF_TRUNCATED},
      {"meta type cut", withTrack(Track().Raw({0x00, 0xFF})), kSmfFailed, SMF_TRUNCATED},
      {"meta length cut", withTrack(Track().Raw({0x00, 0xFF, 0x01, 0x81})), kSmfFailed, SMF_TRUNCATED},
      {"sysex past the track", withTrack(Track().Raw({0x00, 0xF0, 0x10, 0x01, 0x02})), kSmfFailed,
       SMF_TRUNCATED},
      {"delta cut", withTrack(Track().Ev(0, {0x90, 1, 2}).Raw({0x81})), kSmfFailed, SMF_TRUNCATED},
      {"no status after delta", withTrack(Track().Raw({0x00})), kSmfFailed, SMF_TRUNCATED},
      {"note cut", withTrack(Track().Raw({0x00, 0x90, 0x3C})), kSmfFailed, SMF_TRUNCATED},
      {"program change cut", withTrack(Track().Raw({0x00, 0xC0})), kSmfFailed, SMF_TRUNCATED},
      {"data byte without running status", withTrack(Track().Raw({0x00, 0x3C, 0x40})), kSmfFailed,
       SMF_UNKNOWN_EVENT},
      {"status F4", withTrack(Track().Ev(0, {0x90, 1, 2}).Raw({0x00, 0xF4})), kSmfFailed,
       SMF_UNKNOWN_EVENT},
      {"status F1 in a later track", Smf(Header{}, {good, Track().Raw({0x00, 0xF1})}), kSmfFailed,
       SMF_UNKNOWN_EVENT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GuardedBytes image(c.file);
    // The outputs start with values that are wrong for every row, so the parser has to set both
    // the list and the error whether it succeeds or fails.
    MidiEvent* list = reinterpret_cast<MidiEvent*>(1);
    MidiTempo tempo = {};
    SmfError error = SMF_NO_MEMORY;
    EXPECT_EQ(ParseMidiFile(image.data(), image.size(), &list, &tempo, &error), c.result);
    EXPECT_EQ(error, c.error);
    // The list is null exactly when parsing failed; a caller may test either.
    EXPECT_EQ(list == nullptr, c.result == kSmfFailed);
    FreeEventList(list);
  }
}

TEST(SmfReader, ExtremeTemposAndDivisionsStayWithinRange) {
  struct Case {
    const char* name;
    uint16_t division;
    uint32_t tempo;
    uint32_t delta;
    uint32_t wantTime;
  } cases[] = {
      // 2^28 - 1 ticks of almost 16.8 s each: far beyond 32 bits of ms.
      {"slowest tempo, longest delta", 1, 0xFFFFFF, 0x0FFFFFFF, 0xFFFFFFFFu},
      // A tempo of 0 stops the clock instead of dividing by zero.
      {"tempo 0", 500, 0, 1000, 10},
      {"division 0", 0, 500000, 1000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Track t;
    t.Ev(10, {0x90, 60, 1}).Tempo(0, c.tempo).Ev(c.delta, {0x90, 61, 1}).End();
    Parsed p(Smf0(t, c.division));
    ASSERT_EQ(p.Count(), 3u);
    // Entry 1 is the tempo change, so entry 2 is the second note. In the tempo 0 row it stays at
    // the first note's 10 ms; in the slowest row the time is held at the largest 32-bit value
    // instead of wrapping.
    EXPECT_EQ(p.list[2].time, c.wantTime);
  }
}

// Each byte carries seven bits, highest group first, and a set top bit means that another byte
// follows. For example 0x2000 is 64 * 128 + 0, written as 0xC0 0x00. The values lie at the edges
// where a byte is added.
TEST(SmfReader, VariableLengthQuantities) {
  struct Case {
    uint32_t value;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {0, {0x00}},
      {0x7F, {0x7F}},
      {0x80, {0x81, 0x00}},
      {0x2000, {0xC0, 0x00}},
      {0x3FFF, {0xFF, 0x7F}},
      {0x4000, {0x81, 0x80, 0x00}},
      {0x1FFFFF, {0xFF, 0xFF, 0x7F}},
      {0x200000, {0x81, 0x80, 0x80, 0x00}},
      {0x0FFFFFFF, {0xFF, 0xFF, 0xFF, 0x7F}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    uint8_t buf[8] = {};
    ASSERT_EQ(WriteVarLen(buf, c.value), int(c.bytes.size()));
    EXPECT_EQ(std::vector<uint8_t>(buf, buf + c.bytes.size()), c.bytes);
    int count = 0;
    EXPECT_EQ(ReadVarLen(c.bytes.data(), &count), c.value);
    EXPECT_EQ(count, int(c.bytes.size()));
  }
  uint8_t buf[8] = {};
  // Four bytes hold 28 bits, and this value needs 29, so the writer answers a length of 0.
  EXPECT_EQ(WriteVarLen(buf, 0x10000000), 0);
  // A quantity that would need a fifth byte reads as 0 after four bytes.
  const uint8_t five[] = {0x81, 0x80, 0x80, 0x80, 0x00};
  int count = 0;
  EXPECT_EQ(ReadVarLen(five, &count), 0u);
  EXPECT_EQ(count, 4);

  const uint8_t be[] = {0x12, 0x34, 0x56, 0x78, 0x9A};
  EXPECT_EQ(ReadBigEndian(2, be), 0x1234u);
  EXPECT_EQ(ReadBigEndian(4, be), 0x12345678u);
  // Widths above four bytes don't fit the 32-bit result and read as 0.
  EXPECT_EQ(ReadBigEndian(5, be), 0u);
}

TEST(SmfReader, ReadsWholeFilesByWindowsStylePaths) {
  testutil::TempDir dir;
  std::vector<uint8_t> bytes = Smf0(Track().Ev(0, {0x90, 60, 1}).End());
  dir.Write("data/bgm/01.mid", bytes);
  uint32_t size = 0;
  // The file was written with forward slashes and is opened with backslashes, so the reader has to
  // translate the separators. The caller owns the returned image and releases it with free.
  uint8_t* image = ReadWholeFile("data\\bgm\\01.mid", &size);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(size, bytes.size());
  EXPECT_EQ(std::memcmp(image, bytes.data(), bytes.size()), 0);
  std::free(image);

  size = 0;
  EXPECT_EQ(ReadWholeFile("data\\bgm\\02.mid", &size), nullptr);
  // On failure the size output carries the errno value instead of a length, so it must not be used
  // as a size before the pointer is checked.
  EXPECT_EQ(size, uint32_t(ENOENT));
}

}  // namespace
