#pragma once
// Work of a service stand-in that runs on a thread of its own and answers at a moment the frame
// decides. The work (reading a file, asking a server) starts at once on its thread and leaves
// its answer there; the answer runs on the game thread, in the first frame whose clock has
// reached its due time and that finds the work done. Local work (a file read, an answer made
// here) is waited for at its due frame, so a run answers in the same frame every time. Work
// that asks a server gets a short grace at its due frame and is never waited for past it: it
// answers in a later frame, and one still not done at its deadline (wall-clock seconds from its
// start) is answered as timed out, its late answer dropped with a log line. The worker only ever touches what its work
// holds and the entry it shares with this class, so it may outlive the object that started it.
// Any thread may start work; advance and release on the game thread.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace sw::rt {

class TimedAnswers {
 public:
  // Runs on the worker; returns the answer to run on the game thread (empty: nothing to answer).
  using Work = std::function<std::function<void()>()>;

  struct Limits {
    // How long the due frame waits for unfinished work that asks a server, at most.
    std::chrono::milliseconds grace{20};
    // Wall-clock time from the start after which unfinished work is answered as timed out.
    std::chrono::milliseconds deadline{15000};
  };

  TimedAnswers() = default;
  explicit TimedAnswers(Limits limits) : limits_(limits) {}
  // Abandons what is under way: no answer runs, and no worker is waited for.
  ~TimedAnswers() { abandonAll(); }
  TimedAnswers(const TimedAnswers&) = delete;
  TimedAnswers& operator=(const TimedAnswers&) = delete;

  void setLimits(Limits limits);
  // Starts `work` on a new thread; its answer is due `delaySeconds` of frame time from now.
  // `timedOut` runs on the game thread instead of the answer when the deadline passes first;
  // `what` names the work in the log line; `remote`: the work asks a server (see above).
  void start(Work work, double delaySeconds, std::function<void()> timedOut = {}, std::string what = "an answer",
             bool remote = false);
  // The frames' clock: answers whose time has come and whose work is done run now.
  void advance(double seconds);
  // Every answer now (tests, the console): each is waited for up to its deadline.
  void releaseAll();
  // Drops everything under way: answers never run, workers finish on their own.
  void abandonAll();
  // Work started and not yet answered.
  std::size_t pending() const;
  // Answers dropped because their work missed its deadline, since this was made.
  std::size_t timedOut() const;

 private:
  struct Entry {
    std::mutex mutex;
    std::condition_variable finishedSignal;
    bool finished = false;
    bool abandoned = false;  // nobody will take the answer: the worker drops it
    bool graceGiven = false;
    bool remote = false;
    std::function<void()> answer;
    double due = 0;
    std::chrono::steady_clock::time_point deadline;
    std::function<void()> timedOut;
    std::string what;
  };
  // Whether `e` was settled (answered or timed out); runs its answer or time-out.
  // Waits for the work until `waitUntil` at most.
  bool settle(const std::shared_ptr<Entry>& e, std::chrono::steady_clock::time_point waitUntil);

  mutable std::mutex mutex_;
  Limits limits_;
  double now_ = 0;
  std::size_t timedOutCount_ = 0;
  std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace sw::rt
