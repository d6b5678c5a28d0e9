// The settings screen and the gamepad screen: the values shown, each setting
// changed by its buttons, the music restarted, the display mode and the pad
// assignment rewritten in place in the settings file (never created).
#include <sys/stat.h>
#include <utime.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/menus/title_fixture.h"

namespace {

using titletest::ScreenTest;
using titletest::Text;
using testutil::SoundCall;

// Drives the settings and gamepad screens by button presses and checks four results: the text
// drawn, the game state, the recorded sound calls and the settings file. ConfigTest enters from
// the main menu, and PadConfigTest goes one screen deeper. Effects() is called before a press to
// drop earlier sounds and after it to compare the new ones. Most tests loop over cases inside one
// fixture, so windows, the settings file and the global gPadMap must be put back before the next
// case.
const char kSettingsPath[] = "save\\fullscreen";
// Word 0 is the display mode; words 1 to 7 are the pad assignment kept in gPadMap[4] to
// gPadMap[10].
const std::vector<int32_t> kDefaultSettings = {0, 4, 5, 6, 7, 8, 9, 10};

// Joins the bytes lowest first, whatever the host's own order; a tail shorter than four bytes is
// dropped.
std::vector<int32_t> ReadWords(const char* path) {
  std::vector<uint8_t> b = testutil::ReadFile(path);
  std::vector<int32_t> w;
  for (size_t i = 0; i + 4 <= b.size(); i += 4)
    w.push_back(int32_t(uint32_t(b[i]) | uint32_t(b[i + 1]) << 8 | uint32_t(b[i + 2]) << 16 |
                        uint32_t(b[i + 3]) << 24));
  return w;
}

class ConfigTest : public ScreenTest {
 protected:
  // Two presses up wrap from the top of the main menu to row 6. The last Effects() drops the
  // sounds of getting here, so a caller's next one holds just its own.
  CWindow* OpenSettings() {
    CWindow* menu = s.OpenWindow(WND_MAIN_MENU, 0);
    Press(BTN_UP, 2);  // row 6, "設定"
    Press(BTN_C);
    EXPECT_EQ(TopType(), WND_CONFIG);
    EXPECT_EQ(Top()->previous, menu);
    Effects();
    return Top();
  }
  // The right-aligned value of each of the nine rows ("" for none).
  std::vector<std::string> ShownValues() {
    // The row comes from the height: y 108 gives (108 - 64) / 22 = 2. A row that draws no value
    // keeps its empty string, which is how the tests expect "nothing shown".
    std::vector<std::string> v(9);
    for (const Text& t : DrawFrame())
      if (t.rightAligned && t.x == 444 && (t.y - 64) % 22 == 0 && (t.y - 64) / 22 < 9)
        v[(t.y - 64) / 22] = t.text;
    return v;
  }
  // Sets a file's last-write time far back, so a rewrite shows.
  static void Age(const char* path) {
    // Without this, a rewrite within the same second as the test's own write could leave the same
    // whole-second time and go unseen.
    struct utimbuf t = {1000000000, 1000000000};
    ASSERT_EQ(utime(plat::HostPath(path).c_str(), &t), 0);
  }
  static long WriteTime(const char* path) {
    struct stat st{};
    if (stat(plat::HostPath(path).c_str(), &st) != 0) return -1;
    return long(st.st_mtime);
  }
};

TEST_F(ConfigTest, ShowsEachSettingsValue) {
  struct Case {
    const char* name;
    std::function<void(CGameState&)> set;
    int displayMode;  // -1: no settings file
    std::vector<std::string> shown;
  } cases[] = {
      {"new game", [](CGameState&) {}, -1,
       {"する", "する", "ふつう", "する", "×2", "３マップごと", "装備可能な数／総数", "しない", ""}},
      {"everything changed",
       [](CGameState& st) {
         st.musicOn = 0;
         st.soundOn = 0;
         st.battleSpeed = 0;
         st.battleCamera = 0;
         st.hiSpeedRate = 2;
         st.autoSave = 4;
         st.countDisplay = 0;
       },
       1, {"しない", "しない", "とてもおそい", "しない", "×8", "１０マップごと", "装備中の数／総数", "する", ""}},
      {"other values",
       [](CGameState& st) {
         st.battleSpeed = 4;
         st.hiSpeedRate = 1;
         st.autoSave = 0;
       },
       7, {"する", "する", "とてもはやい", "する", "×4", "しない", "装備可能な数／総数", "する", ""}},
      {"out of range from a save",
       [](CGameState& st) {
         // Speed 4 is the last with a name, so 5 must draw no value; the same holds for the other
         // two fields, which are neither clamped nor replaced by a default.
         st.battleSpeed = 5;
         st.autoSave = -1;
         st.hiSpeedRate = 40;
       },
       0, {"する", "する", "", "する", "", "", "装備可能な数／総数", "しない", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts again from new-game values: "other values" expects music on although the case before
    // it turned music off.
    SetUp();
    if (c.displayMode >= 0) {
      std::vector<int32_t> words = kDefaultSettings;
      words[0] = c.displayMode;
      dir.WriteWords(kSettingsPath, words);
    }
    c.set(s);
    OpenSettings();
    EXPECT_EQ(ShownValues(), c.shown);
    CloseAll();
  }
}

TEST_F(ConfigTest, LabelsAndBox) {
  OpenSettings();
  // The whole list is compared, so a missing, extra or reordered label in this column fails as
  // well as a wrong text.
  std::vector<Text> left;
  for (const Text& t : DrawFrame())
    if (!t.rightAligned && t.x == 114) left.push_back(t);
  EXPECT_EQ(left, (std::vector<Text>{
                      {"音楽の再生", 114, 64, false},
                      {"効果音の再生", 114, 86, false},
                      {"戦闘スピード", 114, 108, false},
                      {"戦闘中のカメラ移動", 114, 130, false},
                      {"ハイスピードモードの速さ", 114, 152, false},
                      {"オートセーブ", 114, 174, false},
                      {"所持数の表示", 114, 196, false},
                      {"フルスクリーン", 114, 218, false},
                      {"ゲームパッドの設定", 114, 240, false},
                  }));
}

TEST_F(ConfigTest, EachRowChangesItsSetting) {
  // Rows 1, 3, 6 and 7 hold two values and flip whichever way is pressed: right takes row 3 from 1
  // to 0, left takes it back to 1. Rows 2, 4 and 5 step down with left and up with right or
  // confirm, stopping at 0 and at 4, 2 and 4. Row 0 restarts music and row 8 opens a screen, so
  // they have tests of their own.
  struct Case {
    int row;
    int button;
    int before;
    int after;
    std::vector<int> effects;
  } cases[] = {
      {1, BTN_C, 1, 0, {}},       // effects off: the change's own sound is already silent
      {1, BTN_LEFT, 0, 1, {2}},
      {2, BTN_RIGHT, 2, 3, {2}},
      {2, BTN_C, 3, 4, {2}},
      {2, BTN_RIGHT, 4, 4, {2}},  // clamped, no wrap, still the sound
      {2, BTN_LEFT, 1, 0, {2}},
      {2, BTN_LEFT, 0, 0, {2}},
      {3, BTN_RIGHT, 1, 0, {2}},
      {3, BTN_LEFT, 0, 1, {2}},
      {4, BTN_RIGHT, 0, 1, {2}},
      {4, BTN_C, 2, 2, {2}},
      {4, BTN_LEFT, 1, 0, {2}},
      {5, BTN_C, 2, 3, {2}},
      {5, BTN_RIGHT, 4, 4, {2}},
      {5, BTN_LEFT, 0, 0, {2}},
      {6, BTN_C, 1, 0, {2}},
      {6, BTN_RIGHT, 0, 1, {2}},
      {7, BTN_C, 0, 1, {2}},
      {7, BTN_LEFT, 1, 0, {2}},
      {2, BTN_X, 2, 2, {0}},      // the help key changes nothing (the help window's open sound)
      {2, BTN_A, 2, 2, {}},
  };
  // Row 7 is read from the window, not the game state, because the display mode stays in
  // params[14] while the screen is open.
  auto value = [this](int row, CWindow* w) -> int {
    switch (row) {
      case 1: return s.soundOn;
      case 2: return s.battleSpeed;
      case 3: return s.battleCamera;
      case 4: return s.hiSpeedRate;
      case 5: return s.autoSave;
      case 6: return s.countDisplay;
      case 7: return w->params[14];
      default: return -1;
    }
  };
  auto set = [this](int row, CWindow* w, int v) {
    switch (row) {
      case 1: s.soundOn = uint8_t(v); break;
      case 2: s.battleSpeed = v; break;
      case 3: s.battleCamera = uint8_t(v); break;
      case 4: s.hiSpeedRate = v; break;
      case 5: s.autoSave = v; break;
      case 6: s.countDisplay = uint8_t(v); break;
      case 7: w->params[14] = v; break;
      default: break;
    }
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << c.row << " button " << c.button << " from " << c.before);
    CWindow* w = OpenSettings();
    Press(BTN_DOWN, c.row);
    // Must come before the start value is set, or the row 1 case that begins at 0 would be
    // overwritten with 1. Setting the value after the screen has opened also makes the press work
    // from the current field.
    s.soundOn = 1;
    set(c.row, w, c.before);
    Effects();
    Press(c.button);
    EXPECT_EQ(value(c.row, w), c.after);
    EXPECT_EQ(Effects(), c.effects);
    // A row 1 case may have left effects off, which would silence the cases after it.
    s.soundOn = 1;
    CloseAll();
  }
}

TEST_F(ConfigTest, MusicRowStopsTheMusicAndRestartsWhatWasPlaying) {
  using testutil::SoundCalls;
  s.currentBgm = 0;
  s.PlayBgm(3);  // location music playing on channel 3
  OpenSettings();
  // Drops the calls made by starting the music and opening the screen, so the lists below hold the
  // key press alone.
  testutil::ClearSoundCalls();
  Press(BTN_C);
  EXPECT_EQ(s.musicOn, 0);
  // All eight music channels are stopped although just channel 3 plays, and the effect must follow
  // the stops because the order is compared too. Effects lie eight channels up: effect 2 is
  // channel 10.
  std::vector<SoundCall> expected;
  for (int c = 0; c < 8; ++c) expected.push_back({SoundCall::kStop, c, "", false});
  expected.push_back({SoundCall::kPlay, 10, "", false});  // effect 2
  EXPECT_EQ(SoundCalls(), expected);
  EXPECT_EQ(s.currentBgm, 3) << "turning the music off keeps the current music number";

  testutil::ClearSoundCalls();
  Press(BTN_RIGHT);
  EXPECT_EQ(s.musicOn, 1);
  expected.clear();
  for (int c = 0; c < 8; ++c) expected.push_back({SoundCall::kStop, c, "", false});
  expected.push_back({SoundCall::kPlay, 3, "", true});  // still loaded: played again, looped
  expected.push_back({SoundCall::kPlay, 10, "", false});
  EXPECT_EQ(SoundCalls(), expected);
  EXPECT_EQ(s.currentBgm, 3);
}

TEST_F(ConfigTest, HelpPagesOfTheRows) {
  SetWindowOverride(WND_HELP, &titletest::kRecordingScreen);
  OpenSettings();
  // The help window has to be closed and then removed by a draw pass before the down key can reach
  // the settings screen again. The last row's page, 830, does not follow on from the 805 of the
  // row above.
  for (int row = 0; row < 9; ++row) {
    Press(BTN_X);
    Press(BTN_Z);
    DrawFrame();
    Press(BTN_DOWN);
  }
  std::vector<int> pages;
  for (const titletest::Opened& o : titletest::OpenedScreens()) pages.push_back(o.argument);
  EXPECT_EQ(pages, (std::vector<int>{798, 799, 800, 801, 802, 803, 804, 805, 830}));
}

TEST_F(ConfigTest, DisplayModeIsRewrittenInPlaceWhenTheScreenCloses) {
  struct Case {
    const char* name;
    bool file;
    int32_t stored;
    int toggles;
    int closeButton;
    // Judged by the file's write time, since toggling twice leaves the same contents whether or
    // not the file was written.
    bool rewritten;
    int32_t after;
  } cases[] = {
      {"window to full screen", true, 0, 1, BTN_Z, true, 1},
      {"full screen to window", true, 1, 1, BTN_Z, true, 0},
      {"closed with space", true, 0, 1, BTN_SPACE, true, 1},
      {"toggled twice", true, 0, 2, BTN_Z, false, 0},
      {"untouched", true, 1, 0, BTN_Z, false, 1},
      {"no settings file", false, 0, 1, BTN_Z, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Words 1 to 7 differ from the defaults, so a rewrite that put anything but the stored words
    // back would show.
    std::vector<int32_t> words = {c.stored, 9, 8, 7, 6, 5, 4, 19};
    if (c.file) {
      dir.WriteWords(kSettingsPath, words);
      // Comes after the write, which would otherwise set a fresh time.
      Age(kSettingsPath);
    }
    OpenSettings();
    Press(BTN_UP, 2);  // row 7
    Press(BTN_C, c.toggles);
    DrawFrame();
    if (c.file) {
      EXPECT_EQ(ReadWords(kSettingsPath)[0], c.stored) << "nothing is written before the screen closes";
    }
    Press(c.closeButton);
    // The button asks the screen to close and the draw pass removes it, so the window and the file
    // are checked after this.
    DrawFrame();
    // Space closes the main menu below as well.
    EXPECT_EQ(TopType(), c.closeButton == BTN_SPACE ? -1 : WND_MAIN_MENU);
    if (c.file) {
      words[0] = c.after;
      EXPECT_EQ(ReadWords(kSettingsPath), words);
      EXPECT_EQ(WriteTime(kSettingsPath) != 1000000000, c.rewritten);
    } else {
      EXPECT_FALSE(plat::FileExists(kSettingsPath)) << "the settings file is never created";
    }
    CloseAll();
    // The last case needs the file to be absent.
    std::remove(plat::HostPath(kSettingsPath).c_str());
  }
}

class PadConfigTest : public ConfigTest {
 protected:
  // One press up wraps from row 0 to row 8. Sounds are dropped before the button, so the check
  // below sees the opening sound and nothing else.
  CWindow* OpenPadScreen(int button = BTN_C) {
    CWindow* settings = OpenSettings();
    Press(BTN_UP);  // row 8
    Effects();
    Press(button);
    EXPECT_EQ(TopType(), WND_PAD_CONFIG);
    EXPECT_EQ(Top()->previous, settings);
    EXPECT_EQ(Effects(), std::vector<int>{0});
    return Top();
  }
  // Keeps the drawing order, so index 2 is the button shown on row 2. The finish row has no such
  // text, which leaves seven entries.
  std::vector<Text> ShownButtons() {
    std::vector<Text> out;
    for (const Text& t : DrawFrame())
      if (t.rightAligned && t.x == 414) out.push_back(t);
    return out;
  }
};

TEST_F(PadConfigTest, OpensFromTheSettingsRowWithAnyOfItsButtons) {
  for (int b : {BTN_C, BTN_LEFT, BTN_RIGHT}) {
    SCOPED_TRACE(b);
    OpenPadScreen(b);
    CloseAll();
  }
}

TEST_F(PadConfigTest, ShowsTheButtonOfEachRow) {
  OpenPadScreen();
  std::vector<Text> all = DrawFrame();
  std::vector<Text> labels;
  for (const Text& t : all)
    if (!t.rightAligned && (t.x == 154 || t.x == 174)) labels.push_back(t);
  EXPECT_EQ(labels, (std::vector<Text>{
                        {"調べる・決定", 154, 104, false},
                        {"キャンセル", 154, 126, false},
                        {"メニュー・ヘルプ", 154, 148, false},
                        {"Ｆ.スキル・停止(A)", 154, 170, false},
                        {"Ｆ.スキル・停止(S)", 154, 192, false},
                        {"Ｆ.スキル・停止(D)", 154, 214, false},
                        {"ハイスピード・確認モード", 154, 236, false},
                        {"設定終了", 174, 258, false},
                    }));
  std::vector<Text> expected;
  // The number shown is the stored value less 3: gPadMap[4] holds 4 and reads "1 ボタン", while a
  // stored 12 reads "9 ボタン".
  for (int r = 0; r < 7; ++r) expected.push_back({std::to_string(r + 1) + " ボタン", 414, 104 + 22 * r, true});
  EXPECT_EQ(ShownButtons(), expected);
}

TEST_F(PadConfigTest, PadButtonsAssignTheRowUnderTheCursor) {
  CWindow* pad = OpenPadScreen();
  Press(BTN_DOWN, 2);
  Effects();
  // Row r writes gPadMap[4 + r], so row 2 fills index 6. The value stored is the offset from
  // BTN_PAD_BASE, which is 4 above the controller's own button number.
  Press(BTN_PAD_BASE + 12);  // the controller's button 8
  EXPECT_EQ(gPadMap[6], 12);
  EXPECT_EQ(Effects(), std::vector<int>{2});
  EXPECT_EQ(ShownButtons()[2].text, "9 ボタン");

  Press(BTN_UP, 2);
  Press(BTN_PAD_BASE + 19);  // button 15, the last
  EXPECT_EQ(gPadMap[4], 19);
  Press(BTN_PAD_BASE + 4);
  EXPECT_EQ(gPadMap[4], 4);

  // The finish row assigns nothing; confirm on a button row does nothing.
  int before[11];
  std::memcpy(before, gPadMap, sizeof before);
  // Up from row 0 wraps to the finish row; the later press down wraps back to row 0, where confirm
  // is tried.
  Press(BTN_UP);
  ASSERT_EQ(pad->cursor, 7);
  Effects();
  Press(BTN_PAD_BASE + 15);
  Press(BTN_DOWN);
  Press(BTN_C);
  EXPECT_EQ(std::vector<int>(gPadMap, gPadMap + 11), std::vector<int>(before, before + 11));
  EXPECT_EQ(Effects(), std::vector<int>{2});  // the cursor move only
  EXPECT_EQ(Top(), pad);
}

TEST_F(PadConfigTest, OnlyTheFinishRowLeaves) {
  CWindow* pad = OpenPadScreen();
  // These two buttons close the settings screen but must do nothing here. The draw pass is needed
  // because a window flagged to close would be gone after it.
  for (int b : {BTN_Z, BTN_SPACE}) {
    Press(b);
    DrawFrame();
    EXPECT_EQ(Top(), pad);
    EXPECT_FALSE(pad->closing);
  }
}

TEST_F(PadConfigTest, FinishWritesTheAssignmentInPlaceAndLeavesAtOnce) {
  struct Case {
    const char* name;
    std::vector<int32_t> file;  // empty: no settings file
  } cases[] = {
      {"settings file", {1, 4, 5, 6, 7, 8, 9, 10}},
      {"longer file keeps its tail", {0, 4, 5, 6, 7, 8, 9, 10, 77, 88}},
      {"no settings file", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.file.empty()) dir.WriteWords(kSettingsPath, c.file);
    CWindow* pad = OpenPadScreen();
    // Taken now, because the gamepad window no longer exists after the confirm press and must not
    // be read then.
    CWindow* settings = pad->previous;
    Press(BTN_PAD_BASE + 11);  // row 0 to the controller's button 7
    Press(BTN_DOWN, 6);
    Press(BTN_PAD_BASE + 5);   // row 6 to button 1
    Press(BTN_DOWN);
    Effects();
    Press(BTN_C);
    EXPECT_EQ(Top(), settings) << "the gamepad screen is gone without a draw pass";
    EXPECT_FALSE(settings->closing);
    EXPECT_EQ(Effects(), std::vector<int>{12});
    EXPECT_EQ(gPadMap[4], 11);
    EXPECT_EQ(gPadMap[10], 5);
    if (c.file.empty()) {
      EXPECT_FALSE(plat::FileExists(kSettingsPath));
    } else {
      std::vector<int32_t> expected = c.file;
      // Words 1 to 7 take the new assignment; word 0 and anything from word 8 on must come back as
      // written, such as the 77 and 88 of the longer file.
      for (int i = 0; i < 7; ++i) expected[1 + i] = gPadMap[4 + i];
      EXPECT_EQ(ReadWords(kSettingsPath), expected);
    }
    DrawFrame();
    EXPECT_EQ(Top(), settings);
    CloseAll();
    std::remove(plat::HostPath(kSettingsPath).c_str());
    // gPadMap is global and outlives the windows, so the default buttons are copied back to
    // indices 4 to 10 for the next case and later tests.
    std::memcpy(gPadMap + 4, kDefaultSettings.data() + 1, 7 * sizeof(int));
  }
}

}  // namespace
