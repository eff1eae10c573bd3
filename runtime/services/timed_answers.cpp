/*
 * Runs each piece of work on its own thread and holds its answer at a gate until advance or
 * releaseAll takes the entry off the list and release opens the gate and joins the thread.
 */
#include "runtime/services/timed_answers.h"

#include <algorithm>

namespace sw::rt {

void TimedAnswers::start(Work work, double delaySeconds) {
  auto entry = std::make_shared<Entry>();
  std::lock_guard lock(mutex_);
  // A negative delay counts as 0. Such an entry is already due, so the next advance releases it,
  // even one of 0 seconds.
  entry->due = now_ + std::max(0.0, delaySeconds);
  entry->thread = std::thread([entry, work = std::move(work)] {
    std::function<void()> answer = work ? work() : nullptr;
    {
      std::unique_lock wait(entry->mutex);
      // The predicate covers a gate opened before the thread got here, when the notification has
      // already passed.
      entry->released.wait(wait, [&] { return entry->open; });
    }
    if (answer) answer();
  });
  entries_.push_back(std::move(entry));
}

void TimedAnswers::advance(double seconds) {
  std::vector<std::shared_ptr<Entry>> due;
  {
    std::lock_guard lock(mutex_);
    now_ += std::max(0.0, seconds);
    // In the order they were started, as the frames deliver them.
    auto keep = std::stable_partition(entries_.begin(), entries_.end(),
                                      [&](const std::shared_ptr<Entry>& e) { return e->due > now_; });
    due.assign(keep, entries_.end());
    entries_.erase(keep, entries_.end());
  }
  // Called with mutex_ dropped: an answer may call start or pending, and would deadlock against a
  // join made under the lock.
  release(due);
}

void TimedAnswers::releaseAll() {
  std::vector<std::shared_ptr<Entry>> all;
  {
    std::lock_guard lock(mutex_);
    all.swap(entries_);
  }
  release(all);
}

std::size_t TimedAnswers::pending() const {
  std::lock_guard lock(mutex_);
  return entries_.size();
}

void TimedAnswers::release(const std::vector<std::shared_ptr<Entry>>& entries) {
  for (const auto& e : entries) {
    {
      std::lock_guard lock(e->mutex);
      e->open = true;
    }
    e->released.notify_one();
    e->thread.join();
  }
}

}  // namespace sw::rt
