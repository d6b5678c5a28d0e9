// The field-skill keys and the choice of a field skill for a key: what the rows
// show, the choice opening on the key's skill, assigning, refusing unlearned
// skills, and the help key.
#include <string>
#include <vector>

#include "world/menu_names.h"
#include "tests/menus/shop_fixture.h"

namespace {

class FieldSkillKeysTest : public shoptest::ShopTest {
 protected:
  // Draining the effects after opening means a later Effects() call reports only what the test's
  // own presses caused.
  CWindow* OpenKeys() {
    CWindow* w = s.OpenWindow(WND_FIELD_SKILL_KEYS, 0);
    Effects();
    return w;
  }
  // Draws a fresh frame on each call, so the text reflects the current assignment. Rows are 22 px
  // apart: row 2 is read at y = 58 + 44 = 102.
  std::string KeyRow(int row) { return TextAt(Draw(), 74, 58 + 22 * row); }
};

TEST_F(FieldSkillKeysTest, NewGameShowsNoneOnEveryKey) {
  OpenKeys();
  std::vector<shoptest::Shown> shown = Draw();
  EXPECT_EQ(TextAt(shown, 74, 58), "Ａ(４)キー･･･なし");
  EXPECT_EQ(TextAt(shown, 74, 80), "Ｓ(５)キー･･･なし");
  EXPECT_EQ(TextAt(shown, 74, 102), "Ｄ(６)キー･･･なし");
  EXPECT_EQ(TextAt(shown, 74, 124), "先頭キャラの変更");
}

TEST_F(FieldSkillKeysTest, EachKeyGetsTheChosenSkill) {
  const char* prefixes[3] = {"Ａ(４)キー･･･", "Ｓ(５)キー･･･", "Ｄ(６)キー･･･"};
  s.fieldSkillLearned[3] = 1;
  s.fieldSkillLearned[8] = 1;
  CWindow* keys = OpenKeys();
  for (int key = 0; key < 3; ++key) {
    // Keys 0 and 2 both get skill 8 and key 1 gets 3, so the loop also covers a skill assigned
    // twice.
    int skill = key == 1 ? 3 : 8;
    keys->cursor = key;
    Press(BTN_C);
    ASSERT_EQ(TopType(), WND_FIELD_SKILL_CHOICE);
    EXPECT_EQ(Top()->mode, key);
    EXPECT_EQ(Top()->cursor, 0);
    // Choice rows are numbered by skill, with row 0 for none. Starting from row 0, pressing down 8
    // times therefore lands on skill 8.
    Press(BTN_DOWN, skill);
    Effects();
    Press(BTN_C);
    EXPECT_EQ(Effects(), std::vector<int>{0});
    // The frame must run before the top window is checked, because a closing window leaves the
    // stack during it.
    Draw();
    EXPECT_EQ(TopType(), WND_FIELD_SKILL_KEYS);
    EXPECT_EQ(s.fieldSkillKey[key], skill);
    EXPECT_EQ(KeyRow(key), std::string(prefixes[key]) + gFieldSkillNames[skill]);
  }
  // One skill may sit on several keys, and the other keys keep theirs.
  EXPECT_EQ(s.fieldSkillKey[0], 8);
  EXPECT_EQ(s.fieldSkillKey[2], 8);
}

TEST_F(FieldSkillKeysTest, ChoiceOpensOnTheKeysSkillAndNoneClearsIt) {
  s.fieldSkillLearned[5] = 1;
  s.fieldSkillKey[2] = 5;
  CWindow* keys = OpenKeys();
  keys->cursor = 2;
  Press(BTN_C);
  EXPECT_EQ(Top()->cursor, 5);
  // Five steps up from row 5 reach row 0, whose confirmation stores 0, the value of an empty key.
  Press(BTN_UP, 5);
  Press(BTN_C);
  EXPECT_EQ(s.fieldSkillKey[2], 0);
}

TEST_F(FieldSkillKeysTest, UnlearnedSkillsShowDashesAndAreRefused) {
  s.fieldSkillLearned[2] = 1;
  OpenKeys();
  Press(BTN_C);
  std::vector<shoptest::Shown> shown = Draw();
  EXPECT_EQ(TextAt(shown, 114, 64), "なし");
  EXPECT_EQ(TextAt(shown, 114, 86), " --- ");
  EXPECT_EQ(TextAt(shown, 114, 108), gFieldSkillNames[2]);
  // The last row: 64 + 22 * 11 = 306, so this is skill 11.
  EXPECT_EQ(TextAt(shown, 114, 306), " --- ");

  Press(BTN_DOWN);  // field skill 1, not learned
  Effects();
  Press(BTN_C);
  EXPECT_EQ(Effects(), std::vector<int>{3});
  // Help is refused as well while the skill is unlearned.
  Press(BTN_X);
  EXPECT_TRUE(TakeOpened().empty());
  EXPECT_EQ(TopType(), WND_FIELD_SKILL_CHOICE);
  EXPECT_EQ(s.fieldSkillKey[0], 0);

  Press(BTN_DOWN);
  Press(BTN_X);
  std::vector<titletest::Opened> opened = TakeOpened();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].type, WND_HELP);
  // The help page is 320 plus the skill, here skill 2.
  EXPECT_EQ(opened[0].argument, 322);
}

TEST_F(FieldSkillKeysTest, HelpAndLeaderRow) {
  s.fieldSkillKey[1] = 7;
  CWindow* keys = OpenKeys();
  struct Case {
    // Key 0 is empty and gives 320 + 0, key 1 holds skill 7 and gives 327, and the leader row has
    // its own page.
    int row, page;
  } cases[] = {{0, 320}, {1, 327}, {3, 797}};
  for (const Case& c : cases) {
    keys->cursor = c.row;
    Press(BTN_X);
    std::vector<titletest::Opened> opened = TakeOpened();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].type, WND_HELP);
    EXPECT_EQ(opened[0].argument, c.page);
    // Closes the help window so that the next pass's press reaches the keys window again.
    Press(BTN_Z);
    Draw();
  }
  keys->cursor = 3;
  Press(BTN_C);
  ASSERT_EQ(TopType(), WND_MEMBER_LIST);
  EXPECT_EQ(Top()->mode, 1);
}

TEST_F(FieldSkillKeysTest, RowsWrap) {
  CWindow* keys = OpenKeys();
  Press(BTN_UP);
  EXPECT_EQ(keys->cursor, 3);
  Press(BTN_DOWN);
  EXPECT_EQ(keys->cursor, 0);
  Press(BTN_C);
  Press(BTN_UP);
  EXPECT_EQ(Top()->cursor, 11);
  // Two cursor moves, the confirmation that opens the choice, then the wrap from row 0 to row 11
  // inside it.
  EXPECT_EQ(Effects(), (std::vector<int>{2, 2, 0, 2}));
}

}  // namespace
