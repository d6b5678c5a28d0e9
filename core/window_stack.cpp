// Placeholder window stack: opens and closes windows without screens.
#include "core/game_state.h"

CWindow::CWindow() = default;

void CWindow::Init(WindowType t, CWindow* prev) {
  type = t;
  previous = prev;
}

CWindow* CGameState::OpenWindow(WindowType type, int argument) {
  CWindow* w = new CWindow;
  w->Init(type, topWindow);
  w->visible = 1;
  topWindow = w;
  return w;
}

CWindow* CGameState::CloseWindows(int code) { return nullptr; }
void CGameState::DrawWindows() {}
void CGameState::DrawWindowChain(CWindow* window) {}
void CGameState::DrawWindow(CWindow* window) {}
void CGameState::WindowInput(int button, CWindow* window) {}
void CGameState::WindowButtonDown(int button) {}
void CGameState::DrawFrame(Rect* rect) {}
