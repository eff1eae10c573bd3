#include "runtime/core/main_thread_queue.h"

#include <exception>

#include "platform/log.h"
#include "platform/main_thread.h"
#include "runtime/core/engine_context.h"

namespace sw::rt {

bool MainThreadQueue::post(std::function<void()> work) {
  if (!work) return false;
  {
    std::lock_guard lock(mutex_);
    if (openWorlds_ > 0) {
      pending_.push_back(std::move(work));
      return true;
    }
  }
  log::warning("main-thread queue: no world is running; posted work dropped");
  return false;
}

std::size_t MainThreadQueue::drain() {
  if (draining_) return 0;  // a callable that steps the world does not run the queue again
  {
    std::lock_guard lock(mutex_);
    if (pending_.empty()) return 0;
    running_.swap(pending_);
  }
  draining_ = true;
  std::size_t n = running_.size();
  for (auto& work : running_) {
    try {
      work();
    } catch (const std::exception& e) {
      log::error("main-thread queue: posted work failed: {}", e.what());
    } catch (...) {
      log::error("main-thread queue: posted work failed");
    }
  }
  running_.clear();  // keeps its capacity for the next swap
  draining_ = false;
  return n;
}

std::size_t MainThreadQueue::pending() {
  std::lock_guard lock(mutex_);
  return pending_.size();
}

void MainThreadQueue::open() {
  std::lock_guard lock(mutex_);
  ++openWorlds_;
}

void MainThreadQueue::close() {
  std::vector<std::function<void()>> dropped;
  {
    std::lock_guard lock(mutex_);
    if (openWorlds_ > 0) --openWorlds_;
    if (openWorlds_ == 0) dropped.swap(pending_);
  }
  if (!dropped.empty()) log::info("main-thread queue: {} posted calls dropped with the world", dropped.size());
  // `dropped` is destroyed here, outside the lock: a captured object's destructor may post.
}

}  // namespace sw::rt

namespace sw::MainThread {
bool post(std::function<void()> work) { return rt::context().mainThread().post(std::move(work)); }
}  // namespace sw::MainThread
