// The equipment comparison panels: stat changes with their arrows and colours, and
// the skill list built from the candidate and the worn item.
#include "battle/battle_unit.h"
#include "tests/menus/help_fixture.h"

namespace {

using helptest::ColoredText;

// Opaque colours with alpha in the top byte, then red, green and blue. The panels draw a loss in
// blue, a gain in red and an unchanged value in green; black is the level before the change.
constexpr uint32_t kBlack = 0xFF000000, kBlue = 0xFF0000FF, kGreen = 0xFF008000, kRed = 0xFFFF0000;

// Draws the panels straight from two unit snapshots hung on a bare window that is never opened.
// Party state is global to the tests, so it is saved, cleared to a single unequipped member and
// put back afterwards.
class ComparePanelTest : public titletest::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // Empty markers differ by field: -1 for a party slot or a worn item, 255 for the unsigned
    // weapon byte.
    for (int p = 0; p < 8; ++p) {
      savedParty[p] = s.party[p];
      savedWeapon[p] = s.partyWeapon[p];
      for (int k = 0; k < 4; ++k) savedEquip[p][k] = s.partyEquip[p][k];
      s.party[p] = -1;
      s.partyWeapon[p] = 255;
      for (int k = 0; k < 4; ++k) s.partyEquip[p][k] = -1;
    }
    s.party[0] = 0;
  }
  void TearDown() override {
    for (int p = 0; p < 8; ++p) {
      s.party[p] = savedParty[p];
      s.partyWeapon[p] = savedWeapon[p];
      for (int k = 0; k < 4; ++k) s.partyEquip[p][k] = savedEquip[p][k];
    }
    ScreenTest::TearDown();
  }

  // Both snapshots of party slot 0, as equipped now.
  void MakeSnapshots() {
    // Both units start out identical, so a difference in the panel comes only from what a test
    // changes on one of them afterwards. Call this after the party's equipment is set.
    before.Setup(0, &s, 0, -1);
    after.Setup(0, &s, 0, -1);
    // The window borrows pointers to fixture members; it must not free them.
    window.buffers[0] = &before;
    window.buffers[1] = &after;
  }

  // Clearing the log first limits the result to what `draw` itself produces, and the texts are
  // copied out before logging is switched off.
  template <typename DrawFn>
  std::vector<ColoredText> Drawn(DrawFn draw) {
    plat::SetDrawLogging(true);
    plat::ClearDrawLog();
    draw();
    std::vector<ColoredText> out = helptest::LoggedTexts();
    plat::SetDrawLogging(false);
    return out;
  }
  // The text drawn at a point; a missing one reads as an empty text.
  static const ColoredText* At(const std::vector<ColoredText>& v, int x, int y) {
    static const ColoredText kNone{"(none)", 0, 0, 0};
    for (const ColoredText& t : v)
      if (t.x == x && t.y == y) return &t;
    return &kNone;
  }

  CBattleUnit before, after;
  CWindow window;
  int8_t savedParty[8];
  uint8_t savedWeapon[8];
  int savedEquip[8][4];
};

TEST_F(ComparePanelTest, StatRowsShowTheChangeWithArrowAndColour) {
  MakeSnapshots();
  after.AddAttackBase(-12);
  after.AddSpeedBase(5);
  // The arrow and the amount are placed from the right edge: with x = 10, r is 328, so they are
  // expected at 248 and 268.
  const int x = 10, y = 20, r = x + 318;
  std::vector<ColoredText> texts = Drawn([&] { s.DrawStatCompare(x, y, &window); });
  struct Row {
    const char* label;
    int before, after;
  } rows[] = {
      {"HP", before.MaxHp(), after.MaxHp()},          {"攻撃力", before.Attack(), after.Attack()},
      {"防御力", before.Defense(), after.Defense()},  {"命中", before.Accuracy(), after.Accuracy()},
      {"回避", before.Evasion(), after.Evasion()},    {"すばやさ", before.Speed(), after.Speed()},
      {"持久力", before.Endurance(), after.Endurance()},
  };
  // A loss of 12 attack, a gain in speed, and rows that do not move.
  ASSERT_EQ(rows[1].before - rows[1].after, 12);
  // Only the direction of the speed change is required here; the amount shown is compared with the
  // units' own values below.
  ASSERT_GT(rows[5].after, rows[5].before);
  ASSERT_EQ(rows[0].after, rows[0].before);
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(rows[i].label);
    // Rows are 22 pixels apart after a 4 pixel margin, so row 2 is at 20 + 4 + 44 = 68.
    const int ty = y + 4 + 22 * i;
    EXPECT_EQ(At(texts, x + 4, ty)->text, rows[i].label);
    EXPECT_EQ(At(texts, x + 144, ty)->text, std::to_string(rows[i].before));
    EXPECT_EQ(At(texts, x + 154, ty)->text, "→");
    EXPECT_EQ(At(texts, x + 214, ty)->text, std::to_string(rows[i].after));
    const ColoredText* arrow = At(texts, r - 80, ty);
    const ColoredText* change = At(texts, r - 60, ty);
    const int b = rows[i].before, a = rows[i].after;
    if (a < b) {
      EXPECT_EQ(arrow->text, "↓");
      EXPECT_EQ(arrow->color, kBlue);
      EXPECT_EQ(change->text, std::to_string(b - a));
      EXPECT_EQ(change->color, kBlue);
    } else if (a > b) {
      EXPECT_EQ(arrow->text, "↑");
      EXPECT_EQ(arrow->color, kRed);
      EXPECT_EQ(change->text, std::to_string(a - b));
      EXPECT_EQ(change->color, kRed);
    } else {
      EXPECT_EQ(arrow->text, "→ Even");
      EXPECT_EQ(arrow->color, kGreen);
      // An unchanged row has its whole message in the arrow column, so the amount column must stay
      // blank.
      EXPECT_EQ(change->text, "(none)");
    }
  }
}

// Skill ids continue into the abilities: an id past the skill table is rebased on kFirstAbilityId
// to index the ability names.
std::string SkillName(int id) { return id < kSkillCount ? gSkillTable[id].name : gAbilityNames[id - kFirstAbilityId]; }

TEST_F(ComparePanelTest, SkillListTakesTheCandidateThenWhatTheWornItemWouldLose) {
  struct Case {
    const char* what;
    int candidate;
    int equipSlot;
    int worn;  // ItemIndex in the slot, -1 none
    std::vector<int> rows;  // skill ids, -1 for " - - - "
  } cases[] = {
      {"empty target slot", 2, 1, -1, {144}},
      {"no candidate", -1, 2, 3, {145, 144}},
      {"a shared skill is listed once", 3, 1, 2, {145, 144}},
      {"four new skills, two lost", 16, 1, 11, {143, 144, 145, 146, 147, 148}},
      {"four new skills, the worn ones all kept", 15, 3, 3, {143, 144, 145, 149}},
      {"weapons", kWeaponIndexBase + 4, 0, kWeaponIndexBase + 0, {16, 145, 17, 180, 193}},
  };
  // Candidate skills come first, then those only the worn item has. Item 2 alone gives 144 and
  // item 3 gives 145 and 144, so candidate 3 over worn 2 lists 145, 144 and does not repeat 144.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Slot 0 is the weapon, stored as a row without the item index base. Slots 1 to 4 map to
    // partyEquip entries 0 to 3.
    if (c.equipSlot == 0)
      s.partyWeapon[0] = c.worn < 0 ? 255 : uint8_t(c.worn - kWeaponIndexBase);
    else
      s.partyEquip[0][c.equipSlot - 1] = c.worn;
    MakeSnapshots();
    const int x = 300, y = 40;
    std::vector<ColoredText> texts = Drawn([&] { s.DrawSkillCompare(x, y, &window, c.candidate, 0, c.equipSlot); });
    // All eight rows are checked, so a surplus skill after the expected ones fails as well as a
    // missing one.
    for (int j = 0; j < 8; ++j) {
      SCOPED_TRACE(testing::Message() << "row " << j);
      const ColoredText* name = At(texts, x + 4, y + 4 + 22 * j);
      EXPECT_EQ(name->text, j < int(c.rows.size()) ? SkillName(c.rows[j]) : " - - - ");
    }
    // Clears both kinds of slot, or this case's worn item would still be equipped in the next.
    s.partyWeapon[0] = 255;
    for (int k = 0; k < 4; ++k) s.partyEquip[0][k] = -1;
  }
}

TEST_F(ComparePanelTest, SkillLevelsBeforeAndAfter) {
  MakeSnapshots();
  // Levels are set directly on the snapshots, so the expected numbers do not depend on what the
  // items grant. 145 rises from 3 to 5 and 144 falls from 4 to 0.
  before.SetSkill(145, 3);
  after.SetSkill(145, 5);
  before.SetSkill(144, 4);
  after.SetSkill(144, 0);
  const int x = 0, y = 0, r = x + 248;
  // Item 3 carries 145 and 144; the empty slot adds nothing.
  std::vector<ColoredText> texts = Drawn([&] { s.DrawSkillCompare(x, y, &window, 3, 0, 1); });
  struct Row {
    int before, after;
    uint32_t color;
  } rows[] = {{3, 5, kRed}, {4, 0, kBlue}};
  for (int j = 0; j < 2; ++j) {
    SCOPED_TRACE(testing::Message() << "row " << j);
    const int ty = y + 4 + 22 * j;
    EXPECT_EQ(At(texts, x + 184, ty)->text, "SLv.");
    // The level is drawn with a trailing space, which belongs to the expected text.
    EXPECT_EQ(At(texts, x + 204, ty)->text, std::to_string(rows[j].before) + " ");
    EXPECT_EQ(At(texts, x + 204, ty)->color, kBlack);
    EXPECT_EQ(At(texts, x + 209, ty)->text, "→");
    EXPECT_EQ(At(texts, r - 5, ty)->text, std::to_string(rows[j].after) + " ");
    EXPECT_EQ(At(texts, r - 5, ty)->color, rows[j].color);
  }
  // Equal levels are green.
  after.SetSkill(144, 4);
  // The texts are a copy of the earlier draw, so the panel must be drawn again to show the new
  // level. With y = 0, y + 26 is the second row, skill 144.
  texts = Drawn([&] { s.DrawSkillCompare(x, y, &window, 3, 0, 1); });
  EXPECT_EQ(At(texts, r - 5, y + 26)->color, kGreen);
}

}  // namespace
