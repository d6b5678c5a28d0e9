#include "platform/window_lookup.h"

#include <SDL.h>

#include <cstring>

namespace plat {
namespace {

// SDL numbers windows from 1 upwards and offers no list of them; ids of closed
// windows are not reused, so a bounded walk over the ids finds every live one.
constexpr Uint32 kMaxWindowId = 4096;

template <typename Pred>
SDL_Window* FirstWindow(Pred pred) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return nullptr;
  for (Uint32 id = 1; id <= kMaxWindowId; ++id) {
    SDL_Window* w = SDL_GetWindowFromID(id);
    if (w && pred(w)) return w;
  }
  return nullptr;
}

}  // namespace

WindowHandle GetActiveWindow() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return nullptr;
  return SDL_GetKeyboardFocus();
}

WindowHandle GetForegroundWindow() {
  return FirstWindow([](SDL_Window* w) {
    Uint32 f = SDL_GetWindowFlags(w);
    return (f & SDL_WINDOW_SHOWN) && !(f & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED));
  });
}

WindowHandle FindWindow(const char* /*className*/, const char* title) {
  return FirstWindow([title](SDL_Window* w) {
    if (!title) return true;
    const char* t = SDL_GetWindowTitle(w);
    return t && std::strcmp(t, title) == 0;
  });
}

bool IsWindow(WindowHandle handle) {
  if (!handle) return false;
  SDL_Window* target = static_cast<SDL_Window*>(handle);
  return FirstWindow([target](SDL_Window* w) { return w == target; }) != nullptr;
}

}  // namespace plat
