/*
 * Time and sleep calls go through one replaceable clock pointer, which starts at the real
 * monotonic clock.
 */
#include "platform/clock.h"

#include <ctime>

namespace plat {
namespace {

class RealClock : public Clock {
 public:
  uint32_t Now() override {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    uint64_t ms = uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1000000u;
    return uint32_t(ms);  // wraps like the system's millisecond clock
  }
  void Sleep(uint32_t ms) override {
    timespec ts{time_t(ms / 1000), long(ms % 1000) * 1000000L};
    // A signal can cut nanosleep short; the time left is then in ts, so the next turn sleeps only
    // the remainder.
    while (nanosleep(&ts, &ts) != 0) {
    }
  }
};

RealClock gRealClock;
Clock* gClock = &gRealClock;

}  // namespace

uint32_t TimeGetTime() { return gClock->Now(); }
void SleepMs(uint32_t ms) { gClock->Sleep(ms); }
void SetClock(Clock* clock) { gClock = clock ? clock : &gRealClock; }

}  // namespace plat
