// Owned things and equipment: equipping with its result codes, counting worn copies,
// gaining, the item list's sorts and filters, and the pages of the skill list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <numeric>
#include <vector>

#include "core/game_state.h"
#include "core/tables.h"
#include "tests/core/tonvox_recorder.h"

namespace {

constexpr int kEquipSoundChannel = 6 + 8;

// First weapon row the character cannot wield.
int UnusableWeaponRow(int character) {
  // A result of -1 means the character can wield every row; callers must rule it out first,
  // because 256 + -1 would name item 255 instead of a weapon.
  for (int w = 0; w < kWeaponRowCount; ++w)
    if (gWeaponTable[w].usable[character] == 0) return w;
  return -1;
}

class InventoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Only party slots 0 and 1 are filled here; the tests rely on the remaining slots being empty,
    // so that equipment left in them does not count as worn.
    s->party[0] = 0;  // the hero
    s->party[1] = 3;
    testutil::ClearSoundCalls();
  }
  std::unique_ptr<CGameState> s = std::make_unique<CGameState>();
};

// Equip answers 1 on success, -1 for a negative slot or item, -2 when no copy is free, -3 for a
// weapon the member cannot wield and -4 for an equipment slot above 4. Any answer but 1 must leave
// all equipment untouched.
TEST_F(InventoryTest, EquipResultCodes) {
  const int unusable = UnusableWeaponRow(0);
  ASSERT_GE(unusable, 0);
  // The weapon cases equip entry 256, which is weapon row 0, on character 0. If he could not wield
  // it, the success case could not return 1.
  ASSERT_NE(gWeaponTable[0].usable[0], 0);
  struct Case {
    const char* what;
    // Sets up ownership and worn copies. A copy is free when more are owned than worn: two of item
    // 5 with one on party slot 1 leave one to equip, while a single copy worn there gives -2.
    std::function<void(CGameState&)> prepare;
    int partySlot, equipSlot, item;
    int want;
  } cases[] = {
      {"negative party slot", [](CGameState& g) { g.owned[5] = 1; }, -1, 1, 5, -1},
      {"negative equipment slot", [](CGameState& g) { g.owned[5] = 1; }, 0, -1, 5, -1},
      {"removal entry as the item", [](CGameState&) {}, 0, 1, -1, -1},
      {"nothing owned", [](CGameState&) {}, 0, 1, 5, -2},
      {"only copy worn by another member", [](CGameState& g) { g.owned[5] = 1, g.partyEquip[1][0] = 5; }, 0, 2, 5, -2},
      {"only copy already in this slot", [](CGameState& g) { g.owned[5] = 1, g.partyEquip[0][0] = 5; }, 0, 1, 5, -2},
      {"only weapon worn by another member", [](CGameState& g) { g.owned[256] = 1, g.partyWeapon[1] = 0; }, 0, 0, 256, -2},
      {"weapon the member cannot wield", [=](CGameState& g) { g.owned[256 + unusable] = 1; }, 0, 0, 256 + unusable, -3},
      {"equipment slot above 4", [](CGameState& g) { g.owned[5] = 1; }, 0, 5, 5, -4},
      {"last free copy", [](CGameState& g) { g.owned[5] = 2, g.partyEquip[1][3] = 5; }, 0, 3, 5, 1},
      {"copy left in an empty party slot is free", [](CGameState& g) { g.owned[5] = 1, g.partyEquip[2][0] = 5; }, 0, 1, 5, 1},
      {"weapon", [](CGameState& g) { g.owned[256] = 1; }, 0, 0, 256, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (uint8_t sound : {uint8_t(0), uint8_t(1)}) {
      // Each run gets its own state, since a successful equip uses up the free copy and the second
      // pass would then get -2.
      auto g = std::make_unique<CGameState>();
      g->party[0] = 0;
      g->party[1] = 3;
      c.prepare(*g);
      uint8_t weapons[8];
      int equip[8][4];
      // Taken after prepare, so the comparison below sees only what Equip changed.
      std::memcpy(weapons, g->partyWeapon, sizeof weapons);
      std::memcpy(equip, g->partyEquip, sizeof equip);
      testutil::ClearSoundCalls();

      EXPECT_EQ(g->Equip(c.partySlot, c.equipSlot, c.item, sound), c.want);
      bool played = !testutil::PlayedChannels().empty();
      EXPECT_EQ(played, c.want == 1 && sound);
      if (played) EXPECT_EQ(testutil::PlayedChannels(), std::vector<int>{kEquipSoundChannel});
      if (c.want == 1) {
        // Weapons are stored as a row number and other things as their entry number: entry 256 in
        // slot 0 becomes row 0, and item 5 in equipment slot 3 goes to column 2.
        if (c.equipSlot == 0) weapons[c.partySlot] = uint8_t(c.item - 256);
        else equip[c.partySlot][c.equipSlot - 1] = c.item;
      }
      EXPECT_EQ(0, std::memcmp(weapons, g->partyWeapon, sizeof weapons));
      EXPECT_EQ(0, std::memcmp(equip, g->partyEquip, sizeof equip));
    }
  }
}

TEST_F(InventoryTest, EquipFromWindowUsesTheEquippingContext) {
  s->owned[7] = 1;
  CWindow w;
  w.memberSlot = 1;
  w.equipSlot = 4;
  // Member slot 1 with equipment slot 4 must end up in partyEquip[1][3], as equipment slot 0 is
  // the weapon and has no column there.
  w.equipItem = 7;
  EXPECT_EQ(s->EquipFromWindow(&w), 1);
  EXPECT_EQ(s->partyEquip[1][3], 7);
  EXPECT_EQ(testutil::PlayedChannels(), std::vector<int>{kEquipSoundChannel});
  EXPECT_EQ(s->EquipFromWindow(&w), -2);  // the one copy is now worn
}

// Worn copies are summed over filled party slots only. Item 9 gives 2 from slot 0 and 1 from slot
// 2, so 3; weapon row 4 gives 2, because slot 7 is empty.
TEST_F(InventoryTest, CountEquipped) {
  s->party[2] = 5;
  s->partyEquip[0][0] = 9;
  s->partyEquip[0][3] = 9;  // two copies on one member
  s->partyEquip[2][1] = 9;
  s->partyEquip[6][0] = 9;  // slot 6 is empty: not counted
  s->partyWeapon[0] = 4;
  s->partyWeapon[2] = 4;
  s->partyWeapon[1] = 9;  // weapon row 9 is not item 9
  s->partyWeapon[7] = 4;
  EXPECT_EQ(s->CountEquipped(9), 3);
  EXPECT_EQ(s->CountEquipped(256 + 4), 2);
  EXPECT_EQ(s->CountEquipped(256 + 9), 1);
  EXPECT_EQ(s->CountEquipped(10), 0);
}

// GainItem takes ids in another numbering than the owned array: items keep their number, but
// weapons start at 1024, so id 1024 lands in entry 256. A first gain also raises a market supply
// of 0 to 1, stamps the play time and marks the granted skills as known.
TEST_F(InventoryTest, GainItem) {
  s->playTime = 4321;
  s->GainItem(1024, 2);  // weapon row 0
  EXPECT_EQ(s->owned[256], 2);
  EXPECT_EQ(s->marketSupply[256], 1);
  EXPECT_EQ(s->obtainedTime[256], 4321);
  // A negative skill entry is an unused place and must not be used as an index.
  for (int k = 0; k < 4; ++k)
    if (gWeaponTable[0].skill[k] >= 0) EXPECT_EQ(s->skillKnown[gWeaponTable[0].skill[k]], 1) << k;

  s->marketSupply[0] = 3;
  s->playTime = 5000;
  s->GainItem(0, 1);
  // 0 + 1 - 3 leaves -2 owned.
  s->GainItem(0, -3);  // counts are not clamped
  EXPECT_EQ(s->owned[0], -2);
  EXPECT_EQ(s->marketSupply[0], 3);  // an obtained thing keeps its supply
  EXPECT_EQ(s->obtainedTime[0], 5000);
  EXPECT_EQ(s->skillKnown[gItemTable[0].skill[0]], 1);

  // Ids that name nothing change nothing.
  auto before = std::make_unique<CGameState>();
  std::memcpy(before->owned, s->owned, sizeof s->owned);
  std::memcpy(before->skillKnown, s->skillKnown, sizeof s->skillKnown);
  std::memcpy(before->marketSupply, s->marketSupply, sizeof s->marketSupply);
  // The ids lie below zero, in the gap from 256 to 1023, and past the weapons: 1024 + 128 is one
  // beyond the last of the 128 rows.
  for (int id : {-1, 1023, 256, 1022, 1024 + 128, 99999}) {
    SCOPED_TRACE(id);
    s->GainItem(id, 1);
    EXPECT_EQ(0, std::memcmp(before->owned, s->owned, sizeof s->owned));
    EXPECT_EQ(0, std::memcmp(before->skillKnown, s->skillKnown, sizeof s->skillKnown));
    EXPECT_EQ(0, std::memcmp(before->marketSupply, s->marketSupply, sizeof s->marketSupply));
  }
}

// An item-list window with its list and working order.
struct ListWindow {
  // The window points into this object's own vectors, so a copied ListWindow would still refer to
  // the buffers of the original.
  ListWindow() {
    std::iota(order.begin(), order.end(), 0);
    w.buffers[2] = list.data();
    w.buffers[3] = order.data();
  }
  // Valid once BuildItemList has put the number of listed entries in params[2]; the rest of the
  // buffer is leftover.
  std::vector<int> Listed() const { return std::vector<int>(list.begin(), list.begin() + w.params[2]); }
  CWindow w;
  // The filler -7 is neither an entry nor the removal entry -1, so a place that was counted but
  // not written shows up in a comparison.
  std::vector<int> list = std::vector<int>(384, -7);
  std::vector<int> order = std::vector<int>(384);
};

// Weapons only: an entry below 256 would index before the table, which is why the sort cases test
// for it first.
int Mod(int e, int m) { return gWeaponTable[e - 256].mod[m]; }

TEST_F(InventoryTest, SortKeys) {
  for (int e = 0; e < 384; ++e) {
    s->owned[e] = 1;
    // Only 50 different times exist for 384 entries, so entries 0 and 50 both get 0 and the sort
    // has to settle many ties.
    s->obtainedTime[e] = (e * 37) % 50;  // many ties
  }
  // Passed as the filter argument as well: without the higher filter bits it drops nothing, and
  // key 2 takes from it the skill whose level is compared.
  const int skill = 143;
  // The value each key sorts on, high first.
  struct Case {
    int key;
    // For key 0 a weapon counts as minus its entry number, which puts 256 ahead of 257. For keys 5
    // to 11 items get -1000, so they are expected after the weapons.
    std::function<int(int)> value;
  } cases[] = {
      {0, [](int e) { return e < 256 ? gItemTable[e].order : -e; }},
      {1, [](int e) { return ItemRecord(e)->kanaKey; }},
      {2, [&](int e) {
         // A good that does not grant the skill counts as -1; if two places grant it, the later
         // one's level is used.
         int level = -1;
         for (int k = 0; k < 4; ++k)
           if (ItemRecord(e)->skill[k] == skill) level = ItemRecord(e)->level[k];
         return level;
       }},
      {3, [&](int e) { return s->obtainedTime[e]; }},
      {4, [](int e) { return GetRarityGrade(ItemRecord(e)->price); }},
      {5, [](int e) { return e < 256 ? -1000 : Mod(e, MOD_HP); }},
      {6, [](int e) { return e < 256 ? -1000 : Mod(e, MOD_ATTACK); }},
      {7, [](int e) { return e < 256 ? -1000 : Mod(e, MOD_DEFENSE); }},
      {8, [](int e) { return e < 256 ? -1000 : Mod(e, MOD_ACCURACY) + Mod(e, MOD_SPEED) / 2; }},
      {9, [](int e) { return e < 256 ? -1000 : Mod(e, MOD_EVASION) + Mod(e, MOD_SPEED) / 2; }},
      {10, [](int e) { return e < 256 ? -1000 : Mod(e, MOD_SPEED); }},
      {11, [](int e) { return e < 256 ? -1000 : Mod(e, MOD_ENDURANCE); }},
  };
  // One window sorted by every key in turn: each sort must keep the previous order
  // among its ties.
  ListWindow lw;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    std::vector<int> previous = lw.order;
    std::vector<int> rank(384);
    // Inverts the previous order: if it began 5, 2, then rank[5] is 0 and rank[2] is 1. The ties
    // below are judged by these positions.
    for (int i = 0; i < 384; ++i) rank[previous[i]] = i;
    // A page other than 1, to show that building the list goes back to the first page.
    lw.w.params[1] = 3;
    s->BuildItemList(&lw.w, c.key, skill);
    EXPECT_EQ(lw.w.params[1], 1);
    std::vector<int> listed = lw.Listed();
    ASSERT_EQ(listed.size(), 384u);
    // With everything owned and nothing filtered out, the list must be the whole working order,
    // which the next key then starts from.
    EXPECT_EQ(listed, lw.order);
    for (int i = 0; i + 1 < 384; ++i) {
      int a = listed[i], b = listed[i + 1];
      ASSERT_GE(c.value(a), c.value(b)) << "at " << i;
      // Equal values must keep their earlier relative order, so only one arrangement passes for
      // each key.
      if (c.value(a) == c.value(b)) ASSERT_LT(rank[a], rank[b]) << "tie at " << i;
    }
  }
}

TEST_F(InventoryTest, RecommendedOrder) {
  for (int e = 0; e < 384; ++e) s->owned[e] = 1;
  ListWindow lw;
  s->BuildItemList(&lw.w, 0, 0);
  std::vector<int> listed = lw.Listed();
  EXPECT_EQ(listed.front(), 0);  // the highest recommended order
  // Real goods first, then the empty rows, all weapons in ascending order, and the
  // placeholders last.
  auto firstWeapon = std::find(listed.begin(), listed.end(), 256);
  ASSERT_NE(firstWeapon, listed.end());
  for (int i = 0; i < 128; ++i) ASSERT_EQ(firstWeapon[i], 256 + i);
  // The 128 weapon entries are used up by now, so what remains on either side is below 256 and can
  // index the item table.
  for (auto it = firstWeapon + 128; it != listed.end(); ++it)
    EXPECT_EQ(gItemTable[*it].order, kPlaceholderOrder) << *it;
  for (auto it = listed.begin(); it != firstWeapon; ++it)
    EXPECT_NE(gItemTable[*it].order, kPlaceholderOrder) << *it;
}

TEST_F(InventoryTest, Filters) {
  const int skill = 143;
  // Even entries are owned, in 1 to 3 copies. Favourites such as 3 and supplied goods such as 5
  // are not owned, so a filter that forgets to check ownership, or checks it where supply counts,
  // gives a different list.
  for (int e = 0; e < 384; e += 2) s->owned[e] = 1 + e % 3;
  for (int e = 0; e < 384; e += 3) s->favourite[e] = 1;
  for (int e = 0; e < 384; e += 5) s->marketSupply[e] = 1;  // some of these are not owned
  s->owned[1] = 1;
  s->marketSupply[2] = 0;  // owned, but never obtained through the market's counts
  auto grants = [](int e, int id) {
    for (int k = 0; k < 4; ++k)
      if (ItemRecord(e)->skill[k] == id) return true;
    return false;
  };
  struct Case {
    const char* what;
    // The filter's higher bits choose its kind: 0x10000 for favourites, 0x20000 with a skill id in
    // the low bits, here 0x2008F for skill 143. A member slot of -1 means the list was not opened
    // for equipping.
    int openingFlags, memberSlot, equipSlot, filter;
    std::function<bool(int)> keep;
  } cases[] = {
      {"everything owned", 0, -1, -1, 0, [&](int e) { return s->owned[e] >= 1; }},
      {"favourites", 0, -1, -1, 0x10000, [&](int e) { return s->owned[e] >= 1 && s->favourite[e]; }},
      {"granting a skill", 0, -1, -1, 0x20000 | skill,
       [&](int e) { return s->owned[e] >= 1 && grants(e, skill); }},
      {"any other filter keeps everything", 0, -1, -1, 0x30000 | skill, [&](int e) { return s->owned[e] >= 1; }},
      {"consign pick counts owned copies", 0x1000, -1, -1, 0, [&](int e) { return s->owned[e] >= 1; }},
      {"reservation pick counts market supply", 0x2000, -1, -1, 0, [&](int e) { return s->marketSupply[e] >= 1; }},
      {"weapon slot: what the member wields", 0, 0, 0, 0,
       [&](int e) { return s->owned[e] >= 1 && e >= 256 && gWeaponTable[e - 256].usable[0] != 0; }},
      {"item slot: items only", 0, 1, 2, 0, [&](int e) { return s->owned[e] >= 1 && e < 256; }},
      {"equipping with a filter", 0, 1, 3, 0x10000,
       [&](int e) { return s->owned[e] >= 1 && e < 256 && s->favourite[e]; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ListWindow lw;
    lw.w.params[4] = c.openingFlags;
    lw.w.memberSlot = c.memberSlot;
    lw.w.equipSlot = c.equipSlot;
    s->BuildItemList(&lw.w, 0, c.filter);
    std::vector<int> want;
    // Expected entries are taken from the sorted working order, so this checks what is kept and
    // that filtering does not reorder it; the sorting itself is tested above.
    for (int e : lw.order)
      if (c.keep(e)) want.push_back(e);
    if (c.memberSlot >= 0) want.push_back(-1);  // the removal entry
    EXPECT_EQ(lw.Listed(), want);
    EXPECT_EQ(lw.w.params[2], int(want.size()));
  }
}

// Without list buffers the page is still reset to 1, but the count keeps its old value of 9. A
// null window must simply be accepted.
TEST_F(InventoryTest, ItemListWithoutBuffers) {
  CWindow w;
  w.params[1] = 4;
  w.params[2] = 9;
  s->BuildItemList(&w, 0, 0);
  EXPECT_EQ(w.params[1], 1);
  EXPECT_EQ(w.params[2], 9);
  s->BuildItemList(nullptr, 0, 0);
}

// The ten visible rows are params[5] to params[14]; the end pointer is exclusive.
std::vector<int> Rows(const CWindow& w) { return std::vector<int>(w.params + 5, w.params + 15); }

TEST_F(InventoryTest, SkillListPages) {
  // Listed: 12 ids from 16 up, skipping 79..142 and ending after 205.
  for (int id : {0, 15, 16, 20, 25, 30, 40, 50, 60, 70, 78, 79, 100, 142, 143, 150, 205}) s->skillKnown[id] = 1;
  const std::vector<int> page1 = {16, 20, 25, 30, 40, 50, 60, 70, 78, 143};
  // Twelve listed ids at ten to a page make two pages; the second has two rows and is padded with
  // -1.
  const std::vector<int> page2 = {150, 205, -1, -1, -1, -1, -1, -1, -1, -1};
  CWindow w;
  w.params[1] = 1;
  s->PageSkillList(&w, 0);
  EXPECT_EQ(w.params[2], 2);
  EXPECT_EQ(w.params[0], 10);
  EXPECT_EQ(Rows(w), page1);

  struct Step {
    int direction;
    int page, count;
    std::vector<int> rows;
  } steps[] = {
      {+1, 2, 2, page2},
      {+1, 2, 2, page2},  // past the last page: only the page number is clamped
      {-1, 1, 10, page1},
      {-1, 1, 10, page1},
  };
  // The steps share one window, so each starts from the page and rows that the step before left
  // behind.
  for (const Step& st : steps) {
    s->PageSkillList(&w, st.direction);
    EXPECT_EQ(w.params[1], st.page);
    EXPECT_EQ(w.params[0], st.count);
    EXPECT_EQ(Rows(w), st.rows);
  }

  // Nothing known: one empty page.
  auto empty = std::make_unique<CGameState>();
  CWindow e;
  empty->PageSkillList(&e, 0);
  // The page count does not fall below 1, even with no rows to show.
  EXPECT_EQ(e.params[2], 1);
  EXPECT_EQ(e.params[0], 0);
  EXPECT_EQ(Rows(e), std::vector<int>(10, -1));
}

TEST_F(InventoryTest, SkillListBackwardRunsOutBelowTheFirstId) {
  // Paging back from a row 0 with fewer known ids before it fills rows from row 0;
  // the walk down goes on below 16 to id 0.
  for (int id : {3, 16, 20, 25}) s->skillKnown[id] = 1;
  CWindow w;
  w.params[1] = 2;
  w.params[2] = 2;
  // The window is set by hand to page 2 with skill 25 in row 0. The search goes down from there
  // and meets 20, 16 and 3, which are shown in ascending order. Skill 3 appears only this way, as
  // a list built from the start begins at 16.
  w.params[5] = 25;
  s->PageSkillList(&w, -1);
  EXPECT_EQ(w.params[1], 1);
  EXPECT_EQ(w.params[0], 3);
  EXPECT_EQ(Rows(w), (std::vector<int>{3, 16, 20, -1, -1, -1, -1, -1, -1, -1}));
}

}  // namespace
