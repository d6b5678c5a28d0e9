// The field menu's spine through the game object: the main menu's rows, cursor
// and help key, its location, money and play-time lines, the system menu, and
// the quit confirmation with Esc.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game.h"
#include "core/locations.h"
#include "core/window_dispatch.h"
#include "framework/dx_system.h"
#include "platform/draw_log.h"
#include "platform/window.h"

namespace {

// Screens the menus open, replaced by a fixture that records its open argument
// and sets a mode of its own, so that a mode written by the opener shows.
struct Opened {
  int type;
  int argument;
};
std::vector<Opened> gOpened;
const WindowOverride kTarget = {
    [](CGameState*, CWindow* w, int argument) {
      gOpened.push_back({w->type, argument});
      // A recognisable mark: a window that still has 100 + argument was left alone by its opener,
      // while any other mode was written after the open.
      w->mode = 100 + argument;
    },
    nullptr, nullptr};
// The system menu and the quit confirmation are not listed, so they run for real; only the row
// test replaces the system menu as well.
const int kTargets[] = {WND_MEMBER_LIST, WND_ITEM_LIST, WND_LINEUP, WND_WORLD_MAP, WND_FIELD_SKILL_KEYS,
                        WND_CONFIG, WND_HELP, WND_SAVE_SLOTS};

// Messages waiting in the queue (the destroy that ends the program).
std::vector<uint32_t> DrainMessages() {
  std::vector<uint32_t> out;
  plat::Message m;
  while (plat::PeekMessage(&m)) out.push_back(m.message);
  return out;
}

class FieldMenuTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Once for the whole suite: the device and the font are shared by the tests that draw text.
    gDx.Init(nullptr, nullptr);
    gDx.CreateTextFont(0, 15, " ");
  }
  void SetUp() override {
    for (int t : kTargets) SetWindowOverride(t, &kTarget);
    gOpened.clear();
    DrainMessages();
    // No location, so a test that expects a place name or a map argument has to set one itself.
    s.location = -1;
    s.money = 0;
    s.playTime = 0;
  }
  void TearDown() override {
    CloseAll();
    for (int t : kTargets) SetWindowOverride(t, nullptr);
    SetWindowOverride(WND_SYSTEM_MENU, nullptr);
    plat::SetDrawLogging(false);
    plat::ClearDrawLog();
    DrainMessages();
  }
  void CloseAll() {
    // This only flags the windows; the draw that follows deletes them. Clearing the records lets
    // the next case expect exactly one opened screen.
    s.CloseWindows(-3);
    s.DrawWindows();
    gOpened.clear();
  }
  void Press(int button, int times = 1) {
    // Goes through the game object rather than a window, so Esc can be tested with no window open.
    for (int i = 0; i < times; ++i) gGame.ButtonDown(button);
  }
  CWindow* OpenMainMenu(int mode = 0) {
    CWindow* w = s.OpenWindow(WND_MAIN_MENU, 0);
    // Written after the open because OpenWindow takes no mode. Mode 0 shows eight rows and mode 1
    // seven, without the system row.
    w->mode = mode;
    return w;
  }
  // The game's one global state, so whatever a test changes and neither SetUp nor TearDown resets
  // carries over.
  CGameState& s = gGame.state;
};

TEST_F(FieldMenuTest, EachMainMenuRowOpensItsWindow) {
  SetWindowOverride(WND_SYSTEM_MENU, &kTarget);
  struct Case {
    int row;
    int type;
    int argument;
    int mode;  // 100 + argument: left as the set-up made it
  } cases[] = {
      {0, WND_MEMBER_LIST, 0, 0},      {1, WND_ITEM_LIST, 0, 100},      {2, WND_MEMBER_LIST, 0, 2},
      {3, WND_LINEUP, 0, 100},         {4, WND_WORLD_MAP, 5, 105},      {5, WND_FIELD_SKILL_KEYS, 0, 0},
      {6, WND_CONFIG, 0, 100},         {7, WND_SYSTEM_MENU, 0, 100},
  };
  s.location = 5;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << c.row);
    CWindow* menu = OpenMainMenu();
    Press(BTN_DOWN, c.row);
    EXPECT_EQ(menu->cursor, c.row);
    Press(BTN_C);
    ASSERT_EQ(gOpened.size(), 1u);
    EXPECT_EQ(gOpened[0].type, c.type);
    EXPECT_EQ(gOpened[0].argument, c.argument);
    ASSERT_NE(s.topWindow, menu);
    EXPECT_EQ(s.topWindow->type, c.type);
    EXPECT_EQ(s.topWindow->mode, c.mode);
    EXPECT_EQ(s.topWindow->previous, menu);
    CloseAll();
  }
}

TEST_F(FieldMenuTest, MainMenuCursorWrapsOverItsRows) {
  struct Case {
    int mode;
    int button;
    int presses;
    int cursor;
  } cases[] = {
      {0, BTN_UP, 1, 7}, {0, BTN_DOWN, 7, 7}, {0, BTN_DOWN, 8, 0}, {0, BTN_UP, 8, 0},
      {1, BTN_UP, 1, 6}, {1, BTN_DOWN, 7, 0}, {3, BTN_DOWN, 6, 6},
      {0, BTN_LEFT, 1, 0}, {0, BTN_RIGHT, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " button " << c.button << " x" << c.presses);
    CWindow* menu = OpenMainMenu(c.mode);
    Press(c.button, c.presses);
    EXPECT_EQ(menu->cursor, c.cursor);
    EXPECT_EQ(s.topWindow, menu);
    CloseAll();
  }
}

TEST_F(FieldMenuTest, HelpKeyOpensTheRowsHelpPage) {
  const int pages[] = {783, 806, -1, 815, -1, 786, 787, 826};  // -1: the row has none
  for (int row = 0; row < 8; ++row) {
    SCOPED_TRACE(testing::Message() << "row " << row);
    CWindow* menu = OpenMainMenu();
    Press(BTN_DOWN, row);
    Press(BTN_X);
    // For a row without a page the key must do nothing at all: the menu stays on top and no screen
    // is recorded.
    if (pages[row] < 0) {
      EXPECT_EQ(s.topWindow, menu);
      EXPECT_TRUE(gOpened.empty());
    } else {
      ASSERT_EQ(gOpened.size(), 1u);
      EXPECT_EQ(gOpened[0].type, WND_HELP);
      EXPECT_EQ(gOpened[0].argument, pages[row]);
    }
    CloseAll();
  }
}

TEST_F(FieldMenuTest, SystemMenuRowsAndHelp) {
  struct Case {
    int row;
    int type;
    int argument;
    int help;
  } cases[] = {
      {0, WND_SAVE_SLOTS, 0, 788},
      {1, WND_SAVE_SLOTS, 1, 816},
      {2, WND_QUIT_CONFIRM, 0, 817},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << c.row);
    CWindow* menu = s.OpenWindow(WND_SYSTEM_MENU, 0);
    Press(BTN_DOWN, c.row);
    Press(BTN_X);
    ASSERT_EQ(gOpened.size(), 1u);
    EXPECT_EQ(gOpened[0].type, WND_HELP);
    EXPECT_EQ(gOpened[0].argument, c.help);
    Press(BTN_Z);
    s.DrawWindows();
    ASSERT_EQ(s.topWindow, menu);
    gOpened.clear();
    Press(BTN_C);
    EXPECT_EQ(s.topWindow->type, c.type);
    // The quit confirmation is the real window and leaves no record, so only the save screens have
    // an argument to check: 0 for the first row, 1 for the second.
    if (c.type == WND_SAVE_SLOTS) {
      ASSERT_EQ(gOpened.size(), 1u);
      EXPECT_EQ(gOpened[0].argument, c.argument);
    }
    CloseAll();
  }
  CWindow* menu = s.OpenWindow(WND_SYSTEM_MENU, 0);
  // Up from the top row gives 2 and down from there gives 0, so the menu wraps over three rows.
  Press(BTN_UP);
  EXPECT_EQ(menu->cursor, 2);
  Press(BTN_DOWN);
  EXPECT_EQ(menu->cursor, 0);
}

TEST_F(FieldMenuTest, EscOpensTheQuitConfirmationAndASecondEscQuits) {
  OpenMainMenu();
  Press(BTN_ESC);
  ASSERT_NE(s.topWindow, nullptr);
  EXPECT_EQ(s.topWindow->type, WND_QUIT_CONFIRM);
  EXPECT_EQ(s.topWindow->previous->type, WND_MAIN_MENU);
  EXPECT_EQ(s.topWindow->cursor, 0) << "opens on no";
  EXPECT_TRUE(DrainMessages().empty());

  // Esc on the confirmation quits even though the cursor is still on "no"; it does not act as a
  // confirm of the selected answer.
  Press(BTN_ESC);
  EXPECT_EQ(DrainMessages(), std::vector<uint32_t>{plat::MSG_DESTROY});
  // Removes the confirmation and the menu, so the next Esc meets an empty stack and its window has
  // nothing below it.
  CloseAll();

  Press(BTN_ESC);  // with no window open, e.g. on the field
  ASSERT_NE(s.topWindow, nullptr);
  EXPECT_EQ(s.topWindow->type, WND_QUIT_CONFIRM);
  EXPECT_EQ(s.topWindow->previous, nullptr);
}

TEST_F(FieldMenuTest, QuitConfirmationAnswers) {
  struct Case {
    const char* name;
    std::vector<int> buttons;  // before BTN_C
    bool quits;
  } cases[] = {
      {"confirm at once is no", {}, false},
      {"up selects yes", {BTN_UP}, true},
      {"up twice still yes", {BTN_UP, BTN_UP}, true},
      {"up then down is no", {BTN_UP, BTN_DOWN}, false},
      {"down does not wrap to yes", {BTN_DOWN}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CWindow* menu = OpenMainMenu();
    Press(BTN_ESC);
    for (int b : c.buttons) Press(b);
    Press(BTN_C);
    // Reading the queue also empties it, so a quit in one case is not counted again in the next.
    EXPECT_EQ(DrainMessages(), c.quits ? std::vector<uint32_t>{plat::MSG_DESTROY} : std::vector<uint32_t>{});
    ASSERT_NE(s.topWindow, nullptr);
    EXPECT_TRUE(s.topWindow->closing) << "either answer closes the confirmation";
    s.DrawWindows();
    EXPECT_EQ(s.topWindow, menu);
    CloseAll();
  }
}

// Texts the draw log holds: (text, x, y) for left texts, right edge for right-aligned ones.
struct Text {
  std::string text;
  int x, y;
  bool rightAligned;
  bool operator==(const Text&) const = default;
};
// Lets GoogleTest print a differing line readably and say which edge its x belongs to.
std::ostream& operator<<(std::ostream& o, const Text& t) {
  return o << "\"" << t.text << "\" " << (t.rightAligned ? "right " : "at ") << t.x << "," << t.y;
}
std::vector<Text> LoggedTexts() {
  std::vector<Text> out;
  for (const plat::DrawRecord& d : plat::DrawLog()) {
    if (d.kind != plat::DrawRecord::kText) continue;
    bool right = (d.format & DT_RIGHT) != 0;
    // The rectangle holds left, top, right and bottom. A right-aligned text is pinned by its right
    // edge, so its expected x stays the same however long the number gets.
    out.push_back({d.text, right ? d.dst[2] : d.dst[0], d.dst[1], right});
  }
  return out;
}
std::vector<Text> DrawTopWindow() {
  plat::SetDrawLogging(true);
  gDx.BeginFrame();
  // Cleared after BeginFrame, so the log holds only what the windows draw. The texts are copied
  // out before the frame ends.
  plat::ClearDrawLog();
  gGame.state.DrawWindows();
  std::vector<Text> t = LoggedTexts();
  gDx.EndFrame();
  plat::SetDrawLogging(false);
  return t;
}

TEST_F(FieldMenuTest, NewGameShowsNoLocationZeroMoneyAndZeroPlayTime) {
  OpenMainMenu();
  std::vector<Text> texts = DrawTopWindow();
  // The whole list in draw order: eight labels 22 pixels apart, from y 14 to 14 + 7 * 22 = 168,
  // then money and time. An extra line, such as an empty place name, would fail the comparison.
  std::vector<Text> expected = {
      {"装備変更", 44, 14, false},      {"アイテム一覧", 44, 36, false}, {"ステータス", 44, 58, false},
      {"陣形", 44, 80, false},          {"地図", 44, 102, false},        {"Ｆ．スキル", 44, 124, false},
      {"設定", 44, 146, false},         {"システム", 44, 168, false},
      {"所持金", 404, 416, false},      {"0MS", 594, 416, true},
      {"プレイ時間", 404, 438, false},  {"0：00：00", 594, 438, true},
  };
  EXPECT_EQ(texts, expected);
}

TEST_F(FieldMenuTest, LocationMoneyAndPlayTimeLines) {
  struct Case {
    int location;
    int money;
    int playTime;
    const char* shownTime;
  } cases[] = {
      {1, 1234, 3479, "0：00：59"},            // 58 frames a second: not yet a minute
      {0, 0, 3480, "0：01：00"},
      {5, 7, 208799, "0：59：59"},
      {2, 99999, 208800, "1：00：00"},
      {3, 0, 2 * 208800 + 5 * 3480 + 7 * 58 + 57, "2：05：07"},
      {64, 0, 100 * 208800, "100：00：00"},   // a number past the table names no place
      {255, 0, 0, "0：00：00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "location " << c.location << " time " << c.playTime);
    s.location = c.location;
    s.money = c.money;
    s.playTime = c.playTime;
    // Mode 1 draws seven labels, which is why the lines of interest start at index 7.
    OpenMainMenu(1);
    std::vector<Text> texts = DrawTopWindow();
    // Seven labels and at least four lines after them. It stops the test before the iterator below
    // could run past the end of a short list.
    ASSERT_GE(texts.size(), 11u);
    std::vector<Text> box(texts.begin() + 7, texts.end());  // after the seven row labels
    std::vector<Text> expected;
    // A null name means no line at all, and the money and time lines keep their places.
    if (const char* name = LocationName(c.location)) expected.push_back({name, 404, 394, false});
    expected.push_back({"所持金", 404, 416, false});
    expected.push_back({std::to_string(c.money) + "MS", 594, 416, true});
    expected.push_back({"プレイ時間", 404, 438, false});
    expected.push_back({c.shownTime, 594, 438, true});
    EXPECT_EQ(box, expected);
    CloseAll();
  }
  // The loop takes its expected names from LocationName itself, so this ties that function to the
  // table, and the next check makes sure the name is not empty.
  EXPECT_STREQ(LocationName(1), gLocationTable[1].name);
  EXPECT_NE(gLocationTable[1].name[0], 0);
}

}  // namespace
