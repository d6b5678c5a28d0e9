/*
 * Forwards screen text to the global gDx, which does all measuring and drawing; no state is kept
 * here.
 */
#include "core/screen_text.h"

#include "framework/dx_system.h"

namespace screen {

namespace {
constexpr int kNoLimit = 0xFFFF;
}  // namespace

void DrawText(const char* text, int x, int y, uint32_t color) {
  gDx.DrawString(0, text, x, y, color, DT_LEFT, kNoLimit, kNoLimit);
}

// Passes `right` on unchanged, so the 2 px gap must come from gDx; subtracting it here would
// double it.
void DrawTextRight(const char* text, int right, int y, uint32_t color) {
  gDx.DrawTextRight(text, right, y, color);
}

void DrawTextCentred(const char* text, int left, int right, int y, uint32_t color) {
  gDx.DrawTextCentred(text, left, right, y, color);
}

}  // namespace screen
