// A few worker threads that run one job over the horizontal bands of a picture.
// The bands are taken one at a time by whichever thread is free, the caller
// included, so a worker that is slow to wake (a busy machine) never holds the
// picture up: the caller then draws its band too; and with more bands than
// threads, a band crowded with work does not leave the others idle. All are
// done before Run returns.
#pragma once
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace plat {

class BandPool {
 public:
  // bands >= 1, shared by `threads` threads, the caller's among them
  // (threads - 1 workers are started; 0 or more than bands: one per band).
  explicit BandPool(int bands, int threads = 0);
  ~BandPool();
  BandPool(const BandPool&) = delete;
  BandPool& operator=(const BandPool&) = delete;

  int Bands() const { return bands_; }
  int Threads() const { return int(workers_.size()) + 1; }
  // Calls job(b) once for every band b, in parallel.
  void Run(const std::function<void(int band)>& job);

 private:
  void Work();
  // Takes the next band of the given run, under the lock; false when none is left.
  bool Take(unsigned run, int* band, const std::function<void(int)>** job);
  void Finished();

  int bands_;
  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable start_, done_;
  const std::function<void(int)>* job_ = nullptr;
  unsigned run_ = 0;
  int next_ = 0, finished_ = 0;
  bool stop_ = false;
};

}  // namespace plat
