#pragma once
// Work of a service stand-in that runs on a thread of its own and answers at a moment the frame
// decides. The work (reading a file, asking a server) starts at once on its thread; its answer,
// still on that thread, waits until the frames' clock reaches the answer's due time, and the
// frame that releases it waits for the answer to finish. So a run answers in the same frame every
// time, however long the thread took, and what the answer posts to the main-thread queue runs in
// the next frame. Any thread may start work; release on the game thread.
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace sw::rt {

class TimedAnswers {
 public:
  // Returns the answer to run once released (empty: nothing to answer).
  using Work = std::function<std::function<void()>()>;

  TimedAnswers() = default;
  ~TimedAnswers() { releaseAll(); }
  TimedAnswers(const TimedAnswers&) = delete;
  TimedAnswers& operator=(const TimedAnswers&) = delete;

  // Starts `work` on a new thread; its answer is due `delaySeconds` of frame time from now.
  void start(Work work, double delaySeconds);
  // The frames' clock: answers whose time has come run now, and are waited for.
  void advance(double seconds);
  // Every answer now, waited for (tests, the console, shutdown).
  void releaseAll();
  // Work started and not yet answered.
  std::size_t pending() const;

 private:
  struct Entry {
    std::mutex mutex;
    std::condition_variable released;
    bool open = false;
    double due = 0;
    std::thread thread;
  };
  void release(const std::vector<std::shared_ptr<Entry>>& entries);

  mutable std::mutex mutex_;
  double now_ = 0;
  std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace sw::rt
