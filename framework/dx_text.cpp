// Text through the eight font slots: drawing into the current target and measuring.
#include <cstdarg>
#include <cstdio>
#include <utility>

#include "framework/dx_system.h"
#include "platform/draw_log.h"
#include "platform/font.h"
#include "platform/gfx.h"

static_assert(uint32_t(DT_LEFT) == plat::kTextLeft && uint32_t(DT_CENTER) == plat::kTextCentre &&
                  uint32_t(DT_RIGHT) == plat::kTextRight && uint32_t(DT_CALCRECT) == plat::kTextMeasure,
              "format flags pass straight to the font");

namespace {
bool ValidSlot(int slot) { return slot >= 0 && slot < 8; }
}  // namespace

// The result tells only whether the slot number is valid; DrawString and GetStringSize check for
// themselves that the slot holds a font.
bool CDxSystem::CreateTextFont(int slot, int height, const char* faceName) {
  if (!ValidSlot(slot)) return false;
  // A slot created again gets the new font; the old one is freed rather than lost.
  if (fonts[slot]) plat::DestroyFont(fonts[slot]);
  fonts[slot] = plat::CreateFont(height, faceName);
  return true;
}

bool CDxSystem::SetFontColor(int slot, uint32_t color) {
  if (!ValidSlot(slot)) return false;
  fontColors[slot] = color;
  return true;
}

// Draws into the box of the given width and height at (x, y), on the render target if one is set
// and otherwise on the back buffer. Colour 0 stands for the slot's own colour, so a caller cannot
// ask for transparent black.
bool CDxSystem::DrawString(int slot, const char* text, int x, int y, uint32_t color, uint32_t format,
                           int width, int height) {
  if (!ValidSlot(slot) || !fonts[slot]) return false;
  if (!text) text = "";
  if (color == 0) color = fontColors[slot];
  // Edges in 64 bits so that a far-off position cannot overflow.
  const long long right = (long long)x + width, bottom = (long long)y + height;
  const auto clampInt = [](long long v) {
    return int(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v);
  };
  if (format & DT_CALCRECT) return true;  // measuring draws nothing
  // The record is made whether or not there is a target, and with colour 0 already replaced.
  if (plat::DrawLogging()) {
    plat::DrawRecord r;
    r.kind = plat::DrawRecord::kText;
    r.dst[0] = x;
    r.dst[1] = y;
    r.dst[2] = clampInt(right);
    r.dst[3] = clampInt(bottom);
    r.text = text;
    r.color[0] = color;
    r.format = format;
    plat::DrawLog().push_back(std::move(r));
  }
  plat::Surface* target = renderTarget ? renderTarget : backBuffer.surface;
  if (device) device->Flush();  // the text goes over the quads drawn before it
  if (target)
    plat::DrawText(fonts[slot], target, text, x, y, clampInt(right), clampInt(bottom), format, color);
  return true;
}

// The box runs from x 0 to right - 2, so the text ends two pixels short: right 200 puts its edge
// at 198.
bool CDxSystem::DrawTextRight(const char* text, int right, int y, uint32_t color) {
  return DrawString(0, text, 0, y, color, DT_RIGHT, right - 2, 0xFFFF);
}

// left 100 and right 300 give a box 200 wide, with the text centred on x 200.
bool CDxSystem::DrawTextCentred(const char* text, int left, int right, int y, uint32_t color) {
  return DrawString(0, text, left, y, color, DT_CENTER, right - left, 0xFFFF);
}

bool CDxSystem::DrawStringF(int slot, int x, int y, const char* format, ...) {
  if (!ValidSlot(slot)) return false;
  char buffer[516];
  // Keeps the buffer a valid empty string when format is null.
  buffer[0] = 0;
  if (format) {
    va_list args;
    va_start(args, format);
    // Longer output is cut to 515 characters and the terminator.
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
  }
  // Opaque black is passed rather than 0, so SetFontColor has no effect on this text.
  return DrawString(slot, buffer, x, y, 0xFF000000u, DT_LEFT, 0xFFFF, 0xFFFF);
}

// Null text is measured as an empty string; on a false result width and height are left untouched.
bool CDxSystem::GetStringSize(int slot, const char* text, int* width, int* height) {
  if (!ValidSlot(slot) || !fonts[slot]) return false;
  plat::MeasureText(fonts[slot], text ? text : "", width, height);
  return true;
}
