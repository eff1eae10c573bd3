#pragma once
// The queue behind sw::MainThread::post: one per process, run by the current world once a frame.
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace sw::rt {

class EngineContext;

// The process's queue is the engine context's (context().mainThread()).
class MainThreadQueue {
 public:
  // Any thread. Holds the lock only for the push; false (work dropped) while no world runs.
  bool post(std::function<void()> work);
  // Game thread. Runs, in posting order, what was posted before the call; work posted by those
  // callables waits for the next drain. Returns how many ran.
  std::size_t drain();
  std::size_t pending();

  // A world opens the queue for its lifetime; when the last one closes it, pending work is
  // dropped and later posts are refused.
  void open();
  void close();

 private:
  friend class EngineContext;
  MainThreadQueue() = default;
  std::mutex mutex_;
  std::vector<std::function<void()>> pending_;
  std::vector<std::function<void()>> running_;  // game thread only
  int openWorlds_ = 0;
  bool draining_ = false;  // game thread only
};

}  // namespace sw::rt
