// A battle scene on its own game state in a temporary folder: enemy files written
// by the test, a fixed seed, and helpers that drive the menus with buttons and run
// frames until a phase is reached.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "battle/action_label.h"
#include "battle/battle.h"
#include "battle/battle_effect.h"
#include "battle/battle_menus.h"
#include "battle/enemy_file.h"
#include "core/game_state.h"
#include "framework/dx_system.h"
#include "tests/battle/unit_fixture.h"
#include "tests/common/fixtures.h"
#include "tests/common/close_windows.h"

namespace scenetest {

class SceneTest : public ::testing::Test {
 public:
  static void SetUpTestSuite() {
    if (!gDx.initialised) gDx.Init(nullptr, nullptr);
    gDx.CreateTextFont(0, 15, " ");
  }

  void SetUp() override {
    dir = std::make_unique<testutil::TempDir>();
    s = std::make_unique<CGameState>();
    b = std::make_unique<CBattle>();
    s->battle = b.get();
    s->soundOn = 0;
    s->musicOn = 0;
    s->battleSpeed = 4;  // 16 ticks a frame
    s->party[0] = 0;     // the hero alone
    s->partyWeapon[0] = static_cast<uint8_t>(AttackWeapon());
    s->battleCondition = 0;
    s->battlefieldId = 1;
    s->formation = 0;
    std::srand(1234);
  }
  void TearDown() override {
    testutil::CloseAllWindows(s.get());
    b.reset();
    s.reset();
    dir.reset();
  }

  // A weapon row that teaches the normal attack.
  static int AttackWeapon() {
    for (int w = 0; w < 128; ++w)
      for (int i = 0; i < 4; ++i)
        if (gWeaponTable[w].skill[i] == 16) return w;
    return -1;
  }

  // An enemy file with the given HP and attack whose every AI row picks skill slot 0.
  void WriteEnemy(int n, int hp, int attack, int action = 16) {
    EnemyFileRecord r = unittest::PlainEnemy();
    r.stats[0] = hp;
    r.stats[1] = attack;
    r.skillId[0] = action;
    r.skillLevel[0] = 1;
    for (int row = 0; row < kEnemyAiRows; ++row) {
      r.aiPriority[row][0] = 10;
      r.aiSingle[row][0] = 1;
    }
    unittest::WriteEnemy(*dir, n, r);
  }

  void StartWith(int e0, int e1 = 100, int e2 = 100) {
    s->enemyIds[0] = e0;
    s->enemyIds[1] = e1;
    s->enemyIds[2] = e2;
    b->Start(s.get());
  }

  // One game frame as the game object runs it: the scene updates only while no
  // window is open; it is drawn every frame.
  void Frame() {
    if (!s->topWindow) b->Update(s.get());
    b->Draw();
    ++s->playTime;
  }
  // Frames until the phase satisfies pred; false when max frames pass first.
  template <class Pred>
  bool RunUntil(Pred pred, int max = 20000) {
    for (int i = 0; i < max; ++i) {
      if (pred()) return true;
      Frame();
    }
    return pred();
  }
  bool RunToPhase(int p, int max = 20000) {
    return RunUntil([&] { return b->phase == p; }, max);
  }

  // A battle without files: every unit empty, formation 0, the given phase.
  void EmptyBattle(int phase) {
    b->state = s.get();
    for (CBattleUnit& u : b->party) u.Setup(-1, nullptr, 0, -1);
    for (CBattleUnit& u : b->enemies) u.Setup(-1, nullptr, 0, -1);
    for (auto& st : b->stage) st = nullptr;
    b->formation = 0;
    b->condition = 0;
    b->phase = phase;
    b->ticks = 0;
    b->turn = 1;
    b->speed = 2;
  }
  // Party unit i as a bare unit of party slot i at (x, y); on stage slot i when i < 3.
  CBattleUnit& Member(int i, int x, int y, bool onStage = true) {
    CBattleUnit& u = b->party[i];
    unittest::MakeBare(u);
    u.who = i;
    u.SetPosition(x, y);
    if (onStage && i < 3) b->stage[i] = &u;
    return u;
  }
  CBattleUnit& Enemy(int i, int x, int y) {
    CBattleUnit& u = b->enemies[i];
    unittest::MakeBare(u);
    u.who = 101 + i;
    u.SetPosition(x, y);
    return u;
  }

  int RowOf(int code) const {
    for (int i = 0; i < b->menuCount; ++i)
      if (b->menuCodes[i] == code) return i;
    return -1;
  }
  // Moves the menu cursor to the entry and confirms it.
  bool Choose(int code) {
    const int row = RowOf(code);
    if (row < 0) return false;
    while (b->menuCursor != row) b->ButtonDown(BTN_DOWN);
    b->ButtonDown(BTN_C);
    return true;
  }
  // The first action entry of the open action menu whose action strikes one enemy.
  int FirstAttackCode() const {
    for (int i = 0; i < b->menuCount; ++i) {
      const int c = b->menuCodes[i];
      if (c <= 256) continue;
      if (ActionRecord((c - 256) / 16).targetsOtherSingle) return c;
    }
    return -1;
  }

  // From the preparation menu: start the battle, let the stage fill itself.
  void PrepareAndLineUp() {
    ASSERT_TRUE(RunToPhase(PHASE_PREPARATION, 10));
    ASSERT_TRUE(Choose(MENU_START));
    ASSERT_EQ(b->phase, PHASE_LINEUP);
    b->ButtonDown(BTN_Z);  // restores an empty line-up from the bench
    ASSERT_EQ(b->phase, PHASE_TURN_MENU);
  }
  // From the preparation menu: start the battle and put the first living bench
  // member into each stage slot by confirm ("nobody" once the bench is empty).
  void PrepareAndLineUpByConfirm() {
    ASSERT_TRUE(RunToPhase(PHASE_PREPARATION, 10));
    ASSERT_TRUE(Choose(MENU_START));
    for (int slot = 0; slot < 3; ++slot) {
      ASSERT_EQ(b->phase, PHASE_LINEUP + slot);
      ASSERT_TRUE(Choose(MENU_BENCH));
    }
    ASSERT_EQ(b->phase, PHASE_TURN_MENU);
  }
  // Turn after turn of attacks until the fight is over; false when it lasts 20 turns.
  bool FightToTheEnd() {
    for (int t = 0; t < 20 && b->phase == PHASE_TURN_MENU; ++t) {
      OrderAttack();
      if (::testing::Test::HasFatalFailure()) return false;
      if (!RunUntil([&] { return b->phase != PHASE_FIGHT; })) return false;
    }
    return b->phase != PHASE_TURN_MENU && b->phase != PHASE_FIGHT;
  }

  // From the turn menu: every stage member attacks the first living enemy.
  void OrderAttack() {
    ASSERT_EQ(b->phase, PHASE_TURN_MENU);
    ASSERT_TRUE(Choose(MENU_FIGHT));
    while (b->phase >= PHASE_ACTIONS && b->phase < PHASE_BEGIN_FIGHT) {
      if (b->phase % 2 == 0) {
        const int code = FirstAttackCode();
        ASSERT_GE(code, 0) << "no attack in the action menu";
        ASSERT_TRUE(Choose(code));
      } else {
        int target = -1;
        for (int slot = 3; slot < 6 && target < 0; ++slot)
          if (RowOf(MENU_UNIT + slot) >= 0) target = MENU_UNIT + slot;
        ASSERT_GE(target, 0);
        ASSERT_TRUE(Choose(target));
      }
    }
    ASSERT_EQ(b->phase, PHASE_FIGHT);
  }

  std::unique_ptr<testutil::TempDir> dir;
  std::unique_ptr<CGameState> s;
  std::unique_ptr<CBattle> b;
};

}  // namespace scenetest
