// Shared define files and table names in event scripts.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tools/event_script.h"

namespace {

// A u8 literal is made of char8_t in C++20, which std::string does not accept, so the bytes are
// viewed as char and stay UTF-8.
std::string U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

// A world of in-memory files, by the path the compiler asks for.
struct Files {
  // Keys are whole paths as the compiler resolves them: the line include "world.txt" inside
  // ev/main.txt asks for ev/world.txt. A name resolved against the wrong folder misses the map and
  // shows up as a failed include.
  std::map<std::string, std::string> files;
  content::EventCompileOptions Options(std::vector<content::EventCommandListing>* listing = nullptr) {
    content::EventCompileOptions o;
    // The callback captures this, so the Files object must outlive the compile that uses these
    // options.
    o.readInclude = [this](const std::string& path, std::string* text, std::string* why) {
      auto it = files.find(path);
      if (it == files.end()) {
        *why = "no such file";
        return false;
      }
      *text = it->second;
      return true;
    };
    o.listing = listing;
    return o;
  }
};

std::string Joined(const std::vector<std::string>& errors) {
  std::string all;
  for (const std::string& e : errors) all += "\n  " + e;
  return all;
}

// The constant arguments of the compiled commands, one list per command.
std::vector<std::vector<int64_t>> Constants(const std::string& source, Files& files) {
  std::vector<content::EventCommandListing> listing;
  std::vector<int32_t> words;
  std::vector<std::string> errors;
  // EXPECT is used because the ASSERT macros need a function that returns void. A failed compile
  // therefore still returns a list, and callers that index it assert its size first.
  EXPECT_TRUE(content::CompileEventScript(source, "ev/main.txt", &words, &errors, files.Options(&listing)))
      << Joined(errors);
  std::vector<std::vector<int64_t>> out;
  for (const auto& c : listing) {
    out.emplace_back();
    // An argument without a constant value, such as a variable reference, becomes -999999 so that
    // the arguments after it keep their positions.
    for (const auto& v : c.constants) out.back().push_back(v ? *v : -999999);
  }
  return out;
}

TEST(EventInclude, SharedDefinesAreUsedAndListedWithTheirLines) {
  Files f;
  // The nested include is relative to the file it stands in, so ELDER has to be found at
  // ev/more/people.txt.
  f.files["ev/world.txt"] = "# shared\ndefine GREETED var[1]\ninclude \"more/people.txt\"\n";
  f.files["ev/more/people.txt"] = "define ELDER 3\n";
  auto c = Constants("include \"world.txt\"\nstart:\n  set GREETED, ELDER + 1\n  char_reset ELDER\n  end\n", f);
  ASSERT_EQ(c.size(), 3u);
  // ELDER + 1 folds to 3 + 1 = 4 during compilation, so an expression without variables counts as
  // a constant too.
  EXPECT_EQ(c[0][1], 4);  // the destination is an operand, not a constant
  EXPECT_EQ(c[1], std::vector<int64_t>({3}));
}

TEST(EventInclude, RefusesWhatWouldNameThingsTwice) {
  struct Case {
    std::string world;    // ev/world.txt
    std::string main;     // ev/main.txt
    std::string where;    // file:line the error is reported at
    std::string message;
  } cases[] = {
      {"define A var[1]\n", "include \"world.txt\"\ndefine A var[2]\nend\n", "ev/main.txt:2: ",
       "'A' defined twice (first at ev/world.txt:1)"},
      {"define A var[1]\ndefine B var[1]\n", "include \"world.txt\"\nend\n", "ev/world.txt:2: ",
       "'B' names var[1], which already has the name 'A' (ev/world.txt:1)"},
      {"define A var[7]\n", "include \"world.txt\"\ndefine B A\nend\n", "ev/main.txt:2: ",
       "already has the name 'A'"},
      {"define GOLD money\n", "include \"world.txt\"\ndefine CASH money\nend\n", "ev/main.txt:2: ",
       "already has the name 'GOLD'"},
      {"define A 1\nend\n", "include \"world.txt\"\nend\n", "ev/world.txt:2: ",
       "an included file holds only define and include lines"},
      {"start:\n", "include \"world.txt\"\nend\n", "ev/world.txt:1: ", "only define and include lines"},
      {"include \"world.txt\"\n", "include \"world.txt\"\nend\n", "ev/world.txt:1: ", "includes itself"},
      {"", "include \"nowhere.txt\"\nend\n", "ev/main.txt:1: ", "cannot include 'nowhere.txt'"},
      {"", "include world.txt\nend\n", "ev/main.txt:1: ", "file name in double quotes"},
  };
  for (const Case& c : cases) {
    Files f;
    f.files["ev/world.txt"] = c.world;
    std::vector<int32_t> words;
    std::vector<std::string> errors;
    EXPECT_FALSE(content::CompileEventScript(c.main, "ev/main.txt", &words, &errors, f.Options())) << c.main;
    // A compile may report several errors; one that starts with the expected file and line and
    // contains the message is enough. The position matters because a clash can belong to the
    // included file or to the main one.
    bool found = false;
    for (const std::string& e : errors)
      if (e.rfind(c.where, 0) == 0 && e.find(c.message) != std::string::npos) found = true;
    EXPECT_TRUE(found) << "expected " << c.where << c.message << ", got:" << Joined(errors);
  }
  // Two names for different variables, and one name used by several scripts, are fine.
  Files f;
  // mapvar[1] shares its index with var[1] but is a different variable, so it may have a name of
  // its own. The check is the expectation inside Constants; the returned list is not needed.
  f.files["ev/world.txt"] = "define A var[1]\ndefine B var[2]\ndefine C mapvar[1]\n";
  Constants("include \"world.txt\"\nend\n", f);
}

TEST(EventNames, TableNamesGiveTheNumbersEachCommandCounts) {
  Files f;
  f.files["ev/world.txt"] = U8(u8"define SERIO char(セリオ)\ndefine HARE enemy(ツノウサギ)\n");
  auto c = Constants(U8(u8R"(include "world.txt"
give_item item(旅人のお守り), 1, quiet
give_item weapon(見習いの剣), 1, quiet
join SERIO, weapon(鉄の長剣), item(革の胸当て), 0, 0, item(力の腕輪)
battle HARE, enemy(コケイノシシ), 0, 0, 0
help_link HARE, 7
help_link skill(攻撃), 7
help_link skill(剣技の心得), 7
help_link ability(孤軍奮闘), 7
set available[SERIO], 0
leave char(ハルト)
)"),
                     f);
  ASSERT_EQ(c.size(), 10u);
  EXPECT_EQ(c[0][0], 1);
  // The number depends on the command that takes the name: a weapon handed over as an item counts
  // from 1024, so row 2 is 1026, while join counts weapon rows from 1.
  EXPECT_EQ(c[1][0], 1024 + 2);
  EXPECT_EQ(c[2], std::vector<int64_t>({1, 0 + 1, 0 + 1, 0, 0, 2 + 1}));  // rows + 1
  EXPECT_EQ(c[3][0], 1);
  // HARE is 1 in the battle above, yet 2048 + 612 + 1 = 2661 here: the define stands for the name,
  // and each command counts it in its own way.
  EXPECT_EQ(c[3][1], 2);
  EXPECT_EQ(c[4][0], 2048 + 612 + 1);  // a help link to the enemy's page
  EXPECT_EQ(c[5][0], 2048 + 16);
  EXPECT_EQ(c[6][0], 2048 + 134);  // not a battle action: the ability
  EXPECT_EQ(c[7][0], 2048 + 131);
  EXPECT_EQ(c[9][0], 0);
}

TEST(EventNames, UnknownAndMisplacedNamesAreRefused) {
  struct Case {
    std::string source;
    std::string message;
  } cases[] = {
      {U8(u8"give_item item(伝説の靴), 1, 0\n"), U8(u8"no item is named '伝説の靴'")},
      {U8(u8"give_item item(鉄の長剣), 1, 0\n"), U8(u8"no item is named '鉄の長剣'")},
      {U8(u8"battle enemy(ドラゴンもどき), 0, 0, 0, 0\n"), "no enemy is named"},
      {U8(u8"leave char(ゴンザレス)\n"), "no character is named"},
      {U8(u8"help_link ability(攻撃), 7\n"), "no ability is named"},
      {U8(u8"join 1, item(革の胸当て), 0, 0, 0, 0\n"), "expected a weapon"},
      {U8(u8"join 1, 0, weapon(鉄の長剣), 0, 0, 0\n"), "expected an item"},
      {U8(u8"battle char(セリオ), 0, 0, 0, 0\n"), "expected an enemy"},
      {U8(u8"set available[var[1]], 0\n"), "an index is a number or a constant"},
  };
  for (const Case& c : cases) {
    std::vector<int32_t> words;
    std::vector<std::string> errors;
    EXPECT_FALSE(content::CompileEventScript(c.source, "n.txt", &words, &errors)) << c.source;
    bool found = false;
    for (const std::string& e : errors)
      if (e.rfind("n.txt:1: ", 0) == 0 && e.find(c.message) != std::string::npos) found = true;
    EXPECT_TRUE(found) << c.source << " expected " << c.message << ", got:" << Joined(errors);
  }
}

}  // namespace
