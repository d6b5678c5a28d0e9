// The window stack: opening, flagging for closing, the draw pass that deletes
// closed windows after their close notice, press routing and the window frame.
#include <vector>

#include "core/sound_effects.h"
#include "core/window_dispatch.h"
#include "framework/dx_system.h"

namespace {
constexpr uint32_t kDimColor = 0x80202000;
constexpr uint32_t kFrameOuterColor = 0xFF808060;
constexpr uint32_t kFrameInnerColor = 0xFFFFFFC0;
}  // namespace

CWindow::CWindow() = default;

void CWindow::Init(WindowType t, CWindow* prev) {
  type = t;
  cursor = 0;
  mode = 0;
  for (int& p : params) p = 0;
  previous = prev;
  if (prev) {
    memberSlot = prev->memberSlot;
    equipSlot = prev->equipSlot;
    equipItem = prev->equipItem;
  }
}

CWindow* CGameState::OpenWindow(WindowType type, int argument) {
  CWindow* w = new CWindow;
  CWindow* below = topWindow;
  topWindow = w;
  w->Init(type, below);
  if (type == WND_ITEM_FILTER) w->visible = 1;

  if (const WindowOverride* o = FindWindowOverride(type)) {
    if (o->setup) o->setup(this, w, argument);
  } else if (const WindowRoutines* r = FindWindowRoutines(type)) {
    if (r->setup) (this->*r->setup)(w);
    if (r->setupWithArgument) (this->*r->setupWithArgument)(w, argument);
  }

  PlaySe(SE_OPEN);
  // A set-up may itself have opened a window; the top one is shown and returned.
  topWindow->visible = 1;
  return topWindow;
}

CWindow* CGameState::CloseWindows(int code) {
  CWindow* w = topWindow;
  for (;;) {
    if (!w) return nullptr;
    if (w->type == code) return nullptr;
    bool last = w->previous == nullptr || code == -1;
    if (code > -3 && IsProtectedWindow(w->type)) return nullptr;
    w->closing = 1;
    w = w->previous;
    if (last) return w;
  }
}

void CGameState::DrawWindows() {
  while (topWindow && topWindow->closing) {
    CWindow* w = topWindow;
    WindowInput(BTN_Z, w);
    // A screen that took itself off the stack during its notice has freed its own record.
    if (topWindow == w) {
      topWindow = w->previous;
      delete w;
    }
  }
  if (!topWindow) return;

  DrawWindowChain(topWindow->previous);
  gDx.FillRect(0, 0, 640, 480, kDimColor);
  DrawWindow(topWindow);
}

void CGameState::DrawWindowChain(CWindow* window) {
  std::vector<CWindow*> chain;
  for (CWindow* w = window; w; w = w->previous) chain.push_back(w);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) DrawWindow(*it);
}

void CGameState::DrawWindow(CWindow* window) {
  if (!window || !window->visible) return;
  if (const WindowOverride* o = FindWindowOverride(window->type)) {
    if (o->draw) o->draw(this, window);
  } else if (const WindowRoutines* r = FindWindowRoutines(window->type)) {
    if (r->draw) (this->*r->draw)(window);
  }
}

void CGameState::WindowInput(int button, CWindow* window) {
  if (!window) return;
  if (const WindowOverride* o = FindWindowOverride(window->type)) {
    if (o->input) o->input(this, button, window);
  } else if (const WindowRoutines* r = FindWindowRoutines(window->type)) {
    if (r->input) (this->*r->input)(button, window);
  }
}

void CGameState::WindowButtonDown(int button) {
  if (button == BTN_Z && CloseWindows(-1)) {
    // The flagged window gets its close notice in the next draw pass.
    PlaySe(SE_CLOSE);
    return;
  }
  WindowInput(button, topWindow);
  if (!topWindow || topWindow->type == WND_START_MENU) return;
  if (button == BTN_SPACE) {
    CloseWindows(-2);
    PlaySe(SE_CLOSE);
  }
}

void CGameState::DrawFrame(Rect* rect) {
  gDx.FillRect(rect->left, rect->top, rect->right, rect->bottom, kFrameOuterColor);
  rect->left += 2;
  rect->top += 2;
  rect->right -= 2;
  rect->bottom -= 2;
  gDx.FillRect(rect->left, rect->top, rect->right, rect->bottom, kFrameInnerColor);
}
