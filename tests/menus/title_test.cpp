// The title menu, the hero's sex and the name entry, driven through the game
// object as the player would: which screens the rows open, the protected title,
// names typed, refused, taken back and finished, and the field left running.
#include <string>
#include <vector>

#include "menus/name_entry.h"
#include "platform/window.h"
#include "tests/common/picture_files.h"
#include "tests/menus/title_fixture.h"

namespace {

using titletest::ScreenTest;
using titletest::Text;

constexpr int kBlankCell = 45;  // a blank cell of row 4
// Cursor value of the default-name row above the grid. It needs its own test in row arithmetic,
// because -1 / 10 is 0 in C++ and would pass for grid row 0.
constexpr int kDefaultRow = -1;

// Drives the title, the sex choice and the name entry with button presses, and reads results from
// the window stack, the hero's entry in gCharacterTable and the draw log. The name entry's cursor
// is row * 10 + column, its first six params hold the cells typed, and its mode is the position
// filled next. Effects() empties the record of sounds, so tests call it before the press whose
// sound they check: 0 for opening or entering, 1 for back, 2 for a move, 3 for a refusal.
class TitleTest : public ScreenTest {
 protected:
  CWindow* OpenTitle() { return s.OpenWindow(WND_START_MENU, 0); }

  // From the title through the sex choice (cursor 0 male, 1 female) to an empty name entry.
  CWindow* StartNewGame(bool female = false) {
    // Opens a fresh title, so callers close the windows between cases. The checks are EXPECT
    // because ASSERT cannot be used in a function that returns a value.
    OpenTitle();
    Press(BTN_DOWN);
    Press(BTN_C);
    EXPECT_EQ(TopType(), WND_HERO_SEX);
    if (female) Press(BTN_DOWN);
    Press(BTN_C);
    EXPECT_EQ(TopType(), WND_NAME_ENTRY);
    return Top();
  }

  // Moves the name entry's cursor onto a grid cell with down and right presses.
  void MoveToCell(int cell) {
    CWindow* w = Top();
    // Rows come first, since passing the default-name row resets the column to 0. Ten grid rows
    // and the default row make eleven stops, so twelve presses are enough. From cell 0 to cell 94
    // this takes nine downs, then four rights.
    for (int i = 0; i < 12 && (w->cursor == kDefaultRow || w->cursor / 10 != cell / 10); ++i) Press(BTN_DOWN);
    for (int i = 0; i < 10 && w->cursor % 10 != cell % 10; ++i) Press(BTN_RIGHT);
    // A failure here returns only from this helper; the caller goes on with its next press.
    ASSERT_EQ(w->cursor, cell);
  }
  void Type(const std::vector<int>& cells) {
    for (int c : cells) {
      MoveToCell(c);
      Press(BTN_C);
    }
  }
  void ChooseDefaultName() {
    CWindow* w = Top();
    // Up reaches the default-name row only from grid row 0, so the cursor is brought there first.
    if (w->cursor != kDefaultRow) MoveToCell(0);
    Press(BTN_UP);
    ASSERT_EQ(w->cursor, kDefaultRow);
    Press(BTN_C);
  }
  // Copies the six name positions, which lets a test compare them with a list in one check.
  static std::vector<int> Positions(const CWindow* w) { return {w->params, w->params + 6}; }
  static std::string HeroName() { return gCharacterTable[0].GetName(); }
};

TEST_F(TitleTest, GameStartsOnTheTitleWithItsRowsAndCredits) {
  gGame.Init();
  ASSERT_NE(Top(), nullptr);
  EXPECT_EQ(TopType(), WND_START_MENU);
  EXPECT_EQ(Top()->previous, nullptr);
  std::vector<Text> texts = DrawFrame();
  // Three menu rows and two credit lines. The rows are compared in full, the credits by position
  // only, apart from a check that the first is not empty.
  ASSERT_EQ(texts.size(), 5u);
  std::vector<Text> rows(texts.begin(), texts.begin() + 3);
  EXPECT_EQ(rows, (std::vector<Text>{{"つづきから", 44, 14, false},
                                     {"はじめから", 44, 36, false},
                                     {"設定", 44, 58, false}}));
  EXPECT_EQ(texts[3].x, 404);
  EXPECT_EQ(texts[3].y, 394);
  EXPECT_EQ(texts[4].x, 404);
  EXPECT_EQ(texts[4].y, 416);
  EXPECT_FALSE(texts[3].text.empty());
}

TEST_F(TitleTest, EachRowOpensItsScreen) {
  struct Case {
    std::vector<int> moves;
    int type;
    int mode;
    int keepSettings;
  } cases[] = {
      {{}, WND_SAVE_SLOTS, 1, 0},             // continue: the slots in load mode
      {{BTN_DOWN}, WND_HERO_SEX, 0, 0},       // new game
      {{BTN_UP}, WND_CONFIG, 0, 1},           // settings (wrapping up from row 0)
      {{BTN_DOWN, BTN_DOWN}, WND_CONFIG, 0, 1},
      {{BTN_DOWN, BTN_DOWN, BTN_DOWN}, WND_SAVE_SLOTS, 1, 0},  // wrapping down to row 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "moves " << c.moves.size() << " type " << c.type);
    // The settings row sets this to 1, so it is cleared before each case to show which rows leave
    // it alone.
    s.keepSettingsOnLoad = 0;
    CWindow* title = OpenTitle();
    for (int b : c.moves) Press(b);
    Effects();
    Press(BTN_C);
    // If the row opened nothing, the top is still the title and the checks below would describe
    // the wrong window.
    ASSERT_NE(Top(), title);
    EXPECT_EQ(TopType(), c.type);
    EXPECT_EQ(Top()->mode, c.mode);
    EXPECT_EQ(Top()->previous, title);
    EXPECT_EQ(s.keepSettingsOnLoad, c.keepSettings);
    EXPECT_EQ(Effects(), std::vector<int>{0}) << "only the window's open sound";
    CloseAll();
  }
}

TEST_F(TitleTest, TitleIsProtectedButEscStillOpensTheQuitConfirmation) {
  CWindow* title = OpenTitle();
  Effects();
  for (int b : {BTN_Z, BTN_SPACE, BTN_X, BTN_LEFT, BTN_RIGHT, BTN_A}) {
    SCOPED_TRACE(b);
    Press(b);
    // Closing windows leave the stack during a draw, so a title wrongly marked as closing would
    // disappear here.
    DrawFrame();
    EXPECT_EQ(Top(), title);
    EXPECT_FALSE(title->closing);
    EXPECT_EQ(title->cursor, 0);
    EXPECT_TRUE(Effects().empty());
  }
  Press(BTN_ESC);
  EXPECT_EQ(TopType(), WND_QUIT_CONFIRM);
  EXPECT_EQ(Top()->previous, title);
  // Back in the confirmation returns to the title, once a draw has removed the closed window.
  Press(BTN_Z);
  DrawFrame();
  EXPECT_EQ(Top(), title);
  plat::Message m;
  // Empties the platform's message queue so that nothing queued here is left for later tests.
  while (plat::PeekMessage(&m)) {
  }
}

TEST_F(TitleTest, NewGameSetsTheHerosSexAndNameAndLeavesTheFieldRunning) {
  struct Case {
    const char* name;
    bool female;
    // Cell numbers in typing order. In the second case 10 is カ and both 45 and 46 are blanks, so
    // only カ is stored.
    std::vector<int> cells;  // empty: the default name
    std::string stored;
  } cases[] = {
      {"inner blank kept", false, {0, kBlankCell, 1}, "ア　イ"},
      {"trailing blanks dropped", true, {10, kBlankCell, 46}, "カ"},
      {"six characters", true, {94, 86, 89, 87, 69, 79}, "ンー☆ヴポョ"},
      {"default name", false, {}, "ハルト"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts from another name, the opposite sex and a nonzero play time, so a new game that
    // failed to set one of them would be noticed.
    gCharacterTable[0].SetName("ダレカ");
    gCharacterTable[0].SetMale(c.female);
    s.playTime = 123456;
    StartNewGame(c.female);
    if (c.cells.empty())
      ChooseDefaultName();
    else
      Type(c.cells);
    // A sixth character moves the cursor to the end cell by itself, and so does the default name,
    // for which this call presses nothing. Shorter typed names have to walk there.
    if (c.cells.size() < 6) MoveToCell(kNameEntryEndCell);
    EXPECT_EQ(Top()->cursor, kNameEntryEndCell);
    Press(BTN_C);

    EXPECT_EQ(HeroName(), c.stored);
    EXPECT_EQ(gCharacterTable[0].IsMale(), !c.female);
    EXPECT_EQ(s.playTime, 0);
    // Finishing the name marks the whole stack as closing, down to the title. The windows are
    // removed by the frame that follows.
    for (CWindow* w = Top(); w; w = w->previous) EXPECT_TRUE(w->closing) << "type " << w->type;
    Frame();
    EXPECT_EQ(Top(), nullptr) << "title, sex choice and name entry all closed";
    EXPECT_EQ(s.transitionCounter, 0) << "the field behind the title was already loaded";
    EXPECT_EQ(gGame.mode, MODE_FIELD);
    EXPECT_EQ(HeroName(), c.stored) << "the close notice changes nothing visible";
    // The press may open a window of the field's own, which is closed so that the next case starts
    // with an empty stack.
    Press(BTN_X);  // the field has the buttons again: no window takes them
    if (Top()) CloseAll();
  }
}

TEST_F(TitleTest, NamesWithoutAVisibleCharacterAreRefused) {
  // A known name to compare with afterwards: a refused entry must not write to the hero.
  gCharacterTable[0].SetName("ダレカ");
  struct Case {
    const char* name;
    std::vector<int> cells;
  } cases[] = {
      {"nothing entered", {}},
      {"six blanks", {45, 46, 47, 48, 49, 71}},
      {"one blank", {kBlankCell}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CWindow* entry = StartNewGame();
    Type(c.cells);
    // Six blanks fill all positions, so in that case the cursor is already on the end cell.
    if (Top()->cursor != kNameEntryEndCell) MoveToCell(kNameEntryEndCell);
    Effects();
    Press(BTN_C);
    // A refusal plays effect 3 and leaves the entry open for another try.
    EXPECT_EQ(Effects(), std::vector<int>{3});
    EXPECT_EQ(Top(), entry);
    EXPECT_FALSE(entry->closing);
    EXPECT_EQ(HeroName(), "ダレカ");
    CloseAll();
  }
}

TEST_F(TitleTest, CharactersFillTheSixPositionsAndBackTakesThemBack) {
  constexpr int E = kNameEntryEmpty;
  struct Case {
    const char* name;
    std::vector<int> cells;  // typed first; -1 stands for the default-name row
    // Button codes and cell numbers share this list, so a cell whose number equals BTN_Z could not
    // be typed through it.
    std::vector<int> then;   // BTN_Z (back) or a cell to type after
    std::vector<int> positions;
    // The position filled next, held at 5 once the name is full. Typing a seventh character
    // therefore replaces position 5. Back on a full name empties position 5 and keeps mode 5; a
    // second back finds it empty, clears position 4 and sets mode 4.
    int mode;
    int cursor;
  } cases[] = {
      {"one character", {3}, {}, {3, E, E, E, E, E}, 1, 3},
      {"default name", {-1}, {}, {50, 82, 34, E, E, E}, 3, kNameEntryEndCell},
      {"default name edited with back", {-1}, {BTN_Z}, {50, 82, E, E, E, E}, 2, kNameEntryEndCell},
      {"back cell takes back too", {3, 4}, {kNameEntryBackCell}, {3, E, E, E, E, E}, 1, kNameEntryBackCell},
      {"sixth character jumps to the end cell", {1, 2, 3, 4, 5, 6}, {}, {1, 2, 3, 4, 5, 6}, 5, kNameEntryEndCell},
      {"a seventh overwrites the last", {1, 2, 3, 4, 5, 6}, {20}, {1, 2, 3, 4, 5, 20}, 5, kNameEntryEndCell},
      {"back on a full name empties the last", {1, 2, 3, 4, 5, 6}, {BTN_Z}, {1, 2, 3, 4, 5, E}, 5, kNameEntryEndCell},
      {"then the one before", {1, 2, 3, 4, 5, 6}, {BTN_Z, BTN_Z}, {1, 2, 3, 4, E, E}, 4, kNameEntryEndCell},
      {"blank cells count as characters", {kBlankCell, 7}, {}, {kBlankCell, 7, E, E, E, E}, 2, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CWindow* entry = StartNewGame();
    EXPECT_EQ(entry->mode, 0);
    EXPECT_EQ(entry->cursor, 0);
    for (int cell : c.cells) {
      if (cell < 0) {
        ChooseDefaultName();
      } else {
        MoveToCell(cell);
        Press(BTN_C);
      }
    }
    for (int step : c.then) {
      Effects();
      if (step == BTN_Z) {
        Press(BTN_Z);
      } else {
        MoveToCell(step);
        // Moving to the cell plays a sound for each press, so these are dropped before the press
        // being checked.
        Effects();
        Press(BTN_C);
      }
      // Taking back sounds the same from the button and from the back cell, while typing a
      // character plays effect 0.
      EXPECT_EQ(Effects(), std::vector<int>{step == BTN_Z || step == kNameEntryBackCell ? 1 : 0});
    }
    EXPECT_EQ(Top(), entry);
    EXPECT_EQ(Positions(entry), c.positions);
    EXPECT_EQ(entry->mode, c.mode);
    EXPECT_EQ(entry->cursor, c.cursor);
    CloseAll();
  }
}

TEST_F(TitleTest, BackOnAnEmptyNameReturnsToTheSexChoiceAndThenToTheTitle) {
  CWindow* title = OpenTitle();
  Press(BTN_DOWN);
  Press(BTN_C);
  CWindow* sex = Top();
  ASSERT_EQ(sex->type, WND_HERO_SEX);
  Press(BTN_C);
  ASSERT_EQ(TopType(), WND_NAME_ENTRY);
  Effects();

  Press(BTN_Z);
  // Unlike the sex choice further down, which is first marked as closing, the name entry is gone
  // before any draw.
  EXPECT_EQ(Top(), sex) << "the name entry leaves the stack at once";
  EXPECT_FALSE(sex->closing);
  EXPECT_EQ(Effects(), std::vector<int>{1});
  // A full frame shows that the sex choice stays open and was not closed along with the entry.
  Frame();
  EXPECT_EQ(Top(), sex);

  // Again through the back cell.
  Press(BTN_C);
  ASSERT_EQ(TopType(), WND_NAME_ENTRY);
  // No character has been typed, so the back cell leaves the entry just as the button did.
  MoveToCell(kNameEntryBackCell);
  Press(BTN_C);
  EXPECT_EQ(Top(), sex);

  Press(BTN_Z);
  EXPECT_TRUE(sex->closing);
  Frame();
  EXPECT_EQ(Top(), title);
  EXPECT_FALSE(title->closing);
}

TEST_F(TitleTest, NameEntryCursorMoves) {
  struct Case {
    std::vector<int> buttons;
    // Where the cursor ends, starting from cell 0. Up, up, left goes from 0 to the default row,
    // then to 90, then wraps within the last row to 99.
    int cursor;
  } cases[] = {
      {{BTN_UP}, kDefaultRow},                 // row 0 up to the default-name row
      {{BTN_UP, BTN_UP}, 90},                  // and on up to the last row
      {{BTN_UP, BTN_DOWN}, 0},                 // the default-name row down to cell 0
      {{BTN_RIGHT, BTN_UP, BTN_DOWN}, 0},      // always to column 0
      {{BTN_UP, BTN_LEFT, BTN_RIGHT}, kDefaultRow},  // sideways changes nothing there
      {{BTN_LEFT}, 9},                         // columns wrap within the row
      {{BTN_LEFT, BTN_RIGHT, BTN_RIGHT}, 1},
      {{BTN_DOWN, BTN_LEFT}, 19},
      {{BTN_UP, BTN_UP, BTN_DOWN}, kDefaultRow},  // the last row down to the default-name row
      {{BTN_UP, BTN_UP, BTN_LEFT}, 99},
      {{BTN_DOWN, BTN_DOWN, BTN_DOWN}, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case ending at " << c.cursor);
    CWindow* entry = StartNewGame();
    Effects();
    for (int b : c.buttons) Press(b);
    EXPECT_EQ(entry->cursor, c.cursor);
    // Each press plays the move sound once, even a sideways press on the default-name row that
    // leaves the cursor where it is.
    EXPECT_EQ(Effects(), std::vector<int>(c.buttons.size(), 2));
    EXPECT_EQ(Positions(entry), std::vector<int>(6, kNameEntryEmpty)) << "moves enter nothing";
    CloseAll();
  }
}

TEST_F(TitleTest, NameEntryShowsTheGridAndTheNameSoFar) {
  StartNewGame();
  Type({0, 94});  // ア, ン
  // The returned texts are not used, because the mark's colour is needed too. The draw log keeps
  // its records after the call, so it is read directly.
  DrawFrame();
  std::vector<titletest::Text> texts;
  uint32_t markColor = 0;
  int markX = -1;
  for (const plat::DrawRecord& d : plat::DrawLog()) {
    if (d.kind != plat::DrawRecord::kText) continue;
    texts.push_back({d.text, d.dst[0], d.dst[1], false});
    if (d.text == "■") {
      markColor = d.color[0];
      markX = d.dst[0];
    }
  }
  // Grid texts stand at x = 139 + 40 * column and y = 141 + 22 * row, so cell 94 is at 299, 339.
  // Name positions are 20 px apart from 127, which puts the sixth underline at 227.
  for (const Text& t : std::vector<Text>{
           {"デフォルト名を使う", 139, 119, false},
           {"ア", 139, 141, false},      // cell 0
           {"ォ", 499, 141, false},      // cell 9
           {"ン", 299, 339, false},      // cell 94
           {"☆", 499, 317, false},      // cell 89
           {"←", 459, 339, false},
           {"終", 499, 339, false},
           {"＿", 127, 96, false},
           {"＿", 227, 96, false},
           {"ア", 127, 92, false},       // the name: position 0
           {"ン", 147, 92, false},       // position 1
           {"　", 167, 92, false},       // an empty position shows a blank
       })
    EXPECT_TRUE(ScreenTest::Contains(texts, t)) << t;
  // Two characters are entered, so the next position is index 2, at 127 + 20 * 2 = 167.
  EXPECT_EQ(markX, 167) << "the box marks the position filled next";
  EXPECT_EQ(markColor, 0x40000000u);
  // The table holds a blank for both special cells, although the screen shows ← and 終 there.
  EXPECT_STREQ(gNameEntryChars[kNameEntryBackCell], "　");
  EXPECT_STREQ(gNameEntryChars[kNameEntryEndCell], "　");
}

TEST_F(TitleTest, SexChoiceShowsBothHeroSpritesAndReleasesThemOnClose) {
  auto red = [](int, int) { return 0xFF0000u; };
  // The pictures have to exist before the sex choice opens, as its textures are checked right
  // after that.
  dir.Write("data\\character\\mapcharacter00m", testutil::MakeBmp(128, 128, 24, red));
  dir.Write("data\\character\\mapcharacter00f", testutil::MakeBmp(128, 128, 24, red));
  OpenTitle();
  Press(BTN_DOWN);
  Press(BTN_C);
  CWindow* sex = Top();
  ASSERT_EQ(sex->type, WND_HERO_SEX);
  CTexture* male = static_cast<CTexture*>(sex->buffers[0]);
  CTexture* female = static_cast<CTexture*>(sex->buffers[1]);
  ASSERT_NE(male, nullptr);
  ASSERT_NE(female, nullptr);
  ASSERT_NE(male->Entry(), nullptr);
  ASSERT_NE(female->Entry(), nullptr);
  EXPECT_STREQ(male->Entry()->name, "data\\character\\mapcharacter00m");
  EXPECT_STREQ(female->Entry()->name, "data\\character\\mapcharacter00f");
  // The entries are kept separately because the window's own texture objects are not to be used
  // once it has closed.
  CTextureEntry* maleEntry = male->Entry();
  CTextureEntry* femaleEntry = female->Entry();

  std::vector<Text> texts = DrawFrame();
  EXPECT_TRUE(Contains(texts, {"男", 72, 44, false}));
  EXPECT_TRUE(Contains(texts, {"女", 72, 77, false}));
  struct Quad {
    const plat::Texture* texture;
    float left, top, right, bottom;
  };
  // Textured quads of the top window: after the dimming layer, the cursor aside.
  std::vector<Quad> sprites;
  // The title underneath is drawn in the same frame. Its quads come before the dimming layer, so
  // only quads after that layer's colour are collected.
  bool aboveDimming = false;
  for (const plat::DrawRecord& d : plat::DrawLog()) {
    if (d.kind != plat::DrawRecord::kQuad) continue;
    if (!d.texture && d.color[0] == 0x80202000u) aboveDimming = true;
    // Corner 0 is the top left and corner 3 the bottom right.
    if (aboveDimming && d.texture && d.texture != s.cursorTexture.GetTexture())
      sprites.push_back({d.texture, d.x[0], d.y[0], d.x[3], d.y[3]});
  }
  ASSERT_EQ(sprites.size(), 2u);
  EXPECT_EQ(sprites[0].texture, maleEntry->texture);
  EXPECT_EQ(sprites[1].texture, femaleEntry->texture);
  // The first 128x32 cells, drawn 128x32 (quads start half a pixel up and left).
  EXPECT_FLOAT_EQ(sprites[0].left, 119.5f);
  // The first sprite covers 120 to 248 and 34 to 66. Only its near edges are moved out by half a
  // pixel, hence 119.5 and 33.5.
  EXPECT_FLOAT_EQ(sprites[0].top, 33.5f);
  EXPECT_FLOAT_EQ(sprites[0].right, 248.f);
  EXPECT_FLOAT_EQ(sprites[0].bottom, 66.f);
  EXPECT_FLOAT_EQ(sprites[1].top, 68.5f);

  Effects();
  Press(BTN_UP);
  // With two rows, up from row 0 wraps to row 1, and a second up returns to row 0.
  EXPECT_EQ(sex->cursor, 1);
  Press(BTN_UP);
  EXPECT_EQ(sex->cursor, 0);
  EXPECT_EQ(Effects(), (std::vector<int>{2, 2}));

  // The field may share a sprite; the window drops exactly its own references.
  int maleRefs = maleEntry->refCount, femaleRefs = femaleEntry->refCount;
  Press(BTN_Z);
  // The counts are compared after a frame, once the closing window has left the stack.
  Frame();
  EXPECT_EQ(TopType(), WND_START_MENU);
  EXPECT_EQ(maleEntry->refCount, maleRefs - 1);
  EXPECT_EQ(femaleEntry->refCount, femaleRefs - 1);
}

// The cursor cell of each screen: where it is drawn for a few cursor rows.
TEST_F(TitleTest, CursorPositions) {
  dir.Write("data\\cursor", testutil::MakeBmp(32, 32, 24, [](int, int) { return 0xFFFFFFu; }));
  // The tests recognise the cursor by its texture, so one has to be loaded before any window is
  // drawn.
  gDx.LoadTexture(&s.cursorTexture, "data\\cursor", 0xFF008080);
  struct Case {
    int type;
    int argument;
    int cursor;
    int x, y;
  } cases[] = {
      {WND_START_MENU, 0, 2, 14, 58},     {WND_HERO_SEX, 0, 1, 44, 77},
      {WND_NAME_ENTRY, 0, -1, 119, 119},  {WND_NAME_ENTRY, 0, 0, 119, 141},
      {WND_NAME_ENTRY, 0, 99, 479, 339},  {WND_SAVE_SLOTS, 0, 5, 34, 304},
      {WND_SAVE_CONFIRM, 0, 1, 84, 138},  {WND_CONFIG, 0, 8, 84, 240},
      {WND_PAD_CONFIG, 0, 7, 124, 258},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " cursor " << c.cursor);
    CWindow* w = s.OpenWindow(c.type, c.argument);
    // Set directly, which reaches rows such as cell 99 without presses. For that cell x is 119 +
    // 40 * 9 = 479 and y is 141 + 22 * 9 = 339.
    w->cursor = c.cursor;
    DrawFrame();
    int found = 0;
    for (const plat::DrawRecord& d : plat::DrawLog())
      if (d.kind == plat::DrawRecord::kQuad && d.texture == s.cursorTexture.GetTexture()) {
        ++found;
        EXPECT_FLOAT_EQ(d.x[0], c.x - 0.5f);
        EXPECT_FLOAT_EQ(d.y[0], c.y - 0.5f);
        // The cursor cell is 16 px wide, plus the half pixel by which the near edge lies out.
        EXPECT_FLOAT_EQ(d.x[3] - d.x[0], 16.5f);
      }
    // The cursor must be drawn once. With no match at all, the position checks in the loop would
    // never run and the case would pass unnoticed.
    EXPECT_EQ(found, 1);
    CloseAll();
  }
  // The texture belongs to the global game state, which outlives this test, so it is released
  // here.
  s.cursorTexture.Release();
}

}  // namespace
