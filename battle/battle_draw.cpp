// Drawing the battle: battlefield, veil, units by depth, effects, tint, action
// boxes, highlight signs, menu, labels, prize pages and the bottom status bar.
#include <algorithm>

#include "battle/action_label.h"
#include "battle/battle.h"
#include "battle/battle_effect.h"
#include "battle/battle_menus.h"
#include "core/game_state.h"
#include "core/screen_text.h"
#include "framework/dx_system.h"

namespace {
constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kPanelDark = 0xFF808060;
constexpr uint32_t kPanelLight = 0xFFFFFFC0;
constexpr uint32_t kGaugeColor = 0xFF40B060;
constexpr int kFieldWidth = 1280;
constexpr int kFieldHeight = 768;

const char* const kSpeedMessages[6] = {
    "速度変更：とてもおそい", "速度変更：おそい",       "速度変更：ふつう",
    "速度変更：はやい",       "速度変更：とてもはやい", "速度変更：スキップ",
};
}  // namespace

// Paints back to front, so the order of the passes decides what covers what. Past PHASE_GAME_OVER
// the closing screen replaces everything, status bar included.
void CBattle::Draw() {
  if (phase > PHASE_GAME_OVER) {
    gDx.FillRect(0, 0, 640, 480, kBlack);
    gDx.DrawTextCentred("Game Over", 0, 640, 210, 0xFFFFFFFF);
    return;
  }
  const int sx = static_cast<int>(scrollX), sy = static_cast<int>(scrollY);

  // The remainder keeps the sign of -sx, and an offset too far left is moved one field width back:
  // sx 1000 gives -1320, which wraps to -40.
  int bx = (-sx) % kFieldWidth - 320;
  int by = (-sy) % kFieldHeight - 192;
  if (bx < -kFieldWidth) bx += kFieldWidth;
  if (by < -832) by += kFieldHeight;
  gDx.StretchSurface(&battlefield, 0, 0, kFieldWidth, kFieldHeight, bx, by, kFieldWidth, kFieldHeight);

  // The frame count becomes the alpha byte, capped at 128 so the battlefield still shows through
  // at about half strength. Units come later and are not darkened by it.
  if (cinematic != 0) gDx.FillRect(0, 0, 640, 480, static_cast<uint32_t>(std::min(cinematicFrame, 128)) << 24);

  // Units by depth; a unit goes before the first one lower on the screen.
  CBattleUnit* order[12];
  int count = 0;
  // These slots answer units alive or not, so fallen ones are drawn too, and the twelve slots
  // cannot overfill order.
  for (int slot = SLOT_PARTY_UNIT; slot < SLOT_PARTY_UNIT + 12; ++slot) {
    CBattleUnit* u = GetUnit(slot);
    if (!u) continue;
    int at = count;
    // An insertion sort; the strict comparison leaves units of equal y in slot order. With 200 and
    // 240 placed, a unit at 220 takes index 1 and 240 moves to 2.
    for (int i = 0; i < count; ++i)
      if (order[i]->y > u->y) {
        at = i;
        break;
      }
    for (int i = count; i > at; --i) order[i] = order[i - 1];
    order[at] = u;
    ++count;
  }
  const bool stepIcons = state && state->playTime % 20 == 1;
  for (int i = 0; i < count; ++i) {
    if (stepIcons) order[i]->NextStatusIcon();
    order[i]->Draw(0, sx, sy, &statusTexture);
  }

  // Catching up can end the last effects and empty the list, so it has to come before the test of
  // the head.
  SyncEffects();
  if (effects) effects->DrawAll(sx, sy);
  if (tint != 0) gDx.FillRect(0, 0, 640, 480, tint);
  // A second pass over the units, after the tint, so the tint does not colour their action boxes.
  for (int i = 0; i < count; ++i) order[i]->DrawActionBox(&iconTexture, sx, sy);

  for (int s = 0; s < 6; ++s) {
    if (!highlight[s]) continue;
    CBattleUnit* u = GetUnit(s);
    if (!u) continue;
    gDx.DrawSprite(&iconTexture, 16, 16, 15, 16, u->GetX() + 24 - sx, u->GetY() - sy, 15, 16, 0xFFFFFFFF);
  }
  if (phase >= PHASE_LINEUP && phase <= PHASE_LINEUP + 2) {
    const int p = phase - PHASE_LINEUP;
    gDx.DrawSprite(&iconTexture, 16, 16, 15, 16, 320 - SpotX(p) - 6, SpotY(p),
                   15, 16, 0xFFFFFFFF);
  }

  if (phase >= PHASE_PREPARATION && phase <= 24 && logIndex < 0) DrawMenu();

  if (labels) {
    labels->DrawAll(sx, sy);
    // When the chosen entry cannot be drawn, the view falls back to entry 0 within the same frame.
    if (logIndex >= 0 && !labels->DrawDetail(logIndex, sx, sy)) {
      logIndex = 0;
      labels->DrawDetail(0, sx, sy);
    }
  }

  if (phase >= PHASE_PRIZE_BASE && phase < PHASE_DEFEAT) DrawPrize();
  DrawStatusBar();
}

// Each panel is a dark rectangle with a light one laid 2 pixels inside it, which leaves the
// border. The strip above the bar shows one thing at a time: look mode first, then the speed
// message, then the turn gauge.
void CBattle::DrawStatusBar() {
  gDx.FillRect(0, 384, 640, 480, kPanelDark);

  // The detail panel takes the left 280 pixels, so the strip starts to its right.
  const int a = detailUnit ? 280 : 0;
  if (logIndex >= 0) {
    gDx.FillRect(a, 362, 640, 384, kPanelDark);
    gDx.FillRect(a + 2, 364, 636, 380, kPanelLight);
    screen::DrawText("確認モード：スペースキーで終了", a + 2, 364, kBlack);
  } else if (speedMessageTimer >= 0) {
    // Counts draws, not battle ticks, and stands still while look mode holds the strip. Zero still
    // shows, so a start value of n lasts n + 1 draws.
    --speedMessageTimer;
    gDx.FillRect(a, 362, 640, 384, kPanelDark);
    gDx.FillRect(a + 2, 364, 636, 380, kPanelLight);
    if (speed >= 1 && speed <= 6) screen::DrawText(kSpeedMessages[speed - 1], a + 2, 364, kBlack);
  } else if (phase == PHASE_FIGHT) {
    gDx.FillRect(0, 370, 640, 384, kPanelDark);
    gDx.FillRect(2, 372, 638, 382, kPanelLight);
    gDx.DrawSprite(&iconTexture, 32, 0, 32, 10, 4, 372, 32, 10, 0xFFFFFFFF);
    gDx.FillRect(48, 374, 636, 380, kPanelDark);
    // 588 is the gauge's full width, 636 - 48. Multiplying before dividing keeps the fraction:
    // 3600 ticks give 294 pixels, a right edge at 342.
    gDx.FillRect(48, 374, 48 + ticks * 588 / kTicksPerTurn, 380, kGaugeColor);
  }

  gDx.FillRect(2, 386, 238, 478, kPanelLight);
  gDx.FillRect(242, 386, 638, 478, kPanelLight);
  const int time = state ? state->playTime : 0;
  screen::DrawText("Name", 244, 388, kBlack);
  screen::DrawText("HP", 444, 388, kBlack);
  // GetUnit also takes a fallen member off the stage, so this drawing loop can change stage.
  for (int s = 0; s < 3; ++s)
    if (CBattleUnit* u = GetUnit(s)) u->DrawStatusPanel(s, time);
  screen::DrawText("Enemy", 4, 388, kBlack);
  for (int s = 3; s < 6; ++s)
    if (CBattleUnit* u = GetUnit(s)) u->DrawStatusPanel(s, time);

  // Overlaps the upper part of the enemy panel, so it must be drawn last.
  if (detailUnit) {
    gDx.FillRect(0, 352, 280, 448, kPanelDark);
    gDx.FillRect(2, 354, 278, 446, kPanelLight);
    detailUnit->DrawStatusPanel(-1, time);
  }
}
