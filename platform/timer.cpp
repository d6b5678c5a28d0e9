#include "platform/timer.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace plat {
namespace {

constexpr uint32_t kPeriodMin = 1;
constexpr uint32_t kPeriodMax = 1000000;

using Steady = std::chrono::steady_clock;

struct Timer {
  uint32_t id = 0;
  TimerProc proc = nullptr;
  void* user = nullptr;
  uint32_t delayMs = 0;
  bool periodic = false;
  bool manual = false;
  bool expired = false;              // a one-shot timer that has fired (manual timers)
  std::atomic<std::thread::id> callbackThread{};  // thread inside the callback, if any
  std::thread thread;
  std::mutex mu;
  std::condition_variable cv;
  bool stop = false;
};

struct Registry {
  std::mutex mu;
  std::vector<std::shared_ptr<Timer>> timers;
  uint32_t nextId = 1;
  bool manual = false;
};

Registry& R() {
  // Never destroyed: a timer still running at exit must not find its registry gone.
  static Registry* r = new Registry;
  return *r;
}

void RunCallback(Timer& t) {
  t.callbackThread.store(std::this_thread::get_id());
  t.proc(t.id, t.user);
  t.callbackThread.store(std::thread::id());
}

void TimerThread(std::shared_ptr<Timer> t) {
  const auto period = std::chrono::milliseconds(t->delayMs);
  auto next = Steady::now() + period;
  std::unique_lock<std::mutex> lock(t->mu);
  for (;;) {
    if (t->cv.wait_until(lock, next, [&] { return t->stop; })) return;
    lock.unlock();
    RunCallback(*t);
    lock.lock();
    if (!t->periodic) return;
    next += period;
    // More than a period behind: count again from now rather than firing a burst.
    auto now = Steady::now();
    if (now > next + period) next = now + period;
  }
}

}  // namespace

bool TimeGetDevCaps(TimerCaps* caps) {
  if (!caps) return false;
  caps->periodMin = kPeriodMin;
  caps->periodMax = kPeriodMax;
  return true;
}

bool TimeBeginPeriod(uint32_t ms) { return ms >= kPeriodMin && ms <= kPeriodMax; }
bool TimeEndPeriod(uint32_t ms) { return ms >= kPeriodMin && ms <= kPeriodMax; }

uint32_t TimeSetEvent(uint32_t delayMs, uint32_t /*resolutionMs*/, TimerProc proc, void* user,
                      unsigned kind) {
  if (!proc || delayMs < kPeriodMin || delayMs > kPeriodMax) return 0;
  auto t = std::make_shared<Timer>();
  t->proc = proc;
  t->user = user;
  t->delayMs = delayMs;
  t->periodic = (kind & TIMER_PERIODIC) != 0;
  Registry& r = R();
  std::lock_guard<std::mutex> lock(r.mu);
  t->id = r.nextId++;
  if (r.nextId == 0) r.nextId = 1;
  t->manual = r.manual;
  if (!t->manual) {
    try {
      t->thread = std::thread(TimerThread, t);
    } catch (...) {
      return 0;
    }
  }
  r.timers.push_back(t);
  return t->id;
}

bool TimeKillEvent(uint32_t id) {
  Registry& r = R();
  std::shared_ptr<Timer> t;
  {
    std::lock_guard<std::mutex> lock(r.mu);
    auto it = std::find_if(r.timers.begin(), r.timers.end(),
                           [id](const std::shared_ptr<Timer>& x) { return x->id == id; });
    if (it == r.timers.end()) return false;
    // From inside its own callback the timer cannot be joined: refuse.
    if ((*it)->callbackThread.load() == std::this_thread::get_id()) return false;
    t = *it;
    r.timers.erase(it);
  }
  {
    std::lock_guard<std::mutex> lock(t->mu);
    t->stop = true;
  }
  t->cv.notify_all();
  if (t->thread.joinable()) t->thread.join();
  // A manual timer being run by another thread finishes its callback first.
  while (t->callbackThread.load() != std::thread::id()) std::this_thread::yield();
  return true;
}

void SetTimerManual(bool manual) {
  Registry& r = R();
  std::lock_guard<std::mutex> lock(r.mu);
  r.manual = manual;
}

int RunManualTimers() {
  Registry& r = R();
  std::vector<std::shared_ptr<Timer>> due;
  {
    std::lock_guard<std::mutex> lock(r.mu);
    for (const auto& t : r.timers)
      if (t->manual && !t->expired) due.push_back(t);
  }
  int ran = 0;
  for (const auto& t : due) {
    {
      // Skip timers killed by an earlier callback of this round.
      std::lock_guard<std::mutex> lock(r.mu);
      if (std::find(r.timers.begin(), r.timers.end(), t) == r.timers.end()) continue;
      if (!t->periodic) t->expired = true;
    }
    RunCallback(*t);
    ++ran;
  }
  return ran;
}

int LiveTimers() {
  Registry& r = R();
  std::lock_guard<std::mutex> lock(r.mu);
  return int(r.timers.size());
}

}  // namespace plat
