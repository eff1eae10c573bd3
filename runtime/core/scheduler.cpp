/*
 * Runs delayed calls in order of due time and resumes coroutines whose wait is over. A call lives
 * in a slot of calls_, with its argument in args_, while heap_ holds small keys pointing at the
 * slot; fireDue pops the keys and recycles the slots through the free lists. Routines sit in a
 * plain list that resumeRoutines walks by index. Operations and routines may call back into the
 * scheduler during a pass, so cancelling and stopping mark entries and leave their removal to the
 * passes.
 */
#include "runtime/core/scheduler.h"

#include <algorithm>

#include "platform/scene.h"
#include "runtime/core/routine_frames.h"
#include "runtime/core/world.h"

namespace sw::rt {

// A negative delay counts as 0. A repeat of 0 or more repeats, and only a negative one means once.
void Scheduler::schedule(Component& c, const OpInfo& op, double now, float delay, float repeat, const Arg* arg) {
  Call call;
  call.due = now + std::max(0.0f, delay);
  call.seq = nextSeq_++;
  call.owner = c.handle();
  call.target = &c;
  call.op = &op;
  call.repeat = repeat;
  if (arg && arg->kind != Arg::Kind::None) {
    if (!freeArgs_.empty()) {
      call.argSlot = freeArgs_.back();
      freeArgs_.pop_back();
      args_[static_cast<std::size_t>(call.argSlot)] = *arg;
    } else {
      call.argSlot = static_cast<std::int32_t>(args_.size());
      args_.push_back(*arg);
    }
  }
  push(call);
}

void Scheduler::push(const Call& call) {
  std::uint32_t slot;
  if (!freeCalls_.empty()) {
    slot = freeCalls_.back();
    freeCalls_.pop_back();
    calls_[slot] = call;
  } else {
    slot = static_cast<std::uint32_t>(calls_.size());
    calls_.push_back(call);
  }
  heap_.push_back(Key{call.due, call.seq, slot});
  // With `later` as the comparison the front is the earliest key; at equal due times the lower
  // seq, scheduled first, comes out first.
  std::push_heap(heap_.begin(), heap_.end(), later);
}

void Scheduler::scheduleDestroy(GameObject& o, double now, float delay) {
  Call call;
  call.due = now + std::max(0.0f, delay);
  call.seq = nextSeq_++;
  call.owner = o.handle();
  call.object = &o;
  push(call);
}

void Scheduler::cancel(const Component& c, std::string_view op) {
  for (const Key& key : heap_) {
    Call& call = calls_[key.slot];
    // The key stays in the heap, and in pendingCount, until it comes due and fireDue frees its
    // slot. Delayed destroys have no op, so even an empty name passes them by.
    if (call.owner == c.handle() && call.op && (op.empty() || call.op->name == op)) call.cancelled = true;
  }
}

bool Scheduler::pending(const Component& c, std::string_view op) const {
  for (const Key& key : heap_) {
    const Call& call = calls_[key.slot];
    if (!call.cancelled && call.owner == c.handle() && call.op && (op.empty() || call.op->name == op)) return true;
  }
  return false;
}

void Scheduler::fireDue(double now) {
  // Calls scheduled during this pass get a seq of at least `limit` and wait for a later one, so a
  // zero delay cannot loop here forever.
  const std::uint64_t limit = nextSeq_;
  static const Arg kNoArg;
  while (!heap_.empty() && heap_.front().due <= now && heap_.front().seq < limit) {
    std::pop_heap(heap_.begin(), heap_.end(), later);
    const Key key = heap_.back();
    heap_.pop_back();
    // A copy: the operation may schedule calls, which can move the slots.
    const Call call = calls_[key.slot];
    bool alive = !call.cancelled && isAlive(call.owner);
    if (alive && call.repeat >= 0 && call.op) {
      // Re-arm before the call so the operation can cancel its own repetition; the repetition
      // keeps the slot and its argument.
      Call& next = calls_[key.slot];
      // Counted from the due time, not from now, so late frames cause no drift: due at 10.0 with
      // repeat 0.5 and fired at 10.2, it is next due at 10.5.
      next.due = call.due + std::max(call.repeat, 1e-4f);
      next.seq = nextSeq_++;
      heap_.push_back(Key{next.due, next.seq, key.slot});
      std::push_heap(heap_.begin(), heap_.end(), later);
      call.op->call(call.target, call.argSlot >= 0 ? args_[static_cast<std::size_t>(call.argSlot)] : kNoArg);
      continue;
    }
    freeCalls_.push_back(key.slot);
    if (alive && !call.op) {
      Component::destroy(call.object);
      continue;
    }
    if (alive) call.op->call(call.target, call.argSlot >= 0 ? args_[static_cast<std::size_t>(call.argSlot)] : kNoArg);
    // Given back only after the call, so that a call scheduled by the operation cannot take the
    // slot while its argument is in use.
    if (call.argSlot >= 0) freeArgs_.push_back(call.argSlot);
  }
}

void Scheduler::arm(RoutineEntry& e, double now, double realNow, long frame) {
  const RoutineWait& w = e.h.promise().wait;
  e.kind = w.kind;
  switch (w.kind) {
    case RoutineWait::Kind::Seconds: e.wake = now + std::max(0.0f, w.seconds); break;
    case RoutineWait::Kind::RealSeconds: e.wake = realNow + std::max(0.0f, w.seconds); break;
    case RoutineWait::Kind::Frame:
    case RoutineWait::Kind::None: e.wakeFrame = frame + 1; break;
  }
}

void Scheduler::startRoutine(Component& c, Routine routine, double now, double realNow, long frame) {
  Routine::Handle h = routine.release();
  if (!h) return;
  // The first stretch runs at once, inside this call; a routine that finishes without waiting
  // never enters the list.
  h.resume();
  if (h.promise().done) {
    h.destroy();
    return;
  }
  RoutineEntry e;
  e.owner = c.handle();
  e.component = &c;
  e.h = h;
  arm(e, now, realNow, frame);
  routines_.push_back(e);
}

void Scheduler::resumeRoutines(double now, double realNow, long frame) {
  // Routines started during the pass are appended beyond `n` and wait for the next one.
  const std::size_t n = routines_.size();
  for (std::size_t i = 0; i < n; ++i) {
    RoutineEntry& e = routines_[i];
    if (e.stop || !e.h) continue;
    // The handle is tested first because the component may be gone. An inactive owner ends the
    // routine rather than pausing it.
    if (!isAlive(e.owner) || !e.component->gameObject()->activeInHierarchy()) {
      e.stop = true;
      continue;
    }
    bool due = false;
    switch (e.kind) {
      case RoutineWait::Kind::Seconds: due = now >= e.wake; break;
      case RoutineWait::Kind::RealSeconds: due = realNow >= e.wake; break;
      default: due = frame >= e.wakeFrame; break;
    }
    if (!due) continue;
    Routine::Handle h = e.h;
    // Tells stopRoutines not to destroy a frame that is executing; it then only sets `stop`, and
    // the sweep below destroys the frame once it has suspended.
    routines_[i].running = true;
    h.resume();  // may start new routines: `e` may be invalid after this
    RoutineEntry& again = routines_[i];
    again.running = false;
    if (h.promise().done) again.stop = true;
    else arm(again, now, realNow, frame);
  }
  for (auto& e : routines_)
    if (e.stop && e.h && !e.running) {
      e.h.destroy();
      e.h = {};
    }
  std::erase_if(routines_, [](const RoutineEntry& e) { return !e.h; });
}

void Scheduler::stopRoutines(const Component& c) {
  for (auto& e : routines_)
    if (e.owner == c.handle()) {
      e.stop = true;
      if (!e.running && e.h) {
        e.h.destroy();
        e.h = {};
      }
    }
  // Entries are removed at the end of the next resume pass; never here, a pass may be running.
}

Scheduler::Scheduler() {
  // Room for a level's worth of pending calls and routines up front, so that play does not grow
  // the lists while it runs.
  heap_.reserve(256);
  calls_.reserve(256);
  freeCalls_.reserve(256);
  args_.reserve(64);
  freeArgs_.reserve(64);
  routines_.reserve(64);
  reserveRoutineFrames(8);
}

Scheduler::~Scheduler() {
  // The list owns the suspended frames, since startRoutine released them from their Routine
  // objects.
  for (auto& e : routines_)
    if (e.h) e.h.destroy();
}

}  // namespace sw::rt
