/*
 * Run publishes a job under the mutex and wakes the workers; caller and workers then claim band
 * numbers through Take until none is left. Finished counts the completed bands, and Run waits
 * until that count equals bands_, so the caller's job object outlives its use by the workers.
 */
#include "platform/band_pool.h"

namespace plat {

BandPool::BandPool(int bands, int threads) : bands_(bands < 1 ? 1 : bands) {
  if (threads < 1 || threads > bands_) threads = bands_;
  for (int t = 1; t < threads; ++t) workers_.emplace_back([this] { Work(); });
}

BandPool::~BandPool() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  start_.notify_all();
  for (std::thread& t : workers_) t.join();
}

bool BandPool::Take(unsigned run, int* band, const std::function<void(int)>** job) {
  std::lock_guard<std::mutex> lock(mutex_);
  // A worker may still hold the number of an earlier run when a new one starts. It is refused here
  // and goes back to Work, which picks up the new number before it claims a band.
  if (run != run_ || !job_ || next_ >= bands_) return false;
  *band = next_++;
  *job = job_;
  return true;
}

void BandPool::Finished() {
  bool last;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    last = ++finished_ == bands_;
  }
  if (last) done_.notify_all();
}

void BandPool::Run(const std::function<void(int)>& job) {
  if (bands_ == 1) {
    job(0);
    return;
  }
  unsigned run;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    job_ = &job;
    next_ = 0;
    finished_ = 0;
    run = ++run_;
  }
  start_.notify_all();
  int band;
  const std::function<void(int)>* taken;
  while (Take(run, &band, &taken)) {
    job(band);
    Finished();
  }
  // The bands the workers took are still being drawn.
  std::unique_lock<std::mutex> lock(mutex_);
  done_.wait(lock, [this] { return finished_ == bands_; });
  job_ = nullptr;
}

void BandPool::Work() {
  unsigned seen = 0;
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      // Comparing run numbers also catches a run published before this thread began to wait, whose
      // notification it missed.
      start_.wait(lock, [&] { return stop_ || run_ != seen; });
      if (stop_) return;
      seen = run_;
    }
    int band;
    const std::function<void(int)>* job;
    while (Take(seen, &band, &job)) {
      (*job)(band);
      Finished();
    }
  }
}

}  // namespace plat
