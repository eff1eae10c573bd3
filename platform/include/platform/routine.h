#pragma once
// Timed routines: C++20 coroutines that wait seconds of scaled game time or one frame.
//
//   sw::Routine Blink() {
//     for (;;) { light->setActive(!light->activeSelf()); co_await sw::waitSeconds(0.5f); }
//   }
//   startRoutine(Blink());
//
// A routine runs synchronously until its first wait. It belongs to the behaviour that started
// it and ends, without being resumed again, when that behaviour is destroyed or its object is
// deactivated. Time scale 0 holds every wait for seconds.
#include <coroutine>
#include <cstddef>
#include <exception>

namespace sw {

// Routine frames come from free lists by size class kept by the runtime: once a routine of a
// size has ended, starting another of that size takes no heap memory.
void* allocateRoutineFrame(std::size_t bytes);
void releaseRoutineFrame(void* frame, std::size_t bytes) noexcept;

struct RoutineWait {
  enum class Kind { None, Seconds, RealSeconds, Frame } kind = Kind::None;
  float seconds = 0;
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    bool done = false;
    static void* operator new(std::size_t bytes) { return allocateRoutineFrame(bytes); }
    static void operator delete(void* frame, std::size_t bytes) noexcept { releaseRoutineFrame(frame, bytes); }
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept {
      done = true;
      return {};
    }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      reset();
      h_ = o.h_;
      o.h_ = {};
    }
    return *this;
  }
  ~Routine() { reset(); }

  Handle release() {
    Handle h = h_;
    h_ = {};
    return h;
  }

 private:
  void reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

struct WaitAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) noexcept { h.promise().wait = wait; }
  void await_resume() const noexcept {}
};

// Waits at least `seconds` of scaled game time (resumes in the first frame at or past the due time).
inline WaitAwaiter waitSeconds(float seconds) { return {{RoutineWait::Kind::Seconds, seconds}}; }
// Waits unscaled real time (runs while the time scale is 0).
inline WaitAwaiter waitRealSeconds(float seconds) { return {{RoutineWait::Kind::RealSeconds, seconds}}; }
// Resumes in the next frame.
inline WaitAwaiter nextFrame() { return {{RoutineWait::Kind::Frame, 0}}; }

}  // namespace sw
