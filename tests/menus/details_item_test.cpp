// The item detail: its box around the help text, the counts, rarity and skills,
// the weapon's stat box, the action rows with their labels, equipping with and
// without an equipping context, favourites, and the windows its rows open.
#include "tests/menus/details_fixture.h"

namespace {

using detailtest::Shown;

constexpr int kVest = 0;          // item row 0: skills 143, 145, 193 and an empty slot; price 350
constexpr int kLongsword = 256;   // weapon row 0: the hero can wield it, character 2 cannot

// Expected positions are computed from the help text's measured size instead of being written
// down, so a case stays right whatever text it shows. Cases that write no help file lay the box
// out for help::kMissingText, because that is what the window then shows.
class ItemDetailTest : public detailtest::DetailTest {
 protected:
  // The item box as the screen lays it out for a text.
  struct Box {
    // h is the height of the help text alone, not of the box; everything below the text is placed
    // relative to it.
    int left, top, width, h;
    int right() const { return left + width - 6; }  // values end here
    // Rows are 22 pixels apart, with 10 more before row 4 to part the four skill rows from the
    // action rows. With top 100 and h 20, row 3 is at 282 and row 4 at 314.
    int row(int r) const { return top + h + 96 + 22 * r + (r >= 4 ? 10 : 0); }
  };
  // The box is centred on (320, 240). A weapon's box moves 75 pixels left to make room for the
  // stat box beside it, and grows by 22 for its eighth row. A 200 pixel wide text gives left 180
  // for an item and 105 for a weapon.
  static Box Layout(const std::string& text, bool weapon) {
    auto [w, h] = TextSize(text);
    // Texts up to 270 pixels wide share the minimum width: 270 gives 280, while 271 already gives
    // 286.
    const int width = w <= 270 ? 280 : w + 15;
    const int height = h + 260 + (weapon ? 22 : 0);
    return {320 - width / 2 - (weapon ? 75 : 0), 240 - height / 2, width, h};
  }
};

TEST_F(ItemDetailTest, NameCountsRaritySkillsAndActionRows) {
  struct Case {
    uint8_t countDisplay;
    const char* counts;
  };
  // Three owned, one worn: free/owned with the setting on, worn/owned with it off.
  for (const Case& c : {Case{1, "2/3     "}, Case{0, "1/3     "}}) {
    SCOPED_TRACE(c.counts);
    Join(0, 0);
    Join(1, 1);
    s.owned[kVest] = 3;
    // One of the three copies is worn by the member in slot 1, which leaves two free: hence "2/3"
    // counting free copies and "1/3" counting worn ones.
    s.partyEquip[1][2] = kVest;
    s.countDisplay = c.countDisplay;
    WriteHelp("item", kVest, {"a plain vest", ""});
    CWindow* w = Open(WND_ITEM_DETAIL, kVest);
    EXPECT_EQ(w->mode, kVest);
    // The cursor starts on the first action row, past the four skill rows, even when one of those
    // is empty.
    EXPECT_EQ(w->cursor, 4);

    const Box b = Layout("a plain vest", false);
    std::vector<Shown> shown = Draw();
    EXPECT_EQ(TextAt(shown, b.left + 6, b.top + 4), Name(kVest));
    EXPECT_EQ(TextAt(shown, b.right() - 2, b.top + 4), c.counts);
    EXPECT_EQ(TextAt(shown, b.right() - 2, b.top + 26), "希少度：F");
    EXPECT_EQ(TextAt(shown, b.left + 6, b.top + 44), "a plain vest");
    EXPECT_EQ(TextAt(shown, b.left + 6, b.top + 74 + b.h), "スキル");
    EXPECT_EQ(TextAt(shown, b.left + 36, b.row(0)), SkillName(143));
    EXPECT_EQ(TextAt(shown, b.right() - 2, b.row(0)), "SLv.6 ");
    EXPECT_EQ(TextAt(shown, b.left + 36, b.row(2)), SkillName(193));
    EXPECT_EQ(TextAt(shown, b.left + 36, b.row(3)), " - - - ");
    EXPECT_EQ(TextAt(shown, b.left + 36, b.row(4)), "装備する");
    EXPECT_EQ(TextAt(shown, b.left + 36, b.row(5)), "装備中のキャラを検索");
    EXPECT_EQ(TextAt(shown, b.left + 36, b.row(6)), "お気に入りに追加");
    // The wielder check is a weapon's eighth row; an item stops at row 6.
    EXPECT_EQ(Find(shown, "装備可能者の確認"), nullptr);
    EXPECT_EQ(CursorAt(), std::make_pair(b.left + 4, b.row(4)));
    // The window must be gone before the next pass opens its own with the other count setting.
    CloseAll();
  }
}

TEST_F(ItemDetailTest, WeaponBoxStatsAndEighthRow) {
  Join(0, 0);
  s.owned[kLongsword] = 1;
  WriteHelp("item", kLongsword, {"a long blade", ""});
  Open(WND_ITEM_DETAIL, kLongsword);
  const Box b = Layout("a long blade", true);
  // The stat box begins exactly where the item box ends, so its columns are measured from here.
  const int statsLeft = b.left + b.width;
  std::vector<Shown> shown = Draw();
  EXPECT_EQ(TextAt(shown, b.left + 6, b.top + 4), Name(kLongsword));
  EXPECT_EQ(TextAt(shown, b.left + 36, b.row(7)), "装備可能者の確認");
  const char* labels[7] = {" HP", " 攻撃力", " 防御力", " 命中", " 回避", " すばやさ", " 持久力"};
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    char value[16];
    // The sign is printed for zero and gains too, as in "+0" or "+5". Item index 256 is weapon row
    // 0, hence gWeaponTable[0].
    std::snprintf(value, sizeof value, "%+d  ", gWeaponTable[0].mod[i]);
    EXPECT_EQ(TextAt(shown, statsLeft + 2, b.top + 2 + 22 * i), labels[i]);
    EXPECT_EQ(TextAt(shown, statsLeft + 146, b.top + 2 + 22 * i), value);
  }
}

TEST_F(ItemDetailTest, RowsWrapOverEightForAWeaponAndSevenForAnItem) {
  struct Case {
    int item, last;
  };
  for (const Case& c : {Case{kLongsword, 7}, Case{kVest, 6}}) {
    SCOPED_TRACE(c.item);
    CWindow* w = Open(WND_ITEM_DETAIL, c.item);
    // Starting from row 0, one step up must land on the last row and one step down must return,
    // which covers both wrap directions.
    w->cursor = 0;
    Press(BTN_UP);
    EXPECT_EQ(w->cursor, c.last);
    Press(BTN_DOWN);
    EXPECT_EQ(w->cursor, 0);
    EXPECT_EQ(Effects(), (std::vector<int>{2, 2}));
    CloseAll();
  }
}

// One copy owned and worn leaves none free, and the detail has no slot to fill. The row then
// offers trying on, and confirming passes the item to a member list instead of equipping it.
TEST_F(ItemDetailTest, EveryCopyWornWithoutContextTriesOnThroughTheMemberList) {
  Join(0, 0);
  s.owned[kVest] = 1;
  s.partyEquip[0][0] = kVest;
  CWindow* d = Open(WND_ITEM_DETAIL, kVest);
  const Box b = Layout(help::kMissingText, false);
  EXPECT_EQ(TextAt(Draw(), b.left + 36, b.row(4)), "試着する");

  Press(BTN_C);
  ASSERT_EQ(TopType(), WND_MEMBER_LIST);
  EXPECT_EQ(Top()->previous, d);
  EXPECT_EQ(Top()->mode, 0);  // equip mode
  EXPECT_EQ(Top()->equipItem, kVest);
}

// The context is the memberSlot and equipSlot held by the detail window. With both set, confirming
// equips directly and returns to the window below, or refuses with effect 3 and changes nothing.
TEST_F(ItemDetailTest, EquippingWithAContext) {
  struct Case {
    const char* name;
    // equipSlot 0 is the weapon; slots from 1 up are stored in partyEquip at equipSlot - 1, so
    // slot 2 is index 1.
    int character, item, equipSlot, owned, worn;
    bool equips;
  };
  const Case cases[] = {
      {"free copy into an item slot", 0, kVest, 2, 1, 0, true},
      {"weapon the member can wield", 0, kLongsword, 0, 1, 0, true},
      {"weapon the member cannot wield", 2, kLongsword, 0, 1, 0, false},
      {"no free copy", 0, kVest, 2, 1, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Join(0, c.character);
    Join(1, 1);
    s.owned[c.item] = c.owned;
    // The member in slot 1 takes the only copy, so the one in slot 0 has none to put on.
    if (c.worn) s.partyEquip[1][0] = c.item;
    CWindow* equipment = Open(WND_EQUIPMENT, 0);
    CWindow* d = Open(WND_ITEM_DETAIL, c.item);
    // The context is set by hand after opening, standing in for what a caller would have passed
    // on.
    d->memberSlot = 0;
    d->equipSlot = c.equipSlot;
    // With a context the row offers equipping even when no copy is free.
    const Box b = Layout(help::kMissingText, IsWeaponIndex(c.item));
    EXPECT_EQ(TextAt(Draw(), b.left + 36, b.row(4)), "装備する");

    Press(BTN_C);
    if (c.equips) {
      EXPECT_EQ(Effects(), std::vector<int>{membertest::kEquipSound});
      if (c.equipSlot == 0)
        EXPECT_EQ(s.partyWeapon[0], c.item - 256);
      else
        EXPECT_EQ(s.partyEquip[0][c.equipSlot - 1], c.item);
      // Only the detail is marked closing. It stays on the stack until Settle has run, so the top
      // window is compared after that.
      EXPECT_TRUE(d->closing);
      EXPECT_FALSE(equipment->closing);
      Settle();
      EXPECT_EQ(Top(), equipment);
    } else {
      EXPECT_EQ(Effects(), std::vector<int>{3});
      EXPECT_EQ(Top(), d);
      EXPECT_FALSE(d->closing);
      EXPECT_EQ(s.partyWeapon[0], 255);
      // Slot 0 would give index -1, so the weapon case looks at the first equipment slot instead;
      // an empty slot holds -1 and an empty weapon 255.
      EXPECT_EQ(s.partyEquip[0][c.equipSlot - 1 < 0 ? 0 : c.equipSlot - 1], -1);
    }
    CloseAll();
    // Later cases reuse the same members and items, so ownership and equipment go back to empty.
    // Filling with -1 sets every byte to 0xFF, which reads as -1 in each slot.
    std::memset(s.owned, 0, sizeof s.owned);
    std::memset(s.partyEquip, -1, sizeof s.partyEquip);
    std::memset(s.partyWeapon, 255, sizeof s.partyWeapon);
  }
}

TEST_F(ItemDetailTest, FavouriteToggleChangesTheRowAndTheStar) {
  s.owned[kVest] = 1;
  CWindow* w = Open(WND_ITEM_DETAIL, kVest);
  const Box b = Layout(help::kMissingText, false);
  w->cursor = 6;
  Press(BTN_C);
  EXPECT_EQ(s.favourite[kVest], 1);
  EXPECT_EQ(Effects(), std::vector<int>{0});
  std::vector<Shown> shown = Draw();
  EXPECT_EQ(TextAt(shown, b.left + 6, b.top + 4), "★" + Name(kVest));
  EXPECT_EQ(TextAt(shown, b.left + 36, b.row(6)), "お気に入りからはずす");
  // The window stays open with its cursor on the same row, so a second confirm undoes the first.
  Press(BTN_C);
  EXPECT_EQ(s.favourite[kVest], 0);
  shown = Draw();
  EXPECT_EQ(TextAt(shown, b.left + 6, b.top + 4), Name(kVest));
  EXPECT_EQ(TextAt(shown, b.left + 36, b.row(6)), "お気に入りに追加");
}

TEST_F(ItemDetailTest, RowsOpenTheirWindows) {
  struct Case {
    const char* name;
    int item, row, button;
    int opens;  // -1: nothing opens
    int mode;
  };
  // Skill rows answer both keys and pass on the skill id. Of the action rows tried with the help
  // key, only the weapon's row 7 answers. That row passes the weapon row, 256 - 256 = 0, while
  // "who wears it" passes the full item index.
  const Case cases[] = {
      {"skill row, help key", kVest, 0, BTN_X, WND_SKILL_DETAIL, 143},
      {"skill row, confirm", kVest, 2, BTN_C, WND_SKILL_DETAIL, 193},
      {"empty skill row", kVest, 3, BTN_C, -1, 0},
      {"who wears it", kVest, 5, BTN_C, WND_EQUIPPED_BY, kVest},
      {"help key on an action row", kVest, 5, BTN_X, -1, 0},
      {"help key on the equip row", kVest, 4, BTN_X, -1, 0},
      {"who can use the weapon", kLongsword, 7, BTN_C, WND_EQUIPPABLE, 0},
      {"who can use the weapon, help key", kLongsword, 7, BTN_X, WND_EQUIPPABLE, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CWindow* d = Open(WND_ITEM_DETAIL, c.item);
    d->cursor = c.row;
    Press(c.button);
    if (c.opens < 0) {
      EXPECT_EQ(Top(), d);
      EXPECT_TRUE(Effects().empty());
    } else {
      ASSERT_EQ(TopType(), c.opens);
      EXPECT_EQ(Top()->mode, c.mode);
      EXPECT_EQ(Top()->previous, d);
    }
    CloseAll();
  }
}

TEST_F(ItemDetailTest, TheOnlyWindowFreesItsTextOnceOnCancel) {
  WriteHelp("item", kVest, {"text", ""});
  CWindow* w = Open(WND_ITEM_DETAIL, kVest);
  ASSERT_NE(w->buffers[0], nullptr);
  Press(BTN_Z);  // the bottom window gets the cancel at once and the notice in the draw pass
  // The pointer has to be null as soon as the key is handled, because the closing notice that
  // follows would otherwise find the same text to free again.
  EXPECT_EQ(w->buffers[0], nullptr);
  Settle();
  EXPECT_EQ(Top(), nullptr);
}

TEST_F(ItemDetailTest, ANumberBeyondTheTablesShowsOnlyItsText) {
  // The field's help link can carry any item number.
  CWindow* w = Open(WND_ITEM_DETAIL, 500);
  std::vector<Shown> shown = Draw();
  EXPECT_NE(Find(shown, help::kMissingText), nullptr);
  EXPECT_EQ(Find(shown, "装備する"), nullptr);
  Press(BTN_C);
  Press(BTN_DOWN);
  EXPECT_EQ(Top(), w);
  // With no rows to move over, the cursor keeps its starting value, and neither key makes a sound.
  EXPECT_EQ(w->cursor, 4);
  EXPECT_TRUE(Effects().empty());
}

}  // namespace
