#include <gtest/gtest.h>

#include <string>

#include "core/packed_text.h"
#include "tests/common/fixtures.h"

namespace {

TEST(PackedText, KnownWords) {
  struct Case {
    const char* text;
    std::vector<int32_t> words;
  } cases[] = {
      {"", {0x08020080}},
      {"abc", {0x0E3388E1, 0x08020080}},
      // Two bytes: one word whose third field is 128.
      {"ab", {0xE1 | 0xE2 << 10 | 128 << 20}},
  };
  for (const Case& c : cases) EXPECT_EQ(PackText(c.text), c.words) << c.text;
}

TEST(PackedText, WordCountsFollowLength) {
  EXPECT_EQ(PackText("abc").size(), 2u);
  // Six Shift-JIS characters, twelve bytes: five words, the last only the terminator.
  std::vector<int32_t> w = PackText("主人公のなまえ" + 2);
  EXPECT_EQ(std::string("主人公のなまえ" + 2).size(), 12u);
  ASSERT_EQ(w.size(), 5u);
  EXPECT_EQ(w[4], 0x08020080);
  for (int32_t word : w) EXPECT_GE(word, 0);
}

TEST(PackedText, RoundTripThroughFile) {
  testutil::TempDir dir;
  const char* texts[] = {"", "Quillon", "勇者アレン", "ソ表能", "a\\b"};
  FILE* f = std::fopen("words", "w+b");
  ASSERT_TRUE(f);
  for (const char* t : texts) WritePackedText(t, f);
  std::rewind(f);
  for (const char* t : texts) {
    char buf[kPackedTextReadLimit];
    ReadPackedText(buf, f);
    EXPECT_STREQ(buf, t);
  }
  EXPECT_EQ(std::fgetc(f), EOF);  // every word consumed exactly
  std::fclose(f);
}

TEST(PackedText, LongTextsAreCutAtTheReaderLimit) {
  // 600 bytes: written with 170 words, read back with 167 (501 bytes at most).
  std::string longText(600, 'x');
  std::vector<int32_t> words = PackText(longText.c_str());
  EXPECT_EQ(words.size(), 170u);
  words.push_back(0x1234);  // what follows in the stream

  size_t pos = 0;
  char big[512];
  UnpackText(words, &pos, big, sizeof big);
  EXPECT_EQ(pos, 167u);
  EXPECT_EQ(std::string(big), std::string(501, 'x'));

  // The 501-byte buffer keeps its terminator inside: the last byte gives way.
  pos = 0;
  char exact[kPackedTextReadLimit];
  UnpackText(words, &pos, exact, sizeof exact);
  EXPECT_EQ(pos, 167u);
  EXPECT_EQ(std::string(exact), std::string(500, 'x'));
}

TEST(PackedText, EndOfFileRunsToTheLimit) {
  // A word past the end is -1: bytes 0x7F 0x80 0x80 and no terminator.
  std::vector<int32_t> none;
  size_t pos = 0;
  char buf[512];
  UnpackText(none, &pos, buf, sizeof buf);
  ASSERT_EQ(std::string(buf).size(), 501u);
  EXPECT_EQ(uint8_t(buf[0]), 0x7F);
  EXPECT_EQ(uint8_t(buf[1]), 0x80);
  EXPECT_EQ(uint8_t(buf[2]), 0x80);
}

}  // namespace
