// Each tick, every free combatant picks a destination from its AI state and
// walks toward it; arriving starts its charge.
#include <cmath>
#include <cstdlib>

#include "battle/battle.h"

namespace {
constexpr int kBesideTarget = 32;
}  // namespace

void CBattle::FindNearestOpponent(int* x, int* y, int* slot) {
  const int first = *slot < 3 ? 3 : 0;
  double best = 9999999.0;
  int bx = *x, by = *y, bs = *slot;
  bool found = false;
  for (int s = first; s < first + 3; ++s) {
    CBattleUnit* u = GetUnit(s);
    if (!u) continue;
    const double d = std::hypot(static_cast<double>(u->GetX() - *x), static_cast<double>(u->GetY() - *y));
    if (d < best) {
      best = d;
      bx = u->GetX();
      by = u->GetY();
      bs = s;
      found = true;
    }
  }
  if (!found) return;
  *x = bx;
  *y = by;
  *slot = bs;
}

void CBattle::UpdateMovement() {
  for (int s = 0; s < 6; ++s) {
    CBattleUnit* u = GetUnit(s);
    if (!u || !u->IsIdle()) continue;
    const int x = u->GetX(), y = u->GetY();
    int dx = x, dy = y, f = 0;

    int nx = x, ny = y, ns = s;
    FindNearestOpponent(&nx, &ny, &ns);

    if (u->GetAction() != 0) {
      const int t = u->TargetSlot();
      CBattleUnit* target = t >= 0 && t < 6 ? GetUnit(t) : nullptr;
      const int tx = target ? target->GetX() : nx;
      f = tx > x ? 3 : 1;
    } else {
      f = u->FaceVector(nx - x, ny - y, false);
    }

    int a;
    if (u->SkillLevel(ABILITY_STAND_FIRM) > 0 || u->StatusTurns(STATUS_GUARD) > 0)
      a = s;
    else
      a = u->AiState();
    if (u->IsHeld()) a = s;

    if (a == AI_OWN_SPOT) {
      a = s;
      if (std::rand() % 512 == 0 && phase >= PHASE_FIGHT && phase <= 48) {
        const int wy = std::rand() % kBattleBoxHeight;
        const int wx = std::rand() % kBattleBoxWidth;
        u->SetMoveTarget(boxX + wx, boxY + wy);
      }
    }
    if (a >= AI_WANDER) {
      if (a > AI_WANDER_LAST) {
        u->SetAiState(AI_OWN_SPOT);
        a = AI_OWN_SPOT;
      } else {
        u->SetAiState(a + 1);
      }
      dx = u->MovePointX();
      dy = u->MovePointY();
    } else if (a >= 0 && a <= 5) {
      if (CBattleUnit* target = GetUnit(a)) {
        dx = target->GetX();
        dy = target->GetY();
      } else {
        // The target is gone: choose the nearest and head off for this tick.
        ChooseTarget(u, s < 3, true, true, true);
        dx = x + 100;
        dy = y + 100;
        a = s;
      }
      if (a != s) {
        if (x >= dx) {
          dx += kBesideTarget;
          f = 1;
        } else {
          dx -= kBesideTarget;
          f = 3;
        }
        dx = (dx + kBattleBoxWidth) % kBattleBoxWidth;
      }
    }

    int p = 100 - ticks * 100 / kTicksPerTurn;
    p = p * p / 100;
    const int ox = dx - x, oy = dy - y;
    u->MoveToward(std::hypot(static_cast<double>(ox), static_cast<double>(oy)), ox, oy, f, p, condition);
  }
}
