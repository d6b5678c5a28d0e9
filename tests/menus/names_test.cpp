// The name service over every HelpId range, and the routing of ids to the window
// that explains them.
#include <climits>
#include <cstring>

#include "battle/unit_tables.h"
#include "core/locations.h"
#include "tests/menus/help_fixture.h"
#include "world/menu_names.h"
#include "world/name_tables.h"

namespace {

using titletest::OpenedScreens;

// The buffer is prefilled with 'x' so that an empty result proves a terminator was written; an
// untouched buffer would read as text.
std::string NameOf(int id) {
  char out[256];
  std::memset(out, 'x', sizeof out);
  gGame.state.NameOfId(out, id);
  EXPECT_LT(std::strlen(out), sizeof out);
  return out;
}

std::string Prefixed(const char* prefix, const char* name) { return std::string(prefix) + name; }

// Probes the edges of each range, where an off-by-one would show: 319 - 256 = 63 is the last
// location record, and 320 must already be empty. The negative and extreme ids must give an empty
// name and not index a table.
TEST(NameOfId, EveryRangeAndTheIdsThatNameNothing) {
  struct Case {
    int id;
    std::string name;
  } cases[] = {
      {0, Prefixed("Ｃ．Ｓ．", gSkillTable[0].name)},
      {126, Prefixed("Ｃ．Ｓ．", gSkillTable[126].name)},
      {127, Prefixed("Ａ．Ｓ．", gAbilityNames[0])},
      {253, Prefixed("Ａ．Ｓ．", gAbilityNames[126])},
      {254, ""},
      {255, ""},
      {256, gLocationTable[0].name},
      {257, gLocationTable[1].name},
      {319, gLocationTable[63].name},
      {320, ""},  // past the last location record
      {383, ""},
      {384, "残りHP"},
      {391, ""},  // an empty bonus row
      {447, gFormationNames[9].text},  // bonus row 63 carries formation 9's name
      {448, ""},
      {513, gCharacterTable[1].GetName()},
      {527, gCharacterTable[15].GetName()},
      {528, "うだるよ～な暑さ"},
      {538, "将軍の権限"},
      {543, ""},  // conditions 12 to 16 have no name
      {544, gStatusNames[0]},
      {561, gStatusNames[17]},
      {575, gStatusNames[31]},
      {576, "なし"},
      {587, gFieldSkillNames[11]},
      {588, ""},
      {592, gFormationNames[0].text},
      {601, gFormationNames[9].text},
      {602, ""},
      {607, ""},
      {608, ""},
      {609, ""},
      {610, ""},
      {611, ""},
      {613, gEnemyNames[1]},
      {746, gEnemyNames[134]},
      {747, ""},
      {1023, ""},
      {1024, "ＨＰ"},
      {1031, "行動力"},
      {1058, "ハイスピードモードの速さ"},
      {1086, "ゲームパッドの設定"},
      {1087, ""},
      {-1, ""},
      {INT_MIN, ""},
      {INT_MAX, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "HelpId " << c.id);
    EXPECT_EQ(NameOf(c.id), c.name);
  }
  // The cases above take their expected names from the same tables the service reads; this literal
  // also pins the text itself.
  EXPECT_EQ(NameOf(0), "Ｃ．Ｓ．なにもしない");
}

TEST(NameOfId, TheHeroIsNamedAsEntered) {
  // The character table is global, so the whole name field is saved and restored byte for byte. Id
  // 512 must reflect a name changed at run time.
  char saved[kTableTextSize];
  std::memcpy(saved, gCharacterTable[0].name, sizeof saved);
  gCharacterTable[0].SetName("ソラ");
  EXPECT_EQ(NameOf(512), "ソラ");
  std::memcpy(gCharacterTable[0].name, saved, sizeof saved);
}

// Replaces the three target windows with a recording screen, so a test sees which type was opened
// and with what argument without running the real windows.
class HelpRouting : public titletest::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    for (int type : kTypes) SetWindowOverride(type, &titletest::kRecordingScreen);
  }
  void TearDown() override {
    // A null override removes the recording screen, which would otherwise stay in place for later
    // tests.
    for (int type : kTypes) SetWindowOverride(type, nullptr);
    ScreenTest::TearDown();
  }
  static constexpr int kTypes[] = {WND_SKILL_DETAIL, WND_WORLD_MAP, WND_HELP};
};

TEST_F(HelpRouting, EachIdOpensTheWindowThatExplainsIt) {
  // Skill ids are passed on unchanged, while ids from 256 are passed less 256 to both the map and
  // the help window: 260 becomes 4 and 400 becomes 144. Routing goes by range, not by name: 383
  // and 609 have no name but still open a window.
  struct Case {
    int id;
    int type;  // -1: nothing opens
    int argument;
  } cases[] = {
      {0, WND_SKILL_DETAIL, 0},     {126, WND_SKILL_DETAIL, 126}, {253, WND_SKILL_DETAIL, 253},
      {254, -1, 0},                 {255, -1, 0},                 {256, WND_WORLD_MAP, 0},
      {260, WND_WORLD_MAP, 4},      {383, WND_WORLD_MAP, 127},    {384, WND_HELP, 128},
      {400, WND_HELP, 144},         {609, WND_HELP, 353},         {1030, WND_HELP, 774},
      {-1, -1, 0},                  {INT_MIN, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "HelpId " << c.id);
    // The record accumulates over openings, so it is emptied before each case to make the count of
    // one meaningful.
    OpenedScreens().clear();
    s.OpenHelpForId(c.id);
    if (c.type < 0) {
      EXPECT_TRUE(OpenedScreens().empty());
      EXPECT_EQ(Top(), nullptr);
    } else {
      // Asserted, because the next lines index the first entry.
      ASSERT_EQ(OpenedScreens().size(), 1u);
      EXPECT_EQ(OpenedScreens()[0].type, c.type);
      EXPECT_EQ(OpenedScreens()[0].argument, c.argument);
    }
    // Closes what this case opened, so that a later case expecting no window finds none.
    CloseAll();
  }
}

// The tables the name service reads hold what the world needs.
TEST(NameTables, RowsThatMustBeFilledOrEmpty) {
  // Exactly the first 11 rows are named, which matches ids 528 to 538 in the name test.
  for (int c = 0; c < kBattleConditionRows; ++c)
    EXPECT_EQ(gBattleConditionNames[c].text[0] != 0, c < 11) << "condition row " << c;
  for (int i = 0; i < kBonusRows; ++i) {
    SCOPED_TRACE(testing::Message() << "bonus row " << i);
    // A bonus row without a name must not carry a percentage either.
    if (gBonusTable[i].name[0] == 0) {
      EXPECT_EQ(gBonusTable[i].percent, 0);
    }
  }
  EXPECT_EQ(gBonusTable[43].percent, 50);
  EXPECT_EQ(gBonusTable[63].percent, 50);
  for (int f = 0; f < kFormationCount; ++f) EXPECT_NE(gFormationNames[f].text[0], 0) << "formation " << f;
}

TEST(LocationTable, FilledRecordsAndLinksStayInsideTheTable) {
  for (int i = 0; i < kLocationCount; ++i) {
    SCOPED_TRACE(testing::Message() << "location " << i);
    const CLocationData& l = gLocationTable[i];
    // Records 39 to 58 are blank. Record 31 is in use but has no name, so the name check excludes
    // it.
    const bool filled = i <= 38 || i >= 59;
    EXPECT_EQ(l.name[0] != 0, filled && i != 31);
    EXPECT_GE(l.music, 0);
    EXPECT_LE(l.music, 18);
    EXPECT_GE(l.x, 0);
    EXPECT_LT(l.x, 160);
    EXPECT_GE(l.y, 0);
    EXPECT_LT(l.y, 160);
    EXPECT_GE(l.linkCount, 0);
    EXPECT_LE(l.linkCount, 4);
    for (int k = 0; k < 8; ++k) {
      // Unused link entries must be 0, which is also a valid location index, so only linkCount
      // tells a real link from padding.
      if (k >= l.linkCount) {
        EXPECT_EQ(l.links[k], 0);
        continue;
      }
      // A link leads to a named location.
      ASSERT_GE(l.links[k], 0);
      // Both bounds are asserted because the next line indexes the table with the link.
      ASSERT_LT(l.links[k], kLocationCount);
      EXPECT_NE(gLocationTable[l.links[k]].name[0], 0) << "link " << k;
    }
  }
  // The nameless record 31 still has links leading out, although the loop above rules out a link
  // leading to it.
  EXPECT_GT(gLocationTable[31].linkCount, 0);
  EXPECT_EQ(std::string(gLocationTable[0].name), "風見の丘");
  EXPECT_EQ(std::string(gLocationTable[1].name), "ミズナラの町");
}

}  // namespace
