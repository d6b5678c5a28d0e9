// One frame of the battle: the camera, the ticks at the chosen speed, and after
// them the victory, prize and defeat steps.
#include <algorithm>
#include <cstdlib>

#include "battle/action_label.h"
#include "battle/battle.h"
#include "battle/battle_effect.h"
#include "battle/battle_menus.h"
#include "core/game_state.h"
#include "core/window.h"

namespace {
constexpr int kGameOverEnd = 1128;

// Nothing in a tick writes a unit's skill, ability or status slots except the
// unit's own operations, so while ticks run each unit checks its level table
// once and not at every lookup.
class TrustedLevels {
 public:
  explicit TrustedLevels(CBattle& b) : battle_(b) { Trust(true); }
  ~TrustedLevels() { Trust(false); }
  TrustedLevels(const TrustedLevels&) = delete;
  TrustedLevels& operator=(const TrustedLevels&) = delete;

 private:
  void Trust(bool on) {
    for (CBattleUnit& u : battle_.party) u.TrustLevels(on);
    for (CBattleUnit& u : battle_.enemies) u.TrustLevels(on);
  }
  CBattle& battle_;
};

}  // namespace

int CBattle::TicksPerFrame() const {
  const int e = std::min(std::max(speed - 1, 0), 4);
  return 1 << e;
}

void CBattle::Update(CGameState* s) {
  if (s) state = s;
  if (phase >= PHASE_GAME_OVER) {
    if (++phase > kGameOverEnd) state->OpenWindow(WND_SAVE_SLOTS, 1);
    return;
  }
  UpdateCamera();

  int n = TicksPerFrame();
  if (logIndex >= 0)
    n = 0;
  else if (labels)
    labels->UpdateAll(boxX, boxY);

  {
    TrustedLevels trusted(*this);
    for (int i = 0; i < n; ++i) {
      const int r = Tick();
      if (r == kTickDropFrame) break;
      // Skip speed: the counter restarts after each fight tick, so the rest of the
      // turn passes within this frame.
      if (r == kTickRestart) i = -1;
    }
  }

  SyncEffects();

  if (phase >= PHASE_VICTORY && phase < PHASE_GAME_OVER) AfterTicks(n);
}

int CBattle::RunTick() {
  TrustedLevels trusted(*this);
  const int r = Tick();
  SyncEffects();
  return r;
}

void CBattle::SyncEffects() {
  if (effects) effects = effects->CatchUpAll(effectClock, &effectsTail);
  if (effects) return;
  effectsTail = nullptr;
  if (holdsEffectPictures) {
    for (CTexture& t : effectPictures) t.Release();
    holdsEffectPictures = false;
  }
}

int CBattle::Tick() {
  ++effectClock;  // every effect moves one tick, when next brought up to date
  if (cinematic != 0) {
    RunCinematic();
    ++cinematicFrame;
    return kTickNormal;
  }
  ++ticks;

  if (condition == CONDITION_SNOW && ticks % 16 == 0) {
    const int e = std::rand() % 10 + 5;
    const double vy = (10 * e + std::rand() % 30) * 0.002;
    const int x = std::rand() % 1280 - 320;
    SpawnEffect(SPRITE_SNOWFLAKE, x, -200, 0.0, vy, EFFECT_SNOWFLAKE, e);
  }

  if (phase <= PHASE_OPENING) OpeningStep();
  if (phase >= PHASE_FIGHT) SetHighlight(-1);

  UpdateMovement();

  for (int s = 0; s < 3; ++s) {
    CBattleUnit* u = GetUnit(s);
    if (!u) continue;
    if (phase < PHASE_FIGHT) u->SetMoveTarget(288 - SpotX(s), SpotY(s));
    u->UpdateMotion(boxX, boxY, true);
  }
  for (int s = 3; s < 6; ++s) {
    CBattleUnit* u = GetUnit(s);
    if (!u) continue;
    // Before the fight an enemy keeps wandering instead of settling.
    if (phase < PHASE_FIGHT && u->AiState() > AI_WANDER) u->SetAiState(AI_SETTLE);
    u->UpdateMotion(boxX, boxY, true);
  }
  for (CBattleUnit& u : party) {  // the bench slots in order, without looking each up
    if (!OnBench(u)) continue;
    u.Retreat(condition);
    u.UpdateMotion(boxX, boxY, false);
  }

  const int first = resumeSlot;
  resumeSlot = 0;
  for (int s = first; s < 6; ++s) {
    RunActionTick(s);
    if (cinematic != 0) {
      resumeSlot = s;
      break;
    }
  }

  if (condition == CONDITION_BOSS_A || condition == CONDITION_BOSS_B) {
    const int x = enemies[1].GetX(), y = enemies[1].GetY(), f = enemies[1].GetDir();
    int x0 = x + 8, y0 = y + 4, x2 = x - 8, y2 = y - 4;
    if (condition == CONDITION_BOSS_B) {
      x0 = x2 = x;
      y0 = (f == 0 || f == 3) ? y - 4 : y + 4;
      y2 = (f == 0 || f == 1) ? y - 4 : y + 4;
    }
    if (enemies[0].IsDone()) enemies[0].SetMoveTarget(x0, y0);
    if (enemies[2].IsDone()) enemies[2].SetMoveTarget(x2, y2);
  }

  int result = kTickNormal;
  if (phase == PHASE_FIGHT) {
    if (!FightStep()) return kTickDropFrame;
    if (speed == 6) result = kTickRestart;
  }
  if (phase == PHASE_ENEMIES_DOWN) RestStep();
  return result;
}
