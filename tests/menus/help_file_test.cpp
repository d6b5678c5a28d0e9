// The help file reader on files written by the test: which file and chunk an entry
// lies in, the 500-byte limit, missing and short files, and the related-id lists.
#include <cstring>

#include "menus/help_file.h"
#include "tests/common/fixtures.h"
#include "tests/menus/help_fixture.h"

namespace {

using helptest::Entry;
using helptest::HelpBytes;
using helptest::NumberedEntries;

struct Read {
  std::string text;
  std::vector<int> related;  // the counted ids
};

Read ReadOne(help::Family family, int n, bool related = true) {
  char text[help::kTextBufferSize];
  std::memset(text, 'x', sizeof text);
  help::Entry e;
  help::ReadEntry(family, n, related, text, &e);
  EXPECT_LT(std::strlen(text), sizeof text);
  EXPECT_GE(e.relatedCount, 0);
  EXPECT_LE(e.relatedCount, help::kMaxRelated);
  Read r{text, {}};
  for (int k = 0; k < e.relatedCount; ++k) r.related.push_back(e.related[k]);
  return r;
}

class HelpFile : public ::testing::Test {
 protected:
  testutil::TempDir dir;
};

TEST_F(HelpFile, EachFamilyFindsItsFileAndChunk) {
  // Every text names its own entry number, so reading the wrong chunk or file shows.
  dir.Write("data/help/skill1", HelpBytes(NumberedEntries("skill", 1, "7"), true));
  dir.Write("data/help/item09", HelpBytes(NumberedEntries("item", 9), false));
  dir.Write("data/help/help24", HelpBytes(NumberedEntries("page", 24, "1024,1025"), true));
  dir.Write("data/help/help00", HelpBytes(NumberedEntries("place", 0), true));
  struct Case {
    help::Family family;
    int n;
    const char* file;
    std::string text;
  } cases[] = {
      {help::Family::kSkill, 40, "data\\help\\skill1", "skill40"},
      {help::Family::kSkill, 63, "data\\help\\skill1", "skill63"},
      {help::Family::kItem, 300, "data\\help\\item09", "item300"},
      {help::Family::kItem, 288, "data\\help\\item09", "item288"},
      {help::Family::kPage, 775, "data\\help\\help24", "page775"},
      {help::Family::kPage, 0, "data\\help\\help00", "place0"},
      {help::Family::kPage, 31, "data\\help\\help00", "place31"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    char name[64];
    help::FileName(c.family, c.n, name, sizeof name);
    EXPECT_STREQ(name, c.file);
    EXPECT_EQ(ReadOne(c.family, c.n).text, c.text);
  }
  EXPECT_EQ(ReadOne(help::Family::kPage, 775).related, (std::vector<int>{1024, 1025}));
  // Item files have no related lists.
  EXPECT_TRUE(ReadOne(help::Family::kItem, 300).related.empty());
}

TEST_F(HelpFile, TextLimitMissingFilesAndFilesThatEndEarly) {
  const std::string fits(500, 'a'), over(501, 'b');
  struct Case {
    const char* what;
    std::vector<Entry> entries;
    int n;
    std::string text;
  } cases[] = {
      {"500 bytes are shown whole", {{fits, "1024"}}, 0, fits},
      {"501 bytes are too long", {{over, "1024"}}, 0, help::kTooLongText},
      {"a skipped chunk of 501 bytes", {{"a", ""}, {over, ""}, {"c", "1024"}}, 2, help::kTooLongText},
      {"a skipped related list of 501 bytes", {{"a", over}, {"b", "1024"}}, 1, help::kTooLongText},
      {"a file that ends before the entry", {{"a", ""}, {"b", ""}}, 5, help::kTooLongText},
      {"line breaks are text", {{"one\r\ntwo\nthree", ""}}, 0, "one\r\ntwo\nthree"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dir.Write("data/help/help00", HelpBytes(c.entries, true));
    Read r = ReadOne(help::Family::kPage, c.n);
    EXPECT_EQ(r.text, c.text);
    if (c.text == help::kTooLongText) {
      EXPECT_TRUE(r.related.empty());
    }
  }
  // The text of an unfinished last chunk is cut off by the limit, not read past the buffer.
  dir.Write("data/help/help00", {'a', 'b', 'c'});
  EXPECT_EQ(ReadOne(help::Family::kPage, 0).text, help::kTooLongText);

  Read missing = ReadOne(help::Family::kPage, 99);
  EXPECT_EQ(missing.text, help::kMissingText);
  EXPECT_TRUE(missing.related.empty());
}

TEST_F(HelpFile, RelatedLists) {
  struct Case {
    const char* list;  // as it stands in the file, before the closing '*'
    bool commandSkill;
    std::vector<int> related;
  } cases[] = {
      {"101,545", false, {101, 545}},
      {"101,545", true, {101, 545, 1031}},
      {"", false, {}},
      {"", true, {1031}},
      {"7", false, {7}},
      {"7,", false, {7}},  // a number, ",", then "*"
      {"1,2,3,4,5,6,7", true, {1, 2, 3, 4, 5, 6, 7, 1031}},
      {"1,2,3,4,5,6,7,8", true, {1, 2, 3, 4, 5, 6, 7, 8}},
      {"1,2,3,4,5,6,7,8,9,10", false, {1, 2, 3, 4, 5, 6, 7, 8}},
      {"1,2,3,4,5,6,7,8,9,10", true, {1, 2, 3, 4, 5, 6, 7, 8}},
      {" 12 ,x,-3", false, {12, 0, -3}},
      {"99999999999999999999", false, {2147483647}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "\"" << c.list << "\"" << (c.commandSkill ? " command skill" : ""));
    // Entry 3 of skill file 0 (a command skill) or of skill file 4 (ability 131).
    const char* file = c.commandSkill ? "data/help/skill0" : "data/help/skill4";
    std::vector<Entry> entries(4, Entry{"t", "0"});
    entries[3] = {"text", c.list};
    entries.push_back({"next", "500,501"});
    dir.Write(file, HelpBytes(entries, true));
    Read r = ReadOne(help::Family::kSkill, c.commandSkill ? 3 : 131);
    EXPECT_EQ(r.text, "text");
    EXPECT_EQ(r.related, c.related);
  }
}

TEST_F(HelpFile, LongTokensAndListsCutByTheEndOfTheFile) {
  struct Case {
    std::string bytes;  // the file from the entry's text on
    std::vector<int> related;
  } cases[] = {
      // A number is read from at most 60 bytes; the rest is the next number.
      {"t*" + std::string(58, '0') + "1234*", {12, 34}},
      {"t*5,6", {5, 6}},
      {"t*5,", {5}},
      {"t*", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    dir.Write("data/help/help00", std::vector<uint8_t>(c.bytes.begin(), c.bytes.end()));
    EXPECT_EQ(ReadOne(help::Family::kPage, 0).related, c.related);
  }
}

TEST_F(HelpFile, TheWindowKeepsTextAndIds) {
  dir.Write("data/help/help01", HelpBytes(NumberedEntries("page", 1, "600,601,602"), true));
  CWindow w;
  help::SetupReadingWindow(&w, help::Family::kPage, 40, true);
  EXPECT_EQ(w.mode, 40);
  ASSERT_NE(w.buffers[0], nullptr);
  EXPECT_STREQ(static_cast<char*>(w.buffers[0]), "page40");
  EXPECT_EQ(w.params[1], 3);
  EXPECT_EQ(w.params[7], 600);
  EXPECT_EQ(w.params[9], 602);
  help::FreeText(&w);
  EXPECT_EQ(w.buffers[0], nullptr);
  help::FreeText(&w);  // a second close notice frees nothing

  // Without a related list (the world map) the count stays untouched.
  help::SetupReadingWindow(&w, help::Family::kPage, 33, false);
  EXPECT_STREQ(static_cast<char*>(w.buffers[0]), "page33");
  help::FreeText(&w);
}

}  // namespace
