// The position screen: the player's square on the current map, counted from its
// north-west corner. Any button closes it.
#include <cstdio>

#include "menus/screen_common.h"

void CGameState::DrawPositionWindow(CWindow* w) {
  using namespace screen;
  DrawBox(this, 180, 150, 460, 300);
  DrawText("現在地は", 184, 154);
  DrawText("このマップの北西の端から数えて", 194, 186);
  char line[64];
  std::snprintf(line, sizeof line, "東に%5d マス", w->mode);
  DrawText(line, 254, 218);
  std::snprintf(line, sizeof line, "南に%5d マス", w->params[0]);
  DrawText(line, 254, 240);
  DrawText("のところです。", 284, 272);
}

void CGameState::InputPositionWindow(int button, CWindow* w) {
  // A window already closing (the cancel press, the close notice) is left alone, so
  // that closing never reaches the window below.
  if (!w->closing && topWindow == w) CloseWindows(-1);
}
