// The tick routines of the screen-wide cinematics. Each sees cinematicFrame
// 0, 1, 2 ... and ends the cinematic itself.
#include <cstdlib>

#include "battle/battle.h"
#include "battle/battle_effect.h"

namespace {
// Frames that four of the routines let pass before they act; the vortex starts on exactly this
// frame.
constexpr int kLeadIn = 128;
}  // namespace

// Tick raises cinematicFrame only after the routine returns, so each frame number is seen once and
// the equality test for the central burst fires a single time.
void CBattle::CineExplosion() {
  const int f = cinematicFrame;
  if (f >= 511) {
    EndCinematic();
    return;
  }
  if (f < kLeadIn) return;
  if (f == 256) SpawnEffect(SPRITE_EXPLOSION, 320, 192, 0.0, 0.0, EFFECT_BURST, 0);
  // Pillars rise on frames 129, 145 and so on up to 497, which makes 24 in all.
  if (f % 16 == 1) {
    const int param = std::rand() % 10 + 5;
    const int y = std::rand() % 350 + 32;
    const int x = std::rand() % 700 - 20;
    SpawnEffect(SPRITE_FLAME_PILLAR, x, y, 0.0, 0.0, EFFECT_PILLAR, param);
  }
}

// One flake on each even frame from 128 on. b, from 4 to 19, scales both speeds, and vx is
// negative throughout, so flakes enter 640 to the right of scrollX and drift left.
void CBattle::CineBlizzard() {
  const int f = cinematicFrame;
  if (f >= 1024) {
    EndCinematic();
    return;
  }
  if (f < kLeadIn || f % 2 != 0) return;
  const int b = std::rand() % 16 + 4;
  const int r = std::rand() % 4;
  const double vy = (std::rand() % 100) * 0.002 * b;
  const double vx = -((std::rand() % 100) * 0.001 + 0.2) * b;
  const int y = std::rand() % 600 - 200;
  const int x = static_cast<int>(scrollX) + 640;
  // The last argument packs three values: 4 * b + r is at most 79, so it stays clear of the frame
  // number held in multiples of 1024.
  SpawnEffect(SPRITE_ICE_FLAKE, x, y, vx, vy, EFFECT_SWAY, f * 1024 + 4 * b + r);
}

// Starts without a lead-in. Debris begins at y 400 and rises, since vy lies between -3.0 and
// -6.96; r fills the low two bits of the parameter.
void CBattle::CineTornado() {
  const int f = cinematicFrame;
  if (f >= 512) {
    EndCinematic();
    return;
  }
  if (f % 2 != 0) return;
  const int r = std::rand() % 4;
  const double vy = -((std::rand() % 100) * 0.04 + 3.0);
  const double vx = (std::rand() % 100) * 0.002 - 0.1;
  const int x = std::rand() % 960 - 160;
  SpawnEffect(SPRITE_DEBRIS, x, 400, vx, vy, EFFECT_UPDRAFT, 4 * f + r);
}

void CBattle::CineEarthquake() {
  const int f = cinematicFrame;
  if (f >= 512) {
    EndCinematic();
    return;
  }
  if (f < kLeadIn) return;
  // The shifts of -4 to 4 add up from tick to tick instead of swinging around a fixed point.
  scrollX += std::rand() % 9 - 4;
  scrollY += std::rand() % 9 - 4;
}

void CBattle::CineShining() {
  const int f = cinematicFrame;
  if (f >= 1024) {
    EndCinematic();
    return;
  }
  if (f < kLeadIn) return;
  // The gap between pillars shrinks from 64 frames to 4. Each boundary is a multiple of the new
  // gap, so a pillar comes on the frame just after it, such as 257 or 385.
  const int k = f < 256 ? 64 : f < 384 ? 32 : f < 512 ? 16 : f < 768 ? 8 : 4;
  if (f % k != 1) return;
  const int param = std::rand() % 20 + 5;
  const int y = std::rand() % 350 + 32;
  const int x = std::rand() % 700 - 20;
  SpawnEffect(SPRITE_LIGHT_PILLAR, x, y, 0.0, 0.0, EFFECT_PILLAR, param);
}

void CBattle::CineVortex() {
  const int f = cinematicFrame;
  if (f > 640) {
    EndCinematic();
    return;
  }
  if (f == kLeadIn) SpawnEffect(SPRITE_VORTEX, 320, 192, 0.0, 0.0, EFFECT_RING_IN, 0);
}

void CBattle::CineFallingStars() {
  const int f = cinematicFrame;
  if (f >= 256) {
    EndCinematic();
    return;
  }
  // The four stars of one tick share the speed s, and equal parts left and down make them fall at
  // 45 degrees.
  const double s = (std::rand() % 100) * 0.02 + 1.0;
  for (int i = 0; i < 4; ++i) {
    const int r = std::rand() % 4;
    const int x = std::rand() % 1280;
    SpawnEffect(SPRITE_STAR, x, static_cast<int>(scrollY - 32.0), -s, s, EFFECT_STAR, r);
  }
}
