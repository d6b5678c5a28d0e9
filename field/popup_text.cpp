/*
 * Keeps one message box and its open and close animation in a single counter, state. Set stores
 * the text and forgets the measured size, Update advances the counter, and Draw measures the text
 * when needed before ComputeRect scales and places the box. ComputeRect works in map pixels for a
 * box on the map, and Draw then subtracts the camera.
 */
#include "field/popup_text.h"

#include <cstdlib>
#include <cstring>

#include "field/position_limits.h"
#include "framework/dx_system.h"

namespace {

constexpr int kMargin = 10;  // a box keeps this far from the edges of its area
constexpr uint32_t kFrameColor = 0xFF808060;
constexpr uint32_t kFaceColor = 0xFFFFFFC0;
constexpr uint32_t kTextColor = 0xFF000000;

}  // namespace

CPopupText::CPopupText() {
  x = std::rand() % 200 + 200;
  y = std::rand() % 200 + 200;
}

void CPopupText::Set(const char* t, bool follows, int a, int px, int py, bool openNow) {
  size_t n = t ? std::strlen(t) : 0;
  if (n > kPopupTextSize - 1) n = kPopupTextSize - 1;
  // Skipping a length of 0 keeps a null text out of the copy; longer texts are cut to 511
  // characters.
  if (n) std::memmove(text, t, n);
  text[n] = 0;
  followsMap = follows;
  anchor = a % 5;
  x = ClampPixel(px);
  y = ClampPixel(py);
  state = openNow ? POPUP_OPEN : POPUP_OPENING;
  width = height = -1;
}

void CPopupText::Close(bool immediately) {
  if (immediately)
    state = POPUP_HIDDEN;
  else if (state >= POPUP_OPENING)
    state = POPUP_CLOSING;
}

void CPopupText::Update() {
  if (state >= POPUP_OPENING && state != POPUP_OPEN) {
    state += 1;
    if (state == 10) state = POPUP_HIDDEN;
  }
}

void CPopupText::ComputeRect(int* left, int* top, int* right, int* bottom, int mapW, int mapH) const {
  // Tenths of the full size: state -10 gives 0, -3 gives 7, 0 gives 10 and 4 gives 6.
  const int k = 10 - std::abs(state);
  int l = 0, r = 0, u = 0, d = 0;  // extents left, right, up and down of the anchor
  switch (anchor) {
    case ANCHOR_TOP_LEFT:
      r = width * k / 10;
      d = height * k / 10;
      break;
    case ANCHOR_TOP_RIGHT:
      l = width * k / 10;
      d = height * k / 10;
      break;
    case ANCHOR_BOTTOM_LEFT:
      r = width * k / 10;
      u = height * k / 10;
      break;
    case ANCHOR_BOTTOM_RIGHT:
      l = width * k / 10;
      u = height * k / 10;
      break;
    case ANCHOR_CENTRE:
      l = r = width * k / 2 / 10;
      u = d = height * k / 2 / 10;
      break;
    default:
      break;
  }
  int bl = x - l, bt = y - u, br = x + r, bb = y + d;
  const int areaRight = followsMap ? mapW * 32 - kMargin : 640 - kMargin;
  const int areaBottom = followsMap ? mapH * 32 - kMargin : 480 - kMargin;
  if (bl < kMargin) {
    br += kMargin - bl;
    bl = kMargin;
  }
  if (bt < kMargin) {
    bb += kMargin - bt;
    bt = kMargin;
  }
  // The box is shifted, not cropped: on the screen, 600 to 700 becomes 530 to 630.
  if (br > areaRight) {
    bl -= br - areaRight;
    br = areaRight;
  }
  if (bb > areaBottom) {
    bt -= bb - areaBottom;
    bb = areaBottom;
  }
  if (left) *left = bl;
  if (top) *top = bt;
  if (right) *right = br;
  if (bottom) *bottom = bb;
}

void CPopupText::Draw(int camX, int camY, int mapW, int mapH) {
  if (state == POPUP_HIDDEN) return;
  if (width < 0 && height < 0) {
    int w = 0, h = 0;
    gDx.GetStringSize(0, text, &w, &h);
    width = w + 4;
    height = h + 4;
  }
  int l, t, r, b;
  ComputeRect(&l, &t, &r, &b, mapW, mapH);
  if (followsMap) {
    l -= camX;
    r -= camX;
    t -= camY;
    b -= camY;
  }
  gDx.FillRect(l - 2, t - 2, r + 2, b + 2, kFrameColor);
  gDx.FillRect(l, t, r, b, kFaceColor);
  // The text waits for the full size, since a partly open box is smaller than the text.
  if (state == POPUP_OPEN) gDx.DrawString(0, text, l + 2, t + 2, kTextColor, DT_LEFT, 0xFFFF, 0xFFFF);
}
