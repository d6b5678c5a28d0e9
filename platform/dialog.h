// Message boxes: SDL's own box when a display is there, standard error otherwise.
//
// A headless run (SDL_VIDEODRIVER=dummy or offscreen, or no X11/Wayland display)
// never waits: the box is printed to standard error and the call returns at once.
// Every box is also logged, so tests can check what would have been shown.
#pragma once
#include <string>

namespace plat {

// Box kinds (combinable): one OK button, the error icon.
enum : unsigned {
  MB_OK = 0x00000000u,
  MB_ICONERROR = 0x00000010u,
};
constexpr int IDOK = 1;

// Shows a modal box with one OK button. Text and caption are CP932 (Shift-JIS).
// owner may be null (no owner window). Answers IDOK.
int MessageBox(void* owner, const char* text, const char* caption, unsigned type);

// Test hook: the boxes shown so far and the last one's caption and text (CP932).
struct MessageBoxRecord {
  std::string caption;
  std::string text;
  unsigned type = 0;
};
int MessageBoxCount();
MessageBoxRecord LastMessageBox();
void ResetMessageBoxLog();

// True when a box would go to standard error instead of a window.
bool MessageBoxIsHeadless();

}  // namespace plat
