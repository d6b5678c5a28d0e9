/*
 * MessageBox logs each request first, then converts its strings to UTF-8 and either shows an SDL
 * box or prints to standard error. The log keeps a running count and only the latest record, both
 * guarded by one mutex because boxes and log queries may come from different threads.
 */
#include "platform/dialog.h"

#include <SDL.h>
#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "platform/text.h"

namespace plat {
namespace {

std::mutex gLogMutex;
int gCount = 0;
MessageBoxRecord gLast;

bool EnvIs(const char* name, const char* value) {
  const char* v = std::getenv(name);
  return v && strcasecmp(v, value) == 0;
}

bool EnvSet(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

}  // namespace

bool MessageBoxIsHeadless() {
  // The environment is asked first, so the answer also holds before SDL's video part is started.
  if (EnvIs("SDL_VIDEODRIVER", "dummy") || EnvIs("SDL_VIDEODRIVER", "offscreen")) return true;
  if (SDL_WasInit(SDL_INIT_VIDEO)) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && (strcasecmp(driver, "dummy") == 0 || strcasecmp(driver, "offscreen") == 0))
      return true;
  }
  return !EnvSet("DISPLAY") && !EnvSet("WAYLAND_DISPLAY");
}

int MessageBox(void* owner, const char* text, const char* caption, unsigned type) {
  const char* t = text ? text : "";
  const char* c = caption ? caption : "";
  {
    // The lock ends with this block, before the modal box opens; otherwise log queries from other
    // threads would block until the user closed it.
    std::lock_guard<std::mutex> lock(gLogMutex);
    ++gCount;
    gLast.caption = c;
    gLast.text = t;
    gLast.type = type;
  }
  std::string text8 = Cp932ToUtf8(t);
  std::string caption8 = Cp932ToUtf8(c);
  if (!MessageBoxIsHeadless()) {
    Uint32 flags = (type & MB_ICONERROR) ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
    SDL_Window* parent = static_cast<SDL_Window*>(owner);
    // When SDL cannot show the box, control falls through to the print below, so the message still
    // appears somewhere.
    if (SDL_ShowSimpleMessageBox(flags, caption8.c_str(), text8.c_str(), parent) == 0) return IDOK;
  }
  std::fprintf(stderr, "[%s] %s\n", caption8.c_str(), text8.c_str());
  std::fflush(stderr);
  return IDOK;
}

int MessageBoxCount() {
  std::lock_guard<std::mutex> lock(gLogMutex);
  return gCount;
}

MessageBoxRecord LastMessageBox() {
  std::lock_guard<std::mutex> lock(gLogMutex);
  return gLast;
}

void ResetMessageBoxLog() {
  std::lock_guard<std::mutex> lock(gLogMutex);
  gCount = 0;
  gLast = MessageBoxRecord{};
}

}  // namespace plat
