#include "platform/window.h"

#include <SDL.h>

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <vector>

#include "platform/frame_scale.h"
#include "platform/text.h"

namespace plat {
namespace {

SDL_Window* gWindow = nullptr;
std::deque<Message> gQueue;
// The frame's size and where it was last placed in the window surface (for
// the mouse, and to clear the bands beside it only when the layout changes).
int gFrameWidth = 0, gFrameHeight = 0;
Rect gShown = {0, 0, 0, 0};
SDL_Surface* gShownOn = nullptr;
int gShownW = 0, gShownH = 0;
std::vector<int> gColumns;
int gPresented = 0;
bool gDestroyed = false;

// Virtual-key codes of the keys the game and the system use.
constexpr uint32_t VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D, VK_SHIFT = 0x10,
                   VK_CONTROL = 0x11, VK_MENU = 0x12, VK_PAUSE = 0x13, VK_CAPITAL = 0x14,
                   VK_ESCAPE = 0x1B, VK_SPACE = 0x20, VK_PRIOR = 0x21, VK_NEXT = 0x22,
                   VK_END = 0x23, VK_HOME = 0x24, VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27,
                   VK_DOWN = 0x28, VK_INSERT = 0x2D, VK_DELETE = 0x2E, VK_NUMPAD0 = 0x60,
                   VK_MULTIPLY = 0x6A, VK_ADD = 0x6B, VK_SUBTRACT = 0x6D, VK_DECIMAL = 0x6E,
                   VK_DIVIDE = 0x6F, VK_F1 = 0x70, VK_NUMLOCK = 0x90, VK_SCROLL = 0x91;

void QueueKey(const SDL_KeyboardEvent& k, bool down) {
  uint32_t vk = VirtualKeyFor(k.keysym.scancode, k.keysym.sym);
  if (vk == 0) return;
  // Alt combinations and F10 are system keys: they never reach the game.
  bool sys = (k.keysym.mod & KMOD_ALT) || vk == VK_MENU || vk == VK_F1 + 9;
  uint32_t msg = sys ? (down ? MSG_SYSKEYDOWN : MSG_SYSKEYUP) : (down ? MSG_KEYDOWN : MSG_KEYUP);
  gQueue.push_back({msg, vk, 0});
}

void Pump() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_KEYDOWN:
        QueueKey(e.key, true);  // OS key repeat arrives as further key-downs
        break;
      case SDL_KEYUP:
        QueueKey(e.key, false);
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
          gQueue.push_back({MSG_ACTIVATE, 1, 0});
        else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
          gQueue.push_back({MSG_ACTIVATE, 0, 0});
        else if (e.window.event == SDL_WINDOWEVENT_CLOSE)
          gQueue.push_back({MSG_CLOSE, 0, 0});
        break;
      case SDL_QUIT:
        if (gWindow && !gDestroyed) gQueue.push_back({MSG_CLOSE, 0, 0});
        break;
      default:
        break;
    }
  }
}

// The window's icon: a pale quill on a deep blue disc, drawn at start-up.
void SetIcon(SDL_Window* w) {
  constexpr int kSide = 32;
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!icon) return;
  auto* px = static_cast<uint32_t*>(icon->pixels);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      int dx = x - 15, dy = y - 15;
      uint32_t c = 0;
      if (dx * dx + dy * dy <= 15 * 15) c = 0xFF203A78;
      // The quill: a band along the rising diagonal, tapering to its tip.
      int along = x + (31 - y), across = x - (31 - y) + 1;
      if (along > 14 && along < 50 && across * across <= (along - 12) / 4) c = 0xFFF2E6C0;
      px[y * (icon->pitch / 4) + x] = c;
    }
  SDL_SetWindowIcon(w, icon);
  SDL_FreeSurface(icon);
}

}  // namespace

uint32_t VirtualKeyFor(int sc, int sym) {
  // Keypad keys by position, whatever Num Lock says.
  if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9) return VK_NUMPAD0 + 1 + (sc - SDL_SCANCODE_KP_1);
  switch (sc) {
    case SDL_SCANCODE_KP_0: return VK_NUMPAD0;
    case SDL_SCANCODE_KP_PERIOD: return VK_DECIMAL;
    case SDL_SCANCODE_KP_MULTIPLY: return VK_MULTIPLY;
    case SDL_SCANCODE_KP_PLUS: return VK_ADD;
    case SDL_SCANCODE_KP_MINUS: return VK_SUBTRACT;
    case SDL_SCANCODE_KP_DIVIDE: return VK_DIVIDE;
    case SDL_SCANCODE_KP_ENTER: return VK_RETURN;
    default: break;
  }
  if (sym >= 'a' && sym <= 'z') return uint32_t(sym - 'a' + 'A');
  if (sym >= '0' && sym <= '9') return uint32_t(sym);
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return VK_F1 + (sc - SDL_SCANCODE_F1);
  switch (sc) {
    case SDL_SCANCODE_DOWN: return VK_DOWN;
    case SDL_SCANCODE_LEFT: return VK_LEFT;
    case SDL_SCANCODE_UP: return VK_UP;
    case SDL_SCANCODE_RIGHT: return VK_RIGHT;
    case SDL_SCANCODE_SPACE: return VK_SPACE;
    case SDL_SCANCODE_ESCAPE: return VK_ESCAPE;
    case SDL_SCANCODE_RETURN: return VK_RETURN;
    case SDL_SCANCODE_BACKSPACE: return VK_BACK;
    case SDL_SCANCODE_TAB: return VK_TAB;
    case SDL_SCANCODE_LSHIFT: case SDL_SCANCODE_RSHIFT: return VK_SHIFT;
    case SDL_SCANCODE_LCTRL: case SDL_SCANCODE_RCTRL: return VK_CONTROL;
    case SDL_SCANCODE_LALT: case SDL_SCANCODE_RALT: return VK_MENU;
    case SDL_SCANCODE_PAUSE: return VK_PAUSE;
    case SDL_SCANCODE_CAPSLOCK: return VK_CAPITAL;
    case SDL_SCANCODE_PAGEUP: return VK_PRIOR;
    case SDL_SCANCODE_PAGEDOWN: return VK_NEXT;
    case SDL_SCANCODE_END: return VK_END;
    case SDL_SCANCODE_HOME: return VK_HOME;
    case SDL_SCANCODE_INSERT: return VK_INSERT;
    case SDL_SCANCODE_DELETE: return VK_DELETE;
    case SDL_SCANCODE_NUMLOCKCLEAR: return VK_NUMLOCK;
    case SDL_SCANCODE_SCROLLLOCK: return VK_SCROLL;
    default: return 0;
  }
}

bool InitVideo(std::string* error) {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (error) *error = SDL_GetError();
    return false;
  }
  return true;
}

bool CreateMainWindow(const char* titleCp932, int width, int height, bool windowed) {
  std::string title = Cp932ToUtf8(titleCp932 ? titleCp932 : "");
  Uint32 flags = SDL_WINDOW_SHOWN | (windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  gWindow = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width,
                             height, flags);
  if (!gWindow) return false;
  gDestroyed = false;
  gFrameWidth = width;
  gFrameHeight = height;
  gShownOn = nullptr;
  SetIcon(gWindow);
  // Frames are shown through the window's own framebuffer (shared memory on
  // X11), never through an OpenGL context: without a GPU that context is a
  // software rasteriser that costs memory, start-up time and a slower present.
  // The default leaves SDL_FRAMEBUFFER_ACCELERATION in the environment in charge.
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  return true;
}

bool HasWindow() { return gWindow != nullptr; }

void SetWindowTitle(const char* titleCp932) {
  if (gWindow) SDL_SetWindowTitle(gWindow, Cp932ToUtf8(titleCp932 ? titleCp932 : "").c_str());
}

void ShowCursor(bool show) { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

bool PeekMessage(Message* out) {
  if (SDL_WasInit(SDL_INIT_VIDEO)) Pump();
  if (gQueue.empty()) return false;
  *out = gQueue.front();
  gQueue.pop_front();
  return true;
}

void PostMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  gQueue.push_back({message, wParam, lParam});
}

void PostQuitMessage(int exitCode) { gQueue.push_back({MSG_QUIT, uintptr_t(exitCode), 0}); }

void DefWindowProc(const Message& m) {
  if (m.message == MSG_CLOSE && !gDestroyed) {
    gDestroyed = true;
    if (gWindow) SDL_HideWindow(gWindow);
    gQueue.push_back({MSG_DESTROY, 0, 0});
  }
}

namespace {

// With QUILLON_REPORT_FIRST_FRAME set, the wall-clock time at which the first
// frame reached the window goes to standard error (for start-up benchmarks).
void ReportFirstFrame() {
  static bool done = false;
  if (done || !std::getenv("QUILLON_REPORT_FIRST_FRAME")) return;
  done = true;
  timespec t;
  clock_gettime(CLOCK_REALTIME, &t);
  std::fprintf(stderr, "first frame shown at %lld.%09ld\n", (long long)t.tv_sec, t.tv_nsec);
}

}  // namespace

void Present(const uint32_t* argb, int width, int height) {
  ++gPresented;
  if (!gWindow || gDestroyed || !argb) return;
  SDL_Surface* ws = SDL_GetWindowSurface(gWindow);  // remade by SDL after a resize
  if (!ws) return;
  gFrameWidth = width;
  gFrameHeight = height;
  Rect to = FramePlacement(width, height, ws->w, ws->h);
  bool direct = ws->format->BytesPerPixel == 4 && ws->format->Rmask == 0x00FF0000u &&
                ws->format->Gmask == 0x0000FF00u && ws->format->Bmask == 0x000000FFu;
  if (SDL_MUSTLOCK(ws) && SDL_LockSurface(ws) != 0) return;
  bool relaid = ws != gShownOn || ws->w != gShownW || ws->h != gShownH || std::memcmp(&to, &gShown, sizeof to) != 0;
  if (relaid) SDL_FillRect(ws, nullptr, SDL_MapRGB(ws->format, 0, 0, 0));  // the bands beside the picture
  if (direct) {
    ScaleFrame(argb, width, height, static_cast<uint32_t*>(ws->pixels), ws->pitch, to, &gColumns);
  } else {
    // Any other window format: SDL converts while it scales (nearest).
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(argb), width, height, 32,
                                                            width * 4, SDL_PIXELFORMAT_RGB888);
    if (frame) {
      SDL_Rect d = {to.left, to.top, to.right - to.left, to.bottom - to.top};
      SDL_BlitScaled(frame, nullptr, ws, &d);
      SDL_FreeSurface(frame);
    }
  }
  if (SDL_MUSTLOCK(ws)) SDL_UnlockSurface(ws);
  gShown = to;
  gShownOn = ws;
  gShownW = ws->w;
  gShownH = ws->h;
  SDL_UpdateWindowSurface(gWindow);
  ReportFirstFrame();
}

bool GetMouseInWindow(int* x, int* y) {
  if (!gWindow) return false;
  int mx = 0, my = 0;
  SDL_GetMouseState(&mx, &my);
  // Window pixels to frame pixels through the placement last shown.
  int w = gShown.right - gShown.left, h = gShown.bottom - gShown.top;
  if (w > 0 && h > 0 && gFrameWidth > 0 && gFrameHeight > 0) {
    mx = int(int64_t(mx - gShown.left) * gFrameWidth / w);
    my = int(int64_t(my - gShown.top) * gFrameHeight / h);
  }
  if (x) *x = mx;
  if (y) *y = my;
  return true;
}

void DestroyMainWindow() {
  if (gWindow) SDL_DestroyWindow(gWindow);  // frees the window surface too
  gWindow = nullptr;
  gShownOn = nullptr;
  gShown = {0, 0, 0, 0};
}

void ShutdownVideo() {
  DestroyMainWindow();
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int PresentedFrames() { return gPresented; }

}  // namespace plat
