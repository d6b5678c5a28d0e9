// The one main window and its message queue, on SDL.
//
// The framework sees Windows-style messages: destroy, activate, key down and
// key up with virtual-key codes, and quit. Everything else is handled here
// (DefWindowProc): closing the window destroys it, which posts destroy.
#pragma once
#include <cstdint>
#include <string>

namespace plat {

enum : uint32_t {
  MSG_NULL = 0x0000,
  MSG_DESTROY = 0x0002,
  MSG_ACTIVATE = 0x0006,
  MSG_CLOSE = 0x0010,
  MSG_QUIT = 0x0012,
  MSG_KEYDOWN = 0x0100,
  MSG_KEYUP = 0x0101,
  MSG_SYSKEYDOWN = 0x0104,
  MSG_SYSKEYUP = 0x0105,
};

struct Message {
  uint32_t message = MSG_NULL;
  uintptr_t wParam = 0;
  intptr_t lParam = 0;
};

// Opens the video subsystem. False, with the reason, when there is no display.
bool InitVideo(std::string* error);

// Creates and shows the window with a 640x480 (client) picture; title in CP932.
// Full screen is desktop full screen with the picture scaled without filtering.
bool CreateMainWindow(const char* titleCp932, int width, int height, bool windowed);
bool HasWindow();
void SetWindowTitle(const char* titleCp932);
void ShowCursor(bool show);

// Takes the next message (after moving pending SDL events into the queue).
bool PeekMessage(Message* out);
void PostMessage(uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0);
void PostQuitMessage(int exitCode);
// Default handling: MSG_CLOSE destroys the window and posts MSG_DESTROY.
void DefWindowProc(const Message& m);

// Shows a finished ARGB frame in the window.
void Present(const uint32_t* argb, int width, int height);

// Window size in screen pixels (for the mouse position); false without a window.
bool GetMouseInWindow(int* x, int* y);

void DestroyMainWindow();
void ShutdownVideo();

// Translation of one key event (exposed for tests): SDL scancode and keycode
// to a Windows virtual-key code, 0 when the key has none.
uint32_t VirtualKeyFor(int sdlScancode, int sdlKeycode);

// Test hook: what the window currently shows (last presented frame's size).
int PresentedFrames();

}  // namespace plat
