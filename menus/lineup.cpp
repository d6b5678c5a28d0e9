// The formation choice: ten formations, a preview of where the three stage
// members stand in the formation under the cursor, and the current one on top.
#include <cstdio>

#include "battle/battle_menus.h"
#include "framework/dx_system.h"
#include "menus/screen_common.h"
#include "world/name_tables.h"

namespace {
constexpr int kHelpPageBase = 336;  // help page of formation 0
constexpr int kPreviewRight = 542;  // spots are mirrored into the preview box
constexpr int kPreviewTop = 52;
constexpr int kSpotWidth = 16;
constexpr int kSpotHeight = 32;

int ClampFormation(int f) { return f < 0 || f >= kFormationCount ? 0 : f; }
}  // namespace

void CGameState::SetupFormationWindow(CWindow* w, int) { w->cursor = formation; }

void CGameState::DrawFormationWindow(CWindow* w) {
  using namespace screen;
  DrawBox(this, 40, 50, 240, 274);
  for (int i = 0; i < kFormationCount; ++i) DrawText(gFormationNames[i].text, 74, 54 + kRowStep * i);

  DrawBox(this, 40, 20, 560, 50);
  char heading[64];
  std::snprintf(heading, sizeof heading, "現在の陣形：%s", gFormationNames[ClampFormation(formation)].text);
  DrawText(heading, 46, 26);

  DrawBox(this, 240, 50, 560, 420);
  // The cursor may only hold 0..9 (set-up and the wrapping moves); a stored formation
  // outside that range still draws a preview rather than reading past the tables.
  int f = ClampFormation(w->cursor);
  for (int a = 0; a < kFormationSlots; ++a)
    gDx.DrawSprite(&cursorTexture, kSpotWidth * a, kSpotHeight, kSpotWidth, kSpotHeight,
                   kPreviewRight - gFormationX[f][a], kPreviewTop + gFormationY[f][a], kSpotWidth,
                   kSpotHeight, kCursorColor);

  DrawCursor(this, 44, 54 + kRowStep * w->cursor);
}

void CGameState::InputFormationWindow(int button, CWindow* w) {
  using namespace screen;
  if (MoveCursorWrapped(this, w, button, kFormationCount)) return;
  if (button == BTN_C) {
    formation = ClampFormation(w->cursor);
    PlaySe(SE_OPEN);
  } else if (button == BTN_X) {
    OpenHelpPage(this, kHelpPageBase + ClampFormation(w->cursor));
  }
}
