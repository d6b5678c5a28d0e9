// The item list as the player uses it: pages, cursor moves over the header boxes,
// sorting and filtering through the two menus, the counts and their colours, the
// equipping list with its removal entry, and the detail and help keys.
#include <string>
#include <vector>

#include "battle/battle_unit.h"
#include "battle/unit_tables.h"
#include "core/tables.h"
#include "tests/menus/shop_fixture.h"

namespace {

using shoptest::Shown;

constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kDisabled = 0xFFFF8080;
constexpr int kWeapon0 = 256;  // ItemIndex of weapon row 0, a longsword the hero wields

class ItemListTest : public shoptest::ShopTest {
 protected:
  // The names in the list box, top to bottom.
  std::vector<std::string> Rows() {
    std::vector<Shown> shown = Draw();
    std::vector<std::string> out;
    for (int r = 0; r < 10; ++r) {
      std::string t = TextAt(shown, 314, 64 + 22 * r);
      if (t.empty()) break;
      out.push_back(t);
    }
    return out;
  }
  static std::string Name(int e) { return ItemRecord(e)->name; }
  CWindow* OpenList(int flags = 0) {
    CWindow* w = s.OpenWindow(WND_ITEM_LIST, flags);
    Effects();
    return w;
  }
  // An equipment screen for the hero in party slot 0, with the list opened above it.
  CWindow* OpenEquippingList(int equipSlot) {
    s.party[0] = 0;
    CWindow* eq = s.OpenWindow(WND_EQUIPMENT, 0);
    eq->memberSlot = 0;
    eq->equipSlot = equipSlot;
    return OpenList();
  }
};

TEST_F(ItemListTest, PagesTurnOnRowsAndStopAtTheEnds) {
  for (int e = 0; e < 12; ++e) Own(e, 1);
  CWindow* w = OpenList();
  EXPECT_EQ(Rows().size(), 10u);
  EXPECT_EQ(TextAt(Draw(), 282, 284), "ページ 1/2");

  Press(BTN_DOWN, 5);
  Effects();
  Press(BTN_LEFT);  // already on page 1: clamped, silent
  EXPECT_EQ(w->params[1], 1);
  EXPECT_TRUE(Effects().empty());

  Press(BTN_RIGHT);  // page 2 has two entries: the cursor moves up to its last row
  EXPECT_EQ(w->params[1], 2);
  EXPECT_EQ(w->cursor, 1);
  EXPECT_EQ(Effects(), std::vector<int>{2});
  EXPECT_EQ(Rows(), (std::vector<std::string>{Name(10), Name(11)}));
  EXPECT_EQ(TextAt(Draw(), 282, 284), "ページ 2/2");

  Press(BTN_RIGHT);
  EXPECT_EQ(w->params[1], 2);
  EXPECT_TRUE(Effects().empty());
  Press(BTN_LEFT);
  EXPECT_EQ(w->params[1], 1);
  EXPECT_EQ(w->cursor, 1);
}

TEST_F(ItemListTest, TenEntriesMakeOnePage) {
  for (int e = 0; e < 10; ++e) Own(e, 1);
  CWindow* w = OpenList();
  Press(BTN_RIGHT);
  EXPECT_EQ(w->params[1], 1);
  EXPECT_TRUE(Effects().empty());
  EXPECT_EQ(TextAt(Draw(), 282, 284), "ページ 1/1");
}

TEST_F(ItemListTest, CursorWalksRowsAndHeaderBoxes) {
  for (int e = 0; e < 3; ++e) Own(e, 1);
  CWindow* w = OpenList();
  struct Step {
    int button;
    int cursor;
  };
  const Step steps[] = {
      {BTN_UP, -1},    // row 0 to the filter box
      {BTN_RIGHT, -2},  // the sort box
      {BTN_LEFT, -1},
      {BTN_UP, 2},     // from a header to the page's last row
      {BTN_DOWN, 0},   // the last row wraps to row 0
      {BTN_DOWN, 1},
      {BTN_UP, 0},
      {BTN_UP, -1},
      {BTN_RIGHT, -2},
      {BTN_DOWN, 0},   // from a header to row 0
  };
  for (const Step& st : steps) {
    Press(st.button);
    EXPECT_EQ(w->cursor, st.cursor) << "button " << st.button;
    EXPECT_EQ(Effects(), std::vector<int>{2}) << "button " << st.button;
  }
}

TEST_F(ItemListTest, EmptyListShowsItsMessageAndIgnoresRowButtons) {
  CWindow* w = OpenList();
  std::vector<Shown> shown = Draw();
  EXPECT_EQ(TextAt(shown, 314, 64), "該当するアイテムがありません。");
  EXPECT_EQ(TextAt(shown, 282, 284), "");
  Press(BTN_DOWN);
  EXPECT_EQ(w->cursor, 0);
  EXPECT_EQ(Effects(), std::vector<int>{2});
  Press(BTN_C);
  Press(BTN_X);
  EXPECT_EQ(TopType(), WND_ITEM_LIST);
  EXPECT_TRUE(TakeOpened().empty());
  EXPECT_TRUE(Effects().empty());
}

TEST_F(ItemListTest, SortMenuReordersTheList) {
  // Recommended order 4, 5, 6; in kana order "しゅ", "たか", "はね": 6, 4, 5.
  for (int e : {4, 5, 6}) Own(e, 1);
  CWindow* w = OpenList();
  EXPECT_EQ(Rows(), (std::vector<std::string>{Name(4), Name(5), Name(6)}));

  Press(BTN_UP);
  Press(BTN_RIGHT);
  Press(BTN_C);
  ASSERT_EQ(TopType(), WND_SORT_MENU);
  EXPECT_EQ(Top()->cursor, 0);
  Press(BTN_DOWN);
  Press(BTN_C);
  Draw();
  EXPECT_EQ(TopType(), WND_ITEM_LIST);
  EXPECT_EQ(w->params[5], 1);
  EXPECT_EQ(w->cursor, -2);  // still on the sort box
  EXPECT_EQ(TextAt(Draw(), 352, 26), "並び順：あいうえお");
  EXPECT_EQ(Rows(), (std::vector<std::string>{Name(6), Name(4), Name(5)}));

  // By time obtained, latest first.
  s.obtainedTime[4] = 30;
  s.obtainedTime[5] = 10;
  s.obtainedTime[6] = 20;
  Press(BTN_C);
  Press(BTN_DOWN, 2);
  Press(BTN_C);
  Draw();
  EXPECT_EQ(Rows(), (std::vector<std::string>{Name(4), Name(6), Name(5)}));
}

TEST_F(ItemListTest, SortMenuDisablesKeysThatMeanNothingHere) {
  struct Case {
    const char* what;
    int equipSlot;     // -1: plain browsing
    int listFlags;     // a skill id + 1 searches by that skill
    bool skillLevel;   // key 2 enabled
    bool weaponStats;  // keys 5..11 enabled
  } cases[] = {
      {"browsing", -1, 0, false, true},
      {"search by skill", -1, 17 + 1, true, true},
      {"equipping a weapon", 0, 0, false, true},
      {"equipping an item", 2, 0, false, false},
  };
  Own(60, 1);  // grants skill 17
  Own(0, 1);
  for (const Case& c : cases) {
    CloseAll();
    s.party[0] = 0;
    if (c.equipSlot >= 0) {
      CWindow* eq = s.OpenWindow(WND_EQUIPMENT, 0);
      eq->memberSlot = 0;
      eq->equipSlot = c.equipSlot;
    }
    s.OpenWindow(WND_ITEM_LIST, c.listFlags);
    Press(BTN_UP);
    Press(BTN_RIGHT);
    Press(BTN_C);
    ASSERT_EQ(TopType(), WND_SORT_MENU) << c.what;
    std::vector<Shown> shown = Draw();
    const Shown* level = Find(shown, "スキルレベル");
    const Shown* hp = Find(shown, "武器のHP");
    const Shown* endurance = Find(shown, "武器の持久力");
    ASSERT_TRUE(level && hp && endurance) << c.what;
    EXPECT_EQ(level->color, c.skillLevel ? kBlack : kDisabled) << c.what;
    EXPECT_EQ(hp->color, c.weaponStats ? kBlack : kDisabled) << c.what;
    EXPECT_EQ(endurance->color, hp->color) << c.what;

    // Confirming a disabled key is refused and leaves the menu open.
    Top()->cursor = 2;
    Effects();
    Press(BTN_C);
    if (!c.skillLevel) {
      EXPECT_EQ(Effects(), std::vector<int>{3}) << c.what;
      EXPECT_EQ(TopType(), WND_SORT_MENU) << c.what;
    } else {
      EXPECT_EQ(Effects(), std::vector<int>{0}) << c.what;
    }
  }
}

TEST_F(ItemListTest, FilterMenuKeepsFavourites) {
  for (int e : {0, 1, 2}) Own(e, 1);
  s.favourite[1] = 1;
  CWindow* w = OpenList();
  EXPECT_EQ(TextAt(Draw(), 72, 26), "条件：すべて表示");
  Press(BTN_UP);
  Press(BTN_C);
  ASSERT_EQ(TopType(), WND_ITEM_FILTER);
  Press(BTN_DOWN);
  Effects();
  Press(BTN_C);
  EXPECT_EQ(Effects(), std::vector<int>{0});
  Draw();
  EXPECT_EQ(TopType(), WND_ITEM_LIST);
  EXPECT_EQ(w->params[6], 0x10000);
  EXPECT_EQ(TextAt(Draw(), 72, 26), "条件：お気に入り");
  EXPECT_EQ(Rows(), std::vector<std::string>{"★" + Name(1)});

  // The filter menu opens on the list's filter kind.
  Press(BTN_C);
  EXPECT_EQ(Top()->cursor, 1);
}

TEST_F(ItemListTest, SearchBySkillAndBackToEverything) {
  // Items 60 and 0: only 60 grants skill 17; the weapon 4 grants it at level 3.
  Own(60, 1);
  Own(0, 1);
  Own(256 + 4, 1);
  CWindow* w = OpenList(17 + 1);
  EXPECT_EQ(w->params[5], 2);
  EXPECT_EQ(w->params[6], 0x20000 + 17);
  std::vector<Shown> shown = Draw();
  EXPECT_EQ(TextAt(shown, 72, 26), std::string("条件：C.S.") + gSkillTable[17].name);
  EXPECT_EQ(TextAt(shown, 352, 26), "並び順：スキルレベル");
  EXPECT_EQ(Rows(), (std::vector<std::string>{Name(60), Name(256 + 4)}));  // level 5, then 3

  // Back to everything: the skill-level order gives way to the recommended one.
  Press(BTN_UP);
  Press(BTN_C);
  EXPECT_EQ(Top()->cursor, 2);
  Press(BTN_DOWN);
  Press(BTN_C);
  Draw();
  EXPECT_EQ(w->params[5], 0);
  EXPECT_EQ(w->params[6], 0);
  EXPECT_EQ(TextAt(Draw(), 352, 26), "並び順：おすすめ？");
  EXPECT_EQ(Rows().size(), 3u);

  // Search by an ability (144 on item 2).
  Own(2, 1);
  CloseAll();
  OpenList(144 + 1);
  EXPECT_EQ(TextAt(Draw(), 72, 26).rfind("条件：A.S.", 0), 0u);
  EXPECT_EQ(Rows(), std::vector<std::string>{Name(2)});
}

TEST_F(ItemListTest, FilterBySkillOpensTheSkillPicker) {
  Own(0, 1);
  OpenList();
  Press(BTN_UP);
  Press(BTN_C);
  Press(BTN_UP);  // wraps to "スキルで検索"
  Press(BTN_C);
  ASSERT_EQ(TopType(), WND_SKILL_LIST);
  EXPECT_EQ(Top()->mode, 1);
}

TEST_F(ItemListTest, CountsFollowTheCountSetting) {
  struct Case {
    uint8_t countDisplay;
    int owned, equipped;
    const char* count;
    uint32_t color;
  } cases[] = {
      {1, 3, 1, "2/3     ", kBlack},  // free copies
      {0, 3, 1, "1/3     ", kBlack},  // equipped copies
      {1, 2, 2, "0/2     ", kDisabled},
      {0, 2, 2, "2/2     ", kDisabled},
  };
  for (const Case& c : cases) {
    CloseAll();
    Own(0, c.owned);
    s.countDisplay = c.countDisplay;
    for (int p = 0; p < 8; ++p) s.party[p] = p < c.equipped ? 0 : -1;
    for (int p = 0; p < 8; ++p) s.partyEquip[p][0] = p < c.equipped ? 0 : -1;
    OpenList();
    std::vector<Shown> shown = Draw();
    const Shown* name = Find(shown, Name(0));
    ASSERT_TRUE(name);
    EXPECT_EQ(name->color, c.color);
    bool found = false;
    for (const Shown& t : shown) {
      if (t.right && t.x == 596 && t.y == 64) {
        found = true;
        EXPECT_EQ(t.text, c.count);
        EXPECT_EQ(t.color, c.color);
      }
    }
    EXPECT_TRUE(found);
  }
}

TEST_F(ItemListTest, SkillsOfTheEntryUnderTheCursor) {
  Own(0, 1);  // grants 143 lv 6, 145 lv 2, 193 lv 4
  OpenList();
  std::vector<Shown> shown = Draw();
  EXPECT_EQ(TextAt(shown, 32, 62), "セットされているスキル");
  EXPECT_FALSE(Find(shown, "攻撃力"));  // no comparison without a member
  EXPECT_EQ(TextAt(shown, 44, 89), std::string(gAbilityNames[143 - 127]));
  EXPECT_EQ(TextAt(shown, 276, 89), "SLv.6 ");
  EXPECT_EQ(TextAt(shown, 276, 111), "SLv.2 ");
  EXPECT_EQ(TextAt(shown, 44, 155), " - - - ");
  Press(BTN_UP);  // on a header all four lines are empty
  shown = Draw();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(TextAt(shown, 44, 89 + 22 * i), " - - - ");
}

TEST_F(ItemListTest, BrowsingOpensTheDetail) {
  Own(3, 1);
  OpenList();
  Press(BTN_C);
  Press(BTN_Z);
  Draw();
  Press(BTN_X);
  std::vector<titletest::Opened> opened = TakeOpened();
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0].type, WND_ITEM_DETAIL);
  EXPECT_EQ(opened[0].argument, 3);
  EXPECT_EQ(opened[1].argument, 3);
}

TEST_F(ItemListTest, EquippingAnItemSlot) {
  Own(0, 1);
  Own(1, 1);
  Own(kWeapon0, 1);  // weapons are not listed for an item slot
  s.partyEquip[0][1] = 1;
  CWindow* w = OpenEquippingList(2);
  EXPECT_EQ(Rows(), (std::vector<std::string>{Name(0), Name(1), " - はずす -"}));
  std::vector<Shown> shown = Draw();
  EXPECT_EQ(TextAt(shown, 34, 174), "変更前：" + Name(1));

  // Item 1's only copy is in this very slot: no free copy.
  Press(BTN_DOWN);
  Effects();
  Press(BTN_C);
  EXPECT_EQ(Effects(), std::vector<int>{3});
  EXPECT_EQ(TopType(), WND_ITEM_LIST);

  Press(BTN_UP);
  Press(BTN_C);
  EXPECT_EQ(s.partyEquip[0][1], 0);
  EXPECT_EQ(w->equipItem, 0);
  Draw();
  EXPECT_EQ(TopType(), WND_EQUIPMENT);
}

TEST_F(ItemListTest, RemovalEntryEmptiesTheSlot) {
  struct Case {
    int equipSlot;
  } cases[] = {{0}, {3}};
  Own(kWeapon0, 1);
  Own(2, 1);
  for (const Case& c : cases) {
    CloseAll();
    s.partyWeapon[0] = 0;
    s.partyEquip[0][2] = 2;
    CWindow* w = OpenEquippingList(c.equipSlot);
    EXPECT_EQ(TextAt(Draw(), 34, 174), "変更前：" + Name(c.equipSlot == 0 ? kWeapon0 : 2));
    ASSERT_EQ(w->params[2], 2);
    EXPECT_EQ(Rows().back(), " - はずす -");
    Press(BTN_DOWN);
    Effects();
    Press(BTN_C);
    EXPECT_EQ(Effects(), std::vector<int>{1});
    if (c.equipSlot == 0) {
      EXPECT_EQ(s.partyWeapon[0], 255);
      EXPECT_EQ(s.partyEquip[0][2], 2);
    } else {
      EXPECT_EQ(s.partyEquip[0][2], -1);
      EXPECT_EQ(s.partyWeapon[0], 0);
    }
    Draw();
    EXPECT_EQ(TopType(), WND_EQUIPMENT);
    // X on the removal entry explains nothing.
  }
}

TEST_F(ItemListTest, EquippingAWeaponSlotListsWhatTheMemberWields) {
  Own(kWeapon0, 1);      // longsword: the hero wields it
  Own(256 + 20, 1);      // spear: the hero wields it
  Own(256 + 40, 1);      // axe: the hero does not
  Own(0, 1);             // an item never fits the weapon slot
  OpenEquippingList(0);
  std::vector<std::string> rows = Rows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows.back(), " - はずす -");
  EXPECT_EQ(TextAt(Draw(), 34, 174), "変更前： - - - ");
  Press(BTN_C);
  EXPECT_EQ(s.partyWeapon[0], 0);
}

TEST_F(ItemListTest, AfterSnapshotFollowsTheCursorWithoutChangingTheParty) {
  Own(kWeapon0, 1);  // attack +14
  CWindow* w = OpenEquippingList(0);
  auto* before = static_cast<CBattleUnit*>(w->buffers[0]);
  auto* after = static_cast<CBattleUnit*>(w->buffers[1]);
  ASSERT_TRUE(before && after);
  EXPECT_GT(after->Attack(), before->Attack());
  EXPECT_EQ(s.partyWeapon[0], 255);
  EXPECT_TRUE(Find(Draw(), "攻撃力"));  // the stat comparison panel
  Press(BTN_DOWN);  // the removal entry: nothing in the slot
  EXPECT_EQ(after->Attack(), before->Attack());
  Press(BTN_UP);
  EXPECT_GT(after->Attack(), before->Attack());
  EXPECT_EQ(s.partyWeapon[0], 255);
  Press(BTN_Z);
  Draw();
  EXPECT_EQ(TopType(), WND_EQUIPMENT);
}

TEST_F(ItemListTest, BottomListSurvivesTwoCloseNotices) {
  Own(0, 1);
  CWindow* w = OpenList();
  Press(BTN_Z);  // the bottom window gets the press at once, then its notice at deletion
  EXPECT_EQ(w->buffers[2], nullptr);
  EXPECT_EQ(w->buffers[3], nullptr);
  Press(BTN_DOWN);  // a late press after the notice does nothing
  Draw();
  EXPECT_EQ(Top(), nullptr);
}

}  // namespace
