/*
 * Checks the scripts that play the game: their text must become the right list of steps, and their
 * conditions must read the running game correctly. The parsing tests hand text to ParseReplay, or
 * write files to a temporary directory for LoadReplay, then look at the steps by index, with the
 * start step at 0, or at the error text. The condition tests get their conditions through the same
 * parser, set fields of gGame by hand and ask Holds and Actual about them. gGame is global, so
 * what a test changes there has to be put back before the next one runs.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/common/fixtures.h"
#include "battle/battle.h"
#include "battle/battle_menus.h"
#include "battle/battle_unit.h"
#include "core/game.h"
#include "framework/framework.h"
#include "tools/play/conditions.h"
#include "tools/play/replay.h"

namespace {

using play::CondKind;
using play::Op;
using play::Replay;
using play::StepKind;

// The keys a replay presses reach the game as the buttons their names say.
TEST(ReplayKeys, EveryKeyNameMakesItsButton) {
  for (const play::KeyName& k : play::KeyNames()) {
    EXPECT_EQ(KeyDownButton(k.virtualKey), k.button) << k.name;
    // Comparing addresses demands that FindKey return the entry inside the list KeyNames hands
    // out, not a copy. It also keeps the names unique, since one lookup cannot return two entries
    // of the same name.
    EXPECT_EQ(play::FindKey(k.name), &k);
  }
  EXPECT_EQ(play::FindKey("enter"), nullptr);
}

TEST(ReplayParse, StepsWithTheirArguments) {
  Replay r;
  std::string error;
  ASSERT_TRUE(play::ParseReplay("seed 42\n"
                                "start new female ユウキ  # a comment\n"
                                "\n"
                                "press c 3\n"
                                "hold right 40\n"
                                "walk down 2\n"
                                "wait_for map 1 timeout 50\n"
                                "next 2\n"
                                "check var 3 >= 2\n"
                                "shot a.png\n",
                                "t.replay", &r, &error))
      << error;
  // The seed line is a setting of the whole replay and makes no step, so nine written instructions
  // leave eight steps.
  EXPECT_EQ(r.seed, 42u);
  EXPECT_TRUE(r.seedGiven);
  ASSERT_EQ(r.steps.size(), 8u);
  EXPECT_EQ(r.steps[0].start, play::StartKind::kNewGame);
  EXPECT_FALSE(r.steps[0].male);
  EXPECT_EQ(r.steps[0].name, "ユウキ");
  // The kept text ends before the comment and the blanks in front of it.
  EXPECT_EQ(r.steps[0].text, "start new female ユウキ");
  EXPECT_EQ(r.steps[1].kind, StepKind::kPress);
  EXPECT_EQ(r.steps[1].button, BTN_C);
  EXPECT_EQ(r.steps[1].count, 3);
  EXPECT_EQ(r.steps[1].line, 4);
  // The same count field holds presses for press, frames for hold and repeats for next.
  EXPECT_EQ(r.steps[2].count, 40);
  EXPECT_EQ(r.steps[3].kind, StepKind::kWalk);
  EXPECT_GT(r.steps[3].timeout, 0);  // a walk always ends
  EXPECT_EQ(r.steps[4].timeout, 50);
  EXPECT_EQ(r.steps[4].cond.kind, CondKind::kMap);
  EXPECT_EQ(r.steps[5].count, 2);
  // Without a timeout of its own a next step gets the default, while the wait_for above keeps its
  // 50.
  EXPECT_EQ(r.steps[5].timeout, play::kDefaultTimeout);
  // In "var 3 >= 2" the first number picks the variable and the second is the value it is compared
  // with.
  EXPECT_EQ(r.steps[6].cond.index, 3);
  EXPECT_EQ(r.steps[6].cond.op, Op::kGe);
  EXPECT_EQ(r.steps[6].cond.value, 2);
}

// Every fault is reported with the file and line it is on.
TEST(ReplayParse, FaultsNameTheirLine) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"press c\n", "t.replay:1: a replay begins with a start step"},
      {"start title\nstart title\n", "t.replay:2: only the first step is a start"},
      {"start title\njump 3\n", "t.replay:2: unknown step 'jump'"},
      {"start title\npress enter\n", "t.replay:2: press KEY [N]"},
      {"start title\nhold c\n", "t.replay:2: hold KEY FRAMES"},
      {"start title\nwalk c 2\n", "t.replay:2: walk up|down|left|right"},
      {"start title\nwait_for map 1 timeout soon\n", "t.replay:2: timeout needs a positive number"},
      {"start title\ncheck money is 3\n", "t.replay:2: 'money' needs a value"},
      {"start title\ncheck mood happy\n", "t.replay:2: unknown condition 'mood'"},
      {"start title\ncheck window nowhere\n", "t.replay:2: 'window' needs a window name"},
      {"start title\ncheck free now\n", "t.replay:2: unexpected 'now' after the condition"},
      {"start title\nshot a.jpg\n", "t.replay:2: a picture is a .png or a .bmp file"},
      {"start save x.sav slot 9\n", "t.replay:1: the slot is 0 to 5"},
      {"start title\ninclude missing.replay\n", "t.replay:2: cannot read missing.replay"},
      {"start title\nend\n", "t.replay:2: end without an until"},
      {"start title\nuntil free\nwait 1\n", "t.replay:2: until without an end"},
      {"start title\nuntil free max 0\nend\n", "t.replay:2: max needs a positive number of rounds"},
      {"start title\nuntil\nend\n", "t.replay:2: a condition is missing"},
      {"start title\nuntil free\nend now\n", "t.replay:3: end takes nothing more"},
      {"start title\ncheck free or\n", "t.replay:2: a condition is missing"},
      {"start title\ncheck map or free\n", "t.replay:2: 'map' needs a value"},
  };
  for (const Case& c : cases) {
    Replay r;
    std::string error;
    EXPECT_FALSE(play::ParseReplay(c.text, "t.replay", &r, &error)) << c.text;
    // A substring is looked for, so the message may say more than the table does.
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.text << " gave: " << error;
  }
}

TEST(ReplayParse, IncludesAndDefinesCarryOver) {
  testutil::TempDir dir;
  // An included file has no start step of its own; the one in main.replay serves for both.
  const std::string chapter = "define GIFT 4\ncheck var GIFT = 1\nwait 2\n";
  dir.Write("story/chapter1.replay", std::vector<uint8_t>(chapter.begin(), chapter.end()));
  // The include names the file without its directory, so it is found beside main.replay in story.
  const std::string main = "start title\ninclude chapter1.replay\ncheck var GIFT > 0\n";
  dir.Write("story/main.replay", std::vector<uint8_t>(main.begin(), main.end()));
  Replay r;
  std::string error;
  ASSERT_TRUE(play::LoadReplay(dir.path() + "/story/main.replay", &r, &error)) << error;
  // Start, the chapter's check and wait, then main's check: neither the define nor the include is
  // a step.
  ASSERT_EQ(r.steps.size(), 4u);
  EXPECT_EQ(r.steps[1].cond.index, 4);
  EXPECT_NE(r.steps[1].file.find("chapter1.replay"), std::string::npos);
  EXPECT_EQ(r.steps[1].line, 2);
  EXPECT_EQ(r.steps[3].cond.index, 4);  // the define outlives its file
  EXPECT_NE(r.steps[3].file.find("main.replay"), std::string::npos);

  // An include of itself stops at the nesting limit instead of recursing forever.
  const std::string self = "start title\ninclude loop.replay\n";
  // loop.replay holds nothing but the include, so self.replay supplies the start step and the
  // nesting is the one fault left to find.
  const std::string loop = "include loop.replay\n";
  dir.Write("loop.replay", std::vector<uint8_t>(loop.begin(), loop.end()));
  dir.Write("self.replay", std::vector<uint8_t>(self.begin(), self.end()));
  EXPECT_FALSE(play::LoadReplay(dir.path() + "/self.replay", &r, &error));
  EXPECT_NE(error.find("includes nest too deep"), std::string::npos) << error;
}

// Each until knows its end and each end its until, nested loops included, so the runner
// can jump both ways; the round limit is the loop's own or the default.
TEST(ReplayParse, LoopsPairWithTheirEnds) {
  Replay r;
  std::string error;
  ASSERT_TRUE(play::ParseReplay("start title\n"
                                "until map 2 max 7\n"  // 1
                                "  press c\n"          // 2
                                "  until free\n"       // 3
                                "    wait 1\n"         // 4
                                "  end\n"              // 5
                                "end\n"                // 6
                                "until prompt\n"       // 7
                                "end\n",               // 8
                                "t.replay", &r, &error))
      << error;
  // The numbers beside the text are step indexes. Each end is a step too, which gives a jump
  // something to point at.
  ASSERT_EQ(r.steps.size(), 9u);
  struct Pair {
    // The end at 5 closes the until at 3, the latest one still open, which leaves the end at 6 for
    // the until at 1.
    size_t until, end;
  } pairs[] = {{1, 6}, {3, 5}, {7, 8}};
  for (const Pair& p : pairs) {
    EXPECT_EQ(r.steps[p.until].kind, StepKind::kUntil) << p.until;
    EXPECT_EQ(r.steps[p.end].kind, StepKind::kEnd) << p.end;
    EXPECT_EQ(r.steps[p.until].jump, int(p.end)) << p.until;
    EXPECT_EQ(r.steps[p.end].jump, int(p.until)) << p.end;
  }
  // For an until the count is its limit of rounds, given here by max 7.
  EXPECT_EQ(r.steps[1].count, 7);
  EXPECT_EQ(r.steps[1].cond.kind, CondKind::kMap);
  EXPECT_EQ(r.steps[3].count, play::kDefaultRounds);
}

// A loop opened in a file ends in it: an included file can neither close the includer's
// loop nor leave one of its own open.
TEST(ReplayParse, LoopsDoNotCrossIncludes) {
  testutil::TempDir dir;
  auto write = [&](const char* name, const std::string& text) {
    dir.Write(name, std::vector<uint8_t>(text.begin(), text.end()));
  };
  // This body opens and closes its own loop, so it may be included inside another one.
  write("body.replay", "until free max 3\n  press c\nend\n");
  write("closer.replay", "end\n");
  write("opener.replay", "until free\n");
  write("good.replay", "start title\nuntil map 1\n  include body.replay\nend\n");
  write("closes.replay", "start title\nuntil map 1\n  include closer.replay\nend\n");
  write("opens.replay", "start title\ninclude opener.replay\nend\n");
  Replay r;
  std::string error;
  ASSERT_TRUE(play::LoadReplay(dir.path() + "/good.replay", &r, &error)) << error;
  ASSERT_EQ(r.steps.size(), 6u);
  // Jumps index the joined list, not the lines of a file: start 0, outer until 1, then the body's
  // until 2, press 3 and end 4, and the outer end 5.
  EXPECT_EQ(r.steps[1].jump, 5);  // the outer loop skips over the included one
  EXPECT_EQ(r.steps[2].jump, 4);
  EXPECT_NE(r.steps[2].file.find("body.replay"), std::string::npos);

  EXPECT_FALSE(play::LoadReplay(dir.path() + "/closes.replay", &r, &error));
  EXPECT_NE(error.find("closer.replay:1: end without an until"), std::string::npos) << error;
  EXPECT_FALSE(play::LoadReplay(dir.path() + "/opens.replay", &r, &error));
  EXPECT_NE(error.find("opener.replay:1: until without an end"), std::string::npos) << error;
  // One load reports both faults: reading goes on after the first, and the until left open in
  // opener.replay is not there for the includer's end to close.
  EXPECT_NE(error.find("opens.replay:3: end without an until"), std::string::npos) << error;
}

// Conditions read the global game; the test sets the fields they read and puts them back.
class ConditionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    money_ = gGame.state.money;
    var_ = gGame.state.variables[7];
    top_ = gGame.state.topWindow;
  }
  void TearDown() override {
    // The framework calls this even when an assertion has cut the test short, so a failure does
    // not leak its values into later tests.
    gGame.state.money = money_;
    gGame.state.variables[7] = var_;
    gGame.state.topWindow = top_;
  }
  // Wraps the condition in the smallest replay that parses, a start and a check, and takes the
  // condition from step 1. ASSERT_TRUE cannot be used in a function that returns a value, so a
  // failed parse is recorded and an empty condition returned instead of indexing a step that is
  // not there.
  static play::Condition Parse(const std::string& text) {
    Replay r;
    std::string error;
    EXPECT_TRUE(play::ParseReplay("start title\ncheck " + text + "\n", "t", &r, &error)) << error;
    return r.steps.size() == 2 ? r.steps[1].cond : play::Condition{};
  }
  int money_ = 0, var_ = 0;
  CWindow* top_ = nullptr;
};

TEST_F(ConditionTest, ComparisonsAndWhatTheGameHolds) {
  gGame.state.money = 80;
  gGame.state.variables[7] = 3;
  struct Case {
    const char* cond;
    // A value without an operator means equality. "not" covers just the term after it: with money
    // 80 and variable 7 at 3, "not money 80 or var 7 = 3 or money 2" is false or true or false, so
    // it holds.
    bool holds;
  } cases[] = {
      {"money 80", true},   {"money = 79", false}, {"money != 79", true}, {"money < 80", false},
      {"money <= 80", true}, {"money > 79", true},  {"money >= 81", false}, {"var 7 = 3", true},
      {"not var 7 = 3", false}, {"var 7 > 3", false},
      {"money 1 or var 7 = 3", true}, {"money 1 or not money 80", false},
      {"not money 80 or var 7 = 3 or money 2", true},
  };
  for (const Case& c : cases) EXPECT_EQ(play::Holds(Parse(c.cond)), c.holds) << c.cond;
  // Actual tells what the game has, not what was wanted, and joins the alternatives of an "or"
  // with semicolons.
  EXPECT_EQ(play::Actual(Parse("money = 100")), "money is 80");
  EXPECT_EQ(play::Actual(Parse("var 7 = 1")), "var 7 is 3");
  EXPECT_EQ(play::Actual(Parse("money 1 or var 7 = 1")), "money is 80; var 7 is 3");
}

TEST_F(ConditionTest, WindowOnTopByName) {
  CWindow title, names;
  title.type = WND_START_MENU;
  names.type = WND_NAME_ENTRY;
  // Open windows form a chain through previous, from the top one down, and "windows" counts its
  // length: names, then title, makes 2.
  names.previous = &title;
  gGame.state.topWindow = &names;
  EXPECT_TRUE(play::Holds(Parse("window name_entry")));
  // The title window is open but lies under the name entry, and "window" looks at the top one
  // alone.
  EXPECT_FALSE(play::Holds(Parse("window title")));
  EXPECT_TRUE(play::Holds(Parse("windows = 2")));
  EXPECT_FALSE(play::Holds(Parse("window none")));
  EXPECT_EQ(play::Actual(Parse("window title")), "window on top is name_entry");
  EXPECT_FALSE(play::FieldFree());  // a window is open
  gGame.state.topWindow = nullptr;
  EXPECT_TRUE(play::Holds(Parse("window none")));
}

// can_pay reads the member choosing its action: C on an entry its gauge cannot pay is
// refused, so a fight loop must see that before it presses C.
TEST_F(ConditionTest, CanPayTheActionUnderTheCursor) {
  int costly = -1;
  // Takes the first action with a cost from the game's own table, so no particular id is assumed.
  // Id 0 is left out because it serves below as the action that does nothing.
  for (int id = 1; id < kSkillCount && costly < 0; ++id)
    if (ActionRecord(id).gaugeCost > 0) costly = id;
  // This assertion leaves the test at once on failure, so it stands before the first change to the
  // battle. Everything after it uses EXPECT, which lets the test reach the lines at the end that
  // put the battle back.
  ASSERT_GT(costly, 0);
  const int cost = ActionRecord(costly).gaugeCost;
  CBattle& b = gGame.battle;
  const int mode = gGame.mode, phase = b.phase, cursor = b.menuCursor, count = b.menuCount;
  const int code0 = b.menuCodes[0], code1 = b.menuCodes[1];
  CBattleUnit* const onStage = b.stage[1];
  const int hp = b.party[1].hp, gauge = b.party[1].gauge;

  gGame.mode = MODE_BATTLE;
  // The phase counts members from 1 and the stage from 0, so PHASE_ACTIONS + 2 is the turn of the
  // unit in stage[1].
  b.stage[1] = &b.party[1];
  b.party[1].hp = 10;
  b.menuCount = 2;
  // A menu code carries the action id in steps of 16 above MENU_ACTION: id 5 would add 80, and id
  // 0 adds nothing.
  b.menuCodes[0] = MENU_ACTION + 16 * costly;
  b.menuCodes[1] = MENU_ACTION;  // なにもしない
  struct Case {
    int phase, cursor, gauge;
    // The first two rows sit on either side of the limit: one point short is refused, the exact
    // cost is enough. The last two leave the cursor on the costly entry with an empty gauge, so
    // the phase alone makes them hold.
    bool holds;
  } cases[] = {
      {PHASE_ACTIONS + 2, 0, cost - 1, false},  // the second member cannot pay
      {PHASE_ACTIONS + 2, 0, cost, true},
      {PHASE_ACTIONS + 2, 1, 0, true},          // doing nothing costs nothing
      {PHASE_TARGETS + 2, 0, 0, true},          // not choosing an action
      {PHASE_FIGHT, 0, 0, true},
  };
  for (const Case& c : cases) {
    b.phase = c.phase;
    b.menuCursor = c.cursor;
    b.party[1].gauge = c.gauge;
    EXPECT_EQ(play::Holds(Parse("can_pay")), c.holds) << c.phase << " " << c.cursor << " " << c.gauge;
  }
  // The last row left the phase at the fight, where no cost is looked at, so the choosing phase is
  // set again.
  b.phase = PHASE_ACTIONS + 2;
  b.menuCursor = 0;
  b.party[1].gauge = 0;
  EXPECT_EQ(play::Actual(Parse("can_pay")), "gauge 0, the action costs " + std::to_string(cost));
  // Phase, menu and cursor still describe a choice here; the mode alone makes the condition false.
  gGame.mode = MODE_FIELD;
  EXPECT_FALSE(play::Holds(Parse("can_pay")));  // no battle

  gGame.mode = mode;
  b.phase = phase;
  b.menuCursor = cursor;
  b.menuCount = count;
  b.menuCodes[0] = code0;
  b.menuCodes[1] = code1;
  b.stage[1] = onStage;
  b.party[1].hp = hp;
  b.party[1].gauge = gauge;
}

}  // namespace
