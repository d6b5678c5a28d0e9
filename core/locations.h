// The world map's locations: name, music, map point and links of each.
#pragma once
#include <cstdint>

struct CLocationData {
  char name[32];      // Shift-JIS, NUL-terminated; empty for a record that holds no location
  int32_t music;      // music number played on entering
  int32_t x;          // point on the 160x160 map picture
  int32_t y;
  int32_t linkCount;  // valid entries of links, 0 to 8
  int32_t links[8];   // linked location numbers; 0 past linkCount
};
static_assert(sizeof(CLocationData) == 80, "a location record is 80 bytes");

constexpr int kLocationCount = 64;
extern const CLocationData gLocationTable[kLocationCount];

// The name of a location, or null for a number outside the table (-1 is "none";
// a save written without a location stores 255).
inline const char* LocationName(int location) {
  if (location < 0 || location >= kLocationCount) return nullptr;
  return gLocationTable[location].name;
}
