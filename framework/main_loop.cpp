// The fixed-step main loop: messages first, then one update and one draw
// every 16.67 ms on the millisecond clock.
#include "framework/dx_system.h"
#include "framework/framework.h"
#include "platform/clock.h"
#include "platform/window.h"

double gFrameStart = 0;
uint64_t gUpdatesRun = 0;
uint64_t gDrawsRun = 0;

namespace {

constexpr double kClockRange = 4294967296.0;

// Milliseconds from the frame start to now, across a wrap of the clock.
double SinceFrameStart(uint32_t now) {
  double d = double(now) - gFrameStart;
  if (d < -kClockRange / 2) d += kClockRange;
  if (d >= kClockRange / 2) d -= kClockRange;
  return d;
}

}  // namespace

void CDxSystem::Update() {
  if (!initialised) return;
  PollInput();
  GameUpdate();
  ++gUpdatesRun;
}

void CDxSystem::Draw() {
  if (!initialised) return;
  BeginFrame();
  GameDraw();
  EndFrame();
  ++gDrawsRun;
}

void CDxSystem::Quit() { plat::PostMessage(plat::MSG_DESTROY, 0, 0); }

bool DrainMessages(int* exitCode) {
  plat::Message m;
  while (plat::PeekMessage(&m)) {
    if (m.message == plat::MSG_QUIT) {
      if (exitCode) *exitCode = int(m.wParam);
      return false;
    }
    WndProc(gMainWindow, m.message, m.wParam, m.lParam);
  }
  return true;
}

void RunOneFrame() {
  uint32_t now = plat::TimeGetTime();
  for (double left; (left = gFrameTime - SinceFrameStart(now)) > 0; now = plat::TimeGetTime()) {
    // The whole milliseconds left in one sleep, which never passes the frame's
    // start on the millisecond clock, then the last one: two wake-ups a frame.
    plat::SleepMs(left > 1 ? uint32_t(left) : 1);
  }
  if (!gFrameSkip) {
    // A late frame is not made up: the schedule restarts from this frame.
    gFrameStart = double(plat::TimeGetTime());
    gDx.Update();
    gDx.Draw();
  } else {
    gDx.Update();
    gFrameStart += gFrameTime;
    if (gFrameStart >= kClockRange) gFrameStart -= kClockRange;
    // Draw only when this frame is less than a whole frame behind the schedule.
    if (SinceFrameStart(now) < gFrameTime) gDx.Draw();
  }
}

int RunMainLoop() {
  int exitCode = 0;
  while (DrainMessages(&exitCode)) RunOneFrame();
  return exitCode;
}
