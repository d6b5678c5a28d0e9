// The empty screen: stands in for a window type whose screen is not built yet.
// It shows the type's name in a framed box and closes with the cancel button,
// also when its type is protected or it is the only window.
#include <cstdio>

#include "core/window_dispatch.h"
#include "menus/screen_common.h"

void CGameState::DrawEmptyScreenWindow(CWindow* w) {
  using namespace screen;
  const WindowRoutines* r = FindWindowRoutines(w->type);
  char name[48];
  if (r)
    std::snprintf(name, sizeof name, "%s", r->name);
  else
    std::snprintf(name, sizeof name, "%d", w->type);
  Rect in = DrawBox(this, 170, 200, 470, 270);
  DrawTextCentred(name, in.left, in.right, in.top + 4);
  DrawTextCentred("この画面は準備中です", in.left, in.right, in.top + 4 + kRowStep);
}

void CGameState::InputEmptyScreenWindow(int button, CWindow* w) {
  // The stack flags closable windows before the cancel reaches them; a protected
  // one flags itself here. A window already closing (the close notice) is left alone.
  if (button == BTN_Z && !w->closing) {
    w->closing = 1;
    PlaySe(SE_CLOSE);
  }
}
