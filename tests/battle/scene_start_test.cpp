// Starting a battle from the game state's hand-over fields: enemies, prize base,
// settings, the condition's banner, tint, snow and boss layouts, preset bonuses;
// and the switch into battle mode inside the game object.
#include <map>
#include <string>

#include "core/game.h"
#include "tests/battle/scene_fixture.h"

namespace {

using scenetest::SceneTest;

// Checks how a battle is set up from the fields the game state hands over, first by starting the
// scene directly and finally through the game object's own mode switch. A start reads the enemy
// files, copies the settings and applies the condition, while the first tick afterwards moves on
// to the preparation menu. Stale values are planted beforehand so that anything a start fails to
// reset shows up. The boss layout is checked both at the start and during a running tick.
TEST_F(SceneTest, StartReadsTheHandOverFields) {
  WriteEnemy(3, 155, 10);
  WriteEnemy(4, 90, 10);
  s->battleSpeed = 2;
  s->battleCamera = 0;
  s->formation = 7;
  s->battleCondition = 0;
  b->phase = 450;  // left over from an earlier battle
  b->turn = 9;
  b->bonus[5] = 3;
  b->actionUsed[20] = 1;
  b->steals = 2;
  // An id is the file number plus 100, so 103 and 104 are the two files written above.
  StartWith(103, 104, 250);  // the third file is missing
  EXPECT_EQ(b->state, s.get());
  EXPECT_EQ(b->phase, PHASE_OPENING);
  EXPECT_EQ(b->turn, 1);
  // The stored setting 2 becomes a running speed of 3.
  EXPECT_EQ(b->speed, 3);
  EXPECT_EQ(b->cameraOn, 0);
  EXPECT_EQ(b->formation, 7);
  EXPECT_DOUBLE_EQ(b->scrollX, -320);
  // The files written with 155 and 90 add 15 and 9; the missing one adds nothing and leaves its
  // slot without HP.
  EXPECT_EQ(b->prizeBase, 15 + 9);
  EXPECT_GT(b->enemies[0].GetHp(), 0);
  EXPECT_GT(b->enemies[1].GetHp(), 0);
  EXPECT_LE(b->enemies[2].GetHp(), 0);
  for (int i = 0; i < 8; ++i) EXPECT_LE(b->party[i].GetHp(), 0) << "party unit " << i;  // built later
  for (int i = 0; i < 3; ++i) EXPECT_EQ(b->stage[i], nullptr);
  EXPECT_EQ(b->labels, nullptr);  // no condition, no banner
  std::map<int, int> rows;
  for (int i = 0; i < kBonusRows; ++i)
    if (b->bonus[i]) rows[i] = b->bonus[i];
  // Row 5, planted above, has to be gone as well as the ten presets being there.
  EXPECT_EQ(rows, (std::map<int, int>{{0, 1}, {1, 1}, {2, 1}, {16, 1}, {17, 1}, {19, 1}, {24, 1}, {25, 1},
                                       {26, 1}, {41, 1}}));
  EXPECT_EQ(b->actionUsed[20], 0);
  EXPECT_EQ(b->steals, 0);

  // The first tick opens the preparation menu.
  Frame();
  EXPECT_EQ(b->phase, PHASE_PREPARATION);
}

// All cases start the same battle object again, so their order matters: condition 2 follows a
// tinted one and must show no tint, and condition 4 follows the snow and must have no flakes left.
TEST_F(SceneTest, ConditionsAtStart) {
  struct Case {
    int condition;
    uint32_t tint;
    bool banner;
    int snow;
  } cases[] = {
      {0, 0, false, 0},          {1, 0xB0FF4000, true, 0}, {2, 0, true, 50}, {4, 0x40000000, true, 0},
      {11, 0, true, 0},          {16, 0, true, 0},         {17, 0, false, 0}, {18, 0, false, 0},
  };
  WriteEnemy(3, 100, 10);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "condition " << c.condition);
    s->battleCondition = c.condition;
    StartWith(103, 103, 103);
    EXPECT_EQ(b->condition, c.condition);
    EXPECT_EQ(b->tint, c.tint);
    // Stops the test on a mismatch, since the banner's text is read through this pointer next.
    ASSERT_EQ(b->labels != nullptr, c.banner);
    if (c.banner) {
      std::string expected = "--- 特殊条件 --- \n";
      // Conditions count from 1 and the name table from 0; condition 0 has no entry, which is why
      // this stays inside the banner branch.
      expected += gBattleConditionNames[c.condition - 1].text;
      EXPECT_EQ(std::string(b->labels->text), expected);
      EXPECT_EQ(b->labels->next, nullptr);
    }
    int flakes = 0;
    for (CBattleEffect* e = b->effects; e; e = e->next) ++flakes;
    EXPECT_LE(flakes, c.snow);                        // flakes far off the sides are dropped
    // For 50 flakes this asks for at least 30. Without snow both bounds are 0, so not one flake
    // may exist.
    EXPECT_GE(flakes, c.snow * 6 / 10);
    const CBattleUnit* e = b->enemies;
    // Enemy 1 is the leader in both layouts, and the other two are checked relative to it, not at
    // fixed points.
    if (c.condition == 17) {
      EXPECT_EQ(e[0].GetX(), e[1].GetX() + 8);
      EXPECT_EQ(e[0].GetY(), e[1].GetY() + 4);
      EXPECT_EQ(e[2].GetX(), e[1].GetX() - 8);
      EXPECT_EQ(e[2].GetY(), e[1].GetY() - 4);
    } else if (c.condition == 18) {
      EXPECT_EQ(e[1].GetDir(), 1);  // a new enemy faces left: 0 goes below, 2 above
      EXPECT_EQ(e[0].GetX(), e[1].GetX());
      EXPECT_EQ(e[0].GetY(), e[1].GetY() + 2);
      EXPECT_EQ(e[2].GetY(), e[1].GetY() - 2);
    }
  }
}

TEST_F(SceneTest, BossFollowersKeepToTheLeaderEvenAfterItFalls) {
  EmptyBattle(PHASE_FIGHT);
  b->condition = 17;
  CBattleUnit& m = Member(0, 50, 50);  // busy, so the turn does not end
  m.gauge = 100;
  m.SetAction(16, false);
  m.SetHold(true);
  Enemy(0, 300, 50);
  // The followers stand well away from the fallen leader, so move points near (400, 200) can only
  // come from its position: +8, +4 for enemy 0 and -8, -4 for enemy 2.
  Enemy(1, 400, 200).hp = 0;
  Enemy(2, 500, 300);
  b->RunTick();
  EXPECT_EQ(b->enemies[0].aiState, 16);
  EXPECT_EQ(b->enemies[0].MovePointX(), 408);
  EXPECT_EQ(b->enemies[0].MovePointY(), 204);
  EXPECT_EQ(b->enemies[2].MovePointX(), 392);
  EXPECT_EQ(b->enemies[2].MovePointY(), 196);
}

// This runs on the global game object, so the sound settings are saved first and the mode and
// transition put back at the end. The checks between are all EXPECTs, which let the test reach
// that clean-up even when one fails.
TEST_F(SceneTest, TheGameSwitchesIntoTheBattleAtTheTransitionStep) {
  WriteEnemy(6, 100, 10);
  CGameState& g = gGame.state;
  const uint8_t music = g.musicOn, sound = g.soundOn;
  g.musicOn = g.soundOn = 0;
  g.enemyIds[0] = 106;
  g.enemyIds[1] = g.enemyIds[2] = 100;
  g.battleCondition = 0;
  g.nextMode = MODE_BATTLE;
  g.transitionKind = 1;
  g.transitionCounter = 1;
  gGame.battle.phase = 77;
  // Stops at the update that changes the mode, so the next one is the battle's first and opens the
  // preparation menu. The limit of 23 keeps a switch that does not come from looping forever.
  for (int i = 0; i < 23 && gGame.mode != MODE_BATTLE; ++i) gGame.Update();
  EXPECT_EQ(gGame.mode, MODE_BATTLE);
  EXPECT_EQ(gGame.battle.state, &g);
  EXPECT_EQ(gGame.battle.prizeBase, 10);
  gGame.Update();
  EXPECT_EQ(gGame.battle.phase, PHASE_PREPARATION);
  gGame.Draw();

  gGame.mode = MODE_FIELD;
  g.nextMode = MODE_FIELD;
  g.transitionCounter = 0;
  g.musicOn = music;
  g.soundOn = sound;
}

}  // namespace
