// Each tick, every free combatant picks a destination from its AI state and
// walks toward it; arriving starts its charge.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "battle/battle.h"

namespace {

constexpr int kBesideTarget = 32;
constexpr double kFar = 9999999.0;  // every opponent is nearer than this
// Offsets below this size compare by their whole-number squares: distinct squares
// lie further apart than hypot's rounding, so their order is hypot's order; equal
// squares of the same two lengths (in any order and sign) have equal hypots, and
// other equal squares are left to hypot itself.
constexpr int64_t kSquareRange = int64_t(1) << 24;
// Squares below this are surely nearer than kFar.
constexpr int64_t kSurelyNear = int64_t(9999998) * 9999998;

}  // namespace

void CBattle::FindNearestOpponent(int* x, int* y, int* slot) {
  const int first = *slot < 3 ? 3 : 0;
  struct Candidate {
    int64_t ox, oy;
    int slot;
  } found[3];
  int count = 0;
  bool small = true;
  for (int s = first; s < first + 3; ++s) {
    CBattleUnit* u = GetUnit(s);
    if (!u) continue;
    const Candidate c{int64_t(u->GetX()) - *x, int64_t(u->GetY()) - *y, s};
    small = small && c.ox > -kSquareRange && c.ox < kSquareRange && c.oy > -kSquareRange && c.oy < kSquareRange;
    found[count++] = c;
  }
  auto distance = [](const Candidate& c) { return std::hypot(double(c.ox), double(c.oy)); };
  auto SameLengths = [](const Candidate& a, const Candidate& b) {
    const int64_t a0 = std::abs(a.ox), a1 = std::abs(a.oy), b0 = std::abs(b.ox), b1 = std::abs(b.oy);
    return (a0 == b0 && a1 == b1) || (a0 == b1 && a1 == b0);
  };
  const Candidate* nearest = nullptr;
  if (small) {
    int64_t bestSquare = 0;
    for (int i = 0; i < count; ++i) {
      const int64_t square = found[i].ox * found[i].ox + found[i].oy * found[i].oy;
      bool nearer;
      if (!nearest)
        nearer = square < kSurelyNear || distance(found[i]) < kFar;
      else if (square != bestSquare)
        nearer = square < bestSquare;
      else if (SameLengths(found[i], *nearest))
        nearer = false;
      else
        nearer = distance(found[i]) < distance(*nearest);
      if (nearer) {
        nearest = &found[i];
        bestSquare = square;
      }
    }
  } else {
    double best = kFar;
    for (int i = 0; i < count; ++i) {
      const double d = distance(found[i]);
      if (d < best) {
        best = d;
        nearest = &found[i];
      }
    }
  }
  if (!nearest) return;
  *x += int(nearest->ox);
  *y += int(nearest->oy);
  *slot = nearest->slot;
}

void CBattle::UpdateMovement() {
  for (int s = 0; s < 6; ++s) {
    CBattleUnit* u = GetUnit(s);
    if (!u || !u->IsIdle()) continue;
    const int x = u->GetX(), y = u->GetY();
    int dx = x, dy = y, f = 0;

    // The nearest opponent, searched for only when the facing needs it: the search
    // changes nothing (the stage's fallen were let go by this loop already).
    int nx = x, ny = y, ns = s;
    auto nearest = [&] { FindNearestOpponent(&nx, &ny, &ns); };

    if (u->GetAction() != 0) {
      const int t = u->TargetSlot();
      CBattleUnit* target = t >= 0 && t < 6 ? GetUnit(t) : nullptr;
      if (!target) nearest();
      const int tx = target ? target->GetX() : nx;
      f = tx > x ? 3 : 1;
    } else {
      nearest();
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
    // hypot of an offset along an axis is its length exactly; a unit standing on
    // its goal (every held one) needs no call.
    const double distance = ox == 0   ? std::fabs(static_cast<double>(oy))
                            : oy == 0 ? std::fabs(static_cast<double>(ox))
                                      : std::hypot(static_cast<double>(ox), static_cast<double>(oy));
    u->MoveToward(distance, ox, oy, f, p, condition);
  }
}
