// The camera: picks a point to look at each frame and eases the scroll toward it.
#include "battle/action_label.h"
#include "battle/battle.h"
#include "battle/battle_menus.h"

namespace {
// Each call covers 4% of the distance left, so a gap of 100 is 96 after one frame and about 13
// after fifty.
constexpr double kEase = 0.04;

// The zeros count for nothing until any is set: the first point replaces all four, so a box lying
// wholly at negative x is not stretched to 0.
struct Bounds {
  int minX = 0, maxX = 0, minY = 0, maxY = 0;
  bool any = false;
  void Add(int x, int y) {
    if (!any || x < minX) minX = x;
    if (!any || x > maxX) maxX = x;
    if (!any || y < minY) minY = y;
    if (!any || y > maxY) maxY = y;
    any = true;
  }
};
}  // namespace

void CBattle::UpdateCamera() {
  int xs[kLabelPositionsMax + 6], ys[kLabelPositionsMax + 6];
  int count = 0;
  if (labels) labels->CollectPositions(xs, ys, &count);
  for (int s = 0; s < 6; ++s) {
    if (!highlight[s]) continue;
    CBattleUnit* u = GetUnit(s);
    if (!u) continue;
    xs[count] = u->GetX() + 32;
    ys[count] = u->GetY() + 16;
    ++count;
  }

  if (!cameraOn) {
    cameraTargetX = cameraTargetY = 0;
  } else if (logIndex >= 0) {
    int x, y;
    // x and y hold a value only when PositionAt succeeds; otherwise the last target stays.
    if (labels && labels->PositionAt(logIndex, &x, &y)) {
      cameraTargetX = x - 320;
      cameraTargetY = y - 180;
    }
  } else if (cinematic != 0) {
    cameraTargetX = cameraTargetY = 0;
  } else if (phase >= PHASE_LINEUP && phase <= PHASE_LINEUP + 2) {
    const int p = phase - PHASE_LINEUP;
    cameraTargetX = -SpotX(p);
    cameraTargetY = SpotY(p) - 180;
  } else if (count > 0) {
    Bounds b;
    for (int i = 0; i < count; ++i) b.Add(xs[i], ys[i]);
    // Half the 640-pixel width is taken off to centre the middle: units spanning x 100 to 300 give
    // 200 - 320 = -120.
    cameraTargetX = (b.minX + b.maxX) / 2 - 320;
    cameraTargetY = (b.minY + b.maxY) / 2 - 192;
  } else {
    Bounds b;
    for (int s = 0; s < 6; ++s)
      if (CBattleUnit* u = GetUnit(s)) b.Add(u->GetX() + 32, u->GetY() + 32);
    if (b.any) {
      cameraTargetX = (b.minX + b.maxX) / 2 - 320;
      cameraTargetY = (b.minY + b.maxY) / 2 - 192;
    }
    // The prize pages stand on the right of the screen.
    if (phase > PHASE_BONUS && phase < PHASE_DEFEAT) cameraTargetX -= 160;
  }

  // The clamp follows the prize pages' shift, so that shift cannot push the view past the limit.
  // The vertical target has no such limit.
  if (cameraTargetX < -320) cameraTargetX = -320;
  if (cameraTargetX > 320) cameraTargetX = 320;
  // The scroll must stay a double: in whole pixels, steps from gaps under 25 would truncate to
  // nothing and the camera would stop short.
  scrollX += (cameraTargetX - scrollX) * kEase;
  scrollY += (cameraTargetY - scrollY) * kEase;
}
