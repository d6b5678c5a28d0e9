/*
 * Fills the screen with falling particles, moves them and draws them as translucent sprites.
 * UpdateWeather picks the spawner for weatherKind; SpawnWeather appends to the field's particles
 * list, a whole screenful when it is empty and otherwise one per call up to the kind's count. New
 * particles carry a y measured on the map, which UpdateAll turns into screen pixels on their first
 * move, so a particle has to pass through UpdateAll before DrawAll. UpdateAll may delete the head,
 * so its caller has to keep the pointer it answers.
 */
#include "field/weather.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "field/field.h"
#include "framework/dx_system.h"

namespace {

constexpr uint32_t kSpriteKey = 0xFF008080;
constexpr uint32_t kParticleColor = 0xB0FFFFFF;

// Per kind 1..4: particles kept, fall factor of the first fill and of later ones.
struct WeatherSpawner {
  int count;
  double fillFactor;
  double topUpFactor;
};
constexpr WeatherSpawner kSpawners[kWeatherKinds] = {
    {50, 0.01, 0.01},
    {80, 0.013, 0.013},
    {100, 0.018, 0.016},
    {150, 0.02, 0.02},
};

bool Falls(int kind) { return kind >= 1 && kind <= kWeatherKinds; }

}  // namespace

CWeatherParticle::CWeatherParticle() = default;
CWeatherParticle::~CWeatherParticle() = default;

CWeatherParticle* CWeatherParticle::Append(CWeatherParticle** head, int sprite, int px, int py, double pvx,
                                           double pvy, int k, int s) {
  CWeatherParticle* p = new CWeatherParticle;
  p->Set(sprite, px, py, pvx, pvy, k, s);
  CWeatherParticle** link = head;
  while (*link) link = &(*link)->next;
  *link = p;
  return p;
}

void CWeatherParticle::Set(int sprite, int px, int py, double pvx, double pvy, int k, int s) {
  char path[64];
  std::snprintf(path, sizeof path, "data\\character\\mapeffect%03d", sprite);
  gDx.LoadTexture(&texture, path, kSpriteKey);
  x = px;
  y = py;
  vx = pvx;
  vy = pvy;
  kind = k;
  size = s;
  age = 0;
}

void CWeatherParticle::FreeList() {
  CWeatherParticle* p = this;
  while (p) {
    // Read before the delete, which takes the link with it.
    CWeatherParticle* after = p->next;
    delete p;
    p = after;
  }
}

int CWeatherParticle::Count() const {
  int n = 0;
  for (const CWeatherParticle* p = this; p; p = p->next) ++n;
  return n;
}

CWeatherParticle* CWeatherParticle::UpdateAll(int frame, int camX, int camY) {
  // Front to back, so the random numbers are drawn in list order.
  CWeatherParticle* head = this;
  CWeatherParticle** link = &head;
  while (CWeatherParticle* p = *link) {
    p->age += 1;
    p->x += p->vx;
    p->y += p->vy;
    bool gone = false;
    if (Falls(p->kind)) {
      // lastCamX and lastCamY start at 0, so the first pass subtracts the whole camera position
      // and later ones only its movement. With the camera at y 300, a particle spawned at 300
      // lands at 0 plus its fall.
      p->x -= camX - p->lastCamX;
      p->y -= camY - p->lastCamY;
      p->lastCamX = camX;
      p->lastCamY = camY;
      // Takes effect on the next pass, since x has already moved. Kind 4 sways by up to 8, so at
      // size 10 the speed stays within 8.5 pixels either way.
      p->vx = ((std::rand() % 100) * 0.01 - 0.5 + std::sin(frame / 120.0) * WeatherSway(p->kind)) * p->size * 0.1;
      const int s = p->size;
      while (p->x < -s) p->x += s + 640;
      while (p->y < -s) p->y += s + 480;
      if (p->x > s + 640) p->x = int(p->x) % (s + 640);
      gone = p->y > s + 480;
    }
    if (gone) {
      *link = p->next;
      delete p;
    } else {
      link = &p->next;
    }
  }
  return head;
}

void CWeatherParticle::DrawAll() {
  for (CWeatherParticle* p = this; p; p = p->next)
    if (Falls(p->kind))
      gDx.DrawSprite(&p->texture, 0, 0, 64, 64, int(p->x), int(p->y), p->size, p->size, kParticleColor);
}

void CField::SpawnWeather(int k) {
  const WeatherSpawner& sp = kSpawners[k - 1];
  int camY = chars[kPlayerChar].GetPixelY() + camOffsetY - 224;
  // 15 rows of 32 pixels make the 480 of the screen. The clamp to 0 comes second because a map of
  // 10 rows gives -160 here.
  if (camY > (height - 15) * 32) camY = (height - 15) * 32;
  if (camY < 0) camY = 0;
  if (!particles) {
    for (int i = 0; i < sp.count; ++i) {
      const int s = std::rand() % 10 + 5;
      const double fall = (s * 10 + std::rand() % 30) * sp.fillFactor;
      const int py = std::rand() % 480 + camY;
      const int px = std::rand() % 640;
      CWeatherParticle::Append(&particles, 0, px, py, 0, fall, k, s);
    }
  } else if (particles->Count() < sp.count) {
    const int s = std::rand() % 10 + 5;
    const double fall = (s * 10 + std::rand() % 30) * sp.topUpFactor;
    const int px = std::rand() % 640;
    CWeatherParticle::Append(&particles, 0, px, camY, 0, fall, k, s);
  }
}

void CField::SpawnWeather1() { SpawnWeather(1); }
void CField::SpawnWeather2() { SpawnWeather(2); }
void CField::SpawnWeather3() { SpawnWeather(3); }
void CField::SpawnWeather4() { SpawnWeather(4); }

void CField::UpdateWeather() {
  switch (weatherKind) {
    case 1: SpawnWeather1(); break;
    case 2: SpawnWeather2(); break;
    case 3: SpawnWeather3(); break;
    case 4: SpawnWeather4(); break;
    default: break;
  }
  weatherFrames += 1;
}
