// The unit status sheet: both pages of a party unit and of a partly known enemy,
// the cursor and page moves, explaining a row, and the close notice that frees only
// a unit the window owns.
#include <array>
#include <cstring>

#include "battle/battle_unit.h"
#include "tests/battle/unit_fixture.h"
#include "tests/menus/help_fixture.h"

namespace {

using titletest::OpenedScreens;

// The sheet's colours are 32-bit with alpha in the top byte. Red marks the name and HP row of a
// unit at 0 HP; the disabled colour marks a skill that costs more than the unit's gauge holds.
constexpr uint32_t kBlack = 0xFF000000, kRed = 0xFFFF0000, kDisabled = 0xFFFF8080;

// A text of a draw; right-aligned ones by the edge given to DrawTextRight, centred
// ones by their left edge.
struct Shown {
  std::string text;
  int x, y;
  uint32_t color;
  // Equality covers all four fields, so a row in the right place but the wrong colour counts as
  // missing.
  bool operator==(const Shown&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Shown& t) {
  return o << "\"" << t.text << "\" at " << t.x << "," << t.y << " colour " << std::hex << t.color;
}

// Clears every slot, so that a unit holds exactly what a test gives it.
void ClearSkills(CBattleUnit& u) {
  // Filling every byte with 0xFF makes each signed element read -1, whatever its width, and -1 is
  // what the sheet takes for an empty slot.
  std::memset(u.skillIds, -1, sizeof u.skillIds);
  std::memset(u.skillLevels, -1, sizeof u.skillLevels);
  std::memset(u.abilityIds, -1, sizeof u.abilityIds);
  std::memset(u.abilityLevels, -1, sizeof u.abilityLevels);
  std::memset(u.statusKinds, -1, sizeof u.statusKinds);
  std::memset(u.statusTurns, -1, sizeof u.statusTurns);
}

// Indexes into gSkillTable. With a gauge of 50, the first two are affordable at 15 and 20 and the
// third, at 80, is not; SetUp checks these costs before any test relies on them.
constexpr int kStrike = 16;   // cost 15
constexpr int kFireball = 32; // cost 20
constexpr int kGreatHeal = 2; // cost 80

// Runs the status window on a roster of two characters. Tests build a unit with NewMember or
// MakeEnemy, hand it to Open, then either Draw and look through the logged texts and quads, or
// send buttons and read the cursor, page and sounds. The roster in s is changed for each test, so
// it is saved first and put back in TearDown.
class UnitStatusTest : public titletest::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // Saves and empties all eight party slots, so no other member or equipment affects the
    // figures. An empty member or equipment slot is -1; the weapon is an unsigned byte and uses
    // 255.
    for (int p = 0; p < 8; ++p) {
      savedParty[p] = s.party[p];
      savedWeapon[p] = s.partyWeapon[p];
      for (int k = 0; k < 4; ++k) savedEquip[p][k] = s.partyEquip[p][k];
      s.party[p] = -1;
      s.partyWeapon[p] = 255;
      for (int k = 0; k < 4; ++k) s.partyEquip[p][k] = -1;
    }
    // Character 3 goes into slot 1, the slot NewMember builds from. Slot and character number
    // differ on purpose in the checks: explaining the name row must give help page 256 + 3, not
    // 256 + 1.
    s.party[0] = 0;
    s.party[1] = 3;
    // CursorQuads recognises cursor sprites by this texture and scales their coordinates by its
    // 32-pixel side, so the size here and the 32 there must change together.
    dir.Write("data\\cursor", testutil::MakeBmp(32, 32, 24, [](int, int) { return 0xFFFFFFu; }));
    gDx.LoadTexture(&s.cursorTexture, "data\\cursor", 0xFF008080);
    // The portrait sheet for character 3. At 256 pixels wide, the cell starting at pixel 64 has u
    // = 0.25, which the portrait check expects.
    dir.Write("data/battle/battlecharacter003a", testutil::MakeBmp(256, 256, 24, [](int, int) { return 0x304050u; }));
    // If the skill table changes, the tests stop here with a plain message instead of failing
    // later on row colours and percentages.
    ASSERT_EQ(gSkillTable[kStrike].gaugeCost, 15);
    ASSERT_EQ(gSkillTable[kFireball].gaugeCost, 20);
    ASSERT_EQ(gSkillTable[kGreatHeal].gaugeCost, 80);
  }
  void TearDown() override {
    // The test that explains rows replaces this window type; resetting it here keeps the recording
    // screen out of later tests, even when that test stops early.
    SetWindowOverride(WND_SKILL_DETAIL, nullptr);
    ScreenTest::TearDown();
    s.cursorTexture.Release();
    for (int p = 0; p < 8; ++p) {
      s.party[p] = savedParty[p];
      s.partyWeapon[p] = savedWeapon[p];
      for (int k = 0; k < 4; ++k) s.partyEquip[p][k] = savedEquip[p][k];
    }
  }

  // Party slot 1 as a menu builds it, with three skills and two abilities; gauge 50.
  CBattleUnit* NewMember() {
    // The unit is on the heap because a window opened with mode 1 takes ownership and deletes it.
    // Pass the result to such a window, and do not delete it in the test as well.
    CBattleUnit* u = new CBattleUnit;
    u->Setup(1, &s, 0, -1);
    u->LoadSprites(-1, &s);
    // Must come after Setup and before the SetSkill calls: it wipes whatever the slots hold, and
    // each SetSkill then takes the next free one.
    ClearSkills(*u);
    u->SetSkill(kStrike, 5);
    u->SetSkill(kFireball, 10);
    u->SetSkill(kGreatHeal, 2);
    // Ability ids share the number range of skills but are stored less 127, so 143 is kept as 16
    // and 130 as 3. They fill ability slots 0 and 1, not skill slots 3 and 4.
    u->SetSkill(143, 3);
    u->SetSkill(130, 7);
    u->SetGauge(50);
    return u;
  }

  // Enemy 12 with attack and accuracy, skill slot 0 and ability slot 1 known; half its
  // 400 HP gone.
  void MakeEnemy(CBattleUnit& u) {
    unittest::Bases b;
    b.hp = 400;
    unittest::MakeBare(u, b);
    u.who = kEnemyWhoBase + 12;
    std::strcpy(u.name, "Gel");
    // Call order decides the slots: Strike and Fireball take skill slots 0 and 1, and 131 and 144
    // take ability slots 0 and 1. The known flags below refer to those positions.
    u.SetSkill(kStrike, 4);
    u.SetSkill(kFireball, 6);
    u.SetSkill(131, 2);
    u.SetSkill(144, 5);
    u.hp = 200;
    // Larger than the 200 HP now missing, so a test can tell the damage dealt (400 - 200 = 200)
    // from the estimated maximum, which is drawn from this field as "260～".
    u.largestLoss = 260;
    u.gauge = 30;
    for (bool& k : u.known) k = false;
    u.known[kKnownStats + 0] = true;
    u.known[kKnownStats + 2] = true;
    u.known[kKnownSkills + 0] = true;
    u.known[kKnownAbilities + 1] = true;
  }

  // Buffer 0 carries the unit and the mode says who owns it: 1 lets the window delete it, 0 leaves
  // it with the caller. Both are set before the first frame reads them. The Effects call discards
  // the opening sound, so later checks see just the sounds the test causes.
  CWindow* Open(CBattleUnit* u, int mode) {
    CWindow* w = s.OpenWindow(WND_UNIT_STATUS, 0);
    w->buffers[0] = u;
    w->mode = mode;
    Effects();
    return w;
  }

  // Draws one frame and returns its texts in drawing order. The quads of that frame stay in the
  // draw log, so CursorQuads and the portrait check have to follow a Draw call.
  static std::vector<Shown> Draw() {
    DrawFrame();
    std::vector<Shown> out;
    for (const helptest::ColoredText& t : helptest::LoggedTexts()) out.push_back({t.text, t.x, t.y, t.color});
    return out;
  }

  static bool Has(const std::vector<Shown>& texts, const Shown& t) {
    for (const Shown& x : texts)
      if (x == t) return true;
    return false;
  }
  // Ignores place and colour, which suits checks that something is absent: a hidden text must not
  // turn up anywhere on the sheet.
  static bool HasText(const std::vector<Shown>& texts, const std::string& text) {
    for (const Shown& x : texts)
      if (x.text == text) return true;
    return false;
  }

  // Top-left corners of the quads drawn from the cursor sheet, with their source cell.
  std::vector<std::array<int, 4>> CursorQuads() const {
    // Keeps drawing order, so callers can expect the page arrow first and the row cursor second.
    // Corners lie half a pixel up and left of whole positions, hence the added 0.5: 73.5 becomes
    // 74. A u of 0.5 on the 32-pixel sheet becomes cell 16.
    std::vector<std::array<int, 4>> out;
    for (const plat::DrawRecord& d : plat::DrawLog())
      if (d.kind == plat::DrawRecord::kQuad && d.texture && d.texture == s.cursorTexture.GetTexture())
        out.push_back({int(d.x[0] + 0.5f), int(d.y[0] + 0.5f), int(d.u[0] * 32 + 0.5f), int(d.v[0] * 32 + 0.5f)});
    return out;
  }

  int8_t savedParty[8];
  uint8_t savedWeapon[8];
  int savedEquip[8][4];
};

// Rows are 22 pixels apart. Skill slot n stands at 56 + 22 * n, so slot 2 is at 100 and the last,
// slot 15, at 386. Empty slots are still drawn, with dashes and level 0.
TEST_F(UnitStatusTest, PartyMemberFirstPage) {
  CBattleUnit* u = NewMember();
  u->AddStatus(STATUS_POISON, 3);
  Open(u, 1);
  std::vector<Shown> t = Draw();
  // Name, HP and stats are asked from the unit, so the test checks their placing and format and
  // does not depend on character 3's own numbers.
  char name[32];
  u->GetName(name);
  char hp[32];
  std::snprintf(hp, sizeof hp, "%d/%d", u->GetHp(), u->MaxHp());
  const std::vector<Shown> want = {
      {name, 139, 34, kBlack},
      {"HP", 104, 56, kBlack},
      {hp, 270, 56, kBlack},
      {"行動力", 104, 100, kBlack},
      {"50％", 270, 100, kBlack},
      {"攻撃力", 104, 122, kBlack},
      {std::to_string(u->Attack()), 270, 122, kBlack},
      {"持久力", 104, 232, kBlack},
      {std::to_string(u->Endurance()), 270, 232, kBlack},
      {"ステータス異常", 74, 254, kBlack},
      {gStatusNames[STATUS_POISON], 104, 276, kBlack},
      {"3     ", 270, 276, kBlack},
      {" - - - ", 104, 298, kBlack},
      {"0     ", 270, 298, kBlack},
      {"Ｃ．スキル", 304, 34, kBlack},
      {"消費", 526, 34, kBlack},
      {"SLv", 561, 34, kBlack},
      {gSkillTable[kStrike].name, 334, 56, kBlack},
      {"15％", 526, 56, kBlack},
      {" 5", 556, 56, kBlack},
      {gSkillTable[kFireball].name, 334, 78, kBlack},
      {"10", 556, 78, kBlack},
      // Costing more than the gauge: all three columns in the disabled colour.
      {gSkillTable[kGreatHeal].name, 334, 100, kDisabled},
      {"80％", 526, 100, kDisabled},
      {" 2", 556, 100, kDisabled},
      {" - - - ", 334, 122, kBlack},
      {"0", 556, 122, kBlack},
      {"なにもしない", 334, 386, kBlack},
      {"ページ 1/2", 74, 408, kBlack},
  };
  for (const Shown& w : want) EXPECT_TRUE(Has(t, w)) << w;
  // A party member's sheet hides nothing.
  for (const char* hidden : {"???", " ??? ", "与えたダメージ", " 推定最大HP"}) EXPECT_FALSE(HasText(t, hidden)) << hidden;

  // The portrait: cell (64, 0) of sheet "a", standing over the box's top edge.
  bool portrait = false;
  // The quad's first corner is shifted by half a pixel and the opposite one is not: a 64-pixel
  // square at (74, -1) runs from (73.5, -1.5) to (138, 63). The box starts at y = 30, so the head
  // rises above it.
  for (const plat::DrawRecord& d : plat::DrawLog())
    if (d.kind == plat::DrawRecord::kQuad && d.texture == u->sheets[0].GetTexture())
      portrait = d.x[0] == 73.5f && d.y[0] == -1.5f && d.u[0] == 0.25f && d.v[0] == 0.0f &&
                 d.x[3] == 138.0f && d.y[3] == 63.0f && d.color[0] == 0xFFFFFFFF;
  EXPECT_TRUE(portrait);
}

// An enemy's HP row gives the damage dealt instead of current and maximum HP. The gauge is shown
// without any flag being set, while stats and skills each need their own.
TEST_F(UnitStatusTest, EnemyShowsOnlyWhatIsKnown) {
  CBattleUnit u;
  MakeEnemy(u);
  Open(&u, 0);
  bool before[kKnownFlagCount];
  std::memcpy(before, u.known, sizeof before);
  std::vector<Shown> t = Draw();
  // Looking at the sheet teaches nothing: the flags are as they were.
  EXPECT_EQ(std::memcmp(before, u.known, sizeof before), 0);
  const std::vector<Shown> want = {
      {"Gel", 139, 34, kBlack},
      {"与えたダメージ", 104, 56, kBlack},
      {"200", 270, 56, kBlack},
      {" 推定最大HP", 104, 78, kBlack},
      {"260～", 270, 78, kBlack},
      {"30％", 270, 100, kBlack},
      {std::to_string(u.Attack()), 270, 122, kBlack},   // known
      {"???", 270, 144, kBlack},                         // defence
      {"???", 270, 210, kBlack},                         // speed
      {gSkillTable[kStrike].name, 334, 56, kBlack},
      {" 4", 556, 56, kBlack},
      {" ??? ", 334, 78, kBlack},
      {"0％", 526, 78, kBlack},
      {" 0", 556, 78, kBlack},
  };
  for (const Shown& w : want) EXPECT_TRUE(Has(t, w)) << w;
  // Fireball sits in slot 1 but is not known. Its row above shows a placeholder with cost and
  // level 0, and its name must not leak out elsewhere.
  EXPECT_FALSE(HasText(t, gSkillTable[kFireball].name));
  EXPECT_FALSE(HasText(t, "HP"));

  // Goes straight to the window's input handler, then draws again, so that a cursor move is also
  // shown to leave the known flags alone.
  s.InputUnitStatusWindow(BTN_RIGHT, Top());
  Draw();
  EXPECT_EQ(std::memcmp(before, u.known, sizeof before), 0);
}

// Only the name and the HP line turn red. For the enemy, 400 - 0 gives damage of 400, while the
// estimate line under it keeps its normal colour.
TEST_F(UnitStatusTest, DownUnitsHaveTheirNameAndHpRowInRed) {
  CBattleUnit enemy;
  MakeEnemy(enemy);
  enemy.hp = 0;
  Open(&enemy, 0);
  std::vector<Shown> t = Draw();
  EXPECT_TRUE(Has(t, {"Gel", 139, 34, kRed}));
  EXPECT_TRUE(Has(t, {"与えたダメージ", 104, 56, kRed}));
  EXPECT_TRUE(Has(t, {"400", 270, 56, kRed}));
  EXPECT_TRUE(Has(t, {" 推定最大HP", 104, 78, kBlack}));
  // The enemy's sheet has to go before the member's opens; otherwise the next frame could hold the
  // texts of both.
  CloseAll();

  CBattleUnit* member = NewMember();
  member->hp = 0;
  Open(member, 1);
  t = Draw();
  char hp[32];
  std::snprintf(hp, sizeof hp, "0/%d", member->MaxHp());
  EXPECT_TRUE(Has(t, {"HP", 104, 56, kRed}));
  EXPECT_TRUE(Has(t, {hp, 270, 56, kRed}));
}

TEST_F(UnitStatusTest, SecondPageListsAbilities) {
  CBattleUnit enemy;
  MakeEnemy(enemy);
  // Written directly because SetSkill would put the ability into the next free slot, 2. Slots 0 to
  // 15 form the left column and 16 to 31 the right, so slot 17 is the second row on the right.
  enemy.abilityIds[17] = int8_t(130 - 127);  // a right-column ability, known
  enemy.abilityLevels[17] = 9;
  enemy.known[kKnownAbilities + 17] = true;
  CWindow* w = Open(&enemy, 0);
  // params[1] is the page, 0 or 1. Cursor values run on across pages: 16 to 47 stand for ability
  // slots 0 to 31, so page and cursor have to be set as a matching pair.
  w->params[1] = 1;
  w->cursor = 16;
  std::vector<Shown> t = Draw();
  const std::vector<Shown> want = {
      {"Ａ．スキル", 104, 34, kBlack},
      {"SLv", 315, 34, kBlack},
      {"SLv", 561, 34, kBlack},
      {" ??? ", 134, 56, kBlack},            // slot 0 not known
      {"0     ", 310, 56, kBlack},
      {gAbilityNames[144 - 127], 134, 78, kBlack},
      {"5     ", 310, 78, kBlack},
      {" - - - ", 134, 100, kBlack},
      {"0", 310, 100, kBlack},
      {" - - - ", 384, 56, kBlack},          // slot 16
      {gAbilityNames[130 - 127], 384, 78, kBlack},
      {"9     ", 556, 78, kBlack},
      {"ページ 2/2", 74, 408, kBlack},
  };
  for (const Shown& x : want) EXPECT_TRUE(Has(t, x)) << x;
  // Ability 131 is in slot 0, whose flag is off, so its name stays hidden behind the placeholder.
  EXPECT_FALSE(HasText(t, gAbilityNames[131 - 127]));
  EXPECT_FALSE(HasText(t, "ステータス異常"));
  // The page arrow points back to page 1; the cursor stands by the first ability.
  EXPECT_EQ(CursorQuads(), (std::vector<std::array<int, 4>>{{74, 408, 16, 0}, {104, 56, 0, 0}}));
}

TEST_F(UnitStatusTest, CursorIconByRow) {
  CBattleUnit enemy;
  MakeEnemy(enemy);
  CWindow* w = Open(&enemy, 0);
  // Cursor values -15 to -1 are the left column of page 1, which skips rows that cannot be chosen.
  // From HP at 56 (-14) it jumps to the gauge at 100 (-13), over the estimate line; from 232 (-7)
  // to the first status slot at 276 (-6), over the heading. The three 16-row columns are even: 32
  // + n stands at 56 + 22 * n.
  struct Case {
    int cursor, x, y;
  } cases[] = {
      {-15, 74, 34},  {-14, 74, 56},  {-13, 74, 100}, {-7, 74, 232},  {-6, 74, 276},  {-1, 74, 386},
      {0, 304, 56},   {15, 304, 386}, {16, 104, 56},  {31, 104, 386}, {32, 354, 56},  {47, 354, 386},
  };
  for (const Case& c : cases) {
    w->cursor = c.cursor;
    w->params[1] = c.cursor >= 16 ? 1 : 0;
    Draw();
    std::vector<std::array<int, 4>> q = CursorQuads();
    // Stops the test before q[0] and q[1] are read if either the arrow or the cursor was not
    // drawn.
    ASSERT_EQ(q.size(), 2u) << c.cursor;
    EXPECT_EQ(q[0], (c.cursor >= 16 ? std::array<int, 4>{74, 408, 16, 0} : std::array<int, 4>{550, 408, 0, 0}));
    EXPECT_EQ(q[1], (std::array<int, 4>{c.x, c.y, 0, 0})) << c.cursor;
  }
}

TEST_F(UnitStatusTest, CursorAndPageMoves) {
  CBattleUnit enemy;
  MakeEnemy(enemy);
  CWindow* w = Open(&enemy, 0);
  // Up and down wrap within a page: -15 to 15 on the first, 16 to 47 on the second. Sideways moves
  // on page 1 go by height: skill 5 stands at 166, as does row -10. Skill 1 at 78 has no row
  // opposite and goes to the gauge at 100, and skill 9 at 254 goes to the first status slot at
  // 276. Between skills and abilities, and between ability columns, the step is 16.
  struct Case {
    int page, cursor, button, wantPage, wantCursor;
  } cases[] = {
      {0, 15, BTN_DOWN, 0, -15},  {0, -15, BTN_UP, 0, 15},   {0, -3, BTN_DOWN, 0, -2},
      {1, 47, BTN_DOWN, 1, 16},   {1, 16, BTN_UP, 1, 47},    {1, 20, BTN_UP, 1, 19},
      // Left: page 2's right column to its left, its left column to page 1's skills,
      // the skills to the left column at about the same height.
      {1, 40, BTN_LEFT, 1, 24},   {1, 20, BTN_LEFT, 0, 4},   {0, 5, BTN_LEFT, 0, -10},
      {0, 0, BTN_LEFT, 0, -14},   {0, 1, BTN_LEFT, 0, -13},  {0, 2, BTN_LEFT, 0, -13},
      {0, 9, BTN_LEFT, 0, -6},    {0, 10, BTN_LEFT, 0, -6},  {0, 15, BTN_LEFT, 0, -1},
      {0, -8, BTN_LEFT, 0, -8},
      // Right: the reverse, and page 2's right column stays.
      {0, -10, BTN_RIGHT, 0, 5},  {0, -15, BTN_RIGHT, 0, 0}, {0, -14, BTN_RIGHT, 0, 0},
      {0, -13, BTN_RIGHT, 0, 2},  {0, -7, BTN_RIGHT, 0, 8},  {0, -6, BTN_RIGHT, 0, 10},
      {0, -1, BTN_RIGHT, 0, 15},  {0, 4, BTN_RIGHT, 1, 20},  {1, 20, BTN_RIGHT, 1, 36},
      {1, 40, BTN_RIGHT, 1, 40},
  };
  for (const Case& c : cases) {
    w->params[1] = c.page;
    w->cursor = c.cursor;
    Press(c.button);
    EXPECT_EQ(w->params[1], c.wantPage) << c.page << "/" << c.cursor << " button " << c.button;
    EXPECT_EQ(w->cursor, c.wantCursor) << c.page << "/" << c.cursor << " button " << c.button;
    // Sound 2 is expected for every arrow press, including those that leave the cursor where it
    // was, such as left from -8.
    EXPECT_EQ(Effects(), std::vector<int>{2}) << c.page << "/" << c.cursor << " button " << c.button;
  }
  // Other buttons do nothing.
  w->cursor = 3;
  Press(BTN_A);
  Press(BTN_S);
  EXPECT_EQ(w->cursor, 3);
  EXPECT_TRUE(Effects().empty());
}

TEST_F(UnitStatusTest, ExplainingARowOpensItsPage) {
  // The recording screens stand in for the two pages a row can open and note the type and argument
  // they were opened with, so no real help page has to load.
  SetWindowOverride(WND_HELP, &titletest::kRecordingScreen);
  SetWindowOverride(WND_SKILL_DETAIL, &titletest::kRecordingScreen);
  CBattleUnit enemy;
  MakeEnemy(enemy);
  // Status slots 0 to 5 answer to cursor -6 to -1, so slot 2 is row -4. Writing the slot directly
  // leaves slot 0 empty for the case at -6.
  enemy.statusKinds[2] = STATUS_PANIC;
  enemy.statusTurns[2] = 2;
  CBattleUnit* member = NewMember();
  // Both C and X explain a row. Abilities pass their full id, so the stored 17 comes back as 144,
  // and status rows pass 288 plus the status kind. Empty or unknown slots must open nothing and
  // stay silent.
  struct Case {
    bool ofEnemy;
    int cursor, button;
    int type, argument;  // type -1: nothing opens
  } cases[] = {
      {true, -15, BTN_C, WND_HELP, 368},     // enemy 12's page
      {false, -15, BTN_X, WND_HELP, 256 + 3}, // the character in party slot 1
      {true, -14, BTN_C, WND_HELP, 768},
      {true, -13, BTN_C, WND_HELP, 775},
      {true, -12, BTN_C, WND_HELP, 769},
      {true, -7, BTN_X, WND_HELP, 774},
      {true, -4, BTN_C, WND_HELP, 288 + STATUS_PANIC},
      {true, -6, BTN_C, -1, 0},               // an empty status slot
      {true, 0, BTN_C, WND_SKILL_DETAIL, kStrike},
      {true, 1, BTN_C, -1, 0},                // a skill not yet seen
      {true, 5, BTN_C, -1, 0},                // an empty skill slot
      {false, 1, BTN_X, WND_SKILL_DETAIL, kFireball},
      {true, 16, BTN_C, -1, 0},               // an ability not yet seen
      {true, 17, BTN_C, WND_SKILL_DETAIL, 144},
      {false, 16, BTN_C, WND_SKILL_DETAIL, 143},
      {false, 20, BTN_C, -1, 0},
  };
  CWindow* ownWindow = Open(member, 1);
  CWindow* enemyWindow = Open(&enemy, 0);
  for (const Case& c : cases) {
    CWindow* w = c.ofEnemy ? enemyWindow : ownWindow;
    OpenedScreens().clear();
    w->cursor = c.cursor;
    w->params[1] = c.cursor >= 16 ? 1 : 0;
    // The handler is called with the window itself because both sheets are open, and pages opened
    // by earlier cases lie on top of them.
    s.InputUnitStatusWindow(c.button, w);
    if (c.type < 0) {
      EXPECT_TRUE(OpenedScreens().empty()) << c.cursor;
      EXPECT_TRUE(Effects().empty()) << c.cursor;
    } else {
      ASSERT_EQ(OpenedScreens().size(), 1u) << c.cursor;
      EXPECT_EQ(OpenedScreens()[0].type, c.type) << c.cursor;
      EXPECT_EQ(OpenedScreens()[0].argument, c.argument) << c.cursor;
      EXPECT_EQ(Effects(), std::vector<int>{0}) << c.cursor;  // only the window's own sound
    }
  }
}

// The Z button code doubles as the close notice. A window gets it at the cancelling press and
// again at deletion, so the handler must clear buffer 0 after deleting an owned unit, or the
// second notice would delete it twice.
TEST_F(UnitStatusTest, CloseNoticeFreesOnlyAnOwnedUnit) {
  CBattleUnit battleUnit;
  MakeEnemy(battleUnit);
  CWindow borrowed;
  borrowed.type = WND_UNIT_STATUS;
  borrowed.mode = 0;
  borrowed.buffers[0] = &battleUnit;
  s.InputUnitStatusWindow(BTN_Z, &borrowed);
  EXPECT_EQ(borrowed.buffers[0], &battleUnit);

  CWindow owned;
  owned.type = WND_UNIT_STATUS;
  owned.mode = 1;
  owned.buffers[0] = NewMember();
  s.InputUnitStatusWindow(BTN_Z, &owned);
  EXPECT_EQ(owned.buffers[0], nullptr);
  s.InputUnitStatusWindow(BTN_Z, &owned);  // a second notice finds nothing to free
  s.InputUnitStatusWindow(BTN_C, &owned);  // nor does a late press
  EXPECT_EQ(owned.buffers[0], nullptr);

  // Through the stack: cancelling the bottom window delivers the press and the notice.
  Open(NewMember(), 1);
  Press(BTN_Z);
  // The press marks the window for closing; the frame that follows removes it from the stack,
  // which is why Top is checked after drawing.
  DrawFrame();
  EXPECT_EQ(Top(), nullptr);
  Open(&battleUnit, 0);
  Press(BTN_Z);
  DrawFrame();
  EXPECT_EQ(Top(), nullptr);
  EXPECT_EQ(battleUnit.GetHp(), 200);  // the battle's unit lives on
}

// A null unit still gets its frame, an untextured box from (70, 30) to (570, 430), but no rows or
// page label.
TEST_F(UnitStatusTest, WithoutAUnitOnlyTheBoxIsDrawn) {
  CWindow* w = Open(nullptr, 1);
  std::vector<Shown> t = Draw();
  EXPECT_FALSE(HasText(t, "ページ 1/2"));
  bool box = false;
  for (const plat::DrawRecord& d : plat::DrawLog())
    if (d.kind == plat::DrawRecord::kQuad && !d.texture && int(d.x[0] + 0.5f) == 70 && int(d.y[0] + 0.5f) == 30 &&
        d.x[3] == 570.0f && d.y[3] == 430.0f)
      box = true;
  EXPECT_TRUE(box);
  // The name row is where C and X open a help page for a real unit, so here the handler would have
  // to read the unit; with none it must do nothing.
  w->cursor = -15;
  for (int b : {BTN_C, BTN_X, BTN_DOWN}) s.InputUnitStatusWindow(b, w);
  EXPECT_TRUE(OpenedScreens().empty());
}

}  // namespace
