// Finding a window of this process to bind a sound device's cooperative level to.
//
// The windows are SDL's (the game's main window when it has created one). SDL is
// a shared library, so the sound library sees the game's window even though each
// keeps its own copy of the platform code. Without SDL video there is no window.
#pragma once

namespace plat {

using WindowHandle = void*;  // an SDL_Window*, null for none

// The window with keyboard focus.
WindowHandle GetActiveWindow();
// The first shown, non-minimised window.
WindowHandle GetForegroundWindow();
// The first window whose title equals title (UTF-8; null matches any). Windows
// have no class here: className is ignored.
WindowHandle FindWindow(const char* className, const char* title);

// True while handle names a live window.
bool IsWindow(WindowHandle handle);

}  // namespace plat
