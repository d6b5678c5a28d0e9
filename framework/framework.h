// The program's entry, main window, loop and their globals.
#pragma once
#include <cstdint>

#include "platform/window.h"

// Game buttons produced by the keyboard and the gamepad.
using GameButton = int;
enum : int {
  BTN_DOWN = 0,
  BTN_LEFT = 1,
  BTN_UP = 2,
  BTN_RIGHT = 3,
  BTN_C = 4,
  BTN_Z = 5,
  BTN_X = 6,
  BTN_A = 7,
  BTN_S = 8,
  BTN_D = 9,
  BTN_SPACE = 10,
  BTN_ESC = 11,
  BTN_F = 12,
  BTN_G = 13,
  BTN_PAD_BASE = 32,
  BTN_NONE = -1,
};

using WindowHandle = void*;
using InstanceHandle = void*;

extern int gScreenWidth;
extern int gScreenHeight;
extern int gWindowed;
extern char gWindowTitle[256];
extern double gFrameTime;
extern uint8_t gFrameSkip;
extern WindowHandle gMainWindow;

int WinMain(InstanceHandle instance, InstanceHandle previous, char* commandLine, int showCommand);
intptr_t WndProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
bool CreateMainWindow(InstanceHandle instance, WindowHandle* window, int showCommand);

// WinMain's start-up (window, device, font, game; OnStartup, before it, reads the
// display setting) and shutdown, also used by the headless play harness.
// StartGame is false when there is no display or no window.
bool StartGame(InstanceHandle instance, int showCommand);
void StopGame();

// WinMain and the loop call these; each runs the game's routine of that name,
// as the game handed them over with SetGameHooks (nothing while none are set).
void OnStartup();
void GameInit();
void GameUpdate();
void GameDraw();
void GameRelease();
void OnKeyDown(uint32_t virtualKey);
void OnKeyUp(uint32_t virtualKey);

struct GameHooks {
  void (*startup)();  // first thing in WinMain, before the window exists
  void (*init)();
  void (*update)();
  void (*draw)();
  void (*release)();
  void (*keyDown)(uint32_t virtualKey);
  void (*keyUp)(uint32_t virtualKey);
};
// `hooks` must outlive the loop; null removes them.
void SetGameHooks(const GameHooks* hooks);

// Key tables: Windows virtual-key code to game button.
GameButton KeyDownButton(uint32_t virtualKey);
GameButton KeyUpButton(uint32_t virtualKey);

// Configuration setters (to be called before WinMain creates the window).
void SetScreenSize(int width, int height);
void SetFullScreen(bool fullScreen);
void SetWindowTitle(const char* text);
void SetFrameRate(double framesPerSecond);
void SetFrameSkip(uint8_t flag);

// The main loop's pieces, exposed so tests can run frames on a virtual clock.
// RunMainLoop runs until the quit message and returns its exit code.
int RunMainLoop();
// Handles every queued message; false once the quit message has been taken.
bool DrainMessages(int* exitCode);
// Waits for the next frame's time, then runs one update and (maybe) one draw.
void RunOneFrame();
// Frame start time of the loop (milliseconds as a double on the wrapping clock).
extern double gFrameStart;
// Counters of what the loop ran (for tests and benchmarks).
extern uint64_t gUpdatesRun;
extern uint64_t gDrawsRun;
