// Showing a finished frame in a window surface of any size: the picture keeps
// its proportions, is centred, and is scaled without filtering (every shown
// pixel is one pixel of the frame); the bands beside it are black.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/gfx.h"

namespace plat {

// Where a frame of fw x fh lands in a window of ww x wh: the largest rectangle
// of the frame's proportions that fits, centred.
Rect FramePlacement(int fw, int fh, int ww, int wh);

// Copies the ARGB frame into the 32-bit window pixels (pitch in bytes) at the
// placement, scaled nearest; the unused byte is written opaque. Rows that come
// from the same frame row are copied rather than scaled again. columns is
// scratch kept by the caller.
void ScaleFrame(const uint32_t* frame, int fw, int fh, uint32_t* window, int pitchBytes, const Rect& to,
                std::vector<int>* columns);

}  // namespace plat
