#pragma once
// Delayed calls and timed routines, both on scaled game time and both owned by a component:
// a destroyed owner drops its work without calling into it. Operation names are resolved when a
// call is scheduled, so firing is a handle check and one indirect call.
#include <coroutine>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/object.h"
#include "platform/registry.h"
#include "platform/routine.h"

namespace sw::rt {

class Scheduler {
 public:
  struct Call {
    double due = 0;
    std::uint64_t seq = 0;
    Handle owner;
    Component* target = nullptr;  // valid while `owner` is alive
    const OpInfo* op = nullptr;   // null: destroy the owner's object (delayed destroy)
    GameObject* object = nullptr; // for delayed destroys
    float repeat = -1;            // seconds between repeats; negative: once
    std::int32_t argSlot = -1;    // index into the argument pool, -1 for no argument
    bool cancelled = false;
  };

  // `now` is the game time at which the delay starts.
  void schedule(Component& c, const OpInfo& op, double now, float delay, float repeat, const Arg* arg);
  void scheduleDestroy(GameObject& o, double now, float delay);
  void cancel(const Component& c, std::string_view op);  // empty op: all of the component's calls
  bool pending(const Component& c, std::string_view op) const;
  std::size_t pendingCount() const { return heap_.size(); }

  // Fires every call due at `now` that was scheduled before this pass began.
  void fireDue(double now);

  void startRoutine(Component& c, Routine routine, double now, double realNow, long frame);
  // Resumes every routine whose wait is over; drops those of dead or inactive owners.
  void resumeRoutines(double now, double realNow, long frame);
  void stopRoutines(const Component& c);
  std::size_t routineCount() const { return routines_.size(); }

  Scheduler();
  ~Scheduler();

 private:
  struct RoutineEntry {
    Handle owner;
    Component* component = nullptr;
    Routine::Handle h;
    RoutineWait::Kind kind = RoutineWait::Kind::None;
    double wake = 0;
    long wakeFrame = 0;
    bool stop = false;
    bool running = false;
  };
  // The heap orders small keys; the calls themselves stay put in their slots, so a sift moves
  // 24 bytes rather than a whole call.
  struct Key {
    double due = 0;
    std::uint64_t seq = 0;
    std::uint32_t slot = 0;
  };
  void arm(RoutineEntry& e, double now, double realNow, long frame);
  // A function object, not a function: the heap algorithms inline it.
  struct Later {
    bool operator()(const Key& a, const Key& b) const { return a.due > b.due || (a.due == b.due && a.seq > b.seq); }
  };
  static constexpr Later later{};
  void push(const Call& call);

  std::vector<Key> heap_;
  std::vector<Call> calls_;
  std::vector<std::uint32_t> freeCalls_;
  std::vector<Arg> args_;
  std::vector<std::int32_t> freeArgs_;
  std::uint64_t nextSeq_ = 1;
  std::vector<RoutineEntry> routines_;
};

}  // namespace sw::rt
