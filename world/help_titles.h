// The titles of the titled help topics: entry t titles help page 768 + t.
#pragma once

constexpr int kHelpTitleCount = 63;
constexpr int kHelpTitleSize = 32;

struct CHelpTitle {
  constexpr CHelpTitle(const char* title) {
    int i = 0;
    for (; i < kHelpTitleSize - 1 && title[i] != 0; ++i) text[i] = title[i];
    for (; i < kHelpTitleSize; ++i) text[i] = 0;
  }
  char text[kHelpTitleSize] = {};
};

extern const CHelpTitle gHelpTitleNames[kHelpTitleCount];
