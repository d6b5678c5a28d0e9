// The details of one save slot: its location, its play time and when the file was
// last written. Filled in by the save-slot screen; closed by the stack alone.
#include <cstdio>

#include "core/locations.h"
#include "menus/save_screens.h"
#include "menus/screen_common.h"

void CGameState::DrawSlotInfoWindow(CWindow* w) {
  using namespace screen;
  DrawBox(this, 200, 160, 440, 320);
  constexpr int kX = 204;
  constexpr int kRight = 418;
  int y = 164;
  char buf[64];

  DrawText("現在地", kX, y);
  y += kRowStep;
  if (const char* place = LocationName(w->mode)) DrawTextRight(place, kRight, y);
  y += kRowStep;

  DrawText("プレイ時間", kX, y);
  y += kRowStep;
  int frames = w->params[kInfoPlayTime];
  std::snprintf(buf, sizeof buf, "%d時間%02d分%02d秒", frames / 208800, frames / 3480 % 60, frames / 58 % 60);
  DrawTextRight(buf, kRight, y);
  y += kRowStep;

  DrawText("最終更新日時", kX, y);
  y += kRowStep;
  std::snprintf(buf, sizeof buf, "%d/%d/%d  %d：%02d", w->params[kInfoYear], w->params[kInfoMonth],
                w->params[kInfoDay], w->params[kInfoHour], w->params[kInfoMinute]);
  DrawTextRight(buf, kRight, y);
}
