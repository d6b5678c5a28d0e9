/*
 * Works out which part of the map is on screen and moves the view and the spotlight gradually.
 * CameraX and CameraY compute the corner afresh from the player's position and the offsets, which
 * the easing methods change once per iteration.
 */
#include "field/field.h"

namespace {

constexpr int kPlayerScreenX = 304;
constexpr int kPlayerScreenY = 224;
constexpr int kSpotlightStep = 16;
constexpr int kSpotlightRest = 300;  // a wide circle shrinks to this and rests
constexpr int kSpotlightSmallest = 16;

int EaseTowards(int value, int target) { return value < target ? value + 1 : value > target ? value - 1 : value; }

}  // namespace

int CField::CameraX() const {
  int camX = chars[kPlayerChar].GetPixelX() + camOffsetX - kPlayerScreenX;
  // The lower bound is tested last, so a map narrower than the screen, whose limit is negative,
  // ends at 0.
  if (camX > (width - kScreenTilesX) * kTileSize) camX = (width - kScreenTilesX) * kTileSize;
  if (camX < 0) camX = 0;
  return camX;
}

int CField::CameraY() const {
  int camY = chars[kPlayerChar].GetPixelY() + camOffsetY - kPlayerScreenY;
  if (camY > (height - kScreenTilesY) * kTileSize) camY = (height - kScreenTilesY) * kTileSize;
  if (camY < 0) camY = 0;
  return camY;
}

void CField::EaseCamera() {
  camOffsetX = EaseTowards(camOffsetX, camTargetX);
  camOffsetY = EaseTowards(camOffsetY, camTargetY);
}

void CField::EaseSpotlight() {
  double& r = spotlightRadius;
  // A radius of 310 goes to 300 and rests; 299 shrinks by 16 down to 27, then stops at 16.
  // Negative means no spotlight.
  if (!(r > 0 && int(r) != kSpotlightRest && int(r) > kSpotlightSmallest)) return;
  const bool wide = r > kSpotlightRest;
  r -= kSpotlightStep;
  if (wide && r < kSpotlightRest) r = kSpotlightRest;
  if (r < kSpotlightSmallest) r = kSpotlightSmallest;
}
