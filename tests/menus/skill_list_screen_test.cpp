// The skill list: the empty message, paging, the aptitude view, the three picks
// (item search, free space, browsing), and the free-space confirmation.
#include "tests/menus/members_fixture.h"

#include "menus/item_list.h"

namespace {

using membertest::Shown;

// Fixture for the skill list tests, which write skillKnown and related state directly, open a
// window, press buttons and then check the texts drawn or the state left behind. Skills count as
// listed from id 16 to 205, apart from the gap 79 to 142. The third argument of Open chooses what
// a pick does: 0 browses, 1 searches items, 2 sets the free space, and 8 plus a number shows
// aptitudes.
class SkillListTest : public membertest::MemberTest {
 protected:
  // Top edge of list row i. Ten rows fill a page, so the last is Row(9) = 272 and the page number
  // follows one step lower at 294.
  static int Row(int i) { return 74 + 22 * i; }
};

TEST_F(SkillListTest, NoObtainedSkillShowsOnlyTheMessage) {
  s.skillKnown[10] = 1;  // below the listed range
  s.skillKnown[100] = 1;  // in the gap
  CWindow* w = Open(WND_SKILL_LIST);
  std::vector<Shown> shown = Draw();
  EXPECT_EQ(TextAt(shown, 172, 231), "入手したスキルがありません。");
  EXPECT_EQ(Find(shown, "ページ 1/1"), nullptr);
  // With no row to pick, neither button may open a window or close this one.
  Press(BTN_C);
  Press(BTN_X);
  EXPECT_TRUE(TakeOpened().empty());
  EXPECT_EQ(Top(), w);
}

TEST_F(SkillListTest, PagesTurnAndStopAtTheLastPage) {
  // Twelve skills make one full page, ids 16 to 25, and a second page holding only 26 and 27.
  for (int id = 16; id < 28; ++id) s.skillKnown[id] = 1;
  CWindow* w = Open(WND_SKILL_LIST);
  std::vector<Shown> shown = Draw();
  EXPECT_EQ(TextAt(shown, 264, Row(0)), SkillName(16));
  EXPECT_EQ(TextAt(shown, 264, Row(9)), SkillName(25));
  EXPECT_EQ(TextAt(shown, 232, 294), "ページ 1/2");

  Press(BTN_UP);  // wraps to the last row of the page
  EXPECT_EQ(w->cursor, 9);
  Press(BTN_RIGHT);
  EXPECT_EQ(w->params[1], 2);
  EXPECT_EQ(w->cursor, 1);  // clamped to the page's last row
  shown = Draw();
  EXPECT_EQ(TextAt(shown, 264, Row(0)), SkillName(26));
  EXPECT_EQ(TextAt(shown, 264, Row(1)), SkillName(27));
  EXPECT_EQ(TextAt(shown, 264, Row(2)), "");
  EXPECT_EQ(TextAt(shown, 232, 294), "ページ 2/2");

  // Turning right on the last page stays there instead of wrapping to page 1.
  Press(BTN_RIGHT);
  EXPECT_EQ(w->params[1], 2);
  EXPECT_EQ(TextAt(Draw(), 264, Row(1)), SkillName(27));
  Press(BTN_LEFT);
  EXPECT_EQ(w->params[1], 1);
  EXPECT_EQ(TextAt(Draw(), 264, Row(0)), SkillName(16));
}

TEST_F(SkillListTest, TheAptitudeViewShowsTheMembersPercentages) {
  // For grade g the view shows 10 * (11 - g) percent, and 0 for grades above 8.
  const int character = 1;
  struct Case {
    int grade;
    const char* percent;
    int barWidth;
  };
  // Grade 8 gives 10 * (11 - 8) = 30. Grade 9 would give 20 by the same formula, so it checks the
  // cut to 0.
  const Case cases[] = {{0, "110％ ", 110}, {1, "100％ ", 100}, {8, "30％ ", 30}, {9, "0％ ", 0}};
  Join(2, character);
  for (const Case& c : cases) {
    int id = -1;
    // Takes the first listed id with the wanted grade. The gap is skipped because a skill in it
    // would not appear in the list.
    for (int k = 16; k <= 205 && id < 0; ++k)
      if ((k < 79 || k > 142) && gAptitudeTable[character][k] == c.grade) id = k;
    if (id < 0) continue;  // the world has no such grade for this character
    SCOPED_TRACE(c.grade);
    // Clearing the previous case's skill leaves one listed skill, which must therefore stand on
    // row 0.
    std::memset(s.skillKnown, 0, sizeof s.skillKnown);
    s.skillKnown[id] = 1;
    // The 2 in the argument is the same number that Join was given above.
    Open(WND_SKILL_LIST, 0, 8 + 2);
    std::vector<Shown> shown = Draw();
    EXPECT_EQ(TextAt(shown, 264, Row(0)), SkillName(id));
    EXPECT_EQ(TextAt(shown, 506, Row(0)), c.percent);  // right-aligned at 508
    // The bar ends at 498, 10 px per step, on the row's lower part.
    int width = 0;
    // Looks for an untextured quad by its right edge and height. For 110 percent it runs from
    // 387.5 to 498, giving 498 - 388 = 110. Width stays 0 if no quad matches.
    for (const plat::DrawRecord& d : plat::DrawLog())
      if (d.kind == plat::DrawRecord::kQuad && !d.texture && d.y[0] >= Row(0) + 11 && d.y[0] <= Row(0) + 13 &&
          d.x[1] >= 497 && d.x[1] <= 499)
        width = static_cast<int>(d.x[1] - (d.x[0] + 0.5f));  // the near edge lies half a pixel out
    EXPECT_EQ(width, c.barWidth);
    CloseAll();
  }
}

TEST_F(SkillListTest, FreeSpacePickSetsTheSkillAndCloses) {
  s.skillKnown[20] = 1;
  s.skillKnown[150] = 1;
  CWindow* w = Open(WND_SKILL_LIST, 0, 2);
  Press(BTN_DOWN);
  // Drops the sounds of opening and moving, so the check below sees only the pick's own sound.
  Effects();
  Press(BTN_C);
  EXPECT_EQ(s.freeSpaceSkill, 150);
  EXPECT_EQ(Effects(), std::vector<int>{0});
  EXPECT_TRUE(w->closing);
}

TEST_F(SkillListTest, BrowsingOpensTheSkillDetail) {
  s.skillKnown[20] = 1;
  for (int b : {BTN_C, BTN_X}) {
    Open(WND_SKILL_LIST, 0, 0);
    Press(b);
    std::vector<titletest::Opened> opened = TakeOpened();
    // Must stop the test here, since opened[0] is read next.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].type, WND_SKILL_DETAIL);
    EXPECT_EQ(opened[0].argument, 20);
    CloseAll();
  }
}

TEST_F(SkillListTest, SearchPickRebuildsTheItemListTwoBelow) {
  const int vest = 0;  // item row 0 grants its first skill
  // Read from the item's record so that the filter is certain to match the owned item.
  const int skill = ItemRecord(vest)->skill[0];
  s.owned[vest] = 1;
  // A second owned item, which the filter must remove: the count below is 1, not 2.
  s.owned[5] = 1;
  s.skillKnown[skill] = 1;
  CWindow* list = Open(WND_ITEM_LIST, 0);
  // Puts the cursor straight on the filter box instead of walking there with buttons.
  list->cursor = itemlist::kFilterBox;
  Press(BTN_C);
  ASSERT_EQ(TopType(), WND_ITEM_FILTER);
  Press(BTN_DOWN, 2);
  Press(BTN_C);
  ASSERT_EQ(TopType(), WND_SKILL_LIST);
  Effects();
  Press(BTN_C);
  EXPECT_EQ(list->params[itemlist::kFilter], itemlist::kFilterSkill + skill);
  EXPECT_EQ(list->params[itemlist::kSortKey], itemlist::kSkillLevelKey);
  EXPECT_EQ(list->params[itemlist::kCount], 1);
  EXPECT_EQ(Effects(), std::vector<int>{0});
  // The windows above have to be gone before the original list can be on top again.
  Settle();
  EXPECT_EQ(Top(), list);
}

TEST_F(SkillListTest, SearchPickWithoutAListBelowOpensANewOne) {
  const int skill = ItemRecord(0)->skill[0];
  s.owned[0] = 1;
  s.skillKnown[skill] = 1;
  Open(WND_SKILL_LIST, 0, 1);
  Press(BTN_C);
  ASSERT_EQ(TopType(), WND_ITEM_LIST);
  // The new list receives the skill in two forms: plus 1 in the flags, and plus kFilterSkill in
  // the filter.
  EXPECT_EQ(Top()->params[itemlist::kFlags], skill + 1);
  EXPECT_EQ(Top()->params[itemlist::kFilter], itemlist::kFilterSkill + skill);
}

TEST_F(SkillListTest, FreeSpaceConfirmation) {
  struct Case {
    bool obtained;
    int downs;  // 0 stays on yes, 1 moves to no
    int expected;
  };
  // Only an obtained skill confirmed with yes replaces 16 by 150. The other three cases must leave
  // 16 in place.
  const Case cases[] = {{true, 0, 150}, {true, 1, 16}, {false, 0, 16}, {false, 1, 16}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.obtained * 10 + c.downs);
    std::memset(s.skillKnown, 0, sizeof s.skillKnown);
    s.skillKnown[150] = c.obtained;
    s.freeSpaceSkill = 16;
    CWindow* w = Open(WND_FREE_SPACE_CONFIRM, 0, 150);
    std::vector<Shown> shown = Draw();
    if (c.obtained) {
      EXPECT_EQ(TextAt(shown, 184, 184), "フリースペースの変更");
      EXPECT_EQ(TextAt(shown, 184, 214), "変更前：" + SkillName(16));
      EXPECT_EQ(TextAt(shown, 184, 236), "変更後：" + SkillName(150));
      EXPECT_EQ(TextAt(shown, 206, 288), "はい");
      EXPECT_EQ(TextAt(shown, 206, 310), "いいえ");
    } else {
      EXPECT_NE(Find(shown, "このスキルは未入手のため\n設定することが出来ません｡"), nullptr);
      EXPECT_EQ(Find(shown, "はい"), nullptr);
    }
    Press(BTN_DOWN, c.downs);
    // The button closes the window in all four cases, including the one that only shows the
    // refusal message.
    Press(BTN_C);
    EXPECT_EQ(s.freeSpaceSkill, c.expected);
    EXPECT_TRUE(w->closing);
    CloseAll();
  }
}

}  // namespace
