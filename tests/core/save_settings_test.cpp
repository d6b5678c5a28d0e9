// The settings file: read when present, never created, rewritten in place word by word.
#include <gtest/gtest.h>

#include <vector>

#include "core/settings_file.h"
#include "platform/files.h"
#include "tests/common/fixtures.h"

namespace {

// Builds each word from four bytes, lowest first, so the result does not depend on the host's byte
// order: 09 03 00 00 gives 777. One to three bytes left over at the end are dropped.
std::vector<int32_t> FileWords(const std::string& path) {
  std::vector<uint8_t> b = testutil::ReadFile(path);
  std::vector<int32_t> w(b.size() / 4);
  for (size_t i = 0; i < w.size(); ++i)
    w[i] = int32_t(uint32_t(b[4 * i]) | uint32_t(b[4 * i + 1]) << 8 | uint32_t(b[4 * i + 2]) << 16 |
                   uint32_t(b[4 * i + 3]) << 24);
  return w;
}

TEST(SettingsFile, MissingFileIsNeverCreated) {
  testutil::TempDir dir;
  // The folder exists, so only the file is missing and a writer that created files would succeed
  // here.
  dir.MakeDir("save");
  int mode = 5;
  int pad[11] = {3, 0, 1, 2, 4, 5, 6, 7, 8, 9, 10};
  EXPECT_FALSE(ReadDisplayMode(&mode));
  // A failed read must leave the caller's value alone.
  EXPECT_EQ(mode, 5);
  EXPECT_FALSE(ReadPadAssignment(pad));
  EXPECT_EQ(pad[4], 4);
  EXPECT_FALSE(WriteDisplayMode(1));
  EXPECT_FALSE(WritePadAssignment(pad));
  EXPECT_FALSE(plat::FileExists(kSettingsFilePath));
}

TEST(SettingsFile, Reads) {
  struct Case {
    std::vector<int32_t> words;
    int mode;
    int pad[7];  // gPadMap entries 4 to 10
  } cases[] = {
      {{0, 4, 5, 6, 7, 8, 9, 10}, 0, {4, 5, 6, 7, 8, 9, 10}},
      {{1, 19, 18, 17, 16, 15, 14, 13}, 1, {19, 18, 17, 16, 15, 14, 13}},
      // Shorter than 32 bytes: the missing assignments read -1.
      {{2, 6, 4}, 2, {6, 4, -1, -1, -1, -1, -1}},
      {{}, -1, {-1, -1, -1, -1, -1, -1, -1}},
  };
  testutil::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words.size());
    dir.WriteWords("save/fullscreen", c.words);
    // Neither 99 nor the zeros in pad[4] to pad[10] are expected by a case, so a read that stored
    // nothing would show, even where -1 is due.
    int mode = 99;
    int pad[11] = {};
    ASSERT_TRUE(ReadDisplayMode(&mode));
    ASSERT_TRUE(ReadPadAssignment(pad));
    EXPECT_EQ(mode, c.mode);
    // Word 1 + i of the file lands in pad[4 + i].
    EXPECT_EQ(std::vector<int>(pad + 4, pad + 11), std::vector<int>(c.pad, c.pad + 7));
    EXPECT_EQ(pad[0], 0);  // the fixed direction entries are not the file's
  }
}

TEST(SettingsFile, RewritesInPlace) {
  testutil::TempDir dir;
  const std::vector<int32_t> original = {0, 4, 5, 6, 7, 8, 9, 10, 777};  // a trailing word stays
  dir.WriteWords("save/fullscreen", original);

  ASSERT_TRUE(WriteDisplayMode(1));
  std::vector<int32_t> want = original;
  want[0] = 1;
  EXPECT_EQ(FileWords("save/fullscreen"), want);

  int pad[11] = {3, 0, 1, 2, 11, 12, 13, 14, 15, 16, 17};
  ASSERT_TRUE(WritePadAssignment(pad));
  // pad[4 + i] goes to word 1 + i. want[0] keeps the 1 written above, so this also shows that the
  // pad write leaves the display mode alone.
  for (int i = 0; i < 7; ++i) want[1 + i] = 11 + i;
  EXPECT_EQ(FileWords("save/fullscreen"), want);
}

}  // namespace
