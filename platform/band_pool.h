// A few worker threads that run one job over the horizontal bands of a picture:
// band 0 on the calling thread, each other band on its own worker, all done
// before Run returns.
#pragma once
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace plat {

class BandPool {
 public:
  // bands >= 1; bands - 1 worker threads are started.
  explicit BandPool(int bands);
  ~BandPool();
  BandPool(const BandPool&) = delete;
  BandPool& operator=(const BandPool&) = delete;

  int Bands() const { return bands_; }
  // Calls job(b) once for every band b, in parallel.
  void Run(const std::function<void(int band)>& job);

 private:
  void Work(int band);

  int bands_;
  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable start_, done_;
  const std::function<void(int)>* job_ = nullptr;
  unsigned generation_ = 0;
  int pending_ = 0;
  bool stop_ = false;
};

}  // namespace plat
