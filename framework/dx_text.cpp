// Placeholder text.
#include "framework/dx_system.h"

bool CDxSystem::CreateTextFont(int slot, int, const char*) { return slot >= 0 && slot < 8; }
bool CDxSystem::SetFontColor(int slot, uint32_t color) {
  if (slot < 0 || slot >= 8) return false;
  fontColors[slot] = color;
  return true;
}
bool CDxSystem::DrawString(int, const char*, int, int, uint32_t, uint32_t, int, int) { return false; }
bool CDxSystem::DrawTextRight(const char*, int, int, uint32_t) { return false; }
bool CDxSystem::DrawTextCentred(const char*, int, int, int, uint32_t) { return false; }
bool CDxSystem::DrawStringF(int, int, int, const char*, ...) { return false; }
bool CDxSystem::GetStringSize(int, const char*, int*, int*) { return false; }
