// The order in which the character rows are offered as candidates by the
// aptitude, equippable and party change screens.
#pragma once

constexpr int kCandidateCount = 16;

extern const int gCandidateOrder[kCandidateCount];
