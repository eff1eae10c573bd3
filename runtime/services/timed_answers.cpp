/*
 * Runs work on detached threads and hands each answer back to the thread that calls advance() or
 * releaseAll(). Worker and list share an Entry: the worker stores its answer there and settle()
 * takes it out. mutex_ guards the list, clock and limits, and each entry's own mutex guards the
 * handover. settle() takes mutex_ while holding an entry's mutex, so code that holds mutex_ must
 * not lock an entry, or the two could deadlock.
 */
#include "runtime/services/timed_answers.h"

#include <algorithm>
#include <thread>
#include <utility>

#include "platform/log.h"

namespace sw::rt {

void TimedAnswers::setLimits(Limits limits) {
  std::lock_guard lock(mutex_);
  limits_ = limits;
}

void TimedAnswers::start(Work work, double delaySeconds, std::function<void()> timedOut, std::string what,
                         bool remote) {
  auto entry = std::make_shared<Entry>();
  {
    std::lock_guard lock(mutex_);
    entry->due = now_ + std::max(0.0, delaySeconds);
    entry->deadline = std::chrono::steady_clock::now() + limits_.deadline;
    entry->timedOut = std::move(timedOut);
    entry->what = std::move(what);
    entry->remote = remote;
    entries_.push_back(entry);
  }
  // Detached: the worker holds the entry, never this object, so nothing waits for it to end.
  std::thread([entry, work = std::move(work)] {
    // Empty work still finishes, with an empty answer, so its entry can leave the list.
    std::function<void()> answer = work ? work() : nullptr;
    std::lock_guard lock(entry->mutex);
    if (entry->abandoned) return;  // the answer goes with this thread
    entry->answer = std::move(answer);
    entry->finished = true;
    entry->finishedSignal.notify_all();
  }).detach();
}

bool TimedAnswers::settle(const std::shared_ptr<Entry>& e, std::chrono::steady_clock::time_point waitUntil) {
  std::function<void()> run;
  {
    std::unique_lock lock(e->mutex);
    if (!e->finished) e->finishedSignal.wait_until(lock, waitUntil, [&] { return e->finished; });
    if (e->finished) {
      run = std::move(e->answer);
    } else if (std::chrono::steady_clock::now() >= e->deadline) {
      e->abandoned = true;
      run = std::move(e->timedOut);
      log::warning("{} took longer than its deadline; it is answered as timed out and its late answer dropped",
                   e->what);
      std::lock_guard count(mutex_);
      ++timedOutCount_;
    } else {
      return false;
    }
  }
  // Run after both locks are released, so the answer can itself start work here.
  if (run) run();
  return true;
}

void TimedAnswers::advance(double seconds) {
  std::vector<std::shared_ptr<Entry>> due;
  Limits limits;
  {
    std::lock_guard lock(mutex_);
    now_ += std::max(0.0, seconds);
    limits = limits_;
    for (const auto& e : entries_)
      if (e->due <= now_) due.push_back(e);
  }
  // In the order they were started, as the frames deliver them.
  for (const auto& e : due) {
    const bool first = !std::exchange(e->graceGiven, true);
    const auto now = std::chrono::steady_clock::now();
    // On its first due frame local work may be waited for until its deadline and remote work for
    // the grace; later frames only look. The grace is per entry: three stuck remote ones can hold
    // a frame for 60 ms at 20 ms each.
    const auto waitUntil = !first ? now : e->remote ? std::min(now + limits.grace, e->deadline) : e->deadline;
    if (!settle(e, waitUntil)) continue;
    std::lock_guard lock(mutex_);
    entries_.erase(std::remove(entries_.begin(), entries_.end(), e), entries_.end());
  }
}

void TimedAnswers::releaseAll() {
  std::vector<std::shared_ptr<Entry>> all;
  {
    std::lock_guard lock(mutex_);
    // Work started by an answer during the release goes into the emptied list and is not waited
    // for here.
    all.swap(entries_);
  }
  // Waiting until the deadline settles each: answered, or answered as timed out.
  for (const auto& e : all) settle(e, e->deadline);
}

void TimedAnswers::abandonAll() {
  std::vector<std::shared_ptr<Entry>> all;
  {
    std::lock_guard lock(mutex_);
    all.swap(entries_);
  }
  for (const auto& e : all) {
    std::lock_guard lock(e->mutex);
    // Set under the lock the worker takes: an unfinished worker then drops its answer, and a
    // finished one's is cleared below.
    e->abandoned = true;
    e->answer = nullptr;
  }
}

std::size_t TimedAnswers::pending() const {
  std::lock_guard lock(mutex_);
  return entries_.size();
}

std::size_t TimedAnswers::timedOut() const {
  std::lock_guard lock(mutex_);
  return timedOutCount_;
}

}  // namespace sw::rt
