// The scene's unit addressing, ticks per frame, speed and confirm buttons, the fight's
// per-tick tests, the turn end's outcomes and the rest before the victory poses.
#include <string>

#include "battle/hit_rules.h"
#include "tests/battle/scene_fixture.h"

namespace {

using scenetest::SceneTest;

// Ability numbers passed to SetSkill below; the level given with them matters too, as the blood
// curse test shows.
constexpr int kAbilityBloodCurse = 200;
constexpr int kAbilityNoPresence = 211;

// GetUnit takes several ranges of slot numbers: 0..2 are the stage, 3..5 the enemies, 8 and up the
// living bench members in party order, 16..23 the party by index and 24..26 the enemies by index.
// With party 2 and 0 on stage and party 1 fallen, slot 8 is party 3, slot 9 is party 4 and slot 10
// finds nobody. The ranges from 16 up ignore HP, so 17 still gives the fallen member and 25 the
// dead enemy that slot 4 refuses.
TEST_F(SceneTest, UnitSlotsAddressStageEnemiesBenchAndEveryUnit) {
  EmptyBattle(PHASE_TURN_MENU);
  for (int i = 0; i < 5; ++i) Member(i, 100, 40 * i, false);
  b->party[1].hp = 0;  // fallen, on the bench
  b->stage[0] = &b->party[2];
  b->stage[1] = &b->party[0];
  Enemy(0, 400, 100);
  Enemy(1, 400, 200).hp = 0;
  Enemy(2, 400, 300);

  struct Case {
    int slot;
    CBattleUnit* unit;
  } cases[] = {
      {0, &b->party[2]},   {1, &b->party[0]},   {2, nullptr},        {3, &b->enemies[0]}, {4, nullptr},
      {5, &b->enemies[2]}, {6, nullptr},        {7, nullptr},        {8, &b->party[3]},   {9, &b->party[4]},
      {10, nullptr},       {16, &b->party[0]},  {17, &b->party[1]},  {23, &b->party[7]},  {24, &b->enemies[0]},
      {25, &b->enemies[1]}, {26, &b->enemies[2]}, {27, nullptr},     {-1, nullptr},
  };
  for (const Case& c : cases) EXPECT_EQ(b->GetUnit(c.slot), c.unit) << "slot " << c.slot;

  EXPECT_EQ(b->SlotOfUnit(&b->party[0]), 1);
  EXPECT_EQ(b->SlotOfUnit(&b->enemies[1]), 4);  // HP is not looked at
  EXPECT_EQ(b->SlotOfUnit(&b->party[3]), -1);
  EXPECT_EQ(b->SlotOfUnit(nullptr), -1);

  // A stage member that falls is taken off the stage by the first look at its slot.
  b->party[2].hp = 0;
  EXPECT_EQ(b->GetUnit(0), nullptr);
  // GetUnit itself cleared the pointer, so a mere lookup changes the stage. That is why HP given
  // back on the next line does not return the unit to slot 0: it counts as bench from here on.
  EXPECT_EQ(b->stage[0], nullptr);
  b->party[2].hp = 50;
  EXPECT_EQ(b->GetUnit(0), nullptr);
  EXPECT_EQ(b->GetUnit(8), &b->party[2]);  // now the first living bench member
}

TEST_F(SceneTest, HighlightsAndStagePlacement) {
  EmptyBattle(PHASE_TURN_MENU);
  struct Case {
    int slot;
    uint8_t flags[6];
  } cases[] = {
      {0, {1, 0, 0, 0, 0, 0}}, {4, {0, 0, 0, 0, 1, 0}}, {6, {1, 1, 1, 0, 0, 0}},
      {7, {0, 0, 0, 1, 1, 1}}, {8, {0, 0, 0, 0, 0, 0}}, {-1, {0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    // Leaves a flag set on purpose, so that each case also proves that SetHighlight clears the
    // earlier choice. Slots 6 and 7 mark a whole side here, though GetUnit finds no unit under
    // them.
    b->SetHighlight(3);
    b->SetHighlight(c.slot);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(b->highlight[i], c.flags[i]) << "slot " << c.slot << " flag " << i;
  }

  // Placing a unit clamps it into the box, releases its hold and sends it to its spot.
  b->formation = 2;
  // Starts far outside the box to the left and below, so both coordinates have to be clamped:
  // (-1000, 400) becomes (0, 320). The move point checked further down is a separate value, (38,
  // 20) for slot 1 of formation 2.
  CBattleUnit& u = Member(3, -1000, 400, false);
  u.SetHold(true);
  b->PutOnStage(&u, 1);
  EXPECT_EQ(b->stage[1], &u);
  EXPECT_EQ(u.GetX(), 0);
  EXPECT_EQ(u.GetY(), 320);
  EXPECT_FALSE(u.IsHeld());
  EXPECT_EQ(u.aiState, 16);
  EXPECT_EQ(u.MovePointX(), 288 - 250);
  EXPECT_EQ(u.MovePointY(), 20);
  b->PutOnStage(nullptr, 1);
  EXPECT_EQ(b->stage[1], nullptr);

  // A formation number a damaged save left outside 0..9 stands on formation 0's spots.
  b->formation = -1;
  b->PutOnStage(&u, 0);
  EXPECT_EQ(u.MovePointX(), 288 - 180);
  EXPECT_EQ(u.MovePointY(), 160);
}

TEST_F(SceneTest, TicksPerFrameFollowTheSpeedAndStopInConfirmMode) {
  // Index 0 is a filler, as the loop starts at speed 1. Ticks double from 1 at speed 1 to 16 at
  // speed 5; speed 6 gives 16 as well outside a fight.
  const int expected[7] = {0, 1, 2, 4, 8, 16, 16};
  for (int speed = 1; speed <= 6; ++speed) {
    EmptyBattle(PHASE_TURN_MENU);
    b->speed = speed;
    EXPECT_EQ(b->TicksPerFrame(), expected[speed]) << "speed " << speed;
    b->Update(s.get());
    EXPECT_EQ(b->ticks, expected[speed]) << "speed " << speed;
  }
  // A speed setting read as -1 from a short settings file runs one tick a frame,
  // and its speed message draws nothing.
  EmptyBattle(PHASE_TURN_MENU);
  b->speed = 0;
  // A running timer makes Draw deal with the speed message while the speed is 0, below the lowest
  // normal setting.
  b->speedMessageTimer = 5;
  b->Update(s.get());
  b->Draw();
  EXPECT_EQ(b->ticks, 1);

  EmptyBattle(PHASE_TURN_MENU);
  b->ShowLabel("x", "a", "b", 3, 100, 100, 0.0);
  // An index of 0 or more means confirm mode, and -1 means it is off. The label is shown first so
  // that the index points at an existing log entry.
  b->logIndex = 0;
  b->Update(s.get());
  EXPECT_EQ(b->ticks, 0);
  b->labels->FreeList();
  b->labels = nullptr;
}

// Speed stays within 1..5 in phase 2, while phase 32 also allows 6. In phase 1 the buttons do
// nothing. From phase 2 on, a press that meets a limit still restarts the message timer at 32.
TEST_F(SceneTest, SpeedButtonsKeepTheirLimitsByPhase) {
  struct Case {
    int phase, speed, button, expected;
  } cases[] = {
      {1, 2, BTN_RIGHT, 2},  {1, 2, BTN_LEFT, 2},  {2, 5, BTN_RIGHT, 5}, {2, 3, BTN_RIGHT, 4},
      {32, 5, BTN_RIGHT, 6}, {32, 6, BTN_RIGHT, 6}, {2, 1, BTN_LEFT, 1}, {64, 4, BTN_LEFT, 3},
  };
  for (const Case& c : cases) {
    EmptyBattle(c.phase);
    b->speed = c.speed;
    // A value the buttons do not set, so an untouched timer can be told from a restarted one.
    b->speedMessageTimer = -1;
    b->ButtonDown(c.button);
    EXPECT_EQ(b->speed, c.expected) << "phase " << c.phase << " speed " << c.speed;
    EXPECT_EQ(b->speedMessageTimer, c.phase >= 2 ? 32 : -1) << "phase " << c.phase;
  }
}

TEST_F(SceneTest, ConfirmModeWalksTheLogAndBlocksTheMenus) {
  EmptyBattle(PHASE_TURN_MENU);
  b->ButtonDown(BTN_SPACE);  // no log: confirm mode stays off
  EXPECT_EQ(b->logIndex, -1);
  for (int i = 0; i < 3; ++i) b->ShowLabel("x", "a", "b", 10 + i, 100 + 50 * i, 100, 0.0);
  b->ButtonDown(BTN_SPACE);
  EXPECT_EQ(b->logIndex, 2);  // the newest entry
  // Right steps towards older entries. With three labels the presses go 2, 1, 0 and then past the
  // end, back to 2.
  b->ButtonDown(BTN_RIGHT);
  EXPECT_EQ(b->logIndex, 1);
  b->ButtonDown(BTN_RIGHT);
  b->ButtonDown(BTN_RIGHT);
  EXPECT_EQ(b->logIndex, 2);  // below 0 wraps to the newest
  b->ButtonDown(BTN_LEFT);
  EXPECT_EQ(b->logIndex, 3);  // the draw wraps this to 0
  b->Draw();
  EXPECT_EQ(b->logIndex, 0);
  const int speed = b->speed;
  // C would normally confirm the menu entry under the cursor, so an unchanged phase shows that
  // confirm mode kept the press from the menu.
  b->ButtonDown(BTN_C);
  b->ButtonDown(BTN_DOWN);
  EXPECT_EQ(b->phase, PHASE_TURN_MENU);
  EXPECT_EQ(b->speed, speed);
  b->ButtonDown(BTN_X);
  ASSERT_NE(s->topWindow, nullptr);
  EXPECT_EQ(s->topWindow->type, WND_SKILL_DETAIL);
  // Space also leaves confirm mode. The detail window stays on the game state until the fixture's
  // TearDown closes it.
  b->ButtonDown(BTN_SPACE);
  EXPECT_EQ(b->logIndex, -1);
  b->labels->FreeList();
  b->labels = nullptr;
}

// Both sides hold still with an action they can pay for, so the turn runs to its limit.
class HeldFight : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    EmptyBattle(PHASE_FIGHT);
    // Member and Enemy return references into the battle's own arrays, so these pointers stay good
    // for the whole test. Targets use the GetUnit numbering: the member aims at slot 3, the first
    // enemy, and the enemy at stage slot 0.
    for (CBattleUnit* u : {&Member(0, 100, 100), &Enemy(0, 400, 100)}) {
      u->gauge = 100;
      u->SetAction(16, false);
      u->SetTarget(u == &b->party[0] ? 3 : 0);
      u->SetHold(true);
    }
  }
  void TearDown() override {
    // Must come before the base TearDown, which destroys the battle that holds the list.
    if (b->labels) b->labels->FreeList();
    b->labels = nullptr;
    SceneTest::TearDown();
  }
  bool HasLabel(const std::string& text) const {
    // Compares the whole text, so line breaks and trailing spaces in the expected string count.
    for (CActionLabel* l = b->labels; l; l = l->next)
      if (text == l->text) return true;
    return false;
  }
};

TEST_F(HeldFight, TimeLimitEndsTheTurnAndDropsTheFramesRemainingTicks) {
  // Speed 5 runs 16 ticks a frame, so the limit falls after the tenth tick of this frame.
  b->speed = 5;
  b->ticks = 7190;
  b->Update(s.get());
  EXPECT_EQ(b->ticks, 7200);  // not 7206: the rest of the frame was dropped
  EXPECT_EQ(b->phase, PHASE_TURN_MENU);
  EXPECT_EQ(b->turn, 2);
  EXPECT_EQ(b->bonus[42], 1);
  EXPECT_TRUE(HasLabel("Time Up!\n Turn End... "));
}

TEST_F(HeldFight, SkipSpeedRunsTheRestOfTheTurnInOneFrame) {
  // TicksPerFrame gives 16 for speed 6 in the turn menu, but in a fight a single Update goes from
  // tick 0 to the limit.
  b->speed = 6;
  b->Update(s.get());
  EXPECT_EQ(b->ticks, 7200);
  EXPECT_EQ(b->phase, PHASE_TURN_MENU);
}

TEST_F(HeldFight, BloodCurseStrikesEvery120Ticks) {
  b->party[0].SetSkill(kAbilityBloodCurse, 6);
  // One tick per Update, so b->ticks names the exact tick at which HP was lost. The first strike
  // comes at tick 1, not after a full interval, and 250 ticks are enough for three.
  b->speed = 1;
  const int hp = b->party[0].GetHp();
  std::vector<int> hits;
  for (int t = 1; t <= 250; ++t) {
    const int before = b->party[0].GetHp();
    b->Update(s.get());
    if (b->party[0].GetHp() != before) hits.push_back(b->ticks);
  }
  EXPECT_EQ(hits, (std::vector<int>{1, 121, 241}));
  EXPECT_LE(hp - b->party[0].GetHp(), 3 * 5);  // about 10 - 6 each, spread by the hit rules
}

TEST_F(SceneTest, TurnEndDecidesBetweenNextTurnLineUpVictoryAndDefeat) {
  struct Case {
    const char* name;
    bool enemyAlive, stageAlive, benchAlive, enemyNoPresence;
    int phase;
  } cases[] = {
      {"both sides stand", true, true, false, false, PHASE_TURN_MENU},
      {"enemies down", false, true, false, false, PHASE_ENEMIES_DOWN},
      {"enemy without presence", true, true, false, true, PHASE_ENEMIES_DOWN},
      {"stage down, bench left", true, false, true, false, PHASE_LINEUP},
      {"everyone down", true, false, false, false, PHASE_DEFEAT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EmptyBattle(PHASE_FIGHT);
    // The fallen member is still in its stage slot when EndTurn runs, so the outcome has to follow
    // from HP and not from an empty slot.
    Member(0, 100, 100).hp = c.stageAlive ? 50 : 0;
    Member(3, 100, 200, false).hp = c.benchAlive ? 50 : 0;
    CBattleUnit& e = Enemy(0, 400, 100);
    if (!c.enemyAlive) e.hp = 0;
    // This enemy is alive with full HP, yet the ability alone makes the side count as down.
    if (c.enemyNoPresence) e.SetSkill(kAbilityNoPresence, 1);
    // Any number but 0 would do: EndTurn sets it to 0 when the enemies are down or the party is
    // beaten, and leaves it alone otherwise.
    s->currentBgm = 5;
    b->EndTurn();
    EXPECT_EQ(b->phase, c.phase);
    EXPECT_EQ(b->turn, 2);
    EXPECT_EQ(s->currentBgm, c.phase == PHASE_ENEMIES_DOWN || c.phase == PHASE_DEFEAT ? 0 : 5);
  }
}

// Damage goes through the hit rules (spread, guard), so the loss is bounded, not exact.
TEST_F(SceneTest, TurnEndSettlesPoisonRotAndConditionDamage) {
  struct Case {
    int condition, status, minLoss, maxLoss, maxHpLoss;
  } cases[] = {
      {0, STATUS_POISON, 20, 55, 0},  // half the max HP of 100
      {0, STATUS_ROT, 30, 30, 30},    // 30 off the max HP, and the HP kept under it
      {8, -1, 8, 22, 0},              // a fifth, at most 30
      {5, -1, 8, 22, 0},
      {6, -1, -10, -10, 0},           // a tenth healed
      {0, -1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "condition " << c.condition << " status " << c.status);
    EmptyBattle(PHASE_FIGHT);
    b->condition = c.condition;
    CBattleUnit& u = Member(0, 100, 100);
    // Healing needs room under the maximum of 100: 80 becomes 90, which the table writes as a loss
    // of -10.
    if (c.condition == 6) u.hp = 80;
    const int hp = u.GetHp();
    if (c.status >= 0) unittest::PutStatus(u, c.status, 3);
    // A living enemy keeps the turn end from choosing the enemies-down outcome.
    Enemy(0, 400, 100);
    b->EndTurn();
    EXPECT_GE(hp - u.GetHp(), c.minLoss);
    EXPECT_LE(hp - u.GetHp(), c.maxLoss);
    EXPECT_EQ(100 - u.MaxHp(), c.maxHpLoss);
    // EmptyBattle does not touch the labels, so each case frees those its damage or healing left
    // behind.
    if (b->labels) b->labels->FreeList();
    b->labels = nullptr;
  }
}

TEST_F(SceneTest, RestWaitsForTheStageThenPoses) {
  EmptyBattle(PHASE_ENEMIES_DOWN);
  CBattleUnit& u = Member(0, 100, 100);
  u.vx = 1.0;  // still walking
  // Differs from currentBgm, so the last check can see RestStep take the tune over when the poses
  // begin.
  s->resumeBgm = 3;
  s->currentBgm = 0;
  b->RestStep();
  EXPECT_EQ(b->phase, PHASE_ENEMIES_DOWN);
  u.vx = 0;
  b->RestStep();
  EXPECT_EQ(b->phase, PHASE_VICTORY);
  EXPECT_EQ(u.pose, 92);
  EXPECT_EQ(s->currentBgm, 3);
}

}  // namespace

namespace {

int FemaleCharacter() {
  // Starts at 1 because character 0 is the hero. The result is -1 if the table has no woman, which
  // the caller must check before using it as an index.
  for (int c = 1; c < kCharacterCount; ++c)
    if (!gCharacterTable[c].IsMale()) return c;
  return -1;
}

TEST_F(SceneTest, FightStartSetsActionsAndTheLineUpBonuses) {
  const int female = FemaleCharacter();
  ASSERT_GE(female, 0);
  struct Case {
    const char* name;
    std::vector<int> characters;  // stage slots 0.. in order
    int action;                   // given to every member
    bool male, femaleOnly, alone, heroAbsent;
    int idle;
  } cases[] = {
      {"hero alone", {0}, 16, true, false, true, false, 0},
      {"hero and a woman", {0, female}, 16, false, false, false, false, 0},
      {"a woman resting", {female}, 0, false, true, true, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EmptyBattle(PHASE_BEGIN_FIGHT);
    for (int8_t& r : b->bonus) r = 0;
    // Set beforehand because the checks look for BeginFight taking a row away when the line-up
    // does not earn it: 24 for men only, 25 for women only, 26 for a lone member, 41 for a stage
    // without the hero. Row 40 starts at 0 and counts the resting member.
    for (int row : {24, 25, 26, 41}) b->bonus[row] = 1;
    b->speed = 6;
    b->ShowLabel("old", "a", "b", 1, 100, 100, 0.0);
    for (size_t i = 0; i < c.characters.size(); ++i) {
      // Member fills in only the unit; who stands there as a character comes from the game state,
      // so both must be set.
      s->party[i] = static_cast<int8_t>(c.characters[i]);
      CBattleUnit& u = Member(int(i), 100, 50 + 100 * int(i));
      u.gauge = 50;
      // Level 3 of the skill is what ActionLevel must report once the chosen action is set.
      u.SetSkill(16, 3);
      b->chosenAction[i] = c.action;
      b->chosenTarget[i] = 3;
    }
    CBattleUnit& bench = Member(5, -500, 150, false);
    bench.gauge = 0;
    Enemy(0, 400, 100);
    b->BeginFight();
    EXPECT_EQ(b->phase, PHASE_FIGHT);
    // Skip speed does not carry over into a new fight.
    EXPECT_EQ(b->speed, 5);
    EXPECT_EQ(b->labels, nullptr);  // the log starts empty
    EXPECT_EQ(b->bonus[24] != 0, c.male);
    EXPECT_EQ(b->bonus[25] != 0, c.femaleOnly);
    EXPECT_EQ(b->bonus[26] != 0, c.alone);
    EXPECT_EQ(b->bonus[41] != 0, c.heroAbsent);
    EXPECT_EQ(b->bonus[40], c.idle);
    CBattleUnit& first = b->party[0];
    EXPECT_EQ(first.GetAction(), c.action);
    if (c.action) {
      EXPECT_EQ(first.TargetSlot(), 3);
      EXPECT_EQ(first.ActionLevel(), 3);
      EXPECT_EQ(first.GetGauge(), 50);
    } else {
      // A stage member without an action recovers half its endurance, rounded down, while one that
      // acts keeps its 50. The bench member below recovers its full endurance, up to 100.
      EXPECT_EQ(first.GetGauge(), 50 + first.Endurance() / 2);
    }
    EXPECT_EQ(bench.GetGauge(), std::min(100, bench.Endurance()));
    // EmptyBattle resets the units but not these characters, so without this the woman in slot 1
    // of the second case would remain during the third.
    for (int i = 0; i < 8; ++i) s->party[i] = -1;
  }
}

TEST_F(SceneTest, DecoyFormationsPullEnemyTargetsToTheFront) {
  struct Case {
    int formation, lone;  // the one stage slot with a member
    double moved;         // share of enemies that turn to another slot
  } cases[] = {{7, 2, 0.6}, {6, 1, 0.4}, {6, 2, 0.4}, {0, 2, 0.0}};
  // With a single member on stage, the enemy's own choice can only be that slot, so any other
  // target comes from the formation. Formation 7 turns about 60 in 100 towards slots 0 and 1,
  // formation 6 about 40 in 100 towards slot 0, even though nobody stands there.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "formation " << c.formation << " slot " << c.lone);
    int moved = 0;
    const int trials = 600;
    for (int t = 0; t < trials; ++t) {
      EmptyBattle(PHASE_BEGIN_FIGHT);
      b->formation = c.formation;
      CBattleUnit& m = Member(c.lone, 100, 100, false);
      b->stage[c.lone] = &m;
      CBattleUnit& e = Enemy(0, 400, 100);
      e.gauge = 100;
      e.SetSkill(16, 1);
      // Every row picks skill slot 0, so the action is certain to be 16 and chance is left to the
      // target alone.
      for (int row = 0; row < kUnitAiRows; ++row) {
        e.aiPriority[row][0] = 10;
        e.aiSingle[row][0] = true;
      }
      b->BeginFight();
      ASSERT_EQ(e.GetAction(), 16);
      if (e.TargetSlot() != c.lone) {
        ++moved;
        EXPECT_LT(e.TargetSlot(), c.formation == 7 ? 2 : 1);
      }
    }
    // At a share of 0.4 or 0.6 over 600 trials the standard deviation is about 0.02, so 0.07
    // allows some three and a half of them. Fewer trials would need a wider margin.
    EXPECT_NEAR(double(moved) / trials, c.moved, 0.07);
  }
}

}  // namespace
