// Field skills that move the player or the view: the dash, the binoculars'
// camera sweep, and the compass that shows the player's position.
#include "core/game_state.h"
#include "core/window.h"
#include "field/field.h"
#include "field/field_skill_tiles.h"
#include "field/map_chips.h"

using namespace fieldskill;

namespace {

constexpr int kDashSpeed = 3;  // 8 pixels a frame
constexpr int kWalkSpeed = 2;

// The binoculars' sweep: out in 25 iterations, 25 held, 25 back.
constexpr int kSweepOut = 25;
constexpr int kSweepHold = 50;
constexpr int kSweepEnd = 75;
constexpr int kSweepReach = 100;  // d at its farthest; the camera moves 2d down or up, 3d sideways

}  // namespace

void CField::FieldSkillDash() {
  CMapChar& player = chars[kPlayerChar];
  if (skillFrames == 0) {
    int tx, ty;
    NearestTile(player, &tx, &ty);
    TileAhead(player.GetDir(), kFarAhead, &tx, &ty);
    player.SetTarget(tx, ty);
    player.SetNextSpeed(kDashSpeed);
    eventMode = EVENT_DASH;
    heldDir = -1;
  }
  // The run stops at the first wall, solid character or the map's edge.
  if (player.HasArrived()) {
    EndFieldSkill();
    ReleaseMode(*this);
    player.SetNextSpeed(kWalkSpeed);
  }
}

void CField::FieldSkillBinoculars() {
  int& f = skillFrames;
  int d;
  bool done = false;
  if (f < kSweepOut) {
    d = 4 * f;
    eventMode = EVENT_SKILL;
  } else if (f < kSweepHold) {
    d = kSweepReach;
  } else if (f < kSweepEnd) {
    d = 4 * (kSweepEnd - f);
  } else {
    d = 0;
    done = true;
  }

  const CMapChar& player = chars[kPlayerChar];
  const int dir = player.GetDir();
  switch (dir) {
    case 0: camOffsetY = 2 * d; break;
    case 1: camOffsetX = -3 * d; break;
    case 2: camOffsetY = -2 * d; break;
    case 3: camOffsetX = 3 * d; break;
    default: break;
  }
  if (done) {
    EndFieldSkill();
    ReleaseMode(*this);
    return;
  }

  // Where the camera clamp stops the view, the sweep turns back early; where the
  // clamp would hide the start of the sweep, that part is skipped.
  const int rawX = player.GetPixelX() + camOffsetX - 304;
  const int rawY = player.GetPixelY() + camOffsetY - 224;
  const int maxX = (width - kScreenTilesX) * kTileSize;
  const int maxY = (height - kScreenTilesY) * kTileSize;
  bool turn = false;
  int skip = -1;
  switch (dir) {
    case 0:
      if (rawY > maxY) turn = true;
      else if (rawY < 0) skip = -rawY / 2;
      break;
    case 1:
      if (rawX < 0) turn = true;
      else if (rawX > maxX) skip = (rawX - maxX) / 3;
      break;
    case 2:
      if (rawY < 0) turn = true;
      else if (rawY > maxY) skip = (rawY - maxY) / 2;
      break;
    case 3:
      if (rawX > maxX) turn = true;
      else if (rawX < 0) skip = -rawX / 3;
      break;
    default: break;
  }
  if (turn) {
    if (f == 0)
      f = kSweepEnd;
    else if (f <= kSweepOut)
      f = kSweepHold - f;  // back from the distance reached
  } else if (skip >= 0) {
    if (skip <= kSweepReach && f < kSweepOut)
      f += skip / 4 + 1;
    else
      f = kSweepEnd;
  }
}

void CField::FieldSkillCompass() {
  const CMapChar& player = chars[kPlayerChar];
  CWindow* w = state->OpenWindow(WND_MAP_COORDS, 0);
  w->mode = player.GetTileX();
  w->params[0] = player.GetTileY();
  EndFieldSkill();
}
