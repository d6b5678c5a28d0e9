// The skill detail: the box around the help text for command skills and abilities,
// the related topics and following them, the four actions, and the free-space row
// with its label, colour and refusal.
#include "tests/menus/details_fixture.h"

namespace {

using detailtest::Shown;
using membertest::kBlack;
using membertest::kDisabled;

// The window's rows are the related topics followed by four actions, so an action's cursor index
// is its number plus the topic count. The tests without a help file have no topics and can use the
// action number directly.
class SkillDetailTest : public detailtest::DetailTest {
 protected:
  struct Box {
    // textY is where the help text starts, h is that text's height, and count is the number of
    // related topics.
    int left, top, width, textY, h, count;
    // Related topics push the actions down by their heading and 22 pixels each. Three topics put
    // the first action 128 pixels below the end of the text; with none it is 40 below.
    int action(int a) const { return (count == 0 ? textY + h + 40 : textY + h + 62 + 22 * count) + 22 * a; }
  };
  static Box Layout(int id, const std::string& text, int count) {
    auto [w, h] = TextSize(text);
    // Command skills have an extra line for the gauge cost, which makes the box 22 taller and
    // starts the text at 50 instead of 28.
    const bool command = id < 127;
    const int width = w <= 280 ? 290 : w + 15;
    // Without topics the heading's 22 pixels go as well. For a text 22 high, a command skill with
    // three topics needs 290 and an ability with none 180.
    const int height = h + 22 * count + 180 + (command ? 22 : 0) - (count == 0 ? 22 : 0);
    const int left = 320 - width / 2, top = 240 - height / 2;
    return {left, top, width, top + (command ? 50 : 28), h, count};
  }
  // Related ids aren't limited to skills, so the name is looked up by general id, not in the skill
  // table.
  std::string NameOf(int id) {
    char buf[256];
    s.NameOfId(buf, id);
    return buf;
  }
};

TEST_F(SkillDetailTest, CommandSkillWithRelatedTopics) {
  const int skill = 20;
  // The second string lists the related ids, separated by commas.
  WriteHelp("skill", skill, {"a burst of fire", "101,545"});
  CWindow* w = Open(WND_SKILL_DETAIL, skill);
  // The action gauge topic is added to a command skill's list.
  ASSERT_EQ(w->params[1], 3);
  EXPECT_EQ(w->params[9], 1031);
  // The cursor starts on the first action, which comes right after topics 0 to 2.
  EXPECT_EQ(w->cursor, 3);

  const Box b = Layout(skill, "a burst of fire", 3);
  std::vector<Shown> shown = Draw();
  EXPECT_EQ(TextAt(shown, b.left + 6, b.top + 6), std::string("Ｃ．Ｓ．") + gSkillTable[skill].name);
  char cost[64];
  std::snprintf(cost, sizeof cost, "消費行動力  %d％", gSkillTable[skill].gaugeCost);
  EXPECT_EQ(TextAt(shown, b.left + b.width - 4, b.top + 28), cost);
  EXPECT_EQ(TextAt(shown, b.left + 6, b.top + 50), "a burst of fire");
  EXPECT_EQ(TextAt(shown, b.left + 6, b.textY + b.h + 30), "関連項目");
  EXPECT_EQ(TextAt(shown, b.left + 36, b.textY + b.h + 52), NameOf(101));
  EXPECT_EQ(TextAt(shown, b.left + 36, b.textY + b.h + 74), NameOf(545));
  EXPECT_EQ(TextAt(shown, b.left + 36, b.textY + b.h + 96), "行動力");
  EXPECT_EQ(TextAt(shown, b.left + 36, b.action(0)), "このスキルでアイテムを検索");
  EXPECT_EQ(TextAt(shown, b.left + 36, b.action(1)), "このスキルでキャラクターを検索");
  EXPECT_EQ(TextAt(shown, b.left + 36, b.action(2)), "素質一覧");
  EXPECT_EQ(CursorAt(), std::make_pair(b.left + 4, b.action(0) - 1));

  // Up to the last related topic and follow it.
  Press(BTN_UP);
  EXPECT_EQ(w->cursor, 2);
  // The cursor's position is read from what was drawn, so the move shows only after another draw.
  Draw();
  EXPECT_EQ(CursorAt(), std::make_pair(b.left + 4, b.textY + b.h + 96 - 1));
  Effects();
  Press(BTN_C);
  std::vector<titletest::Opened> opened = TakeOpened();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].type, WND_HELP);
  // The help window is opened with the topic id less 256: 1031 becomes 775.
  EXPECT_EQ(opened[0].argument, 1031 - 256);
  CloseAll();

  // An ability with the same list keeps two ids, and its text stands one row higher.
  WriteHelp("skill", 150, {"a knack", "101,545"});
  w = Open(WND_SKILL_DETAIL, 150);
  EXPECT_EQ(w->params[1], 2);
  const Box a = Layout(150, "a knack", 2);
  shown = Draw();
  EXPECT_EQ(TextAt(shown, a.left + 6, a.top + 6), "Ａ．Ｓ．" + SkillName(150));
  EXPECT_EQ(TextAt(shown, a.left + 6, a.top + 28), "a knack");
  // An ability has the same four actions, and the last one names the skill now set as the free
  // space.
  EXPECT_EQ(TextAt(shown, a.left + 36, a.action(3)), "フリースペース：" + SkillName(16));
}

TEST_F(SkillDetailTest, WithoutRelatedTopicsTheActionsFollowTheText) {
  // No help file: no related ids, not even the gauge topic.
  for (int id : {20, 150}) {
    SCOPED_TRACE(id);
    CWindow* w = Open(WND_SKILL_DETAIL, id);
    EXPECT_EQ(w->params[1], 0);
    EXPECT_EQ(w->cursor, 0);
    const Box b = Layout(id, help::kMissingText, 0);
    std::vector<Shown> shown = Draw();
    EXPECT_EQ(TextAt(shown, b.left + 6, b.textY), help::kMissingText);
    EXPECT_EQ(Find(shown, "関連項目"), nullptr);
    EXPECT_EQ(TextAt(shown, b.left + 36, b.action(0)), "このスキルでアイテムを検索");
    EXPECT_EQ(CursorAt(), std::make_pair(b.left + 4, b.action(0) - 1));
    // With no topics, rows 0 to 3 are the actions alone, and the cursor wraps over these four.
    Press(BTN_UP);
    EXPECT_EQ(w->cursor, 3);
    Press(BTN_DOWN);
    EXPECT_EQ(w->cursor, 0);
    CloseAll();
  }
}

TEST_F(SkillDetailTest, SearchAndAptitudeActions) {
  struct Case {
    int row, button;
    int opens;  // -1: nothing
  };
  // The first three actions answer only the confirm key; the help key leaves the detail on top.
  const Case cases[] = {
      {1, BTN_C, WND_SKILL_HOLDERS}, {2, BTN_C, WND_APT_LIST},
      {0, BTN_X, -1},                {1, BTN_X, -1},
      {2, BTN_X, -1},
  };
  const int skill = 26;
  Join(0, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row * 100 + c.button);
    CWindow* w = Open(WND_SKILL_DETAIL, skill);
    w->cursor = c.row;
    Press(c.button);
    if (c.opens < 0) {
      EXPECT_EQ(Top(), w);
    } else {
      ASSERT_EQ(TopType(), c.opens);
      EXPECT_EQ(Top()->mode, skill);
    }
    CloseAll();
  }
  // The item search opens the item list filtered by the skill.
  Open(WND_SKILL_DETAIL, skill);
  // The cursor already stands on the item search, as there are no related topics above it.
  Press(BTN_C);
  std::vector<titletest::Opened> opened = TakeOpened();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].type, WND_ITEM_LIST);
  // The filter is passed as the skill id plus one, so skill 26 arrives as 27.
  EXPECT_EQ(opened[0].argument, skill + 1);
}

TEST_F(SkillDetailTest, FreeSpaceRow) {
  struct Case {
    int id, freeSpace;
    std::string label;
    uint32_t color;
    int opens;  // -1: refused with effect 3
    int mode;
  };
  const std::string set = "フリースペース：" + SkillName(16);
  // The pairs 78 and 79, and 142 and 143, sit on both sides of the limits between accepted and
  // refused ids. The skill already set still opens the confirmation. Ids 128 and 129 show the
  // current setting and open a skill list in mode 2 instead.
  const Case cases[] = {
      {20, 16, set, kBlack, WND_FREE_SPACE_CONFIRM, 20},
      {78, 16, set, kBlack, WND_FREE_SPACE_CONFIRM, 78},
      {79, 16, set, kDisabled, -1, 0},
      {100, 16, set, kDisabled, -1, 0},
      {142, 16, set, kDisabled, -1, 0},
      {143, 16, set, kBlack, WND_FREE_SPACE_CONFIRM, 143},
      {206, 16, set, kDisabled, -1, 0},
      {16, 16, "フリースペースに設定されています", kBlack, WND_FREE_SPACE_CONFIRM, 16},
      {128, 20, "現在の設定：" + SkillName(20), kBlack, WND_SKILL_LIST, 2},
      {129, 143, "現在の設定：" + SkillName(143), kBlack, WND_SKILL_LIST, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    s.freeSpaceSkill = c.freeSpace;
    CWindow* w = Open(WND_SKILL_DETAIL, c.id);
    w->cursor = 3;
    const Box b = Layout(c.id, help::kMissingText, 0);
    std::vector<Shown> shown = Draw();
    // The row is found by its label, since its colour is needed along with its position: a refused
    // skill is drawn in the disabled colour before any key is pressed.
    const Shown* row = detailtest::DetailTest::Colored(shown, c.label);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->x, b.left + 36);
    EXPECT_EQ(row->y, b.action(3));
    EXPECT_EQ(row->color, c.color);

    Press(BTN_C);
    if (c.opens < 0) {
      EXPECT_EQ(Top(), w);
      EXPECT_EQ(Effects(), std::vector<int>{3});
    } else {
      ASSERT_EQ(TopType(), c.opens);
      EXPECT_EQ(Top()->mode, c.mode);
    }
    // Confirming here only opens the next window or refuses; the setting itself must not change
    // yet.
    EXPECT_EQ(s.freeSpaceSkill, c.freeSpace);
    CloseAll();
  }
}

// Skill 100 can't be set as the free space, yet the help key still works on its row. It explains
// the skill currently set, 30, not the one on display.
TEST_F(SkillDetailTest, HelpKeyOnTheFreeSpaceRowExplainsTheFreeSpaceSkill) {
  s.freeSpaceSkill = 30;
  CWindow* w = Open(WND_SKILL_DETAIL, 100);
  w->cursor = 3;
  Press(BTN_X);
  ASSERT_EQ(TopType(), WND_SKILL_DETAIL);
  // Both windows are skill details, so the type alone wouldn't show that a new one opened.
  EXPECT_NE(Top(), w);
  EXPECT_EQ(Top()->mode, 30);
}

TEST_F(SkillDetailTest, TheOnlyWindowFreesItsTextOnceOnCancel) {
  CWindow* w = Open(WND_SKILL_DETAIL, 20);
  // The text buffer exists even without a help file, because the missing-text message is held
  // there too.
  ASSERT_NE(w->buffers[0], nullptr);
  Press(BTN_Z);
  // The buffer is released while the key is handled, before Settle takes the window off the stack.
  EXPECT_EQ(w->buffers[0], nullptr);
  Settle();
  EXPECT_EQ(Top(), nullptr);
}

}  // namespace
