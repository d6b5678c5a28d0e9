// The demo world's locations. Records not listed are zero (no location).
#include "core/locations.h"

// name, music, x, y, link count, links
const CLocationData gLocationTable[kLocationCount] = {
    {"風見の丘", 1, 40, 120, 1, {1}},
    {"ミズナラの町", 1, 64, 96, 3, {0, 2, 3}},
    {"灰色の野", 2, 96, 80, 2, {1, 4}},
    {"霧の森", 2, 56, 56, 1, {1}},
    {"古い見張り塔", 2, 120, 48, 2, {2, 5}},
    {"星降りの祭壇", 3, 136, 20, 1, {4}},
};
