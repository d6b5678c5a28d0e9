/*
 * Runs the map, enemy and help builders on source text held in strings and compares their output
 * with words or bytes worked out by hand. Broken sources follow, each of which must fail, empty
 * the caller's output and report an error at a given file and line. The map reader is tried on
 * files whose claimed size does not match what they hold, and the build tool is run on real files
 * to see what a failed build leaves behind. Tests that use relative paths need their TempDir made
 * first, since those names are looked up inside it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "field/event_file.h"
#include "field/map_file.h"
#include "platform/text.h"
#include "tests/common/fixtures.h"
#include "tools/data_builders.h"
#include "tools/event_script.h"
#include "tools/tool_io.h"

namespace {

std::string U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }
// Copies the characters one for one, with no terminator added.
std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// True when some error starts with "file:line: " and contains the message.
bool HasError(const std::vector<std::string>& errors, const std::string& where, const std::string& message) {
  // Place and message must belong to one error, so the right message on the wrong line does not
  // count.
  for (const std::string& e : errors)
    if (e.rfind(where, 0) == 0 && e.find(message) != std::string::npos) return true;
  return false;
}

std::string Joined(const std::vector<std::string>& errors) {
  std::string s;
  for (const std::string& e : errors) s += "\n  " + e;
  return s;
}

// ---------------------------------------------------------------------------
// Maps.

TEST(MapBuilder, GridAndSharedLegendGiveTheFileWords) {
  testutil::TempDir dir;
  // The # opens a comment on the first line but is a tile symbol on the third, and the grid below
  // has a row that starts with it. All three uses must be told apart.
  dir.Write("legend.txt", Bytes("# shared\ntile . 0 grass\ntile # 768 mountain rock\n"));
  dir.MakeDir("maps");
  // The include is looked up from the folder of the source's name, maps/, so ../ leads to the
  // legend. The source itself is passed as text and never written to disk.
  std::string source = "include ../legend.txt\ntile ~ 496 water\n\ngrid\n#.~\n~.#\n";
  std::vector<int32_t> words;
  std::vector<std::string> errors;
  ASSERT_TRUE(content::BuildMap(source, dir.path() + "/maps/m.txt", &words, &errors)) << Joined(errors);
  // Width and height come first, then the rows from the top: # is 768, . is 0 and ~ is 496.
  EXPECT_EQ(words, (std::vector<int32_t>{3, 2, 768, 0, 496, 496, 0, 768}));
}

TEST(MapBuilder, BadSources) {
  // One tile more than the 256 a row may have.
  std::string wide(257, '.');
  struct Case {
    std::string source;
    int line;
    const char* message;
  } cases[] = {
      {"tile . 0\ngrid\n...\n..\n", 4, "row is 2 tiles wide, the first row 3"},
      {"tile . 0\ngrid\n.x.\n", 3, "unknown tile symbol 'x'"},
      {"tile . 1024\ngrid\n.\n", 1, "tile value 1024 is out of range"},
      {"tile . 0\ntile . 1\ngrid\n.\n", 2, "tile symbol '.' defined twice"},
      {"tile . 0\ngrid\n" + wide + "\n", 3, "larger than 256x256"},
      {"tile . 0\n", 1, "no grid"},
      {"include nothere.txt\ngrid\n.\n", 1, "include"},
      {"tile .. 0\ngrid\n.\n", 1, "tile SYMBOL VALUE"},
  };
  for (const Case& c : cases) {
    // Filled beforehand, so finding it empty shows that the failed build cleared it.
    std::vector<int32_t> words = {7};
    std::vector<std::string> errors;
    EXPECT_FALSE(content::BuildMap(c.source, "m.txt", &words, &errors)) << c.source;
    EXPECT_TRUE(words.empty());
    EXPECT_TRUE(HasError(errors, "m.txt:" + std::to_string(c.line) + ": ", c.message))
        << c.message << Joined(errors);
  }
}

TEST(MapFile, ReaderKeepsRowsAlignedAndCellsInsideTheArray) {
  testutil::TempDir dir;
  // The 5 marks cells the reader has not touched.
  std::vector<int> cells(kMapCellCount, 5);
  int w = 0, h = 0;
  // No file has been written yet: the reader returns false and leaves the width at 0.
  EXPECT_FALSE(ReadMapFile("data\\map\\map0009.map", &w, &h, cells.data()));
  EXPECT_EQ(w, 0);

  // 300 x 2: words for x from 256 on are read and dropped, so row 1 starts right.
  std::vector<int32_t> words = {300, 2};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 300; ++x) words.push_back(y * 1000 + x);
  dir.WriteWords("data/map/map0009.map", words);
  ASSERT_TRUE(ReadMapFile("data\\map\\map0009.map", &w, &h, cells.data()));
  // The size is reported as the file gives it, though only 256 columns are kept.
  EXPECT_EQ(w, 300);
  EXPECT_EQ(h, 2);
  EXPECT_EQ(cells[MapCellIndex(255, 0)], 255);
  // Row 0 keeps 0 to 255 and drops 44 words. If those were not read, this cell would hold 256 in
  // place of 1000.
  EXPECT_EQ(cells[MapCellIndex(0, 1)], 1000);
  EXPECT_EQ(cells[MapCellIndex(255, 1)], 1255);
  EXPECT_EQ(cells[MapCellIndex(0, 2)], 5);  // outside the new map: left as it was
}

TEST(MapFile, ShortFileWithHugeSizeEndsPromptly) {
  testutil::TempDir dir;
  // One cell word for a claimed 4 x 100000000 map: the rest read as -1 inside the
  // array, and the reader does not walk the other rows word by word.
  dir.WriteWords("m.map", {4, 100000000, 77});
  std::vector<int> cells(kMapCellCount, 5);
  int w = 0, h = 0;
  ASSERT_TRUE(ReadMapFile("m.map", &w, &h, cells.data()));
  EXPECT_EQ(h, 100000000);
  EXPECT_EQ(cells[MapCellIndex(0, 0)], 77);
  EXPECT_EQ(cells[MapCellIndex(1, 0)], -1);
  // The last column of the map in the last row the array has, so the fill must reach the array's
  // end.
  EXPECT_EQ(cells[MapCellIndex(3, 255)], -1);
  // Column 4 is outside a map 4 wide and keeps its mark.
  EXPECT_EQ(cells[MapCellIndex(4, 0)], 5);
}

TEST(MapFile, NoWidthWithHugeHeightReadsNothingAndEndsPromptly) {
  // Rows of width 0 or less hold no words, so however many the file claims the
  // reader has nothing to walk and leaves every cell as it was. The last case is
  // the whole 9-byte file: two words and one stray byte.
  struct Case {
    std::vector<int32_t> words;
    int stray;  // bytes after the words
  };
  // The third case has two more words, 12 and 13, which must not be taken for cells when the width
  // is negative.
  const Case cases[] = {
      {{0, 0x7FFFFFFF}, 1},
      {{-1, 2000000000}, 0},
      {{-0x7FFFFFFF, 0x7FFFFFFF, 12, 13}, 0},
  };
  for (const Case& c : cases) {
    // A folder for each case, so no file from the case before is left in it.
    testutil::TempDir dir;
    dir.WriteWords("m.map", c.words);
    if (c.stray) {
      // Opened for appending, so the stray byte lands after the words already written.
      FILE* f = std::fopen("m.map", "ab");
      ASSERT_NE(f, nullptr);
      std::fputc(0x41, f);
      std::fclose(f);
    }
    std::vector<int> cells(kMapCellCount, 5);
    // Starting from 7 shows that both sizes are really set, even to 0.
    int w = 7, h = 7;
    ASSERT_TRUE(ReadMapFile("m.map", &w, &h, cells.data()));
    EXPECT_EQ(w, c.words[0]);
    EXPECT_EQ(h, c.words[1]);
    // Every cell still holds its mark, so none was written.
    EXPECT_EQ(std::count(cells.begin(), cells.end(), 5), kMapCellCount);
  }
}

// ---------------------------------------------------------------------------
// Enemies.

TEST(EnemyBuilder, SmallRecordGivesHandWorkedWords) {
  std::string source =
      "hp 50\nattack 10\ndefense 2\naccuracy 70\nevasion 5\nspeed 20\nendurance 12\n"
      "skill 16 3   # slot 0\n"
      "skill 8 1    # slot 1\n"
      "ability 157 2\n"
      "ai all: 16 5 single\n"
      "ai 2-3: 8 -2 all\n"
      "ai 3: 16 9 single all\n"
      "known 0 54\n"
      "largest_damage 120\n";
  std::vector<int32_t> words;
  std::vector<std::string> errors;
  ASSERT_TRUE(content::BuildEnemy(source, "e.txt", &words, &errors)) << Joined(errors);
  // Starts as zeros, so a word the source does not set must come out as 0.
  std::vector<int32_t> expected(543, 0);
  int32_t stats[] = {50, 10, 2, 70, 5, 20, 12};
  for (int i = 0; i < 7; ++i) expected[i] = stats[i];
  // Skill slots are pairs of id and level from word 7. Sixteen slots take 32 words, which is why
  // abilities start at 39.
  expected[7] = 16, expected[8] = 3, expected[9] = 8, expected[10] = 1;
  expected[39] = 30, expected[40] = 2;  // ability 157 stored as 157 - 127
  // Action table from word 103: 48 words a row, 3 a skill slot.
  for (int row = 0; row < 8; ++row) expected[103 + 48 * row] = 5, expected[103 + 48 * row + 1] = 1;
  expected[103 + 48 * 1 + 3] = -2, expected[103 + 48 * 1 + 5] = 1;
  expected[103 + 48 * 2 + 3] = -2, expected[103 + 48 * 2 + 5] = 1;
  // The later line for turn 3 replaces the 5 with 9 and adds the all flag; slot 1 keeps what turns
  // 2-3 gave it.
  expected[103 + 48 * 2] = 9, expected[103 + 48 * 2 + 2] = 1;
  // Eight rows of 48 words from 103 end just before this one.
  expected[487] = 120;
  // Known flags 0 and 54 are the first and last of 55 words, which end the record at 543.
  expected[488] = 10, expected[542] = 10;
  EXPECT_EQ(words, expected);
}

// Skills, abilities and action-table entries by their table names.
TEST(EnemyBuilder, TableNamesBuildTheSameRecordAsNumbers) {
  const std::string stats = "hp 50\nattack 10\ndefense 2\naccuracy 70\nevasion 5\nspeed 20\nendurance 12\n";
  std::vector<int32_t> byNumber, byName;
  std::vector<std::string> errors;
  // Covers a skill, an ability and an action entry without a flag, so each kind of name in the
  // second source has a number to be compared with.
  ASSERT_TRUE(content::BuildEnemy(stats + "skill 16 3\nskill 19 2\nability 134 2\nai all: 16 5 single, 19 3\n",
                                  "e.txt", &byNumber, &errors));
  ASSERT_TRUE(content::BuildEnemy(
      stats + reinterpret_cast<const char*>(u8"skill 攻撃 3\nskill 小手打ち 2\nability 剣技の心得 2\n"
                                            u8"ai all: 攻撃 5 single, 小手打ち 3\n"),
      "e.txt", &byName, &errors))
      << Joined(errors);
  EXPECT_EQ(byName, byNumber);
}

TEST(EnemyBuilder, BadSources) {
  const std::string stats = "hp 50\nattack 10\ndefense 2\naccuracy 70\nevasion 5\nspeed 20\nendurance 12\n";
  std::string seventeen;
  for (int i = 0; i < 17; ++i) seventeen += "skill " + std::to_string(16 + i) + " 1\n";
  // The hp 0 case drops the first six characters of the stats, the line "hp 50", and puts its own
  // in that place, so hp is not given twice.
  struct Case {
    std::string source;
    int line;
    const char* message;
  } cases[] = {
      {stats + "skill 16 11\n", 8, "out of range for level (1..10)"},
      {stats + "skill 127 1\n", 8, "out of range for skill id (0..126)"},
      {stats + "ability 126 1\n", 8, "out of range for ability id (127..253)"},
      {stats + "skill 16 1\nskill 16 2\n", 9, "skill 16 listed twice"},
      {stats + seventeen, 24, "more than 16 skill lines"},
      {stats + "skill 16 1\nai all: 18 5 single\n", 9, "which the enemy does not hold"},
      {stats + "skill 16 1\nai 9: 16 5\n", 9, "out of range for turn (1..8)"},
      {stats + "skill 16 1\nai 4-2: 16 5\n", 9, "runs backwards"},
      {stats + "skill 16 1\nai 1: 16 200\n", 9, "out of range for priority (-128..127)"},
      {stats + "skill 16 1\nai 1: 16 5 twice\n", 9, "unknown ai flag 'twice'"},
      {stats + "known 55\n", 8, "out of range for known flag"},
      {stats + "magic 3\n", 8, "unknown field 'magic'"},
      {stats + "hp 3\n", 8, "hp given twice"},
      {"hp 50\n", 1, "missing attack"},
      {"hp 0\n" + stats.substr(6), 1, "out of range for hp"},
      {stats + reinterpret_cast<const char*>(u8"skill 火の玉もどき 1\n"), 8, "no skill is named"},
      {stats + reinterpret_cast<const char*>(u8"ability 攻撃 1\n"), 8, "no ability is named"},
      {stats + reinterpret_cast<const char*>(u8"skill 16 1\nai all: 小手打ち 5\n"), 9, "which the enemy does not hold"},
  };
  for (const Case& c : cases) {
    std::vector<int32_t> words = {1};
    std::vector<std::string> errors;
    EXPECT_FALSE(content::BuildEnemy(c.source, "e.txt", &words, &errors)) << c.message;
    EXPECT_TRUE(words.empty());
    EXPECT_TRUE(HasError(errors, "e.txt:" + std::to_string(c.line) + ": ", c.message))
        << c.message << Joined(errors);
  }
}

// ---------------------------------------------------------------------------
// Help files.

TEST(HelpBuilder, EntriesBecomeStarEndedChunks) {
  std::vector<uint8_t> bytes;
  std::vector<std::string> errors;
  // skill7 holds skills 224..253: 30 entries of text and related list.
  std::string source =
      "# comment\n[224]\nrelated: 1031, 5\nA\n\n[253]\n\nx\ny  \n\n";
  ASSERT_TRUE(content::BuildHelp(source, "s.txt", "out/skill7", &bytes, &errors)) << Joined(errors);
  std::string expected = "A*1031,5*";
  // The 28 entries from 225 to 252 are not in the source; each still takes two empty chunks, so
  // later entries keep their position.
  for (int i = 0; i < 28; ++i) expected += "**";
  expected += "x\ny**";
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected);

  // Item files have one chunk per entry; text is Shift-JIS.
  ASSERT_TRUE(content::BuildHelp(U8(u8"[0]\n革の盾\n"), "i.txt", "item00", &bytes, &errors)) << Joined(errors);
  // One star ends the text of entry 0 and the other 31 stand for the empty entries. The buffer
  // still held the skill file, so the result must replace it.
  expected = plat::Utf8ToCp932(U8(u8"革の盾")) + std::string(32, '*');
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected);

  // A help file's entry n lies in file n / 32.
  ASSERT_TRUE(content::BuildHelp("[775]\nrelated: 1024\ngauge\n", "h.txt", "help24", &bytes, &errors));
  std::string s(bytes.begin(), bytes.end());
  EXPECT_EQ(s.find("gauge*1024*"), 14u);  // after seven empty entries of "**"
}

TEST(HelpBuilder, BadSources) {
  std::string tooLong(501, 'a');
  struct Case {
    std::string source;
    std::string output;
    int line;
    const char* message;
  } cases[] = {
      {"[0]\nprice * 2\n", "help00", 1, "holds '*'"},
      {"[0]\n" + tooLong + "\n", "help00", 1, "text too long: 501 bytes"},
      {"[0]\nrelated: 254\ntext\n", "help00", 2, "related id 254 names nothing"},
      {"[0]\nrelated: 1087\ntext\n", "help00", 2, "related id 1087 names nothing"},
      {"[0]\nrelated: 1,2,3,4,5,6,7,8,9\ntext\n", "help00", 2, "more than 8 related ids"},
      {"[0]\nrelated: 1, x\ntext\n", "help00", 2, "bad related id 'x'"},
      {"[32]\ntext\n", "help00", 1, "entry 32 does not belong in help00"},
      {"[254]\ntext\n", "skill7", 1, "entry 254 does not belong in skill7"},
      {"[3]\na\n[3]\nb\n", "help00", 3, "entry 3 given twice"},
      {"[0]\nrelated: 5\ntext\n", "item00", 2, "item help has no related list"},
      {"text\n[0]\n", "help00", 1, "text before the first"},
      {"[0]\ntext\n", "helpme", 1, "is not a help file"},
      {"[0]\ntext\n", "skill8", 1, "is not a help file"},
      {U8(u8"[0]\n😀\n"), "help00", 1, "has no Shift-JIS form"},
  };
  for (const Case& c : cases) {
    // Holds one byte beforehand so that the check for an empty result means something.
    std::vector<uint8_t> bytes = {1};
    std::vector<std::string> errors;
    EXPECT_FALSE(content::BuildHelp(c.source, "h.txt", c.output, &bytes, &errors)) << c.message;
    EXPECT_TRUE(bytes.empty());
    EXPECT_TRUE(HasError(errors, "h.txt:" + std::to_string(c.line) + ": ", c.message))
        << c.message << Joined(errors);
  }
  // Exactly 500 bytes is still whole.
  std::vector<uint8_t> bytes;
  std::vector<std::string> errors;
  EXPECT_TRUE(content::BuildHelp("[0]\n" + std::string(500, 'a') + "\n", "h.txt", "help00", &bytes, &errors));
}

// ---------------------------------------------------------------------------
// Writing outputs.

bool BuildEventForTest(const std::string& source, const std::string& name, const std::string&,
                       std::vector<uint8_t>* out, std::vector<std::string>* errors) {
  std::vector<int32_t> words;
  // Leaves before the output is set, so a failed compile hands no bytes to the build tool.
  if (!content::CompileEventScript(source, name, &words, errors)) return false;
  *out = content::WordsToBytes(words);
  return true;
}

TEST(BuildTool, FailedBuildLeavesTheOldOutputAndNoTemporaryFile) {
  testutil::TempDir dir;
  dir.Write("good.txt", Bytes("market\n"));
  dir.Write("bad.txt", Bytes("market\nshout\n"));
  // The argument list needs writable characters, which literals do not offer. These strings own
  // them and must outlive both runs.
  std::string tool = "tool", good = "good.txt", bad = "bad.txt", out = "data/event/event0001.eve";
  char* goodArgs[] = {tool.data(), good.data(), out.data()};
  char* badArgs[] = {tool.data(), bad.data(), out.data()};

  ASSERT_EQ(content::RunBuildTool("tool", 3, goodArgs, BuildEventForTest), 0);
  // Kept to compare with the file after the failed run.
  std::vector<uint8_t> built = testutil::ReadFile(out);
  // The script has one command, market, stored as 22 between two terminators.
  EXPECT_EQ(built, content::WordsToBytes({kEventTerminator, 22, kEventTerminator}));

  // Started only for the failing run, so the text checked below holds nothing from the good build.
  testing::internal::CaptureStderr();
  EXPECT_EQ(content::RunBuildTool("tool", 3, badArgs, BuildEventForTest), 1);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("bad.txt:2: unknown command 'shout'"), std::string::npos) << err;
  EXPECT_EQ(testutil::ReadFile(out), built);
  int files = 0;
  // Counted after the failed run: a temporary file left beside the output would make it 2.
  for (const auto& e : std::filesystem::directory_iterator("data/event")) files += e.is_regular_file();
  EXPECT_EQ(files, 1);
}

}  // namespace
