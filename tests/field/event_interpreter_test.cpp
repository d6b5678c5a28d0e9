// The interpreter: triggers and the pending-event queue, waits counted in field
// iterations, jumps, conditions, choices and scripts that start a transition.
#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "tests/field/event_fixture.h"

namespace {

using eventtest::EventTest;
using eventtest::T;
using eventtest::U8;
using eventtest::VarWord;
using fieldtest::QueueOf;
using Pairs = std::vector<std::pair<int, int>>;

class InterpreterTest : public EventTest {};

TEST_F(InterpreterTest, TriggerQueuesItsFirstPairAndTheLoadTriggerRunsInTheLoadsFirstUpdate) {
  // Two pairs for trigger 0 (only the first counts) and one for 200 naming a
  // command past the end of the list.
  RunWords({0, 1, 0, 0, 200, 50, T,
            3, VarWord(1), 1, T,  // 0: set var[1], 1
            0, T,             // 1: end
            3, VarWord(1), 2, T,  // 2: set var[1], 2
            0, T});
  EXPECT_EQ(Var(1), 0) << "command 1 ends at once";
  EXPECT_EQ(f.queue, nullptr);
  EXPECT_EQ(f.commandIndex, -1);

  EXPECT_TRUE(f.FireTrigger(200));
  EXPECT_FALSE(f.FireTrigger(201));
  EXPECT_EQ(QueueOf(f), (Pairs{{0, 50}}));
  f.Update();  // seeking past the last record runs nothing
  EXPECT_EQ(f.queue, nullptr);
  EXPECT_EQ(f.commandIndex, -1);
}

TEST_F(InterpreterTest, WaitsCountIterationsAlsoAtHighSpeed) {
  // wait 61 is 120 iterations; at high speed a frame runs 2, 4 or 8 of them.
  const std::string script = U8(u8R"(
on load start
start:
  set var[1], 1
  wait 61
  set var[1], 2
  end
)");
  struct Case {
    bool hiSpeed;
    int rate;
    int frames;
  };
  // Rates outside the settings' 0..2 come from a damaged file: the formula, kept
  // within the settings' x2 to x8.
  for (const Case c : {Case{false, 0, 120}, Case{true, 0, 60}, Case{true, 1, 30}, Case{true, 2, 15},
                       Case{true, 3, 15}, Case{true, INT_MAX, 15}, Case{true, -1, 60}, Case{true, -5, 60},
                       Case{true, INT_MIN, 60}, Case{false, 7, 120}}) {
    SCOPED_TRACE(testing::Message() << "rate " << c.rate << (c.hiSpeed ? " fast" : " normal"));
    f.hiSpeed = c.hiSpeed;
    s.hiSpeedRate = c.rate;
    s.variables[1] = 0;
    Run(script);
    EXPECT_EQ(Var(1), 1);
    w.Updates(c.frames - 1);
    EXPECT_EQ(Var(1), 1);
    f.Update();
    EXPECT_EQ(Var(1), 2);
  }
}

TEST_F(InterpreterTest, ContinuationWithoutDelayRunsInTheSameStepBehindEarlierEntries) {
  Run(U8(u8R"(
on load start
start:
  fork a
  fork b
  end
a:
  set var[1], var[1] * 10 + 1
  wait 1
  set var[1], var[1] * 10 + 3
  wait 1
  set var[1], var[1] * 10 + 4
  end
b:
  set var[1], var[1] * 10 + 2
  end
)"));
  EXPECT_EQ(Var(1), 1234) << "also a continuation queued by the last entry runs";
  EXPECT_EQ(f.queue, nullptr);
}

TEST_F(InterpreterTest, IterationTriggersRunAtTheNextStepInFiringOrder) {
  Run(U8(u8R"(
on frame every
on interval thirty
every:
  set var[1], var[1] * 10 + 1
  end
thirty:
  set var[1], var[1] * 10 + 2
  end
)"));
  // The load's iteration fired both after its pending-events step.
  EXPECT_EQ(Var(1), 0);
  f.Update();
  EXPECT_EQ(Var(1), 12);
  f.Update();
  EXPECT_EQ(Var(1), 121) << "trigger 2 fires at iterations 1, 31, 61, ...";
}

TEST_F(InterpreterTest, KeyWaitTakesTheKeyOnlyOnceTheNextPromptShows) {
  Run(U8(u8R"(
on load start
start:
  lock talk
  wait key
  set var[1], 1
  end
)"));
  // One iteration of the wait has passed in the load's update.
  w.Updates(4);
  f.ButtonDown(BTN_C);  // 5 iterations in: too early
  w.Updates(13);
  EXPECT_FALSE(f.nextPrompt);
  f.ButtonDown(BTN_C);  // 18 iterations in: still too early
  f.Update();
  EXPECT_EQ(Var(1), 0);
  EXPECT_TRUE(f.nextPrompt) << "19 iterations";
  f.ButtonDown(BTN_C);
  EXPECT_EQ(Var(1), 0) << "the key only releases the wait";
  f.Update();
  EXPECT_EQ(Var(1), 1);
  EXPECT_FALSE(f.nextPrompt);
  EXPECT_FALSE(Waiting());
}

TEST_F(InterpreterTest, JumpsLoopsAndTheEndsOfAScript) {
  Run(U8(u8R"(
on load start
start:
  set var[1], 0
loop:
  set var[1], var[1] + 1
  jump_if loop, var[1], 5, lt, true
  goto skip
  set var[2], 9
skip:
  set var[3], 1
  end
)"));
  EXPECT_EQ(Var(1), 5);
  EXPECT_EQ(Var(2), 0);
  EXPECT_EQ(Var(3), 1);

  // A jump past the last record, a negative target and an opcode without a
  // handler (8, whose trailing words are skipped) each stop the script.
  for (int32_t first : {1, 2, 3}) {
    SCOPED_TRACE(first);
    s.variables[4] = 0;
    RunWords({0, first, T,
              3, VarWord(4), 1, T,      // 0: set var[4], 1 (runs only when reached)
              1, 99, T,             // 1: goto 99
              1, -1, T,             // 2: goto -1
              8, 0, 0, 5, T,        // 3: no such command
              3, VarWord(4), 1, T});    // 4
    EXPECT_EQ(Var(4), 0);
    EXPECT_EQ(f.commandIndex, -1);
    EXPECT_EQ(f.queue, nullptr);
  }
}

TEST_F(InterpreterTest, LoopThatNeverWaitsLooksForAMissingSpriteOnceAMap) {
  // Thousands of commands an update, each naming a sprite that is not there:
  // the file is looked for once, so a sprite that turns up later shows only
  // after the next map load, and the loop still gives the frame back.
  FreeTextureCache();
  const std::string sprite = "data\\character\\mapcharacter50";
  Run(U8(u8R"(
on load start
start:
  set var[1], var[1] + 1
  char_init 3, 4, 4, up, 50, 0, 2, solid, normal
  goto start
)"));
  const int firstStep = Var(1);
  EXPECT_GT(firstStep, 100);
  EXPECT_EQ(f.chars[3].texture.GetTexture(), nullptr);

  w.WritePicture(sprite, 32, 32);
  f.Update();
  EXPECT_GT(Var(1), firstStep) << "the loop goes on a step at a time";
  EXPECT_EQ(f.chars[3].texture.GetTexture(), nullptr) << "not looked for again";

  w.Load(1, 5, 5);
  EXPECT_NE(f.chars[3].texture.GetTexture(), nullptr) << "found after the map load";
  FreeTextureCache();
}

TEST_F(InterpreterTest, ConditionalJumpComparesSignedValuesWithTheSense) {
  struct Case {
    const char* a;
    const char* b;
    const char* cmp;
    const char* sense;
    bool jumps;
  };
  const Case cases[] = {
      {"3", "5", "lt", "true", true},   {"5", "3", "lt", "true", false},  {"5", "5", "lt", "true", false},
      {"5", "3", "gt", "true", true},   {"0 - 5", "3", "gt", "true", false}, {"4", "4", "eq", "true", true},
      {"4", "5", "eq", "false", true},  {"4", "4", "eq", "false", false}, {"0 - 5", "3", "lt", "false", false},
      {"3", "5", "gt", "false", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " " << c.cmp << " " << c.b << " " << c.sense);
    s.variables[1] = 0;
    Run("on load start\nstart:\n  jump_if yes, " + std::string(c.a) + ", " + c.b + ", " + c.cmp + ", " + c.sense +
        "\n  set var[1], 1\n  end\nyes:\n  set var[1], 2\n  end\n");
    EXPECT_EQ(Var(1), c.jumps ? 2 : 1);
  }
}

TEST_F(InterpreterTest, UnknownComparisonGoesOnWithoutJumping) {
  // Comparison code 5 is no comparison: the script neither jumps nor stalls.
  RunWords({0, 0, T,
            4, 2, 1, 1, 5, 1, T,  // 0: jump_if 2, 1, 1, <5>, true
            3, VarWord(1), 1, T,      // 1
            0, T,                 // 2
            3, VarWord(1), 2, T});
  EXPECT_EQ(Var(1), 1);
  EXPECT_EQ(f.commandIndex, -1);
}

TEST_F(InterpreterTest, CharacterInRectangleTakesCornersInAnyOrder) {
  struct Case {
    const char* rect;
    const char* sense;
    bool jumps;
  };
  const Case cases[] = {
      {"4, 6, 4, 6", "true", true},  {"6, 9, 3, 6", "true", true},   {"5, 6, 9, 9", "true", false},
      {"3, 7, 4, 7", "true", false}, {"5, 6, 9, 9", "false", true},  {"4, 3, 4, 6", "false", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rect);
    s.variables[1] = 0;
    Run("on load start\nstart:\n  char_init 3, 4, 6, down, 1, 0, 2, solid, normal\n"
        "  jump_if_in_rect yes, 3, " + std::string(c.rect) + ", " + c.sense +
        "\n  set var[1], 1\n  end\nyes:\n  set var[1], 2\n  end\n");
    EXPECT_EQ(Var(1), c.jumps ? 2 : 1);
  }
  // The character index is clamped: 150 is character 99, -3 the player on (5, 5).
  for (auto [c, jumps] : {std::pair{150, false}, std::pair{-3, true}}) {
    SCOPED_TRACE(c);
    s.variables[1] = 0;
    f.chars[99].Reset();
    std::vector<int32_t> words = {0, 0, T, 5, 3};
    if (c >= 0)
      words.push_back(c);
    else
      words.insert(words.end(), {0, eventtest::kSub, -c});
    words.insert(words.end(), {5, 5, 5, 5, 1, T,          // 0: jump_if_in_rect 3, c, 5, 5, 5, 5, true
                               3, VarWord(1), 1, T, 0, T,     // 1, 2
                               3, VarWord(1), 2, T, 0, T});   // 3, 4
    RunWords(words);
    EXPECT_EQ(Var(1), jumps ? 2 : 1);
  }
}

TEST_F(InterpreterTest, ChoiceAnsweredEitherWay) {
  struct Case {
    const char* jumping;  // which line jumps
    bool moveDown;        // the cursor goes to the second line first
    int result;           // 2: jumped, 1: went on
    int closingEffect;
  };
  const Case cases[] = {
      {"first", false, 2, 0},
      {"first", true, 1, 1},
      {"second", false, 1, 0},
      {"second", true, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.jumping << (c.moveDown ? " down" : ""));
    s.variables[1] = 0;
    Run("on load start\nstart:\n  lock talk\n  choice yes, 100, 120, \"Go\", \"Stay\", " + std::string(c.jumping) +
        "\n  set var[1], 1\n  end\nyes:\n  set var[1], 2\n  end\n");
    ASSERT_NE(f.choiceNode, nullptr);
    EXPECT_STREQ(f.choiceLine1, "Go");
    EXPECT_STREQ(f.choiceLine2, "Stay");
    EXPECT_EQ(f.choiceX, 100);
    EXPECT_EQ(f.choiceY, 120);
    EXPECT_EQ(f.choiceCursor, 0);
    // The box waits however long it takes; keys other than the answer do nothing.
    w.Updates(40);
    f.ButtonDown(BTN_Z);
    f.Update();
    EXPECT_EQ(Var(1), 0);
    ASSERT_NE(f.choiceNode, nullptr);

    testutil::ClearSoundCalls();
    if (c.moveDown) f.ButtonDown(BTN_DOWN);
    f.ButtonDown(BTN_C);
    EXPECT_EQ(f.choiceNode, nullptr);
    f.Update();
    EXPECT_EQ(Var(1), c.result);
    std::vector<int> effects = eventtest::EffectsPlayed();
    ASSERT_FALSE(effects.empty());
    EXPECT_EQ(effects.back(), c.closingEffect);
  }
}

TEST_F(InterpreterTest, ScriptLoopingWithoutAWaitYieldsToTheNextStep) {
  Run(U8(u8R"(
on load start
start:
  set var[1], var[1] + 1
  goto start
)"));
  const int first = Var(1);
  EXPECT_GT(first, 0);
  f.Update();
  EXPECT_GT(Var(1), first) << "the loop goes on at the next step";

  // A script that forks itself without end also lets the update finish.
  Run(U8(u8R"(
on load start
start:
  set var[2], var[2] + 1
  fork start
  end
)"));
  EXPECT_GT(Var(2), 0);
  const int forks = Var(2);
  f.Update();
  EXPECT_GT(Var(2), forks);
}

// A script that loops without waiting spends each step's commands, yet the other
// scripts keep running: the ones due when it runs out start at the next step,
// ahead of its continuation.
TEST_F(InterpreterTest, ScriptsBesideALoopWithoutAWaitKeepRunning) {
  Run(U8(u8R"(
on load spin
on frame each
on interval every30
spin:
  set var[3], var[3] + 1
  goto spin
each:
  set var[1], var[1] + 1
  end
every30:
  set var[2], var[2] + 1
  end
)"));
  for (int u = 0; u < 360; ++u) f.Update();
  EXPECT_EQ(Var(2), 12) << "trigger 2 fired at iterations 1, 31, ..., 331";
  EXPECT_GE(Var(1), 358) << "the every-iteration script ran nearly every step";
  // Two commands a turn of the loop, out of the frame's command budget.
  EXPECT_GT(Var(3), 360 * CField::kScriptCommandsPerFrame / 2 * 9 / 10) << "the loop still runs most of each step";
  EXPECT_TRUE(Waiting());
}

TEST_F(InterpreterTest, TransitionEndsTheUpdateAndTheRestOfTheQueueWaits) {
  Run(U8(u8R"(
on load start
start:
  fork other
  change_map 2, 3, 4
  set var[1], 1
other:
  set var[2], 1
  end
)"));
  EXPECT_EQ(s.transitionCounter, 1);
  EXPECT_EQ(Var(1), 0) << "the map change ends its script";
  EXPECT_EQ(Var(2), 0) << "the forked script waits for the next update";
  EXPECT_EQ(QueueOf(f), (Pairs{{0, 3}}));
  EXPECT_EQ(f.frameCounter, 0) << "the load's update ended at its pending-events step";
}

}  // namespace
