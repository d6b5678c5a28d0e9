// The routines of each window type, as the window stack runs them.
#pragma once
#include "core/game_state.h"

struct WindowRoutines {
  WindowType type;
  const char* name;  // the type's constant name, e.g. "WND_MAIN_MENU"
  bool isProtected;  // closed only by CloseWindows(-3) or by the screen itself
  // At most one of the two set-ups is given: with or without the open argument.
  void (CGameState::*setup)(CWindow* window);
  void (CGameState::*setupWithArgument)(CWindow* window, int argument);
  void (CGameState::*draw)(CWindow* window);
  void (CGameState::*input)(int button, CWindow* window);
};

// The screens hand the window stack their table of routines (menus/window_table.cpp);
// `table` must outlive its use. Without one, every type draws nothing and takes no input.
void SetWindowTable(const WindowRoutines* table, int count);
// The routines of a type; null for a number that names no window type.
const WindowRoutines* FindWindowRoutines(WindowType type);
bool IsProtectedWindow(WindowType type);

// Replacement routines for one window type, run instead of the built-in ones
// (null members mean "no such routine"). Tests use them to put fixture screens
// on the stack. Types 0 to 127 can be replaced.
struct WindowOverride {
  void (*setup)(CGameState* state, CWindow* window, int argument);
  void (*draw)(CGameState* state, CWindow* window);
  void (*input)(CGameState* state, int button, CWindow* window);
};
// Installs (or, with null, removes) the replacement for a type; the struct must outlive it.
void SetWindowOverride(WindowType type, const WindowOverride* routines);
const WindowOverride* FindWindowOverride(WindowType type);
