// The event commands by family: items and money, state and screens, messages,
// the map and the party, characters and camera, screen effects, battles.
#include <climits>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/locations.h"
#include "core/packed_text.h"
#include "core/tables.h"
#include "tests/field/event_fixture.h"
#include "world/weapon_classes.h"

namespace {

using eventtest::EffectsPlayed;
using eventtest::EventTest;
using eventtest::Opened;
using eventtest::T;
using eventtest::U8;
using eventtest::VarWord;
using fieldtest::QueueOf;
using Pairs = std::vector<std::pair<int, int>>;

// Runs event commands through short scripts and checks what they leave in the saved state `s` and
// the field `f`. Examine puts a body behind the examine trigger, reloads the map, fires the
// trigger and runs one update, so the expected values are those one iteration after the command.
// Many bodies end in `set var[1], 1`: a 0 left there means the script is waiting or has ended, a 1
// that it went on. Where a test needs numbers or operands in raw form it hands the command words
// to RunWords instead. State in `s` carries over between scripts of one test, so loops reset what
// an earlier case may have changed.
class CommandTest : public EventTest {
 protected:
  // Runs one examine script: the map is loaded first, so that a test can set
  // the scene up before the script sees it.
  void Examine(const std::string& body) {
    Script("on examine run\nrun:\n" + body);
    w.Load(1, 5, 5);
    Prepare();
    // Cleared after the load and Prepare, so that EffectsPlayed lists just the sounds that the
    // trigger and the update below cause.
    testutil::ClearSoundCalls();
    f.FireTrigger(TRIGGER_EXAMINE);
    // A single update: tests of easing, fades and opening boxes count on exactly one iteration
    // having passed, and a second one here would shift their numbers.
    f.Update();
  }
  // Called between the map load and the trigger. It stays set for later Examine calls of the same
  // test, so a test that no longer wants it has to replace it.
  std::function<void()> Prepare = [] {};
  // The notices of give_item, money and show_money appear in box 7, which is also the slot a help
  // link to them names.
  const CPopupText& Notice() const { return f.popups[7]; }
};

// ---------------------------------------------------------------------------
// Items and money.

TEST_F(CommandTest, GiveItemShowsTheNameAndCountAndWaitsForAKey) {
  // The arguments are the item, the count and the flags; the assignment behind them shows whether
  // the script got past the notice.
  Examine("  give_item item(0), 1, 0\n  set var[1], 1\n  end\n");
  EXPECT_EQ(s.owned[0], 1);
  EXPECT_STREQ(Notice().text, "装備品\n  「革の胸当て」\n      を手に入れた｡");
  EXPECT_FALSE(Notice().followsMap);
  EXPECT_EQ(Notice().anchor, ANCHOR_CENTRE);
  EXPECT_EQ(f.helpLinkId, 0);
  EXPECT_EQ(f.helpLinkSlot, 7);
  EXPECT_EQ(EffectsPlayed(), std::vector<int>{12});
  EXPECT_EQ(Var(1), 0);
  ASSERT_NE(f.queue, nullptr);
  EXPECT_LT(f.queue->a, 0) << "a wait for a key";

  // Several copies of a weapon: its class names the first line.
  Examine("  give_item weapon(21), 2, 0\n  end\n");
  char expected[128];
  // The expected text is built from the tables, so it follows changes to the weapon's name. The
  // class index 1 is fixed here and has to match the class of weapon row 21.
  std::snprintf(expected, sizeof expected, "%s\n  「%s」\n      を2個手に入れた｡", gWeaponCategoryNames[1],
                gWeaponTable[21].name);
  // Items and weapons share the `owned` array: items start at 0 and weapons at 256. Help links
  // number weapons from 1024 instead, so row 21 is 277 here and 1045 in the link below.
  EXPECT_EQ(s.owned[256 + 21], 2);
  EXPECT_STREQ(Notice().text, expected);
  EXPECT_EQ(f.helpLinkId, 1024 + 21);
}

TEST_F(CommandTest, GiveItemCapsCountsByRarity) {
  // Asserted first because the counts below rest on it: with another grade the cap would not be 7
  // and the cases would fail for a reason that has nothing to do with the command.
  ASSERT_EQ(GetRarityGrade(gItemTable[2].price), 0) << "a common item: at most 7 owned";
  struct Case {
    int owned;
    int count;
    const char* flags;
    int ownedAfter;
    const char* message;  // null: not shown, and the script goes on
  };
  // The notice reports what was really added: owning 5 and getting 4 stops at 7, so it says 2.
  // With `uncapped` the count reaches 9 and the notice says 4. `quiet` changes the message and the
  // wait, not the count.
  const Case cases[] = {
      {0, 5, "0", 5, "装備品\n  「力の腕輪」\n      を5個手に入れた｡"},
      {5, 4, "0", 7, "装備品\n  「力の腕輪」\n      を2個手に入れた｡"},
      {5, 4, "quiet", 7, nullptr},
      {5, 4, "uncapped", 9, "装備品\n  「力の腕輪」\n      を4個手に入れた｡"},
      {5, 4, "quiet | uncapped", 9, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.owned << " + " << c.count << " " << c.flags);
    // The case before may have left a 1 here, which would hide a script that stops at its notice.
    s.variables[1] = 0;
    s.owned[2] = c.owned;
    Examine("  give_item item(2), " + std::to_string(c.count) + ", " + c.flags + "\n  set var[1], 1\n  end\n");
    EXPECT_EQ(s.owned[2], c.ownedAfter);
    if (c.message) {
      EXPECT_STREQ(Notice().text, c.message);
      EXPECT_EQ(Var(1), 0);
    } else {
      EXPECT_EQ(Notice().state, POPUP_HIDDEN);
      EXPECT_EQ(Var(1), 1);
    }
  }
}

// A grade 6 weapon of which one is owned is already at its cap. Giving another leaves its count
// alone and adds one item of grade 0 in its place.
TEST_F(CommandTest, GiveItemBeyondTheCapGivesACommonItemInstead) {
  const int rareWeapon = 124;
  ASSERT_EQ(GetRarityGrade(gWeaponTable[rareWeapon].price), 6);
  s.owned[256 + rareWeapon] = 1;
  int before[kItemRowCount];
  // Taken after the weapon's count is set, so that the comparison below sees just the change made
  // by the command. Which item comes instead is not fixed, so it is found by its changed count.
  std::memcpy(before, s.owned, sizeof before);
  Examine("  give_item weapon(124), 1, 0\n  end\n");
  EXPECT_EQ(s.owned[256 + rareWeapon], 1);
  int given = -1;
  for (int r = 0; r < kItemRowCount; ++r)
    if (s.owned[r] != before[r]) {
      EXPECT_EQ(given, -1) << "one row only";
      given = r;
    }
  ASSERT_GE(given, 0);
  EXPECT_EQ(s.owned[given], before[given] + 1);
  EXPECT_EQ(GetRarityGrade(gItemTable[given].price), 0);
  // The notice and the help link name the item really received, not the weapon the script asked
  // for.
  EXPECT_NE(std::strstr(Notice().text, gItemTable[given].name), nullptr) << Notice().text;
  EXPECT_EQ(f.helpLinkId, given);
}

TEST_F(CommandTest, GiveItemWithAnIdThatNamesNoRowGivesNothing) {
  // Item rows end at 255 and weapon ids run from 1024 to 1151, so 300 and 1023 fall into the gap
  // between them, 1152 is the first id past the weapons, and 5000 is far beyond.
  for (int32_t id : {300, 1023, 1152, 5000}) {
    SCOPED_TRACE(id);
    s.variables[1] = 0;
    // The words of `give_item id, 1, 0` followed by `set var[1], 1`, with T closing the header and
    // each command.
    RunWords({0, 0, T, 17, id, 1, 0, T, 3, VarWord(1), 1, T});
    EXPECT_EQ(Notice().state, POPUP_HIDDEN);
    EXPECT_EQ(Var(1), 1) << "the script goes on";
  }
  // Checked over the whole array, since a bad id used as an index could have raised the count of
  // some other row.
  for (int e = 0; e < kItemIndexCount; ++e) EXPECT_EQ(s.owned[e], 0) << e;
}

TEST_F(CommandTest, MoneyChangesAndIsShownAsAsked) {
  struct Case {
    int before;
    int amount;
    const char* flags;
    int after;
    const char* message;  // null: nothing shown, the script goes on
    bool effect;
  };
  const Case cases[] = {
      {0, 100, "0", 100, "100ＭＳ手に入れた", true},
      {40, 100, "pay", 0, "100ＭＳ払った。", false},  // never below 0; the message shows what was asked
      {40, 30, "pay", 10, "30ＭＳ払った。", false},
      {40, 30, "quiet", 70, nullptr, false},
      {40, 30, "quiet | pay", 10, nullptr, false},
  };
  // Starting with 40, paying 30 leaves 10, and paying 100 leaves 0 rather than -60. Without `pay`
  // the amount is added, so 40 and 30 make 70.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.before << " " << c.amount << " " << c.flags);
    s.money = c.before;
    s.variables[1] = 0;
    Examine("  money " + std::to_string(c.amount) + ", " + c.flags + "\n  set var[1], 1\n  end\n");
    EXPECT_EQ(s.money, c.after);
    if (c.message) {
      EXPECT_STREQ(Notice().text, c.message);
      EXPECT_EQ(f.helpLinkId, 3129);
      EXPECT_EQ(f.helpLinkSlot, 7);
      EXPECT_EQ(Var(1), 0);
    } else {
      EXPECT_EQ(Notice().state, POPUP_HIDDEN);
      EXPECT_EQ(Var(1), 1);
    }
    // Sound effect 12 belongs to money received with a notice; paying is silent, and so is
    // anything done with `quiet`.
    EXPECT_EQ(EffectsPlayed(), c.effect ? std::vector<int>{12} : std::vector<int>{});
  }
}

// ---------------------------------------------------------------------------
// State, music and screens.

TEST_F(CommandTest, FieldSkillsLocationMusicAndBackground) {
  Examine(U8(u8R"(
  learn_field_skill 3
  lock locked
  location 1
  background 7
  end
)"));
  EXPECT_EQ(s.fieldSkillLearned[3], 1);
  EXPECT_EQ(s.location, 1);
  EXPECT_EQ(f.bannerTimer, 1) << "held by the locked mode";
  EXPECT_EQ(f.bannerWidth, -1);
  EXPECT_EQ(s.currentBgm, gLocationTable[1].music);
  EXPECT_EQ(s.resumeBgm, gLocationTable[1].music);
  EXPECT_EQ(s.backgroundId, 7);
  // The script has written the number to the saved state only; the field's own copy follows one
  // update later.
  f.Update();
  EXPECT_EQ(f.backgroundId, 7) << "the field takes the picture at its next update";

  // The current location again changes nothing, not even the banner or music.
  s.currentBgm = s.resumeBgm = 99;
  // 99 is no music the command could have set, so finding it unchanged shows that naming the
  // current location again leaves both music fields alone.
  Examine("  location 1\n  end\n");
  EXPECT_EQ(f.bannerTimer, 0);
  EXPECT_EQ(s.currentBgm, 99);
  EXPECT_EQ(s.resumeBgm, 99);

  // Numbers outside the tables change nothing either.
  const uint8_t learned[12] = {1, 0, 0, 1};
  // 12 is the first number past the twelve skill flags compared below; 100 and 1000 lie far
  // outside. Location 1, set by the first script, has to survive both rounds.
  for (auto [skill, location] : {std::pair{12, 64}, std::pair{100, 1000}}) {
    SCOPED_TRACE(location);
    RunWords({0, 0, T, 20, skill, T, 21, location, T});
    EXPECT_EQ(std::memcmp(s.fieldSkillLearned, learned, sizeof learned), 0);
    EXPECT_EQ(s.location, 1);
  }

  // Music is clamped to 0..32 and becomes the music to return to.
  struct Music {
    int asked, played;
  };
  for (const Music m : {Music{40, 32}, Music{-5, 0}, Music{5, 5}}) {
    SCOPED_TRACE(m.asked);
    // Passed through a variable because a negative number cannot stand as a plain word: negative
    // words name game state.
    s.variables[1] = m.asked;
    Examine("  music var[1]\n  sound 4\n  end\n");
    EXPECT_EQ(s.currentBgm, m.played);
    EXPECT_EQ(s.resumeBgm, m.played);
    EXPECT_EQ(EffectsPlayed().back(), 4);
  }
}

TEST_F(CommandTest, ScreensOpenAndTheScriptGoesOnAfterThem) {
  struct Case {
    const char* command;
    int window;
  };
  for (const Case c : {Case{"market", WND_MARKET}, Case{"donation", WND_DONATE},
                       Case{"member_change", WND_MEMBER_CHANGE}}) {
    SCOPED_TRACE(c.command);
    // The list of opened windows is not cleared by Examine, so windows from the case before would
    // still be in it.
    Opened().clear();
    s.variables[1] = 0;
    Examine("  " + std::string(c.command) + "\n  set var[1], 1\n  end\n");
    EXPECT_EQ(Opened(), (Pairs{{c.window, 0}}));
    // The script stops while the window is open, and goes on once it has closed and an update has
    // run.
    EXPECT_EQ(Var(1), 0);
    CloseAllWindows();
    f.Update();  // the first update after the window closed
    EXPECT_EQ(Var(1), 1);
  }
}

// ---------------------------------------------------------------------------
// Messages.

TEST_F(CommandTest, TextOpensItsBoxExpandedWhereAndHowAsked) {
  gCharacterTable[0].SetName("Rin");
  struct Case {
    const char* flags;
    bool followsMap;
    int state;  // one update after the command
  };
  // A box normally opens over several updates and has made one step by the time it is checked,
  // hence POPUP_OPENING + 1. `now` skips the opening, and `screen` stops the box from moving with
  // the map.
  const Case cases[] = {
      {"0", true, POPUP_OPENING + 1},
      {"screen", false, POPUP_OPENING + 1},
      {"now", true, POPUP_OPEN},
      {"screen | now", false, POPUP_OPEN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    s.variables[4] = 9;
    Examine("  text 2, bottom_right, 30, 40, " + std::string(c.flags) + ", \"Hi $n, $f4\"\n  end\n");
    const CPopupText& p = f.popups[2];
    EXPECT_STREQ(p.text, "Hi Rin, 9");
    EXPECT_EQ(p.followsMap, c.followsMap);
    EXPECT_EQ(p.state, c.state);
    EXPECT_EQ(p.anchor, ANCHOR_BOTTOM_RIGHT);
    EXPECT_EQ(p.x, 30);
    EXPECT_EQ(p.y, 40);
  }

  // Box numbers are clamped to 0..7.
  for (auto [box, used] : {std::pair{9, 7}, std::pair{-2, 0}}) {
    SCOPED_TRACE(box);
    std::vector<int32_t> words = {0, 0, T, 96};
    // A negative box number has to be computed: the word -2 would be looked up as an operand, so 0
    // - 2 is spelled out as three words.
    if (box >= 0)
      words.push_back(box);
    else
      words.insert(words.end(), {0, eventtest::kSub, -box});
    words.insert(words.end(), {0, 0, 0, 2});
    // The packed text follows the numeric arguments directly, and the T after it ends the command.
    for (int32_t t : PackText("boxed")) words.push_back(t);
    words.push_back(T);
    RunWords(words);
    EXPECT_STREQ(f.popups[used].text, "boxed");
  }
}

TEST_F(CommandTest, ClosingTheLinkedBoxDropsTheHelpLink) {
  Examine(U8(u8R"(
  text 3, center, 320, 240, screen | now, "linked"
  text 4, center, 320, 100, screen | now, "other"
  help_link item(5), 3
  close_text 4
  end
)"));
  // Closing box 4 leaves the link alone because it points at slot 3.
  EXPECT_EQ(f.helpLinkId, 5);
  EXPECT_EQ(f.helpLinkSlot, 3);
  // Compared with >= because a closing box may already have moved on within the same update.
  EXPECT_GE(f.popups[4].state, POPUP_CLOSING);
  EXPECT_EQ(f.popups[3].state, POPUP_OPEN);

  // Examine loads the map again, so the box and its link are set up anew behind the load for the
  // second half of the test.
  Prepare = [&] {
    f.popups[3].Set("linked", false, ANCHOR_CENTRE, 320, 240, true);
    f.helpLinkId = 5;
    f.helpLinkSlot = 3;
  };
  Examine("  close_text 3\n  end\n");
  EXPECT_EQ(f.helpLinkId, -1);
  EXPECT_GE(f.popups[3].state, POPUP_CLOSING);
}

TEST_F(CommandTest, PurseShowsTheMoney) {
  s.money = 1234;
  // Unlike the notices of give_item and money, the purse does not hold the script: the assignment
  // runs in the same update.
  Examine("  show_money\n  set var[1], 1\n  end\n");
  EXPECT_STREQ(Notice().text, "所持金:        1234MS");
  EXPECT_EQ(Notice().x, 540);
  EXPECT_EQ(Notice().y, 440);
  EXPECT_EQ(Notice().anchor, ANCHOR_CENTRE);
  EXPECT_FALSE(Notice().followsMap);
  EXPECT_EQ(Var(1), 1);
}

// ---------------------------------------------------------------------------
// The map and the party.

TEST_F(CommandTest, CellsAreReadAndWrittenInsideTheCellArrayOnly) {
  // 77 stands for "not written": a get_cell outside the array has to leave its target alone rather
  // than store 0.
  s.variables[2] = 77;
  s.variables[9] = -1;
  s.variables[10] = 256;
  Examine(U8(u8R"(
  set_cell 700, 3, 4
  get_cell var[1], 3, 4
  set_cell 5, var[9], 2
  set_cell 5, 2, var[10]
  get_cell var[2], var[10], 0
  get_cell var[2], 0, var[9]
  set_cell 9, 255, 255
  end
)"));
  EXPECT_EQ(f.cells[MapCellIndex(3, 4)], 700);
  EXPECT_EQ(Var(1), 700);
  EXPECT_EQ(Var(2), 77) << "left unchanged";
  // Coordinates run from 0 to 255 on both axes, so 255, 255 is the last cell and is accepted,
  // while -1 and 256 are refused.
  EXPECT_EQ(f.cells[MapCellIndex(255, 255)], 9);
  // If row 256 were wrapped or masked back into the array, the write to (2, 256) would land on
  // this cell.
  EXPECT_EQ(f.cells[MapCellIndex(2, 0)], 0);
}

TEST_F(CommandTest, JoinAndLeave) {
  s.party[0] = 0;
  // The second argument is a weapon row plus 1, so 1 gives row 0 and raises owned[256]. The four
  // zeros offer nothing, which leaves the equipment slots at -1.
  Examine("  join 2, 1, 0, 0, 0, 0\n  end\n");
  EXPECT_EQ(s.party[1], 2);
  EXPECT_EQ(s.partyWeapon[1], 0) << "weapon row + 1; 0 offers none";
  EXPECT_EQ(s.owned[256], 1);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(s.partyEquip[1][k], -1);

  // A third member behind character 2 makes the gap visible: the party 0, 2, 6 has to become 0, 6
  // and not 0, -1, 6.
  s.party[2] = 6;
  Examine("  leave 2\n  end\n");
  EXPECT_EQ(s.party[0], 0);
  EXPECT_EQ(s.party[1], 6) << "the party closes up";
  EXPECT_EQ(s.party[2], -1);
  // Indexed by character, not by party slot: character 2 stood in slot 1 and its weapon row 0 is
  // kept under 2.
  EXPECT_EQ(s.savedWeapon[2], 0);
}

TEST_F(CommandTest, SplitPartyKeepsTheFixedMembersAndEndSplitBringsThePartyBack) {
  const int8_t party[8] = {0, 2, 5, 7, -1, -1, -1, -1};
  std::memcpy(s.party, party, sizeof party);
  // The flag decides who leaves: 2 and 7 are available and go, 5 is not and stays with the hero,
  // and the two who are left close up.
  s.available[2] = 1;
  s.available[5] = 0;
  s.available[7] = 1;
  Examine("  split_party\n  set var[1], 1\n  end\n");
  const int8_t kept[8] = {0, 5, -1, -1, -1, -1, -1, -1};
  EXPECT_EQ(std::memcmp(s.party, kept, sizeof kept), 0);
  const int8_t second[8] = {1, -1, -1, -1, -1, -1, -1, -1};
  EXPECT_EQ(std::memcmp(s.reserveParty, second, sizeof second), 0);
  EXPECT_EQ(Opened(), (Pairs{{WND_DUAL_PARTY, 0}}));
  // The second party is character 1 alone. The split also brings field skill 11 and one weapon of
  // row 12, which is stored as that character's weapon.
  EXPECT_EQ(s.fieldSkillLearned[11], 1);
  EXPECT_EQ(s.owned[256 + 12], 1);
  EXPECT_EQ(s.savedWeapon[1], 12);
  // Map 434, tile 9, 13 is where the second party waits. The tile is still stored when the last
  // part of this test swaps the parties, and becomes the start tile there.
  EXPECT_EQ(s.otherMap, 434);
  EXPECT_EQ(s.otherTileX, 9);
  EXPECT_EQ(s.otherTileY, 13);
  EXPECT_EQ(Var(1), 0);
  CloseAllWindows();
  f.Update();
  EXPECT_EQ(Var(1), 1);

  // The second time the weapon is not given again.
  Examine("  split_party\n  end\n");
  EXPECT_EQ(s.owned[256 + 12], 1);
  CloseAllWindows();

  // Ending with the hero leading: the second party is dropped, nobody moves.
  Examine("  end_split\n  end\n");
  // With the hero in slot 0 there is nothing to swap: the reserve is emptied and no map change
  // starts.
  EXPECT_EQ(s.reserveParty[0], -1);
  EXPECT_EQ(s.transitionCounter, 0);
  EXPECT_EQ(std::memcmp(s.party, kept, sizeof kept), 0);

  // Ending while the second party leads: the parties change places on a map change.
  const int8_t other[8] = {3, -1, -1, -1, -1, -1, -1, -1};
  const int8_t waiting[8] = {0, 4, -1, -1, -1, -1, -1, -1};
  // Character 3 leads and the hero waits in the reserve. The map numbers are set after the load so
  // that the command finds map 1 as the current one and 434 as the other.
  Prepare = [&] {
    std::memcpy(s.party, other, sizeof other);
    std::memcpy(s.reserveParty, waiting, sizeof waiting);
    s.nextMap = 1;
    s.otherMap = 434;
  };
  Examine("  end_split\n  set var[2], 1\n  end\n");
  // The waiting party becomes the active one and the one that led is dropped, since the reserve
  // ends up empty. The two map numbers trade places, and so do the entry tiles.
  EXPECT_EQ(std::memcmp(s.party, waiting, sizeof waiting), 0);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(s.reserveParty[i], -1);
  EXPECT_EQ(s.leaderCharacter, 0);
  EXPECT_EQ(s.nextMap, 434);
  EXPECT_EQ(s.otherMap, 1);
  EXPECT_EQ(s.startTileX, 9);
  EXPECT_EQ(s.startTileY, 13);
  EXPECT_EQ(s.otherTileX, 5) << "where the leaving party entered this map";
  EXPECT_EQ(s.otherTileY, 5);
  EXPECT_EQ(s.transitionCounter, 1);
  EXPECT_EQ(s.mapLoadPending, 1);
  EXPECT_EQ(Var(2), 1) << "the command goes on with the next one";
}

TEST_F(CommandTest, SwitchingWithoutASecondPartyIsRefused) {
  // The skill is called directly instead of through a script, so the load and the clearing of
  // sounds that Examine would do are done here.
  w.Load(1, 5, 5);
  s.party[0] = 3;
  testutil::ClearSoundCalls();
  f.FieldSkillSwitchParty();
  // The refusal is heard as effect 3; the party and the transition stay as they were.
  EXPECT_EQ(EffectsPlayed(), std::vector<int>{3});
  EXPECT_EQ(s.party[0], 3);
  EXPECT_EQ(s.transitionCounter, 0);
}

TEST_F(CommandTest, ChangeMapAsksForTheLoadAndEndsTheScript) {
  // A direction is held when the script starts, so that heldDir at -1 below shows that the command
  // let go of it.
  Prepare = [&] { f.ButtonDown(BTN_RIGHT); };
  Examine("  change_map 3, 7, 8\n  set var[1], 1\n  end\n");
  EXPECT_EQ(s.nextMap, 3);
  EXPECT_EQ(s.startTileX, 7);
  EXPECT_EQ(s.startTileY, 8);
  EXPECT_EQ(s.mapLoadPending, 1);
  EXPECT_EQ(s.transitionKind, 0);
  EXPECT_EQ(s.transitionCounter, 1);
  EXPECT_EQ(f.heldDir, -1);
  EXPECT_EQ(Var(1), 0);
  EXPECT_EQ(f.queue, nullptr) << "no continuation";
}

TEST_F(CommandTest, TitleStartsAWipeBackToTheTitleAndEndsTheScript) {
  Prepare = [&] { f.ButtonDown(BTN_RIGHT); };
  s.nextMode = MODE_BATTLE;  // left over from an earlier fight: the wipe must not start one
  Examine("  title\n  set var[1], 1\n  end\n");
  EXPECT_EQ(s.titlePending, 1);
  EXPECT_EQ(s.nextMode, MODE_FIELD);
  EXPECT_EQ(s.mapLoadPending, 0);
  EXPECT_EQ(s.transitionKind, 0);
  EXPECT_EQ(s.transitionCounter, 1);
  EXPECT_EQ(f.heldDir, -1);
  EXPECT_EQ(Var(1), 0);
  EXPECT_EQ(f.queue, nullptr) << "no continuation";
  s.titlePending = 0;
}

// ---------------------------------------------------------------------------
// Characters, camera and control.

TEST_F(CommandTest, CharactersAreSetUpAndMoved) {
  // After the character's number come tile, direction, sprite, wander rate, speed, solidity and
  // layer. The four differ so that swapped arguments would show up.
  Examine(U8(u8R"(
  char_init 3, 4, 6, left, 21, 0, 1, solid, normal
  char_init 4, 1, 1, up, 150, 0, 2, passable, ground
  char_init 5, 2, 2, up, 22, 3, 2, solid, high
  char_init 6, 8, 8, down, 23, 0, 2, solid, normal
  char_warp 6, 9, 2
  char_sprite 6, 30
  char_touch 6, off
  char_walk_to 4, 7, 7
  end
)"));
  const CMapChar& c3 = f.chars[3];
  EXPECT_TRUE(c3.active);
  EXPECT_EQ(c3.targetX, 4);
  EXPECT_EQ(c3.targetY, 6);
  EXPECT_EQ(c3.dir, 1);
  EXPECT_EQ(c3.spriteId, 21);
  EXPECT_EQ(f.chars[5].wanderRate, 3);
  EXPECT_EQ(c3.speed, 1);
  EXPECT_TRUE(c3.touch);
  // The layers ground, normal and high are stored as 0, 1 and 2.
  EXPECT_EQ(c3.layer, 1);
  EXPECT_EQ(f.chars[4].layer, 0);
  EXPECT_FALSE(f.chars[4].touch);
  EXPECT_EQ(f.chars[4].kind, CHAR_KIND_OBJECT);
  EXPECT_EQ(f.chars[5].layer, 2);
  // A warp moves the character at once, at 32 pixels a tile: (9, 2) is pixel (288, 64).
  // char_walk_to sets just the target and leaves the walking to later updates.
  EXPECT_EQ(f.chars[6].GetPixelX(), 9 * 32);
  EXPECT_EQ(f.chars[6].GetPixelY(), 2 * 32);
  EXPECT_EQ(f.chars[6].spriteId, 30);
  EXPECT_FALSE(f.chars[6].touch);
  EXPECT_EQ(f.chars[4].targetX, 7);
  EXPECT_EQ(f.chars[4].targetY, 7);

  // Facing turns at rest; reset takes the character off the map.
  Prepare = [&] { f.chars[3].Init(4, 6, 1, 21, true, 1, 0, 2); };
  Examine("  char_face 3, up\n  char_reset 4\n  end\n");
  EXPECT_EQ(f.chars[3].GetDir(), 2);
  EXPECT_FALSE(f.chars[4].active);

  // Character numbers are clamped to 0..99.
  RunWords({0, 0, T, 64, 150, 3, 3, 0, 1, 0, 2, 1, 0, T});
  EXPECT_TRUE(f.chars[99].active);
  EXPECT_EQ(f.chars[99].GetTileX(), 3);
}

TEST_F(CommandTest, WalkingByDirectionStartsFromTheNearestTile) {
  struct Case {
    int dir, tiles, x, y;
  };
  // From tile (4, 6), directions 0 to 3 lead down, left, up and right. Other numbers go through
  // C++ %, which keeps the sign: -1 % 4 is -1 and matches no direction. A negative tile count
  // walks the opposite way.
  const Case cases[] = {
      {0, 2, 4, 8}, {1, 2, 2, 6}, {2, 2, 4, 4}, {3, 2, 6, 6},
      {-1, 2, 4, 6},  // a negative remainder leaves the tile
      {5, 1, 3, 6},   // 5 % 4 = 1
      {3, -2, 2, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dir << " x" << c.tiles);
    s.variables[1] = c.dir;
    s.variables[2] = c.tiles;
    Prepare = [&] {
      f.chars[3].Init(4, 6, 0, 21, true, 1, 0, 2);
      // 15 pixels is less than half a tile of 32, so the walk is still counted from column 4.
      f.chars[3].x += 15;  // still nearest to (4, 6)
    };
    Examine("  char_walk 3, var[1], var[2]\n  end\n");
    EXPECT_EQ(f.chars[3].targetX, c.x);
    EXPECT_EQ(f.chars[3].targetY, c.y);
  }
}

TEST_F(CommandTest, PositionsFarOutsideAnyMapAreHeldWherePixelsStayDefined) {
  // Tiles, layers and camera offsets at the ends of int: the characters and the
  // camera go to the edge of their ranges (in-range values are kept, as the
  // tests above show), and walking, the camera and the drawing that follow
  // compute only defined values.
  Prepare = [&] {
    // The ends of int are passed through variables, since INT_MIN as a word would be taken for an
    // operand and read as 0.
    s.variables[1] = INT_MAX;
    s.variables[2] = INT_MIN;
    f.chars[6].Init(4, 6, 0, 21, true, 1, 0, 2);
  };
  Examine(U8(u8R"(
  char_init 3, var[1], var[2], left, 21, 0, 1, solid, normal
  char_init 4, 2, 2, up, 22, 0, 2, solid, normal
  char_warp 4, var[2], var[1]
  char_walk_to 5, var[1], var[2]
  char_walk 6, right, var[1]
  camera var[1], var[2], now
  end
)"));
  const CMapChar& c3 = f.chars[3];
  EXPECT_EQ(c3.targetX, kTileLimit);
  EXPECT_EQ(c3.targetY, -kTileLimit);
  // The pixel position is the clamped tile times 32, so kTileLimit has to be small enough for that
  // product to fit an int.
  EXPECT_EQ(c3.GetPixelX(), kTileLimit * 32);
  EXPECT_EQ(c3.GetPixelY(), -kTileLimit * 32);
  EXPECT_EQ(f.chars[4].GetTileX(), -kTileLimit);
  EXPECT_EQ(f.chars[4].GetPixelY(), kTileLimit * 32);
  EXPECT_EQ(f.chars[5].targetX, kTileLimit);
  EXPECT_EQ(f.chars[5].targetY, -kTileLimit);
  EXPECT_EQ(f.chars[6].targetX, -kTileLimit) << "4 + INT_MAX wraps below the range";
  EXPECT_EQ(f.camOffsetX, kPixelLimit);
  EXPECT_EQ(f.camOffsetY, -kPixelLimit);
  // Nothing is compared after these updates and the drawing; they run the walking, camera and
  // drawing code on positions at the edge of the range.
  w.Updates(40);
  f.Draw();

  // A layer word at the end of int.
  RunWords({0, 0, T, 64, 7, 3, 3, 0, 21, 0, 2, 1, int32_t(0x80000000u), T});
  EXPECT_EQ(f.chars[7].layer, -kLayerLimit);
  w.Updates(5);
  f.Draw();
}

TEST_F(CommandTest, CameraOffsetEasesOrJumps) {
  Examine("  camera 40, 0 - 20, ease\n  end\n");
  // The target holds the full offset at once, while the offset in use moves towards it by one
  // pixel an iteration on each axis. `now` sets it directly.
  EXPECT_EQ(f.camTargetX, 40);
  EXPECT_EQ(f.camTargetY, -20);
  EXPECT_EQ(f.camOffsetX, 1) << "one pixel an iteration";
  EXPECT_EQ(f.camOffsetY, -1);
  Examine("  camera 40, 0 - 20, now\n  end\n");
  EXPECT_EQ(f.camOffsetX, 40);
  EXPECT_EQ(f.camOffsetY, -20);
}

TEST_F(CommandTest, LockHoldsThePlayerAndEndsADash) {
  struct Case {
    int32_t word;
    int mode;
  };
  // Words 0 to 3 name the four modes. 7 and -1 stand for numbers outside them, and these free the
  // player.
  const Case cases[] = {{0, EVENT_LOCKED}, {1, EVENT_TALK}, {2, EVENT_FROZEN}, {3, EVENT_FREE},
                        {7, EVENT_FREE},   {-1, EVENT_FREE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    // The script is not started here but by FireTrigger further down, so that the dash can be set
    // up between the load and the lock.
    RunWords({200, 0, T, 95, c.word, T});
    f.ButtonDown(BTN_RIGHT);
    f.activeSkill = 6;
    f.skillFrames = 5;  // a dash already under way
    f.eventMode = EVENT_DASH;
    f.chars[0].SetNextSpeed(3);
    f.FireTrigger(TRIGGER_EXAMINE);
    f.Update();
    EXPECT_EQ(f.eventMode, c.mode);
    // A lock lets go of the held direction, ends the dash, puts the next speed back from 3 to 2
    // and makes the current tile the target. Freeing the player leaves the active skill as it is.
    if (c.mode != EVENT_FREE) {
      EXPECT_EQ(f.heldDir, -1);
      EXPECT_EQ(f.activeSkill, -1);
      EXPECT_EQ(f.chars[0].nextSpeed, 2);
      EXPECT_EQ(f.chars[0].targetX, f.chars[0].GetTileX()) << "the player stops after its step";
    } else {
      EXPECT_EQ(f.activeSkill, 6);
    }
  }
}

// ---------------------------------------------------------------------------
// Screen effects.

TEST_F(CommandTest, FadesWaitOrWipe) {
  struct Case {
    const char* mode;
    int fade;  // after the command's iteration
    bool goesOn;
    bool wipe;
  };
  // `out` and `in` hold the script while they run, `black` takes effect at once and lets it go on,
  // and `wipe` leaves the fade at 0 and starts a transition instead.
  const Case cases[] = {
      {"out", 2, false, false},
      {"black", 120, true, false},
      {"wipe", 0, false, true},
      {"in", 122, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    s.variables[1] = 0;
    // The wipe leaves the counter at 1, and the `in` case that follows it expects 0.
    s.transitionCounter = 0;
    Examine("  fade " + std::string(c.mode) + "\n  set var[1], 1\n  end\n");
    EXPECT_EQ(f.fade, c.fade);
    EXPECT_EQ(Var(1), c.goesOn ? 1 : 0);
    EXPECT_EQ(s.transitionCounter, c.wipe ? 1 : 0);
    // A wipe uses the same transition counter as a map change, but must not ask for a map load.
    EXPECT_EQ(s.mapLoadPending, 0);
    if (!c.goesOn) {
      // A fade still has 119 iterations to wait after this one; a wipe queues a count of 0.
      EXPECT_EQ(QueueOf(f), (Pairs{{c.wipe ? 0 : 119, 1}}));
    }
  }
}

TEST_F(CommandTest, DarknessTintAndWeather) {
  struct Dark {
    double before;
    const char* mode;
    double after;  // after the iteration's easing
  };
  // `wide` raises a radius that is off (-1) or smaller to 300 at once. A larger one comes down
  // gradually: 400 has reached 384 after one iteration.
  const Dark darks[] = {
      {-1, "wide", 300}, {100, "wide", 300}, {400, "wide", 384}, {50, "narrow", 16}, {300, "off", -1},
  };
  for (const Dark& d : darks) {
    SCOPED_TRACE(testing::Message() << d.before << " " << d.mode);
    Prepare = [&] { f.spotlightRadius = d.before; };
    Examine("  darkness " + std::string(d.mode) + "\n  end\n");
    EXPECT_EQ(f.spotlightRadius, d.after);
  }
  // Has to be replaced before the next Examine: the lambda refers to `d`, which no longer exists
  // after the loop.
  Prepare = [] {};

  s.variables[1] = 300;
  s.variables[2] = -5;
  Examine("  tint var[1], var[2], 128, 0\n  weather 2\n  end\n");
  // The components are clamped to 0..255 and packed with the first one highest: 300 becomes FF, -5
  // becomes 00, 128 is 80, and the last 0 is 00.
  EXPECT_EQ(f.tint, 0xFF008000u);
  EXPECT_EQ(f.weatherKind, 2);
  EXPECT_NE(f.particles, nullptr);
}

// ---------------------------------------------------------------------------
// Battles.

TEST_F(CommandTest, BattleSetsTheNextBattleUpAndWaits) {
  s.variables[1] = 37;
  s.variables[2] = 3;
  Prepare = [&] { f.ButtonDown(BTN_UP); };
  Examine("  battle 1, 2, 0, var[1], var[2]\n  set var[3], 1\n  end\n");
  // The script's enemy numbers are stored with 100 added, so 0 is a real enemy, number 100.
  EXPECT_EQ(s.enemyIds[0], 101);
  EXPECT_EQ(s.enemyIds[1], 102);
  EXPECT_EQ(s.enemyIds[2], 100);
  EXPECT_EQ(s.nextMode, MODE_BATTLE);
  // One argument carries both values: 37 / 32 = 1 is the kind and the remainder 5 is the
  // condition.
  EXPECT_EQ(s.battleKind, 1);
  EXPECT_EQ(s.battleCondition, 5);
  EXPECT_EQ(s.battlefieldId, 3);
  EXPECT_EQ(s.transitionCounter, 1);
  EXPECT_EQ(s.transitionKind, 1);
  EXPECT_EQ(f.heldDir, -1);
  int stops = 0;
  for (const testutil::SoundCall& c : testutil::SoundCalls())
    if (c.op == testutil::SoundCall::kStop && c.channel < 8) ++stops;
  // Channels 0 to 7 are counted, with one stop expected on each; stops on higher channels are left
  // out of the count.
  EXPECT_EQ(stops, 8) << "the music stops";
  EXPECT_EQ(Var(3), 0);
  EXPECT_EQ(QueueOf(f), (Pairs{{0, 1}})) << "the script resumes after the battle";
}

TEST_F(CommandTest, BattleConditionComesFromTheFieldWhenTheScriptNamesNone) {
  struct Case {
    int cond;
    int weather;
    double radius;
    int location;
    int field;
    int kind;
    int condition;
  };
  // A remainder of 0 after dividing by 32 leaves the condition to the field: 32 gives kind 1 and a
  // derived condition, while 67 is 2 * 32 + 3 and keeps its 3. Darkness (radius above 0) wins over
  // weather and location: radius 50 gives 4 with weather 3 and also at location 38. Radius 0 does
  // not count as dark. A negative number acts like 0, so -5 with weather 1 gives kind 0, condition
  // 2.
  const Case cases[] = {
      {0, 0, -1, -1, 3, 0, 0},   {0, 3, -1, -1, 3, 0, 2},   {0, 3, 50, -1, 3, 0, 4},
      {0, 0, 0, -1, 3, 0, 0},    {32, 2, -1, 14, 3, 1, 5},  {0, 0, -1, 17, 3, 0, 5},
      {0, 0, -1, 28, 3, 0, 7},   {0, 0, -1, 34, 3, 0, 8},   {0, 0, -1, 38, 14, 0, 9},
      {0, 0, 50, 38, 3, 0, 4},   {0, 4, -1, 28, 12, 0, 6},  {67, 1, -1, 28, 12, 2, 3},
      {-5, 1, -1, -1, 3, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "cond " << c.cond << " weather " << c.weather << " radius " << c.radius
                                    << " location " << c.location << " field " << c.field);
    s.variables[1] = c.cond;
    s.variables[2] = c.field;
    s.location = c.location;
    // The battle of the case before has left its transition running at 1.
    s.transitionCounter = 0;
    Prepare = [&] {
      f.weatherKind = c.weather;
      f.spotlightRadius = c.radius;
    };
    Examine("  battle 1, 1, 1, var[1], var[2]\n  end\n");
    EXPECT_EQ(s.battleKind, c.kind);
    EXPECT_EQ(s.battleCondition, c.condition);
  }
}

}  // namespace
