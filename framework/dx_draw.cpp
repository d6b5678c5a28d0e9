// Placeholder drawing.
#include "framework/dx_system.h"

bool CDxSystem::FillRect(int, int, int, int, uint32_t) { return true; }
bool CDxSystem::FillRectGradient(int, int, int, int, uint32_t, uint32_t, uint32_t, uint32_t) { return true; }
bool CDxSystem::FillRectRotated(int, int, int, int, uint32_t, double) { return true; }
bool CDxSystem::DrawLine(int, int, int, int, uint32_t) { return true; }
bool CDxSystem::DrawSprite(CTexture*, int, int, int, int, int, int, int, int, uint32_t) { return false; }
bool CDxSystem::DrawSpriteRotated(CTexture*, int, int, int, int, int, int, int, int, uint32_t, double) {
  return false;
}
bool CDxSystem::StretchSurface(CSurface*, int, int, int, int, int, int, int, int) { return false; }
bool CDxSystem::DrawSurface(CSurface*, int, int, int, int, int, int) { return false; }
void CDxSystem::DrawQuad(const TLVertex*, CTexture*) {}
