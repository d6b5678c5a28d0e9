// The aptitude and equippable lists: the candidates in their fixed order and the
// boxes' height, the aptitude bars and percentages, stepping through the seen
// skills, and who can use a weapon.
#include "tests/menus/details_fixture.h"
#include "world/weapon_classes.h"

namespace {

using detailtest::Shown;

// Both lists show the party on the left and the characters who may still join on the right, so
// their tests share the set-up and the reading of candidates.
class RosterListTest : public detailtest::DetailTest {
 protected:
  // Party slot i holds party[i] (-1 empty); the listed characters may join.
  void Roster(const std::vector<int>& party, const std::vector<int>& joinable) {
    for (size_t i = 0; i < party.size(); ++i)
      if (party[i] >= 0) Join(int(i), party[i]);
    for (int c : joinable) s.available[c] = 1;
  }
  // params[0] holds the number of candidates and the ids follow it: 3, 5, 2, 15 reads as {5, 2,
  // 15}.
  static std::vector<int> Candidates(const CWindow* w) {
    return std::vector<int>(w->params + 1, w->params + 1 + w->params[0]);
  }
  // The bar quads (untextured, 4 px high) whose top is y and that end at `right`.
  static std::vector<plat::DrawRecord> BarsAt(int y, int right) {
    std::vector<plat::DrawRecord> out;
    // The top edge is rounded before comparing, while the bottom and right edges must match
    // exactly. Other quads in the log, such as textured ones or those of another height, are
    // passed over.
    for (const plat::DrawRecord& d : plat::DrawLog())
      if (d.kind == plat::DrawRecord::kQuad && !d.texture && int(d.y[0] + 0.5f) == y && d.y[2] == float(y + 4) &&
          d.x[1] == float(right))
        out.push_back(d);
    return out;
  }
};

TEST_F(RosterListTest, CandidatesInTheirOrderAndTheListsTop) {
  struct Case {
    const char* name;
    std::vector<int> party, joinable, candidates;
    int top;
  };
  // Candidates come in a fixed order, not by id. In "three", ids 0, 1 and 3 drop out of the
  // joinable six as hero, slot 1 and slot 7, leaving 5, 2, 15. A fourth candidate makes the box
  // taller and lifts its top from 150 to 146.
  const Case cases[] = {
      // The hero stands in slot 0 and is never a candidate; nor is a member in slot 7.
      {"three", {0, 1, -1, -1, -1, -1, -1, 3}, {0, 1, 2, 3, 5, 15}, {5, 2, 15}, 150},
      {"four", {0}, {8, 2, 4, 12}, {8, 12, 2, 4}, 146},
      {"none", {0}, {}, {}, 150},
      // After a party switch the hero waits in the second party, out of every slot.
      {"party switched", {1, 3}, {0, 1, 2, 3, 5}, {5, 2}, 150},
  };
  for (int type : {WND_APT_LIST, WND_EQUIPPABLE}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (type == WND_APT_LIST ? " aptitudes" : " equippable"));
      Roster(c.party, c.joinable);
      CWindow* w = Open(type, 45);
      // The same number is a skill id for the aptitude list and a weapon row for the equippable
      // list; neither window changes it on opening.
      EXPECT_EQ(w->mode, 45);
      EXPECT_EQ(Candidates(w), c.candidates);
      std::vector<Shown> shown = Draw();
      const bool apt = type == WND_APT_LIST;
      EXPECT_EQ(TextAt(shown, apt ? 124 : 84, c.top + 6),
                apt ? std::string("素質一覧") : std::string(gWeaponCategoryNames[2]) + "・" + gWeaponTable[45].name);
      for (size_t i = 0; i < c.candidates.size(); ++i)
        EXPECT_EQ(TextAt(shown, apt ? 344 : 324, c.top + 34 + 22 * int(i)), Character(c.candidates[i]));
      // Party slots 0 to 5; slot 7's member is neither shown nor a candidate.
      for (int slot = 0; slot < 6; ++slot) {
        // A case may name fewer than six members; the slots it leaves out count as empty and show
        // the dashes.
        const int ch = c.party.size() > size_t(slot) ? c.party[slot] : -1;
        EXPECT_EQ(TextAt(shown, apt ? 124 : 84, c.top + 34 + 22 * slot), ch < 0 ? " --- " : Character(ch));
      }
      CloseAll();
      // Members and joinable characters would otherwise carry over into the next case. Only the
      // hero's flag is set again.
      std::memset(s.party, -1, sizeof s.party);
      std::memset(s.available, 0, sizeof s.available);
      s.available[0] = 1;
    }
  }
}

// The step sets the bar's length, its colour and the percentage. It equals 11 - grade for grades
// 0, 1 and 6, but grade 9 gives 0, not 2, and draws no bar at all.
TEST_F(RosterListTest, AptitudeBarsAndPercentages) {
  struct Case {
    int grade, step;
  };
  for (const Case& c : {Case{0, 11}, Case{1, 10}, Case{6, 5}, Case{9, 0}}) {
    SCOPED_TRACE(c.grade);
    // A character and skill with that grade in the table.
    int character = -1, skill = -1;
    // The skill < 0 conditions end both loops at the first match, so the pair found belongs
    // together.
    for (int ch = 0; ch < kCharacterCount && skill < 0; ++ch)
      for (int k = 0; k < 206 && skill < 0; ++k)
        if (gAptitudeTable[ch][k] == c.grade) character = ch, skill = k;
    // Without a match both indexes would still be -1, so the test stops before using them.
    ASSERT_GE(skill, 0);
    Join(0, character);
    Open(WND_APT_LIST, skill);
    const int top = 150, y = top + 34;
    std::vector<Shown> shown = Draw();
    EXPECT_EQ(TextAt(shown, 124, y), Character(character));
    EXPECT_EQ(TextAt(shown, 326, y), std::to_string(10 * c.step) + "％ ");
    std::vector<plat::DrawRecord> bars = BarsAt(y + 12, 318);
    if (c.step == 0) {
      EXPECT_TRUE(bars.empty());
    } else {
      ASSERT_EQ(bars.size(), 1u);
      // Bars grow leftwards from x 318 by 10 pixels a step: step 5 starts at 268 and step 11 at
      // 208.
      EXPECT_EQ(int(bars[0].x[0] + 0.5f), 328 - 10 * c.step - 10);
      // The colour is picked by step, not by grade.
      EXPECT_EQ(bars[0].color[0], gAptitudeColors[c.step]);
    }
    CloseAll();
  }
}

TEST_F(RosterListTest, LeftAndRightStepThroughTheSeenSkills) {
  struct Case {
    const char* name;
    std::vector<int> seen;
    int from, button, to;
  };
  // Stepping walks ids 0 to 205 as a ring and stops at the first seen one. From an id above 205,
  // both directions enter at 0: with 3 and 200 seen, right from 230 climbs to 3, while left finds
  // 0 unseen, wraps to 205 and falls to 200. When no id in the ring is seen, the skill stays as it
  // was.
  const Case cases[] = {
      {"past 205 to the first from 0", {3, 200}, 205, BTN_RIGHT, 3},
      {"from an ability above 205, right", {3, 200}, 230, BTN_RIGHT, 3},
      {"from an ability above 205, left to 0", {0, 200}, 230, BTN_LEFT, 0},
      {"from an ability above 205, left past 0", {3, 200}, 230, BTN_LEFT, 200},
      {"left below 0 to the last from 205 down", {9, 150}, 9, BTN_LEFT, 150},
      {"ids above 205 are skipped", {7, 210}, 7, BTN_LEFT, 7},
      {"a single seen id comes back to itself", {7}, 7, BTN_RIGHT, 7},
      {"nothing seen keeps the skill", {}, 40, BTN_LEFT, 40},
      {"nothing seen keeps the skill, right", {230}, 230, BTN_RIGHT, 230},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::memset(s.skillKnown, 0, sizeof s.skillKnown);
    for (int id : c.seen) s.skillKnown[id] = 1;
    CWindow* w = Open(WND_APT_LIST, c.from);
    Press(c.button);
    EXPECT_EQ(w->mode, c.to);
    // The step sounds even when it ends on the skill it started from.
    EXPECT_EQ(Effects(), std::vector<int>{2});
    CloseAll();
  }
}

TEST_F(RosterListTest, TheSkillNameFollowsTheStepAndConfirmOpensItsDetail) {
  s.skillKnown[20] = 1;
  s.skillKnown[150] = 1;
  CWindow* w = Open(WND_APT_LIST, 20);
  EXPECT_EQ(TextAt(Draw(), 234, 156), std::string("Ｃ．Ｓ．") + gSkillTable[20].name);
  Press(BTN_RIGHT);
  // The prefix has to change along with the name, since the step crosses from a command skill to
  // an ability.
  EXPECT_EQ(TextAt(Draw(), 234, 156), "Ａ．Ｓ．" + SkillName(150));
  for (int button : {BTN_C, BTN_X}) {
    Press(button);
    ASSERT_EQ(TopType(), WND_SKILL_DETAIL);
    EXPECT_EQ(Top()->mode, 150);
    EXPECT_EQ(Top()->previous, w);
    // This closes the detail and leaves the aptitude list open, which the second button needs: it
    // must open a new detail from the same window.
    s.CloseWindows(-1);
    Settle();
  }
}

TEST_F(RosterListTest, WhoCanUseAWeapon) {
  const int row = 45;  // an axe
  const CWeaponData& axe = gWeaponTable[row];
  // Two members and two candidates, one of each able to wield it.
  int able = -1, unable = -1;
  // The search starts at 1 because character 0, the hero, can't appear among the candidates.
  for (int c = 1; c < kCharacterCount; ++c) {
    if (axe.usable[c] > 0 && able < 0) able = c;
    if (axe.usable[c] == 0 && unable < 0) unable = c;
  }
  ASSERT_GT(able, 0);
  ASSERT_GT(unable, 0);
  // The second pair skips the first, so four different characters fill the two columns.
  int able2 = -1, unable2 = -1;
  for (int c = 1; c < kCharacterCount; ++c) {
    if (axe.usable[c] > 0 && c != able && able2 < 0) able2 = c;
    if (axe.usable[c] == 0 && c != unable && unable2 < 0) unable2 = c;
  }
  ASSERT_GT(able2, 0);
  ASSERT_GT(unable2, 0);
  Roster({able, unable}, {able2, unable2});
  CWindow* w = Open(WND_EQUIPPABLE, row);
  const int top = 150;
  std::vector<Shown> shown = Draw();
  EXPECT_EQ(TextAt(shown, 84, top + 6), std::string(gWeaponCategoryNames[2]) + "・" + axe.name);
  struct Expect {
    int character, x, right;
  };
  for (const Expect& e : {Expect{able, 84, 308}, Expect{unable, 84, 308}, Expect{able2, 324, 548},
                          Expect{unable2, 324, 548}}) {
    SCOPED_TRACE(e.character);
    // Each character is found by name and the mark is then read at that name's height, so the test
    // doesn't depend on the order of the candidates.
    const Shown* name = Colored(shown, Character(e.character));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->x, e.x);
    const bool usable = axe.usable[e.character] > 0;
    const Shown* mark = membertest::MemberTest::At(shown, e.right - 2, name->y);
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->text, usable ? "○ " : "× ");
    EXPECT_EQ(mark->color, usable ? 0xFFFF0000u : 0xFF0000FFu);
  }
  // Two members fill slots 0 and 1, so slot 2, 44 pixels below the first line, must show the
  // dashes.
  EXPECT_EQ(TextAt(shown, 84, top + 34 + 44), " --- ");

  // No input of its own.
  for (int button : {BTN_C, BTN_X, BTN_DOWN, BTN_LEFT}) Press(button);
  EXPECT_EQ(Top(), w);
  EXPECT_TRUE(Effects().empty());
}

}  // namespace
