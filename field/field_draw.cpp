/*
 * Paints the field from back to front. Draw takes the camera corner once and hands it to the
 * helpers, which subtract it from map positions to get screen positions. Background, tiles,
 * characters and weather come first, then tint, darkness and fade, and last the prompts and boxes,
 * which therefore stay readable on a black screen. Apart from the notice's countdown and text
 * widths measured on first use, drawing changes no state.
 */
#include <cstring>

#include "core/game_state.h"
#include "core/locations.h"
#include "field/field.h"
#include "framework/dx_system.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kBoxFrame = 0xFF808060;
constexpr uint32_t kBoxFace = 0xFFFFFFC0;
constexpr uint32_t kBannerLine = 0x8000FF80;
constexpr int kNoLimit = 0xFFFF;

void Text(const char* text, int x, int y, uint32_t color) {
  gDx.DrawString(0, text, x, y, color, DT_LEFT, kNoLimit, kNoLimit);
}

// The first n bytes of text (all of it when shorter).
void CutText(char (&out)[64], const char* text, int n) {
  int len = int(std::strlen(text));
  if (n < len) len = n;
  if (len > int(sizeof out) - 1) len = int(sizeof out) - 1;
  if (len < 0) len = 0;
  std::memcpy(out, text, size_t(len));
  out[len] = 0;
}

}  // namespace

void CField::Draw() {
  const int camX = CameraX(), camY = CameraY();
  DrawBackground(camX, camY);
  chips.DrawLayer(camX, camY, cells, width, height, frameCounter);
  DrawCharacters(camX, camY);
  if (particles) particles->DrawAll();
  gDx.FillRect(0, 0, 640, 480, tint);
  if (spotlightRadius >= 0) DrawSpotlight(camX, camY);
  if (fade > 0) {
    // The opacity rises to 255 at 120 and falls again: 60 and 180 both give 127.
    const int v = fade <= 120 ? fade : 240 - fade;
    gDx.FillRect(0, 0, 640, 480, uint32_t(v * 255 / 120) << 24);
  }
  if (nextPrompt && !choiceNode) DrawNextPrompt();
  if (bannerTimer > 10) DrawBanner();
  DrawPopups(camX, camY);
  if (choiceNode) DrawChoice(camX, camY);
  if (hiSpeed) {
    gDx.FillRect(0, 0, 80, 20, kBoxFace);
    Text("HiSpeed...", 0, 0, kBlack);
  }
  if (noticeFrames > 0) {
    gDx.FillRect(0, 460, noticeFailed ? 232 : 160, 480, kBoxFace);
    Text(noticeFailed ? "オートセーブできませんでした。" : "オートセーブしました。", 0, 460, kBlack);
    // Counted per drawn frame and not per iteration, so high speed does not shorten the notice.
    noticeFrames -= 1;
  }
}

// The background scrolls at half the camera's speed and repeats every 640 x 480.
void CField::DrawBackground(int camX, int camY) {
  const int bx = camX + int(bgScrollX), by = camY + int(bgScrollY);
  // Four copies cover the screen wherever the seam falls. With the camera at 700 and no drift, ox
  // is 350 and the copies start at -350 and 290.
  const int ox = (bx / 2) % 640, oy = (by / 2) % 480;
  const int at[4][2] = {{-ox, -oy}, {640 - ox, -oy}, {-ox, 480 - oy}, {640 - ox, 480 - oy}};
  for (const auto& p : at) gDx.StretchSurface(&background, 0, 0, 640, 480, p[0], p[1], 640, 480);
}

// Lowest depth first (pixel y + layer * 8192); equal depths keep index order.
void CField::DrawCharacters(int camX, int camY) {
  CMapChar* order[kMapCharCount];
  int keys[kMapCharCount];
  for (int i = 0; i < kMapCharCount; ++i) {
    CMapChar* c = &chars[i];
    const int key = c->GetSortKey();
    int j = i;
    // An insertion sort; the strict comparison is what keeps equal keys in index order. One layer
    // outweighs any pixel y below 8192.
    for (; j > 0 && keys[j - 1] > key; --j) {
      order[j] = order[j - 1];
      keys[j] = keys[j - 1];
    }
    order[j] = c;
    keys[j] = key;
  }
  for (CMapChar* c : order) c->Draw(camX, camY);
}

// Darkness outside a lit circle around the player's tile: four black bands and
// the soft mask over the circle's square.
void CField::DrawSpotlight(int camX, int camY) {
  const double r = spotlightRadius;
  const int cx = chars[kPlayerChar].GetPixelX() + 16, cy = chars[kPlayerChar].GetPixelY() + 16;
  const int left = int(cx - r - camX), top = int(cy - r - camY);
  gDx.FillRect(0, 0, left, 480, kBlack);
  gDx.FillRect(0, 0, 640, top, kBlack);
  gDx.FillRect(0, int(cy + r - camY), 640, 480, kBlack);
  gDx.FillRect(int(cx + r - camX), 0, 640, 480, kBlack);
  // The extra pixel makes the mask overlap the right and bottom bands, so rounding leaves no lit
  // seam. A radius of 100 gives a side of 201.
  const int side = int(2 * r) + 1;
  gDx.DrawSprite(&darkTexture, 0, 0, 256, 256, left, top, side, side, kWhite);
}

void CField::DrawNextPrompt() {
  gDx.FillRect(20, 448, 100, 470, kBoxFrame);
  gDx.FillRect(22, 450, 98, 468, kBoxFace);
  Text("Next", 45, 450, kBlack);
  // The cursor slides down one pixel every two iterations and jumps back after ten.
  gDx.DrawSprite(&cursorTexture, 16, 16, 15, 16, 25, 448 + (frameCounter / 2) % 10, 15, 16, kWhite);
}

// The location's name, written in one character every 16 iterations over a
// growing line, held, then faded out.
void CField::DrawBanner() {
  const int t = bannerTimer - 10;
  if (t >= 284) return;
  const char* name = state ? LocationName(state->location) : nullptr;
  char text[64];
  CutText(text, name ? name : "", kNoLimit);
  // Measured once per banner; LoadMap sets the width back to -1 for the next measurement.
  if (bannerWidth < 0) {
    int w = 0, h = 0;
    gDx.GetStringSize(0, text, &w, &h);
    bannerWidth = w;
  }
  const int x = 320 - bannerWidth / 2, y = 160;
  if (t < 60) {
    gDx.FillRect(x - 20, 175, x - 20 + (bannerWidth + 40) * t / 60, 180, kBannerLine);
  } else if (t < 252) {
    gDx.FillRect(x - 20, 175, x + bannerWidth + 20, 180, kBannerLine);
    // Each character is taken as two bytes. At t = 100, two characters (4 bytes) are solid and the
    // third is drawn at half strength; the solid part goes on top of the fainter one. The 192
    // iterations have room for 12 characters.
    const int n = ((t - 60) / 16) * 2;
    const uint32_t a = uint32_t((t - 60) % 16) << 28;
    char part[64];
    CutText(part, text, n + 2);
    Text(part, x + 1, y + 1, a);
    Text(part, x, y, a | 0xFFFFFF);
    CutText(part, text, n);
    Text(part, x + 1, y + 1, kBlack);
    Text(part, x, y, kWhite);
  } else {
    // k falls from 31 to 0. Shifted by 26 it starts near the line's half opacity, shifted by 27
    // near the text's full opacity, so neither jumps when the fade begins.
    const uint32_t k = uint32_t(283 - t);
    gDx.FillRect(x - 20, 175, x + bannerWidth + 20, 180, (k << 26) | 0xFF80);
    Text(text, x + 1, y + 1, k << 27);
    Text(text, x, y, (k << 27) | 0xFFFFFF);
  }
}

// Boxes 0 to 7; the box that carries the help link shows a blinking icon at its corner.
void CField::DrawPopups(int camX, int camY) {
  for (int i = 0; i < kPopupCount; ++i) {
    CPopupText& p = popups[i];
    p.Draw(camX, camY, width, height);
    if (helpLinkId < 0 || helpLinkSlot != i || !state) continue;
    int left, top;
    p.ComputeRect(&left, &top, nullptr, nullptr, width, height);
    // A box that follows the map has its rectangle in map pixels, while the others are already in
    // screen pixels.
    if (p.FollowsMap()) {
      left -= camX;
      top -= camY;
    }
    gDx.DrawSprite(&state->cursorTexture, 49, 33 + 16 * ((frameCounter / 15) % 2), 14, 14, left - 12, top - 12, 24,
                   24, kWhite);
  }
}

void CField::DrawChoice(int camX, int camY) {
  const char* line1 = choiceLine1 ? choiceLine1 : "";
  const char* line2 = choiceLine2 ? choiceLine2 : "";
  if (choiceWidth < 0) {
    int w1 = 0, w2 = 0, h = 0;
    gDx.GetStringSize(0, line1, &w1, &h);
    gDx.GetStringSize(0, line2, &w2, &h);
    // The 40 pixels are 30 on the left, where the cursor stands, and 10 on the right: lines of 64
    // and 96 give a box of 136.
    choiceWidth = (w1 > w2 ? w1 : w2) + 40;
  }
  const int w = choiceWidth, bx = choiceX - camX, by = choiceY - camY;
  gDx.FillRect(bx, by, bx + w, by + 44, kBoxFrame);
  gDx.FillRect(bx + 2, by + 2, bx + w - 2, by + 42, kBoxFace);
  Text(line1, bx + 30, by + 4, kBlack);
  Text(line2, bx + 30, by + 22, kBlack);
  if (state)
    gDx.DrawSprite(&state->cursorTexture, 0, 0, 16, 16, bx + 4, by + 4 + 18 * choiceCursor, 16, 16, kWhite);
}
