// CWeatherParticle: falling particles over the field (a linked list owned by
// the field). They live in screen pixels and drift against the camera.
#pragma once

#include "framework/texture.h"

constexpr int kWeatherKinds = 4;  // 1..4; 0 spawns nothing

class CWeatherParticle {
 public:
  CWeatherParticle();
  ~CWeatherParticle();
  CWeatherParticle(const CWeatherParticle&) = delete;
  CWeatherParticle& operator=(const CWeatherParticle&) = delete;

  // A new particle at the end of the list (or as the head of an empty one).
  static CWeatherParticle* Append(CWeatherParticle** head, int sprite, int x, int y, double vx, double vy,
                                  int kind, int size);
  void Set(int sprite, int x, int y, double vx, double vy, int kind, int size);
  // Deletes this particle and all after it.
  void FreeList();
  int Count() const;
  // Moves every particle of the list from this one and deletes those that
  // left the screen at the bottom; answers the new head (null when none is left).
  CWeatherParticle* UpdateAll(int frame, int camX, int camY);
  void DrawAll();

  double x = 0, y = 0;
  double vx = 0, vy = 0;
  int age = 0;
  int kind = 0;
  int size = 0;
  int lastCamX = 0, lastCamY = 0;
  CTexture texture;
  CWeatherParticle* next = nullptr;
};

// Sway factor of a kind: kind * ((kind + 1) / 2).
inline int WeatherSway(int kind) { return kind * ((kind + 1) / 2); }
