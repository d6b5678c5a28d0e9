// Names the menus show for field skills and for the item list's sort keys.
#pragma once

constexpr int kFieldSkillCount = 12;  // field skill 0 is "none"
constexpr int kSortKeyCount = 12;
constexpr int kMenuNameSize = 24;

extern const char gFieldSkillNames[kFieldSkillCount][kMenuNameSize];
extern const char gSortOrderNames[kSortKeyCount][kMenuNameSize];
