// The save-slot screen, its confirmation and the slot details: slot heads read
// from the files, saving into a slot and loading it back through the screens, the
// transition a load starts, refusals and failures, and the file's date.
#include <utime.h>

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "core/locations.h"
#include "core/packed_text.h"
#include "core/sound_effects.h"
#include "tests/menus/title_fixture.h"

namespace {

using titletest::ScreenTest;
using titletest::Text;

// Play time is counted in frames, 58 to the second, so 3480 make a minute and 208800 an hour. The
// sum is 215934 frames, shown as 1：02：03.
constexpr int kOneHourTwoMinutesThreeSeconds = 208800 + 2 * 3480 + 3 * 58;

// The head of a save file: word 0, the play time, eleven more words and the packed name.
std::vector<int32_t> SaveHead(int32_t word0, int32_t playTime, const char* name) {
  // The low byte of word 0 is the location, with 255 standing for none, and 256 is added for a
  // file that carries a version. So 256 + 1 is a versioned file at location 1, and a plain 3 an
  // old one at location 3.
  std::vector<int32_t> w = {word0, playTime};
  w.resize(13, 0);
  for (int32_t p : PackText(name)) w.push_back(p);
  return w;
}

std::string SlotPath(int slot) { return "save\\save" + std::to_string(slot); }

class SaveScreensTest : public ScreenTest {
 protected:
  // The folder has to exist before a test saves, because saving does not create it;
  // FailedSaveLeavesTheConfirmationOpen relies on that.
  void SetUp() override {
    ScreenTest::SetUp();
    dir.MakeDir("save");
  }
  // Texts of one slot's box (its name line and the line below).
  static std::vector<Text> SlotTexts(const std::vector<Text>& all, int slot) {
    std::vector<Text> out;
    for (const Text& t : all)
      if (t.y == 54 + 50 * slot || t.y == 76 + 50 * slot) out.push_back(t);
    return out;
  }
  // Builds the expected texts in drawing order: name, place, time. A location without a name, such
  // as -1, adds no place and leaves two entries.
  static std::vector<Text> SlotShows(int slot, const std::string& name, int location, const std::string& time) {
    int y = 54 + 50 * slot;
    std::vector<Text> t = {{name, 64, y, false}};
    if (const char* place = LocationName(location)) t.push_back({place, 64, y + 22, false});
    t.push_back({time, 306, y + 22, true});
    return t;
  }
  static std::vector<Text> NoData(int slot) { return {{"-- データがありません --", 64, 54 + 50 * slot, false}}; }

  // The system menu's save row, from the field main menu.
  CWindow* OpenSaveFromMenu() {
    // One press up wraps to the bottom row. Both menus stay on the stack below the slot list,
    // whose mode 0 means saving.
    s.OpenWindow(WND_MAIN_MENU, 0);
    Press(BTN_UP);  // row 7, "システム"
    Press(BTN_C);
    EXPECT_EQ(TopType(), WND_SYSTEM_MENU);
    Press(BTN_C);
    EXPECT_EQ(TopType(), WND_SAVE_SLOTS);
    EXPECT_EQ(Top()->mode, 0);
    return Top();
  }
  CWindow* OpenLoadFromTitle() {
    s.OpenWindow(WND_START_MENU, 0);
    Press(BTN_C);
    EXPECT_EQ(TopType(), WND_SAVE_SLOTS);
    EXPECT_EQ(Top()->mode, 1);
    return Top();
  }
  static std::string HeroName() { return gCharacterTable[0].GetName(); }
};

TEST_F(SaveScreensTest, SlotListShowsTheHeadOfEachFile) {
  std::string longName;
  for (int i = 0; i < 20; ++i) longName += "ア";
  // 3479 frames are one short of a minute and must show as 59 seconds, since partial seconds are
  // dropped; 3480 in slot 3 is exactly one minute.
  dir.WriteWords(SlotPath(1), SaveHead(256 + 1, 3479, "ミナ"));
  dir.WriteWords(SlotPath(2), SaveHead(256 + 255, 208800, "ソラ"));  // saved before any location
  dir.WriteWords(SlotPath(3), SaveHead(3, 3480, "old"));              // an old file without version
  // The 57 spare frames must not round the time up to 101 hours, and hours may run to three
  // digits. Twenty characters are more than the name entry holds.
  dir.WriteWords(SlotPath(5), SaveHead(256 + 4, 100 * 208800 + 59 * 3480 + 59 * 58 + 57, longName.c_str()));
  CWindow* w = OpenLoadFromTitle();
  std::vector<Text> texts = DrawFrame();

  EXPECT_TRUE(Contains(texts, {"ロード", 34, 27, false}));
  EXPECT_EQ(SlotTexts(texts, 0), NoData(0));
  EXPECT_EQ(SlotTexts(texts, 1), SlotShows(1, "ミナ", 1, "0：00：59 "));
  EXPECT_EQ(SlotTexts(texts, 2), SlotShows(2, "ソラ", -1, "1：00：00 "));
  EXPECT_EQ(SlotTexts(texts, 3), SlotShows(3, "old", 3, "0：01：00 "));
  EXPECT_EQ(SlotTexts(texts, 4), NoData(4));
  std::string cut;  // a 32-byte entry keeps whole characters only
  for (int i = 0; i < 15; ++i) cut += "ア";
  EXPECT_EQ(SlotTexts(texts, 5), SlotShows(5, cut, 4, "100：59：59 "));
  // A slot without a file is marked by -1 in params[3 + 2 * slot]. Slot 2 has no location but does
  // have a file, so its entry must differ from -1, or its game would pass for an empty slot.
  EXPECT_EQ(w->params[3 + 2 * 0], -1);
  EXPECT_NE(w->params[3 + 2 * 2], -1) << "a file without a location still holds a game";
}

TEST_F(SaveScreensTest, DamagedFilesStillShowAsSlots) {
  // Both files exist, so neither may show as an empty slot, although their names and play times
  // cannot be read.
  dir.WriteWords(SlotPath(0), {256 + 2});  // only the first word
  dir.Write(SlotPath(1), {});               // empty
  OpenLoadFromTitle();
  std::vector<Text> texts = DrawFrame();
  for (int slot : {0, 1}) {
    SCOPED_TRACE(slot);
    std::vector<Text> shown = SlotTexts(texts, slot);
    ASSERT_FALSE(shown.empty());
    EXPECT_NE(shown[0], NoData(slot)[0]);
    EXPECT_EQ(shown.back(), (Text{"0：00：00 ", 306, 76 + 50 * slot, true})) << "play time -1 frames";
  }
}

TEST_F(SaveScreensTest, SaveIntoASlotAndLoadItBack) {
  // Each value differs from the one set later for the second game, so a match after loading can
  // come only from the file.
  s.location = 2;
  s.playTime = kOneHourTwoMinutesThreeSeconds;
  s.money = 4321;
  s.variables[5] = 77;
  s.startTileX = 12;
  s.nextMap = 3;
  gCharacterTable[0].SetName("ミナ");
  gCharacterTable[0].SetMale(false);

  CWindow* slots = OpenSaveFromMenu();
  EXPECT_TRUE(Contains(DrawFrame(), {"セーブ", 34, 27, false}));
  Press(BTN_DOWN, 3);
  // Empties the sound log of the cursor moves, so the next check sees only the sound of choosing
  // the slot.
  Effects();
  Press(BTN_C);
  CWindow* confirm = Top();
  ASSERT_EQ(confirm->type, WND_SAVE_CONFIRM);
  EXPECT_EQ(confirm->mode, 0);
  EXPECT_EQ(confirm->params[1], 3);
  EXPECT_EQ(confirm->cursor, 0) << "opens on yes";
  EXPECT_EQ(Effects(), std::vector<int>{0});
  std::vector<Text> texts = DrawFrame();
  EXPECT_TRUE(Contains(texts, {"よろしいですか？", 84, 84, false}));
  EXPECT_TRUE(Contains(texts, {"はい", 114, 116, false}));
  EXPECT_TRUE(Contains(texts, {"いいえ", 114, 138, false}));

  Press(BTN_C);
  EXPECT_EQ(Effects(), std::vector<int>{0});
  EXPECT_EQ(s.lastSaveSlot, 3);
  // The answer only marks the window as closing; the next draw removes it. The flag therefore has
  // to be read before DrawFrame, and confirm must not be used after it.
  EXPECT_TRUE(confirm->closing);
  ASSERT_TRUE(plat::FileExists(SlotPath(3).c_str()));
  texts = DrawFrame();
  EXPECT_EQ(Top(), slots);
  EXPECT_EQ(SlotTexts(texts, 3), SlotShows(3, "ミナ", 2, "1：02：03 ")) << "shown at once from the game";
  for (int slot : {0, 1, 2, 4, 5}) EXPECT_EQ(SlotTexts(texts, slot), NoData(slot));
  CloseAll();

  // Another game in memory; then the title's continue row loads slot 3.
  s.location = 0;
  s.playTime = 99;
  s.money = 0;
  s.variables[5] = 0;
  s.startTileX = 1;
  s.nextMap = 0;
  s.lastSaveSlot = -1;
  gCharacterTable[0].SetName("ダレカ");
  gCharacterTable[0].SetMale(true);
  OpenLoadFromTitle();
  texts = DrawFrame();
  EXPECT_EQ(SlotTexts(texts, 3), SlotShows(3, "ミナ", 2, "1：02：03 ")) << "read back from the file";
  Press(BTN_DOWN, 3);
  Press(BTN_C);
  ASSERT_EQ(TopType(), WND_SAVE_CONFIRM);
  EXPECT_EQ(Top()->mode, 1);
  Effects();
  Press(BTN_C);

  EXPECT_EQ(Effects(), std::vector<int>{0});
  EXPECT_EQ(s.lastSaveSlot, 3);
  EXPECT_EQ(s.money, 4321);
  EXPECT_EQ(s.location, 2);
  EXPECT_EQ(s.variables[5], 77);
  EXPECT_EQ(s.playTime, kOneHourTwoMinutesThreeSeconds);
  EXPECT_EQ(HeroName(), "ミナ");
  EXPECT_FALSE(gCharacterTable[0].IsMale());
  // Follows the previous links down from the top, so the title menu under the slot list is checked
  // too: a load closes the whole stack.
  for (CWindow* w = Top(); w; w = w->previous) EXPECT_TRUE(w->closing) << "type " << w->type;
  EXPECT_EQ(s.transitionCounter, 1);
  EXPECT_EQ(s.transitionKind, 0);
  EXPECT_EQ(s.nextMode, MODE_FIELD);
  EXPECT_EQ(s.mapLoadPending, 1);

  // The title closed too; the transition loads the saved map at its switch step.
  Frame();
  EXPECT_EQ(Top(), nullptr);
  // The map load waits for the 23rd frame after the answer: one frame above and 21 here leave it
  // pending, and the next clears it. After 25 more, 48 in all, the transition counter is back at
  // 0.
  for (int i = 0; i < 21; ++i) Frame();
  EXPECT_EQ(s.mapLoadPending, 1);
  Frame();
  EXPECT_EQ(s.mapLoadPending, 0);
  EXPECT_EQ(gGame.mode, MODE_FIELD);
  for (int i = 0; i < 25; ++i) Frame();
  EXPECT_EQ(s.transitionCounter, 0);
}

TEST_F(SaveScreensTest, LoadingAfterTheTitlesSettingsKeepsTheSettings) {
  s.battleSpeed = 0;
  s.money = 55;
  // Slot 1 now holds battle speed 0 and money 55. Money is then cleared, so finding 55 again
  // proves the load, while a speed of 0 would show that the file had overwritten the setting.
  ASSERT_TRUE(s.WriteSaveSlot(1));
  s.money = 0;

  s.OpenWindow(WND_START_MENU, 0);
  Press(BTN_UP);  // "設定"
  Press(BTN_C);
  ASSERT_EQ(TopType(), WND_CONFIG);
  Press(BTN_DOWN, 2);
  Press(BTN_RIGHT, 4);  // battle speed up to 4
  EXPECT_EQ(s.battleSpeed, 4);
  Press(BTN_Z);
  DrawFrame();
  ASSERT_EQ(TopType(), WND_START_MENU);
  Press(BTN_DOWN);  // back to "つづきから"
  Press(BTN_C);
  Press(BTN_DOWN);
  Press(BTN_C);
  Press(BTN_C);
  EXPECT_EQ(s.money, 55) << "the game was loaded";
  EXPECT_EQ(s.battleSpeed, 4) << "the settings chosen at the title stay";
}

TEST_F(SaveScreensTest, ConfirmationAnswersAndRefusals) {
  dir.WriteWords(SlotPath(0), SaveHead(256 + 1, 0, "ミナ"));
  // Each effects list begins with the sound of choosing the slot: 0 when the confirmation opens, 3
  // when the choice is refused. Down then no gives {0, 2}, since the cursor move sounds and the no
  // does not.
  struct Case {
    const char* name;
    int mode;  // 0 save, 1 load
    int slot;
    std::vector<int> buttons;  // after the slot is chosen with BTN_C
    int top;                   // window on top after a draw
    std::vector<int> effects;  // of the buttons after BTN_C
    bool fileAfter;            // slot file exists afterwards
  } cases[] = {
      {"load of an empty slot refused", 1, 2, {}, WND_SAVE_SLOTS, {3}, false},
      {"saving into an empty slot is allowed", 0, 2, {}, WND_SAVE_CONFIRM, {0}, false},
      {"no closes the confirmation without a sound", 0, 2, {BTN_DOWN, BTN_C}, WND_SAVE_SLOTS, {0, 2}, false},
      {"down then up is yes again", 0, 2, {BTN_DOWN, BTN_UP, BTN_C}, WND_SAVE_SLOTS, {0, 2, 2, 0}, true},
      {"no on a load", 1, 0, {BTN_DOWN, BTN_C}, WND_SAVE_SLOTS, {0, 2}, true},
      {"cancel on the confirmation", 0, 2, {BTN_Z}, WND_SAVE_SLOTS, {0, 1}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An earlier case may have saved into slot 2, so it is emptied each time. Slot 0 keeps its
    // file, which answering no to a load must leave in place.
    std::remove(plat::HostPath(SlotPath(2).c_str()).c_str());
    CWindow* slots = c.mode == 0 ? OpenSaveFromMenu() : OpenLoadFromTitle();
    Press(BTN_DOWN, c.slot);
    Effects();
    Press(BTN_C);
    for (int b : c.buttons) Press(b);
    EXPECT_EQ(Effects(), c.effects);
    DrawFrame();
    EXPECT_EQ(TopType(), c.top);
    if (c.top == WND_SAVE_SLOTS) {
      EXPECT_EQ(Top(), slots);
    }
    EXPECT_EQ(plat::FileExists(SlotPath(c.slot).c_str()), c.fileAfter);
    CloseAll();
  }
}

TEST_F(SaveScreensTest, FailedSaveLeavesTheConfirmationOpen) {
  // std::remove can delete a folder only while it is empty, so this has to come before anything is
  // saved.
  std::remove(plat::HostPath("save").c_str());  // no save folder: the file cannot be made
  OpenSaveFromMenu();
  Press(BTN_DOWN);
  Press(BTN_C);
  CWindow* confirm = Top();
  Effects();
  Press(BTN_C);
  EXPECT_EQ(Top(), confirm);
  EXPECT_FALSE(confirm->closing);
  EXPECT_EQ(Effects(), std::vector<int>{SE_REFUSE});
  EXPECT_EQ(s.lastSaveSlot, 1) << "the autosave slot follows every confirmed save";
  EXPECT_FALSE(plat::FileExists(SlotPath(1).c_str()));

  // The window says so and asks again, its answers a row lower.
  std::vector<Text> texts = DrawFrame();
  EXPECT_TRUE(Contains(texts, {"セーブできませんでした。", 84, 84, false}));
  EXPECT_TRUE(Contains(texts, {"もう一度しますか？", 84, 106, false}));
  EXPECT_TRUE(Contains(texts, {"はい", 114, 138, false}));
  EXPECT_TRUE(Contains(texts, {"いいえ", 114, 160, false}));
  EXPECT_FALSE(Contains(texts, {"よろしいですか？", 84, 84, false}));

  // Once the folder is back, yes saves and closes the window.
  dir.MakeDir("save");
  Press(BTN_C);
  EXPECT_TRUE(confirm->closing);
  EXPECT_TRUE(plat::FileExists(SlotPath(1).c_str()));
}

TEST_F(SaveScreensTest, FailedLoadClosesEveryWindowAndKeepsTheGame) {
  dir.WriteWords(SlotPath(4), SaveHead(256 + 1, 0, "ミナ"));
  s.money = 808;
  OpenLoadFromTitle();
  // Up wraps from slot 0 to slot 5, then goes on to 4.
  Press(BTN_UP, 2);  // slot 4
  Press(BTN_C);
  ASSERT_EQ(TopType(), WND_SAVE_CONFIRM);
  // The file has to vanish after the confirmation opens, because choosing a slot without a file is
  // refused before that.
  std::remove(plat::HostPath(SlotPath(4).c_str()).c_str());
  Press(BTN_C);
  EXPECT_EQ(s.lastSaveSlot, 4);
  DrawFrame();
  EXPECT_EQ(Top(), nullptr);
  EXPECT_EQ(s.transitionCounter, 0);
  EXPECT_EQ(s.money, 808);
}

TEST_F(SaveScreensTest, GameSavedBeforeAnyLocationIsStillASlotWithData) {
  s.location = -1;
  s.playTime = 58 * 7;
  gCharacterTable[0].SetName("ソラ");
  OpenSaveFromMenu();
  Press(BTN_C);
  Press(BTN_C);
  std::vector<Text> texts = DrawFrame();
  EXPECT_EQ(SlotTexts(texts, 0), SlotShows(0, "ソラ", -1, "0：00：07 ")) << "right after saving";
  CloseAll();

  OpenLoadFromTitle();
  texts = DrawFrame();
  EXPECT_EQ(SlotTexts(texts, 0), SlotShows(0, "ソラ", -1, "0：00：07 ")) << "read from the file";
  // A location other than -1 is needed here, so that the check below shows the load writing -1
  // back.
  s.location = 3;
  Press(BTN_C);
  ASSERT_EQ(TopType(), WND_SAVE_CONFIRM) << "the slot can be loaded";
  Press(BTN_C);
  EXPECT_EQ(s.location, -1);
  EXPECT_EQ(s.transitionCounter, 1);
}

TEST_F(SaveScreensTest, DetailsShowTheLocationPlayTimeAndTheFilesDateNineHoursAheadOfUtc) {
  auto utc = [](int year, int month, int day, int hour, int minute) {
    // std::tm counts years from 1900 and months from 0. timegm reads the fields as UTC, so the
    // host's time zone cannot shift the result as it would with mktime.
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    return timegm(&t);
  };
  // The expected text is the written time plus nine hours: 16:30 on 31 December becomes 1:30 on 1
  // January. The last case stops at 23:59, a minute before the date would change. Only the minutes
  // are padded to two digits.
  struct Case {
    std::time_t written;
    const char* shown;
  } cases[] = {
      {utc(2023, 12, 31, 16, 30), "2024/1/1  1：30"},   // the new year has begun there
      {utc(2024, 2, 28, 15, 5), "2024/2/29  0：05"},     // leap day
      {utc(2024, 6, 10, 3, 7), "2024/6/10  12：07"},
      {utc(2025, 3, 31, 14, 59), "2025/3/31  23：59"},
  };
  dir.WriteWords(SlotPath(2), SaveHead(256 + 1, kOneHourTwoMinutesThreeSeconds, "ミナ"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    struct utimbuf times = {c.written, c.written};
    // The date shown is the file's modification time. The file is written before the loop, since
    // writing it after this call would reset that time.
    ASSERT_EQ(utime(plat::HostPath(SlotPath(2).c_str()).c_str(), &times), 0);
    CWindow* slots = OpenLoadFromTitle();
    Press(BTN_DOWN, 2);
    Press(BTN_X);
    ASSERT_EQ(TopType(), WND_SLOT_INFO);
    std::vector<Text> texts = DrawFrame();
    // Keeps the labels at x 204 and the right-aligned values at x 416, leaving out the slot list's
    // texts at x 64 and 306.
    std::vector<Text> info;
    for (const Text& t : texts)
      if (t.y >= 164 && (t.x == 204 || t.x == 416)) info.push_back(t);
    EXPECT_EQ(info, (std::vector<Text>{
                        {"現在地", 204, 164, false},
                        {gLocationTable[1].name, 416, 186, true},
                        {"プレイ時間", 204, 208, false},
                        {"1時間02分03秒", 416, 230, true},
                        {"最終更新日時", 204, 252, false},
                        {c.shown, 416, 274, true},
                    }));
    Press(BTN_C);  // the details take no input; only the stack closes them
    EXPECT_EQ(TopType(), WND_SLOT_INFO);
    Press(BTN_Z);
    DrawFrame();
    EXPECT_EQ(Top(), slots);
    CloseAll();
  }
}

TEST_F(SaveScreensTest, HelpKeyWithoutAFile) {
  SetWindowOverride(WND_HELP, &titletest::kRecordingScreen);
  dir.WriteWords(SlotPath(1), SaveHead(256 + 5, 0, "ミナ"));
  CWindow* slots = OpenSaveFromMenu();
  Press(BTN_X);  // slot 0: empty
  EXPECT_EQ(Top(), slots);
  EXPECT_TRUE(titletest::OpenedScreens().empty());

  // The file went away after the list was read: the location's description instead.
  std::remove(plat::HostPath(SlotPath(1).c_str()).c_str());
  Press(BTN_DOWN);
  Press(BTN_X);
  EXPECT_EQ(TopType(), WND_HELP);
  ASSERT_EQ(titletest::OpenedScreens().size(), 1u);
  // 5 is the low byte of 256 + 5: the slot list keeps the location it read on opening, so deleting
  // the file does not lose it.
  EXPECT_EQ(titletest::OpenedScreens()[0].argument, 5);
}

TEST_F(SaveScreensTest, NameBufferIsFreedOnTheCloseNotice) {
  // Alone on the stack the slot screen gets the cancel twice: at the press and at deletion.
  CWindow* slots = s.OpenWindow(WND_SAVE_SLOTS, 1);
  ASSERT_NE(slots->buffers[0], nullptr);
  Press(BTN_Z);
  // The pointer has to be cleared as well as freed, because the second cancel reaches it again and
  // would free it twice. The check comes before the draw, which deletes the window.
  EXPECT_EQ(slots->buffers[0], nullptr);
  DrawFrame();
  EXPECT_EQ(Top(), nullptr);
}

}  // namespace
