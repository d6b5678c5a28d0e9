// Millisecond clock and sleep, replaceable by a virtual clock in tests.
#pragma once
#include <cstdint>

namespace plat {

// A source of time. The real one reads the monotonic clock; tests install a
// VirtualClock so that pacing can be checked exactly.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual uint32_t Now() = 0;            // milliseconds, wrapping at 2^32
  virtual void Sleep(uint32_t ms) = 0;
};

// Time that only moves when slept on or advanced by hand.
class VirtualClock : public Clock {
 public:
  explicit VirtualClock(uint32_t start = 0) : now_(start) {}
  uint32_t Now() override { return now_; }
  void Sleep(uint32_t ms) override { now_ += ms; }
  void Advance(uint32_t ms) { now_ += ms; }
  void Set(uint32_t t) { now_ = t; }

 private:
  uint32_t now_;
};

uint32_t TimeGetTime();          // the current clock's reading
void SleepMs(uint32_t ms);       // sleeps on the current clock
void SetClock(Clock* clock);     // nullptr restores the real clock

}  // namespace plat
