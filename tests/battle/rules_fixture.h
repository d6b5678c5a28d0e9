// A small battle for the hit rules, the dispatcher and the handlers: one party unit
// on stage slot 0 and one enemy in slot 3 facing each other, with rolls scripted
// through the battle's draw source.
#pragma once
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "battle/action_label.h"
#include "battle/battle.h"
#include "battle/battle_effect.h"
#include "battle/battle_unit.h"
#include "battle/hit_rules.h"
#include "core/game_state.h"
#include "tests/battle/unit_fixture.h"

namespace rulestest {

// Scripted rolls. With equal time scales a draw of 10 * r + 5 rolls exactly r.
inline std::deque<int>& Script() {
  static std::deque<int> draws;
  return draws;
}
inline bool& ConstantMode() {
  static bool on = false;
  return on;
}
inline int& ConstantDraw() {
  static int v = 505;
  return v;
}
inline int ScriptedDraw() {
  if (ConstantMode()) return ConstantDraw();
  if (Script().empty()) {
    ADD_FAILURE() << "a roll was drawn beyond the script";
    return 505;
  }
  int v = Script().front();
  Script().pop_front();
  return v;
}

class RulesBattle : public ::testing::Test {
 public:
  void SetUp() override {
    gs = std::make_unique<CGameState>();
    gs->soundOn = 0;
    b = std::make_unique<CBattle>();
    b->state = gs.get();
    for (CBattleUnit& u : b->party) u.Setup(-1, nullptr, 0, -1);
    for (CBattleUnit& u : b->enemies) u.Setup(-1, nullptr, 0, -1);
    for (auto& s : b->stage) s = nullptr;
    b->formation = 0;
    b->condition = 0;
    b->phase = 32;
    b->ticks = 0;
    b->prizeBase = 0;
    b->steals = 0;
    for (auto& c : b->bonus) c = 0;
    for (auto& a : b->actionUsed) a = 0;

    PartyUnit(0, 100, 100);
    EnemyUnit(0, 400, 100);
    Script().clear();
    ConstantMode() = false;
    SetBattleDrawSource(ScriptedDraw);
  }
  void TearDown() override {
    EXPECT_TRUE(Script().empty()) << Script().size() << " scripted rolls were not drawn";
    SetBattleDrawSource(nullptr);
    ConstantMode() = false;
    if (b->labels) b->labels->FreeList();
    b->labels = nullptr;
    if (b->effects) b->effects->FreeList();
    b->effects = nullptr;
  }

  // Party slot i on stage slot i (for i < 3), facing right.
  CBattleUnit& PartyUnit(int i, int x, int y, const unittest::Bases& bases = unittest::Bases()) {
    CBattleUnit& u = b->party[i];
    unittest::MakeBare(u, bases);
    u.who = i;
    u.SetPosition(x, y);
    u.facing = 3;
    u.baseTimeScale = 1.0;
    if (i < 3) b->stage[i] = &u;
    return u;
  }
  // Enemy i (slot 3 + i), facing left.
  CBattleUnit& EnemyUnit(int i, int x, int y, const unittest::Bases& bases = unittest::Bases()) {
    CBattleUnit& u = b->enemies[i];
    unittest::MakeBare(u, bases);
    u.who = 101 + i;
    u.SetPosition(x, y);
    u.facing = 1;
    u.baseTimeScale = 1.0;
    return u;
  }

  void Rolls(std::initializer_list<int> rolls) {
    Script().clear();
    for (int r : rolls) Script().push_back(r * 10 + 5);
  }
  // Every roll of the test gives r.
  void AlwaysRoll(int r) {
    ConstantMode() = true;
    ConstantDraw() = r * 10 + 5;
  }

  std::vector<std::string> Labels() const {
    std::vector<std::string> out;
    for (CActionLabel* l = b->labels; l; l = l->next) out.push_back(l->text);
    return out;
  }
  bool HasLabel(const std::string& text) const {
    for (const std::string& s : Labels())
      if (s == text) return true;
    return false;
  }

  // Labels placed on the unit, in order (the units of a test stand at distinct x).
  std::vector<std::string> LabelsOn(const CBattleUnit& u) const {
    std::vector<std::string> out;
    for (CActionLabel* l = b->labels; l; l = l->next)
      if (l->baseX == u.GetX() + 32) out.push_back(l->text);
    return out;
  }
  int EffectCount() const {
    int n = 0;
    for (CBattleEffect* e = b->effects; e; e = e->next) ++n;
    return n;
  }

  // Gives the unit the action and runs it through the dispatcher to its end, calling
  // afterStep(step) after each tick; answers the step at which it ended. The rolls in
  // force serve step 1; from step 2 on every roll gives 99 (no extra action and no
  // hit-and-away at the end) unless keepRolls is set.
  template <class AfterStep>
  int RunAction(CBattleUnit& u, int action, int level, int target, AfterStep afterStep, bool keepRolls = false) {
    const int slot = b->SlotOfUnit(&u);
    u.action = action;
    u.actionLevel = level;
    u.targetSlot = target;
    u.step = 1;
    int last = 0;
    while (u.GetStep() > 0 && last < 5000) {
      last = u.GetStep();
      b->RunActionTick(slot);
      afterStep(last);
      if (!keepRolls) AlwaysRoll(99);
    }
    return last;
  }
  int RunAction(CBattleUnit& u, int action, int level, int target) {
    return RunAction(u, action, level, target, [](int) {});
  }

  // Runs the handler itself, without the dispatcher's search for a new target when
  // the aimed one has fallen.
  int RunHandler(CBattleUnit& u, int action, int level, int target) {
    u.action = action;
    u.actionLevel = level;
    u.targetSlot = target;
    u.step = 1;
    const CBattle::ActionHandler handler = CBattle::HandlerFor(action);
    int last = 0;
    while (u.GetStep() > 0 && last < 1000) {
      last = u.GetStep();
      (b.get()->*handler)(last, &u);
      if (u.GetStep() > 0) u.SetStep(u.GetStep() + 1);
    }
    return last;
  }

  CBattleUnit& A() { return b->party[0]; }
  CBattleUnit& T() { return b->enemies[0]; }

  std::unique_ptr<CGameState> gs;
  std::unique_ptr<CBattle> b;
};

// The steps (1-based) at which a value recorded once per step differs from the step
// before it; the value before step 1 is `start`.
inline std::vector<int> StepsWhereChanged(const std::vector<int>& values, int start) {
  std::vector<int> steps;
  int before = start;
  for (size_t i = 0; i < values.size(); ++i) {
    if (values[i] != before) steps.push_back(int(i) + 1);
    before = values[i];
  }
  return steps;
}

}  // namespace rulestest
