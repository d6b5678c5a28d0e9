// Text drawing with a Japanese gothic font: Shift-JIS (CP932) text onto ARGB surfaces.
#pragma once
#include <cstdint>
#include <string_view>

#include "platform/surface.h"

namespace plat {

class Font;

// Format flags honoured by DrawText (the rest are ignored).
constexpr uint32_t kTextLeft = 0x0;
constexpr uint32_t kTextCentre = 0x1;
constexpr uint32_t kTextRight = 0x2;
constexpr uint32_t kTextMeasure = 0x400;  // measure only, draw nothing

// A font whose lines are `height` pixels apart (a cell height, as the game asks for it; a
// negative height is the character size). A blank or unknown face name takes the Japanese
// gothic default. Never null: without a usable font on the system the object draws nothing
// and measures every line as 0 wide (standard error says once which package to install).
Font* CreateFont(int height, const char* faceName);
void DestroyFont(Font* font);

// True when the font has a face to draw with.
bool FontHasFace(const Font* font);
int FontLineHeight(const Font* font);

// Draws the text into the layout rectangle (left, top)-(right, bottom), each line aligned by
// the format (left, centred or right; top-aligned). Lines break at CR, LF and CRLF. Glyph
// coverage times the colour's alpha is blended over the target; nothing is written outside
// the target, and text is not clipped to the rectangle.
void DrawText(Font* font, Surface* target, std::string_view cp932, int left, int top, int right,
              int bottom, uint32_t format, uint32_t color);

// Width of the widest line and height = lines x line height; empty text measures 0 x 0, and
// a line break at the very end starts no further line.
void MeasureText(Font* font, std::string_view cp932, int* width, int* height);

}  // namespace plat
