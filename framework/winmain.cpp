// The program's entry, main window and message procedure.
#include <cstdio>
#include <cstring>
#include <string>

#include "framework/dx_system.h"
#include "framework/framework.h"
#include "platform/clock.h"
#include "platform/gfx.h"
#include "platform/window.h"

int gScreenWidth = 640;
int gScreenHeight = 480;
int gWindowed = 1;
char gWindowTitle[256] = "クイロン戦記";
// Milliseconds per frame, 1000 / 60; RunOneFrame sleeps until this much has passed since
// gFrameStart.
double gFrameTime = 16.66666666666;
uint8_t gFrameSkip = 0;
WindowHandle gMainWindow = nullptr;

namespace {
// Stands for the window handle: there is one window, owned by the platform layer.
char gWindowToken;

// Kept as a pointer, not a copy. Each forwarder below tests the table and its own entry, so a
// table may leave entries null.
const GameHooks* gHooks = nullptr;
}  // namespace

void SetGameHooks(const GameHooks* hooks) { gHooks = hooks; }

void OnStartup() {
  if (gHooks && gHooks->startup) gHooks->startup();
}
void GameInit() {
  if (gHooks && gHooks->init) gHooks->init();
}
void GameUpdate() {
  if (gHooks && gHooks->update) gHooks->update();
}
void GameDraw() {
  if (gHooks && gHooks->draw) gHooks->draw();
}
void GameRelease() {
  if (gHooks && gHooks->release) gHooks->release();
}
void OnKeyDown(uint32_t vk) {
  if (gHooks && gHooks->keyDown) gHooks->keyDown(vk);
}
void OnKeyUp(uint32_t vk) {
  if (gHooks && gHooks->keyUp) gHooks->keyUp(vk);
}

// The result is true even when no window was made; failure shows only as null in *window, which
// StartGame tests.
bool CreateMainWindow(InstanceHandle, WindowHandle* window, int) {
  *window = plat::CreateMainWindow(gWindowTitle, gScreenWidth, gScreenHeight, gWindowed != 0)
                ? &gWindowToken
                : nullptr;
  return true;
}

intptr_t WndProc(WindowHandle, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  switch (message) {
    case plat::MSG_DESTROY:
      // The quit message ends DrainMessages and so the loop; its 0 becomes WinMain's exit code.
      plat::PostQuitMessage(0);
      return 0;
    case plat::MSG_ACTIVATE:
      // Only the low 16 bits tell active from inactive: 0x00010000 counts as inactive.
      gDx.active = (wParam & 0xFFFF) != 0 ? 1 : 0;
      return 0;
    case plat::MSG_KEYDOWN:
      OnKeyDown(uint32_t(wParam));
      return 0;
    case plat::MSG_KEYUP:
      OnKeyUp(uint32_t(wParam));
      return 0;
    default:
      plat::DefWindowProc({message, wParam, lParam});
      return 0;
  }
}

void SetScreenSize(int width, int height) {
  gScreenWidth = width;
  gScreenHeight = height;
}

void SetFullScreen(bool fullScreen) { gWindowed = fullScreen ? 0 : 1; }

void SetWindowTitle(const char* text) {
  // Null gives an empty title; longer text is cut to 255 bytes plus the terminator.
  std::snprintf(gWindowTitle, sizeof gWindowTitle, "%s", text ? text : "");
  plat::SetWindowTitle(gWindowTitle);
}

// The rate must be above 0; 50 gives 20 ms a frame.
void SetFrameRate(double framesPerSecond) { gFrameTime = 1000.0 / framesPerSecond; }
void SetFrameSkip(uint8_t flag) { gFrameSkip = flag; }

bool StartGame(InstanceHandle instance, int showCommand) {
  // Without a display there is no window to close, so the loop could never end.
  std::string error;
  if (!plat::InitVideo(&error)) {
    std::fprintf(stderr, "Quillon: no display available (%s)\n", error.c_str());
    return false;
  }
  CreateMainWindow(instance, &gMainWindow, showCommand);
  if (!gMainWindow) {
    std::fprintf(stderr, "Quillon: the window could not be created\n");
    // WinMain skips StopGame after a failed start, so the video opened above is closed here.
    plat::ShutdownVideo();
    return false;
  }
  plat::ShowCursor(gWindowed != 0);

  gDx.Init(gMainWindow, instance);
  // The frame's quads are drawn in bands on a few threads: the same picture, sooner.
  if (gDx.device) gDx.device->SetDrawThreads(plat::DefaultDrawThreads());
  gDx.CreateTextFont(0, 15, " ");
  gDx.SetFontColor(0, 0);
  // Runs after the device and font are set up, so the game's init can use them.
  GameInit();
  gDx.active = 1;
  // Taken after GameInit so that loading time does not count as lateness: with gFrameSkip set, a
  // 500 ms load would otherwise cost about 29 draws.
  gFrameStart = double(plat::TimeGetTime());
  return true;
}

// Reverse of the start-up order: the game releases its resources while gDx still exists, and video
// closes last.
void StopGame() {
  GameRelease();
  gDx.Release();
  plat::ShutdownVideo();
}

int WinMain(InstanceHandle instance, InstanceHandle, char*, int showCommand) {
  // Comes first so that size and display mode can still be set before StartGame reads them.
  OnStartup();
  if (!StartGame(instance, showCommand)) return 1;
  int exitCode = RunMainLoop();
  StopGame();
  return exitCode;
}
