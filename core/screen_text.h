// The text every screen draws with, battle and field included: font slot 0,
// black unless told otherwise.
#pragma once
#include <cstdint>

namespace screen {

constexpr uint32_t kTextColor = 0xFF000000;  // black

// Text from its top-left point in font slot 0.
void DrawText(const char* text, int x, int y, uint32_t color = kTextColor);
// Text ending 2 px left of `right`.
void DrawTextRight(const char* text, int right, int y, uint32_t color = kTextColor);
void DrawTextCentred(const char* text, int left, int right, int y, uint32_t color = kTextColor);

}  // namespace screen
