// Periodic and one-shot timers, each running its callback on a thread of its own.
//
// A timer keeps absolute deadlines (start + k × delay), so callbacks do not
// drift when one runs late; after falling more than one period behind it
// starts counting again from the late callback instead of firing a burst.
// Killing a timer stops it and joins its thread: once TimeKillEvent returns,
// the callback is not running and will not run again. A callback must never
// kill its own timer (the thread cannot join itself); TimeKillEvent refuses
// that call.
//
// Tests can make timers manual: a timer created in manual mode has no thread,
// and RunManualTimers calls the callbacks on the caller's thread, one round per
// call, so a test paired with a virtual clock decides exactly when they run.
#pragma once
#include <cstdint>

namespace plat {

using TimerProc = void (*)(uint32_t timerId, void* user);

enum : unsigned { TIMER_ONESHOT = 0, TIMER_PERIODIC = 1 };

struct TimerCaps {
  uint32_t periodMin;  // shortest period in ms
  uint32_t periodMax;  // longest period in ms
};

// The periods the timers support. Always succeeds here.
bool TimeGetDevCaps(TimerCaps* caps);
// The system timer's resolution requests: accepted (true) within the caps,
// with no other effect, since the timers always keep millisecond deadlines.
bool TimeBeginPeriod(uint32_t ms);
bool TimeEndPeriod(uint32_t ms);

// Starts a timer: proc(id, user) after delayMs, then every delayMs when
// periodic. resolutionMs is accepted and ignored. Answers the timer's id
// (never 0), or 0 for a delay outside the caps, a null proc or a failed start.
uint32_t TimeSetEvent(uint32_t delayMs, uint32_t resolutionMs, TimerProc proc, void* user,
                      unsigned kind);
// Stops the timer and waits for a callback in progress. False for an unknown
// id, and when called from that timer's own callback (the timer keeps running).
bool TimeKillEvent(uint32_t id);

// Test hooks.
void SetTimerManual(bool manual);   // applies to timers created afterwards
// Runs every live manual timer's callback once, in creation order; one-shot
// timers end after it. Answers the number of callbacks run.
int RunManualTimers();
int LiveTimers();                    // timers started and not yet killed

}  // namespace plat
