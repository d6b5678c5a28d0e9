// A battle unit's motion, tick by tick: moving by its velocity inside the field,
// knock-back, the charge count-down before an action, the walking animation, the
// arrival at a goal that starts the charge, the bench retreat and the facing rules.
#include <cmath>
#include <cstdlib>

#include "battle/battle_unit.h"
#include "battle/unit_levels.h"

void CBattleUnit::UpdateMotion(int boxX, int boxY, bool keepInside) {
  if (hp <= 0) {
    pose = POSE_DOWN;
    return;
  }
  if (StatusTurns(STATUS_SLEEP) > 0) {
    // A knock-back still wears off in sleep, or the rest after victory would wait on it.
    if (knockTimer > 0) --knockTimer;
    pose = POSE_STAND;
    walkCounter = 0;
    charge = 0;
    step = -10;
    queuedAction = -1;
    vx = vy = 0;
    return;
  }
  if (step <= 0 && queuedAction >= 0) {
    action = queuedAction;
    queuedAction = -1;
  }
  const LevelTable& levels = Levels();  // nothing below changes a slot
  if (LevelOf(levels, ABILITY_STAND_FIRM) <= 0) {
    x += vx;
    y += vy;
  }
  if (keepInside) {
    bool clamped = false;
    if (x < boxX) x = boxX, clamped = true;
    if (x > boxX + kBattleBoxWidth) x = boxX + kBattleBoxWidth, clamped = true;
    if (y < boxY) y = boxY, clamped = true;
    if (y > boxY + kBattleBoxHeight) y = boxY + kBattleBoxHeight, clamped = true;
    // A wanderer that runs into the edge gives up its wander point.
    if (clamped && AiState() > AI_WANDER) SetAiState(AI_OWN_SPOT);
  }
  if (pose >= POSE_VICTORY) return;

  if (knockTimer > 0) {
    if (--knockTimer == 0) {
      pose = POSE_STAND;
      walkCounter = 0;
    }
    return;
  }
  if (charge > 0) {
    pose = POSE_CHARGE;
    charge -= SpeedBy(levels) + 30;
    if (charge <= 0) {
      charge = 0;
      step = 1;  // the action starts on the next action tick
    }
    return;
  }
  if ((vx != 0 || vy != 0) && pose <= POSE_WALK_LAST) {
    FaceVector(vx, vy, true);
    ++walkCounter;
    int s = SpeedBy(levels) + 20;
    if (s > 192) s = 192;
    if (walkCounter > 1920 / s) {
      walkCounter = 0;
      pose += 8;
    }
    if (pose < POSE_WALK_FIRST || pose > POSE_WALK_LAST) pose = POSE_WALK_FIRST;
    return;
  }
  if (step <= 0) {
    pose = POSE_STAND;
    walkCounter = 0;
  }
}

double CBattleUnit::MoveSpeed(int condition) { return MoveSpeedBy(Levels(), condition); }

double CBattleUnit::MoveSpeedBy(const LevelTable& t, int condition) {
  double v = (SpeedBy(t) + 30) / 192.0;
  if (v > 1.0) v = 1.0;
  if (action == ACTION_FLASH_STRIKE) v *= 2;
  if (condition == CONDITION_SNOW) v *= 0.7;
  return v;
}

void CBattleUnit::MoveToward(double distance, int dx, int dy, int face, int chargePercent,
                             int condition) {
  if (StatusTurns(STATUS_SLEEP) > 0) return;
  const LevelTable& levels = Levels();  // nothing below changes a slot
  double v = MoveSpeedBy(levels, condition);
  const bool canAct = CanAct();
  int n = 8;
  if (canAct) n = LevelOf(levels, ABILITY_STOP_ANYWHERE) > 0 ? 65536 : 64;
  const int stride = LevelOf(levels, ABILITY_STRIDE);
  if (stride > 0) {
    v = stride * v / 2;
    n = 2 * n / stride;
  }
  const double t = distance / v;
  if (n < t) {
    vx = dx / t;
    vy = dy / t;
    return;
  }

  vx = vy = 0;
  facing = face;
  if (held) return;
  if (canAct) {
    const CSkillData& rec = ActionRecord(action);
    int c = rec.chargeTime;
    if (c > 0) c = (1000 - std::rand() % 300) * c / 1000;
    if (!rec.walks) c = c * chargePercent / 100;
    if (action >= 32 && action <= 40 && LevelOf(levels, ABILITY_QUICK_SPELL) > 0) c /= 2;
    // Even an action without a charge time counts down one tick, which starts it.
    if (c <= 0) c = 1;
    charge = c;
  }
  if (aiState > AI_WANDER) aiState = AI_OWN_SPOT;
}

void CBattleUnit::Retreat(int condition) {
  // Off the field's left edge, and once on the bench's line, far beyond it.
  int gx = -96;
  const int gy = 150;
  if (y >= 120 && y <= 180) gx = -960;
  const int dx = gx - static_cast<int>(x);
  const int dy = gy - static_cast<int>(y);
  MoveToward(std::hypot(dx, dy), dx, dy, 3, 100, condition);
}

int CBattleUnit::FaceVector(double fx, double fy, bool set) {
  int f;
  if (std::fabs(fx) >= std::fabs(fy))
    f = fx > 0 ? 3 : 1;
  else
    f = fy > 0 ? 0 : 2;
  if (set) facing = f;
  return f;
}

bool CBattleUnit::IsStopped() const { return vx == 0 && vy == 0; }
