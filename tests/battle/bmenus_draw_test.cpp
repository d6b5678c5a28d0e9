// The menu box as drawn (titles, entry texts, the box and cursor), the unit that
// the entry under the cursor highlights and details, and the help key.
#include <algorithm>

#include "tests/battle/bmenus_fixture.h"

namespace {

using bmenutest::BattleMenuTest;
using bmenutest::OpenedScreens;
using bmenutest::Text;

constexpr uint32_t kBlack = 0xFF000000;

// Packs a menu code for a level 1 skill: the id is scaled by 16 and the level sits below it, so id
// 32 gives MENU_ACTION + 513.
int ActionCodeFor(int id) { return MENU_ACTION + 16 * id + 1; }

// Filled rectangles of the last draw (untextured quads), as left, top, right, bottom.
struct Fill {
  int l, t, r, b;
  uint32_t color;
  bool operator==(const Fill&) const = default;
};
// Reads the log left by the last DrawMenu, which switches logging off but keeps the records; call
// it before another draw clears them.
std::vector<Fill> Fills() {
  std::vector<Fill> out;
  for (const plat::DrawRecord& d : plat::DrawLog())
    if (d.kind == plat::DrawRecord::kQuad && !d.texture)
      out.push_back({int(d.x[0] + 0.5f), int(d.y[0] + 0.5f), int(d.x[3] + 0.5f), int(d.y[3] + 0.5f), d.color[0]});
  return out;
}

TEST_F(BattleMenuTest, TitlesByPhase) {
  s.formation = 4;
  StartTurnMenu();
  b.turn = 3;
  // Read by the phase 19 case: action menus are phases 16, 18 and 20 and target menus 17, 19 and
  // 21, so 19 is member 1's target menu, titled with the action that member chose.
  b.chosenAction[1] = 32;
  b.stage[0]->gauge = 47;
  const std::string formation = FormationName(4);
  struct Case {
    int phase;
    std::string title;
  } cases[] = {
      {1, "戦闘準備"},
      {2, "第 3 ターン"},
      {4, "戦況確認"},
      {8, formation + "：一人目"},
      {9, formation + "：二人目"},
      {10, formation + "：三人目"},
      {16, NameOf(b.stage[0]) + "  47％"},
      {19, gSkillTable[32].name},
      {12, "バグった･･･。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phase);
    // The phase is set directly, so the entries stay those of the turn menu; only the title is
    // checked here.
    b.phase = c.phase;
    EXPECT_TRUE(Contains(DrawMenu(), {c.title, 4, 6, kBlack, false}));
  }
  // A missing member's action menu.
  b.stage[0]->hp = 0;
  // A fallen member has no action menu to title, so phase 16 shows the same fallback text as phase
  // 12, which belongs to no menu.
  b.phase = 16;
  EXPECT_TRUE(Contains(DrawMenu(), {"バグった･･･。", 4, 6, kBlack, false}));
}

TEST_F(BattleMenuTest, BoxEntriesAndCursor) {
  StartTurnMenu();
  b.menuCursor = 2;
  std::vector<Text> texts = DrawMenu();
  const char* labels[] = {"戦う", "入れ替え", "リトライ", "戦況確認"};
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(Contains(texts, {labels[i], 24, 34 + 22 * i, kBlack, false})) << i;
  std::vector<Fill> fills = Fills();
  // The box, the title strip and the entry area. The height follows the entries: 32 + 4 * 22 =
  // 120, with the inner area ending 2 pixels short of it.
  for (const Fill& f : std::vector<Fill>{{0, 0, 280, 120, 0xFF808060}, {2, 2, 278, 28, 0xFFFFFFC0},
                                         {2, 32, 278, 118, 0xFFFFFFC0}})
    EXPECT_NE(std::find(fills.begin(), fills.end(), f), fills.end()) << f.l << "," << f.t << "-" << f.r << "," << f.b;
  // Cursor row 2 puts the arrow at y = 34 + 2 * 22 = 78, and exactly one may be drawn.
  int arrows = 0;
  for (const plat::DrawRecord& d : plat::DrawLog())
    if (d.kind == plat::DrawRecord::kQuad && d.texture == b.iconTexture.GetTexture() && int(d.x[0] + 0.5f) == 4 && int(d.y[0] + 0.5f) == 34 + 44)
      ++arrows;
  EXPECT_EQ(arrows, 1);
}

TEST_F(BattleMenuTest, EntryUnderTheCursorHighlightsAndDetails) {
  SetParty(5);
  s.battleCondition = 2;
  StartTurnMenu();
  Choose(MENU_LOOK);
  ASSERT_EQ(Codes(), (std::vector<int>{32, 33, 34, 35, 36, 40, 41, 31}));
  // The order of the cases matters, because highlights persist between draws: row 6 expects slot 4
  // still lit from row 4 just before it, and row 5 then has to clear it.
  struct Case {
    int row;
    std::vector<int> lit;  // highlighted slots
    CBattleUnit* detail;
  } cases[] = {
      {1, {1}, b.stage[1]},
      {4, {4}, &b.enemies[1]},
      {6, {4}, &b.party[4]},  // bench member 1 (code 41) leaves the highlights as they were
      {5, {}, &b.party[3]},   // bench member 0 (code 40) clears them
      {0, {0}, b.stage[0]},
      {7, {}, nullptr},       // the condition entry
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    b.menuCursor = c.row;
    std::vector<Text> texts = DrawMenu();
    std::vector<int> lit;
    // Slots 0 to 2 are the party's stage and 3 to 5 the enemies, so enemy 1 lights slot 4.
    for (int sl = 0; sl < 6; ++sl)
      if (b.highlight[sl]) lit.push_back(sl);
    EXPECT_EQ(lit, c.lit);
    EXPECT_EQ(b.detailUnit, c.detail);
  }
  std::vector<Text> texts = DrawMenu();
  EXPECT_TRUE(Contains(texts, {BattleConditionName(2), 24, 34 + 22 * 7, kBlack, false}));
  EXPECT_TRUE(Contains(texts, {NameOf(&b.party[3]), 24, 34 + 22 * 5, kBlack, false}));
  EXPECT_TRUE(Contains(texts, {NameOf(&b.enemies[0]), 24, 34 + 22 * 3, kBlack, false}));

  // A whole side lights its three slots; a negative cursor keeps the highlights and
  // details nobody.
  b.phase = 17;
  // A two-entry menu is written by hand, so no action has to be chosen to reach the side entries.
  b.menuCount = 2;
  b.menuCodes[0] = MENU_PARTY_SIDE;
  b.menuCodes[1] = MENU_ENEMY_SIDE;
  b.menuCursor = 1;
  DrawMenu();
  EXPECT_EQ(std::vector<int>(b.highlight, b.highlight + 6), (std::vector<int>{0, 0, 0, 1, 1, 1}));
  b.menuCursor = -1;
  // Set to a real unit first, so that the null expected below can only come from the draw.
  b.detailUnit = b.stage[0];
  DrawMenu();
  EXPECT_EQ(std::vector<int>(b.highlight, b.highlight + 6), (std::vector<int>{0, 0, 0, 1, 1, 1}));
  EXPECT_EQ(b.detailUnit, nullptr);
}

TEST_F(BattleMenuTest, ConfirmingAUnitOpensItsStatusSheet) {
  SetParty(4);
  StartTurnMenu();
  Choose(MENU_LOOK);
  struct Case {
    int code;
    CBattleUnit* unit;
  } cases[] = {{33, b.stage[1]}, {35, &b.enemies[0]}, {40, &b.party[3]}};
  // The phase stays 4 after each confirm, so the same look list serves the next case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    OpenedScreens().clear();
    Choose(c.code);
    ASSERT_EQ(OpenedScreens().size(), 1u);
    EXPECT_EQ(OpenedScreens()[0].type, WND_UNIT_STATUS);
    EXPECT_EQ(s.topWindow->mode, 0);
    EXPECT_EQ(s.topWindow->buffers[0], c.unit);
    EXPECT_EQ(b.phase, 4);
    // The sheet borrows the battle's unit: it is still the battle's after closing.
    s.topWindow->buffers[0] = nullptr;
    CloseAll();
  }
}

TEST_F(BattleMenuTest, HelpKeyOpensTheEntrysExplanation) {
  s.battleCondition = 7;
  StartBattle();
  struct Case {
    int phase;
    int code;
    int type;
    int argument;
  } cases[] = {
      {1, 3, WND_HELP, 782}, {1, 4, WND_HELP, 783}, {1, 5, WND_HELP, 806},
      {1, 6, WND_HELP, 815}, {1, 7, WND_HELP, 784}, {2, 0, WND_HELP, 779},
      {2, 1, WND_HELP, 780}, {2, 2, WND_HELP, 781}, {4, 31, WND_HELP, 278},
      {16, ActionCodeFor(32), WND_SKILL_DETAIL, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    OpenedScreens().clear();
    b.phase = c.phase;
    // With a single entry under the cursor, the key acts on exactly the code of this case, without
    // building the real menu for its phase.
    b.menuCount = 1;
    b.menuCodes[0] = c.code;
    b.menuCursor = 0;
    Press(BTN_X);
    ASSERT_EQ(OpenedScreens().size(), 1u);
    EXPECT_EQ(OpenedScreens()[0].type, c.type);
    EXPECT_EQ(OpenedScreens()[0].argument, c.argument);
    CloseAll();
  }
  // The condition entry confirmed opens its page too; empty slots and other codes open nothing.
  OpenedScreens().clear();
  b.phase = 4;
  b.menuCodes[0] = 31;
  Press(BTN_C);
  ASSERT_EQ(OpenedScreens().size(), 1u);
  EXPECT_EQ(OpenedScreens()[0].argument, 278);
  CloseAll();
  OpenedScreens().clear();
  // Still phase 4 with one entry. Code 37 is the empty third enemy and 45 a bench place with no
  // unit, since the party is not built before the start entry; 50, 38 and 8 stand for execute, the
  // whole party side and nobody.
  for (int code : {37, 45, 50, 38, 8}) {
    b.menuCodes[0] = code;
    Press(BTN_X);
  }
  EXPECT_TRUE(OpenedScreens().empty());
}

}  // namespace
