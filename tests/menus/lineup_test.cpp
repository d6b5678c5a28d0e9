// The formation choice (cursor, confirmation, heading, the spot preview and help)
// and the retry prompt (answers, the restart of the battle, restocking, closing).
#include <algorithm>
#include <cstdio>

#include "core/sound_effects.h"
#include "tests/common/picture_files.h"
#include "tests/menus/title_fixture.h"
#include "world/name_tables.h"

namespace {

using titletest::Text;

// One textured quad in whole pixels: the cell read from the sheet, then the place and size on
// screen. The defaulted comparison covers all eight numbers, so a stretched sprite fails a test
// just as a misplaced one does.
struct Sprite {
  int sx, sy, sw, sh;
  int dx, dy, dw, dh;
  bool operator==(const Sprite&) const = default;
};
// GoogleTest picks this up to print a mismatching sprite as numbers instead of raw bytes.
std::ostream& operator<<(std::ostream& o, const Sprite& s) {
  return o << "src " << s.sx << "," << s.sy << " " << s.sw << "x" << s.sh << " dst " << s.dx << "," << s.dy << " "
           << s.dw << "x" << s.dh;
}

// Side of the square sheet in pixels. Texture coordinates run from 0 to 1, so multiplying by it
// gives the cell back: 0.125 * 256 = 32.
constexpr int kSheet = 256;

class LineupTest : public titletest::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // The picture is plain white because the tests compare source and destination rectangles, not
    // what the cells look like.
    dir.Write("data\\lineupsheet", testutil::MakeBmp(kSheet, kSheet, 24, [](int, int) { return 0xFFFFFFu; }));
    gDx.LoadTexture(&s.cursorTexture, "data\\lineupsheet", 0xFF008080);
    // TearDown puts this value back, so a formation chosen in one test does not reach the next.
    savedFormation = s.formation;
    s.formation = 0;
    SetWindowOverride(WND_HELP, &titletest::kRecordingScreen);
  }
  void TearDown() override {
    s.cursorTexture.Release();
    s.formation = savedFormation;
    ScreenTest::TearDown();
  }

  // Sprites from the cursor sheet in the last draw.
  std::vector<Sprite> Sprites() {
    std::vector<Sprite> out;
    // Matching on the texture as well as the kind keeps quads drawn from other pictures out of the
    // result.
    for (const plat::DrawRecord& d : plat::DrawLog())
      if (d.kind == plat::DrawRecord::kQuad && d.texture == s.cursorTexture.GetTexture()) {
        // Adding 0.5 before the cast rounds to the nearest pixel, so a product of 31.999 still
        // reads as 32. Corners 0 and 3 are opposite ones, which makes their difference the width
        // and height.
        int sx = int(d.u[0] * kSheet + 0.5f), sy = int(d.v[0] * kSheet + 0.5f);
        int dx = int(d.x[0] + 0.5f), dy = int(d.y[0] + 0.5f);
        out.push_back({sx, sy, int(d.u[3] * kSheet + 0.5f) - sx, int(d.v[3] * kSheet + 0.5f) - sy, dx, dy,
                       int(d.x[3]) - dx, int(d.y[3]) - dy});
      }
    return out;
  }
  // The three formation spots of the last draw (cells from row 32 of the sheet).
  std::vector<Sprite> Spots() {
    // Draw order is kept, and the preview test relies on it when it compares whole lists. The
    // cursor arrow drops out because its cell starts at row 0.
    std::vector<Sprite> out;
    for (const Sprite& sp : Sprites())
      if (sp.sy == 32) out.push_back(sp);
    return out;
  }
  // The number indexes the name table unchecked, so callers pass a valid formation; the
  // out-of-range test passes 0, the one it expects as the fallback.
  static std::string Heading(int f) { return std::string("現在の陣形：") + gFormationNames[f].text; }

  int savedFormation = 0;
};

TEST_F(LineupTest, OpensOnTheCurrentFormationAndWrapsOverTen) {
  // Ten rows wrap both ways: up from 0 lands on 9, down from 9 on 0, and ten presses down from 3
  // come back to 3.
  struct Case {
    int formation;
    int button;
    int presses;
    int cursor;
  } cases[] = {
      {4, BTN_DOWN, 0, 4}, {0, BTN_UP, 1, 9}, {9, BTN_DOWN, 1, 0}, {3, BTN_DOWN, 10, 3}, {7, BTN_UP, 3, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "formation " << c.formation << " button " << c.button << " x" << c.presses);
    s.formation = c.formation;
    CWindow* w = s.OpenWindow(WND_LINEUP, -1);  // the argument is ignored
    EXPECT_EQ(w->cursor, c.formation);
    // Drops the sounds of opening, so that the check below counts those of the presses alone.
    Effects();
    Press(c.button, c.presses);
    EXPECT_EQ(w->cursor, c.cursor);
    // One cursor sound per press, wrapping ones included. The parentheses matter: they build a
    // list of that length, empty for no presses, where braces would make a list of two numbers.
    EXPECT_EQ(Effects(), std::vector<int>(c.presses, SE_CURSOR));
    EXPECT_EQ(s.formation, c.formation) << "moving the cursor chooses nothing";
    CloseAll();
  }
}

TEST_F(LineupTest, ConfirmSetsTheFormationAndKeepsTheWindowOpen) {
  s.formation = 2;
  CWindow* w = s.OpenWindow(WND_LINEUP, 0);
  EXPECT_TRUE(Contains(DrawFrame(), {Heading(2), 46, 26, false}));
  // Four rows down from 2 is 6, which differs from the stored choice until it is confirmed.
  Press(BTN_DOWN, 4);
  Effects();
  Press(BTN_C);
  EXPECT_EQ(s.formation, 6);
  EXPECT_EQ(Effects(), std::vector<int>{SE_OPEN});
  EXPECT_EQ(Top(), w);
  EXPECT_FALSE(w->closing);
  std::vector<Text> texts = DrawFrame();
  EXPECT_TRUE(Contains(texts, {Heading(6), 46, 26, false}));
  // Rows are 22 pixels apart, so the last of the ten stands at 54 + 22 * 9 = 252.
  for (int i = 0; i < kFormationCount; ++i) EXPECT_TRUE(Contains(texts, {gFormationNames[i].text, 74, 54 + 22 * i, false}));
  // Cancel leaves through the stack; the choice stays.
  Press(BTN_Z);
  // Closing only flags a window; the next draw removes it from the stack, so the frame has to come
  // before the check.
  DrawFrame();
  EXPECT_EQ(Top(), nullptr);
  EXPECT_EQ(s.formation, 6);
}

TEST_F(LineupTest, PreviewShowsTheSpotsOfTheFormationUnderTheCursor) {
  // Spots mirrored into the preview box: (542 - x, 52 + y) of each stage slot.
  struct Case {
    int cursor;
    // In draw order, using the cells at x 0, 16 and 32. The first spot of formation 0, at (362,
    // 212), stands for stage slot (542 - 362, 212 - 52) = (180, 160).
    Sprite spots[3];
  } cases[] = {
      {0, {{0, 32, 16, 32, 362, 212, 16, 32}, {16, 32, 16, 32, 402, 112, 16, 32}, {32, 32, 16, 32, 402, 312, 16, 32}}},
      {3, {{0, 32, 16, 32, 382, 212, 16, 32}, {16, 32, 16, 32, 350, 212, 16, 32}, {32, 32, 16, 32, 318, 212, 16, 32}}},
      {7, {{0, 32, 16, 32, 492, 152, 16, 32}, {16, 32, 16, 32, 492, 272, 16, 32}, {32, 32, 16, 32, 262, 212, 16, 32}}},
      {9, {{0, 32, 16, 32, 482, 72, 16, 32}, {16, 32, 16, 32, 432, 212, 16, 32}, {32, 32, 16, 32, 382, 352, 16, 32}}},
  };
  s.formation = 1;
  CWindow* w = s.OpenWindow(WND_LINEUP, 0);
  for (const Case& c : cases) {
    // The window stays open across the cases, so this walks on from the last cursor. The first
    // case starts at 1 and needs nine presses, through 9 and round to 0.
    SCOPED_TRACE(testing::Message() << "cursor " << c.cursor);
    while (w->cursor != c.cursor) Press(BTN_DOWN);
    DrawFrame();
    EXPECT_EQ(Spots(), std::vector<Sprite>(std::begin(c.spots), std::end(c.spots)));
    std::vector<Sprite> all = Sprites();
    EXPECT_NE(std::find(all.begin(), all.end(), Sprite{0, 0, 16, 16, 44, 54 + 22 * c.cursor, 16, 16}), all.end())
        << "cursor arrow on the row";
    // The heading keeps the stored formation, not the one under the cursor.
    EXPECT_TRUE(Contains(DrawFrame(), {Heading(1), 46, 26, false}));
  }
}

TEST_F(LineupTest, HelpKeyOpensTheFormationsPage) {
  s.formation = 5;
  s.OpenWindow(WND_LINEUP, 0);
  // Moves the cursor to 6 while 5 stays stored, so the last check would notice a help key that
  // also confirmed the row.
  Press(BTN_DOWN);
  Effects();
  Press(BTN_X);
  ASSERT_EQ(titletest::OpenedScreens().size(), 1u);
  EXPECT_EQ(titletest::OpenedScreens()[0].type, WND_HELP);
  EXPECT_EQ(titletest::OpenedScreens()[0].argument, 342);
  EXPECT_EQ(s.formation, 5);
}

TEST_F(LineupTest, StoredFormationOutOfRangeDrawsSafely) {
  // A save cut short reads -1 as the formation.
  for (int stored : {-1, 10, 1000}) {
    SCOPED_TRACE(stored);
    s.formation = stored;
    CWindow* w = s.OpenWindow(WND_LINEUP, 0);
    std::vector<Text> texts = DrawFrame();
    EXPECT_TRUE(Contains(texts, {Heading(0), 46, 26, false}));
    EXPECT_EQ(Spots().size(), 3u);
    Press(BTN_DOWN);
    EXPECT_GE(w->cursor, 0);
    EXPECT_LT(w->cursor, 10);
    CloseAll();
  }
}

// Builds on the formation fixture for its cursor sheet, sprite reading and recording help screen.
class RetryTest : public LineupTest {
 protected:
  void SetUp() override {
    LineupTest::SetUp();
    // One good with a second piece in supply: a restock puts it on the first shelf.
    for (int& v : s.marketSupply) v = 0;
    // Filler that differs from good 2, so Restocked() turns true only when the restock has written
    // the first shelf.
    for (int& v : s.marketGoods) v = 7;
    for (int& v : s.marketReserved) v = -1;
    s.marketSupply[2] = 2;
    s.owned[2] = 0;
    s.nextMode = MODE_BATTLE;
  }
  void TearDown() override {
    for (int& v : s.marketSupply) v = 0;
    for (int& v : s.marketGoods) v = 0;
    s.nextMode = MODE_FIELD;
    LineupTest::TearDown();
  }
  bool Restocked() const { return s.marketGoods[0] == 2; }
  // Two closable windows under the prompt, as when it is opened over menus.
  CWindow* OpenOverMenus() {
    // The prompt ends up on top, with the system menu as its previous window and the main menu
    // below that.
    s.OpenWindow(WND_MAIN_MENU, 0);
    s.OpenWindow(WND_SYSTEM_MENU, 0);
    return s.OpenWindow(WND_RETRY, 0);
  }
};

TEST_F(RetryTest, DrawsTheQuestionAnswersAndCursor) {
  CWindow* w = s.OpenWindow(WND_RETRY, 0);
  for (int cursor : {0, 1}) {
    SCOPED_TRACE(cursor);
    w->cursor = cursor;
    std::vector<Text> texts = DrawFrame();
    EXPECT_TRUE(Contains(texts, {"リトライしますか？", 244, 184, false}));
    EXPECT_TRUE(Contains(texts, {"はい", 274, 219, false}));
    EXPECT_TRUE(Contains(texts, {"いいえ", 274, 241, false}));
    std::vector<Sprite> all = Sprites();
    // The answers count from the bottom: 0 is "no" at y 241 and 1 is "yes" at 241 - 22 = 219.
    EXPECT_NE(std::find(all.begin(), all.end(), Sprite{0, 0, 16, 16, 254, 241 - 22 * cursor, 16, 16}), all.end());
  }
}

TEST_F(RetryTest, AnswersSelectedByDownAndUp) {
  struct Case {
    std::vector<int> presses;
    int cursor;
  } cases[] = {
      {{}, 0}, {{BTN_UP}, 1}, {{BTN_UP, BTN_UP}, 1}, {{BTN_UP, BTN_DOWN}, 0}, {{BTN_DOWN}, 0}, {{BTN_LEFT}, 0},
  };
  for (const Case& c : cases) {
    CWindow* w = s.OpenWindow(WND_RETRY, 0);
    Effects();
    int moves = 0;
    for (int b : c.presses) {
      Press(b);
      if (b == BTN_UP || b == BTN_DOWN) ++moves;
    }
    EXPECT_EQ(w->cursor, c.cursor);
    EXPECT_EQ(Effects(), std::vector<int>(moves, SE_CURSOR));
    CloseAll();
  }
}

TEST_F(RetryTest, NoClosesEverythingAndLeavesTheBattleAlone) {
  CWindow* w = OpenOverMenus();
  Press(BTN_C);  // right after opening: "no"
  // The windows are flagged but not yet deleted, so the previous pointers can still be followed.
  // After the DrawFrame below, w must not be used.
  EXPECT_TRUE(w->closing);
  EXPECT_TRUE(w->previous->closing);
  EXPECT_TRUE(w->previous->previous->closing);
  EXPECT_EQ(s.transitionCounter, 0);
  EXPECT_FALSE(Restocked());
  DrawFrame();
  EXPECT_EQ(Top(), nullptr);
}

TEST_F(RetryTest, YesStartsTheTransitionRestocksOnceAndClosesEverything) {
  // Starts at a value other than the expected 0, so the check shows that "yes" really sets it.
  s.transitionKind = 1;
  CWindow* w = OpenOverMenus();
  Press(BTN_UP);
  Press(BTN_C);
  EXPECT_EQ(s.transitionCounter, 1);
  EXPECT_EQ(s.transitionKind, 0);
  EXPECT_EQ(s.nextMode, MODE_BATTLE) << "the next mode still says battle";
  EXPECT_TRUE(Restocked());
  EXPECT_TRUE(w->closing);
  EXPECT_TRUE(w->previous->previous->closing);
  // Presses while the transition starts are dropped: the prompt cannot restock twice.
  s.marketGoods[0] = 7;
  Press(BTN_C);
  EXPECT_FALSE(Restocked());
  DrawFrame();
  EXPECT_EQ(Top(), nullptr);
}

TEST_F(RetryTest, HelpKeyOpensTheRetryPage) {
  s.OpenWindow(WND_RETRY, 0);
  Press(BTN_X);
  ASSERT_EQ(titletest::OpenedScreens().size(), 1u);
  EXPECT_EQ(titletest::OpenedScreens()[0].argument, 781);
  // Asking for help is not an answer, so no transition may start.
  EXPECT_EQ(s.transitionCounter, 0);
}

}  // namespace
