// The names of the weapon classes: weapon row / 20 is the class.
#pragma once

constexpr int kWeaponClassCount = 7;
constexpr int kWeaponClassNameSize = 32;

extern const char gWeaponCategoryNames[kWeaponClassCount][kWeaponClassNameSize];
