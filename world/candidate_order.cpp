/*
 * Maps a candidate's position to its character row.
 */
#include "world/candidate_order.h"

// Rows 0 to 15 each appear exactly once.
const int gCandidateOrder[kCandidateCount] = {0, 5, 6, 8, 9, 3, 12, 10, 13, 7, 2, 11, 4, 14, 1, 15};
