#pragma once
// The tween runner behind platform/tween.h: one flat pool of tween records stepped once per
// frame in the world's animate step, on scaled game time. The rules it keeps are written in
// platform/tween.h; the choices below are the runtime's.
//
// - Records sit in one array in start order and are stepped in that order; a tween started during
//   the pass (by a callback) is appended and steps from the next frame. Ending a tween only marks
//   its record; the array is compacted (stably) after the pass, so indices stay put while
//   callbacks run and may start, stop or destroy anything.
// - The pool allocates only to grow: once it has held as many tweens as are ever alive at once,
//   starting and stepping tweens allocate nothing. Callback names are resolved to the registry's
//   operations when a tween starts (at most kMaxBindings components per name), and each step
//   calls them directly, checking each component's handle first.
// - Every tween holds its owner by handle and ends silently once the owner, or its callback
//   target, is found destroyed. Tweens that write to their object or call back check before every
//   step. A value tween without callbacks touches nothing: it is checked on every 16th frame on
//   which some object was destroyed since the last check, and by every query (isActive, count),
//   which so never report it once its owner is gone.
// - Records are split in three arrays: what every step reads (24 bytes: the timing and the first
//   component), the second and third components, and what only starting, beginning, pass ends,
//   writes, liveness checks and conflicts read.
// - An object's tweens are chained through their id slots from a table indexed by the owner's
//   handle slot, so stopAll, isTweening and the newer-wins rule cost the object's own tweens only.
//
// - Running value tweens without callbacks take a short inline path through the step loop, four
//   at a time where four linear ones of one component follow each other; everything else
//   (delays, writes, callbacks, pass ends) goes through the full step.
//
// The engine constructs one TweenSystem and adds it to the world (World::addSystem); the
// sw::Tween functions reach the most recently constructed one while it exists.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/object.h"
#include "platform/tween.h"
#include "runtime/core/system.h"

namespace sw {
class Component;
class GameObject;
struct OpInfo;
}  // namespace sw

namespace sw::rt {

enum class TweenKind : std::uint8_t { Value1, Value2, Value3, Position, LocalPosition, Scale, Rotation };

// What to start: built by the sw::Tween functions.
struct TweenSpec {
  TweenKind kind = TweenKind::Value1;
  Vec3 from{0};
  Vec3 to{0};
  std::uint8_t axes = 7;     // bits x, y, z of the property that the tween writes
  bool fromGiven = false;    // false: the start value is read from the object when the tween begins
  bool applyFrom = false;    // a From tween: write `from` to the object at once
  float seconds = 0;
};

class TweenSystem final : public System {
 public:
  static constexpr int kMaxBindings = 4;

  TweenSystem();
  ~TweenSystem() override;
  TweenSystem(const TweenSystem&) = delete;
  TweenSystem& operator=(const TweenSystem&) = delete;

  // The system the sw::Tween functions use, or null.
  static TweenSystem* instance();

  SystemSlot slot() const override;

  void animate(float scaledDt, float unscaledDt) override;

  TweenId start(GameObject& owner, const TweenSpec& def, const TweenParams& params);
  void stop(TweenId id);
  void stopAll(const GameObject& owner);
  bool isActive(TweenId id) const;
  bool isTweening(const GameObject& owner) const;
  // Tweens waiting or running. Walks the value tweens without callbacks to leave out those whose
  // owner was destroyed since their last check.
  int count() const;

  // The value the tween last wrote or sent (value tweens: x, or x and y, for 1 and 2 components).
  std::optional<Vec3> currentValue(TweenId id) const;
  // Records in the pool: tweens waiting or running, and those that ended without being found
  // ended yet (a value tween without callbacks whose owner was destroyed, until its check).
  std::size_t records() const { return hot_.size(); }
  // Grows the pool to hold `tweens` at once without allocating later.
  void reserve(std::size_t tweens);

 private:
  static constexpr std::uint32_t kNone = 0xffffffffu;
  // Hot::flags: the state in the low two bits, then what a step must do besides the value.
  static constexpr std::uint8_t kWaiting = 0, kRunning = 1, kDead = 2, kStateMask = 3;
  static constexpr std::uint8_t kCallbacks = 4;  // has a callback target
  static constexpr std::uint8_t kWrites = 8;     // writes a transform property

  // What every step reads, 24 bytes: the timing and the first component of the values, which is
  // all a one-component value tween has (10,000 of them take 240 KiB).
  struct Hot {
    float t = 0;             // waiting: seconds to the begin, negative; running: progress in passes
    float invDuration = 0;   // passes per second, 0 for a zero duration
    float from = 0;          // x of the start value, the end value and the value last computed
    float to = 0;
    float current = 0;
    std::uint8_t ease = 21;
    std::uint8_t loop = 0;
    TweenKind kind = TweenKind::Value1;
    std::uint8_t flags = kWaiting;
  };
  // The y and z components, by record; a one-component value tween leaves them 0.
  struct YZ {
    Vec2 from{0};
    Vec2 to{0};
    Vec2 current{0};
  };
  // What starting, beginning, pass ends, writes and conflicts read.
  struct Cold {
    Handle owner;
    GameObject* object = nullptr;   // valid while the owner is alive
    std::uint64_t order = 0;        // start sequence: larger is newer
    std::uint64_t conflictKey = 0;  // value tweens: onUpdate name and target; 0 never conflicts
    std::int32_t cyclesLeft = 0;    // loop cycles still to run; <= 0 without end
    std::uint32_t slot = 0;         // id slot
    std::uint8_t axes = 7;
    bool fromGiven = false;
    bool tookOver = false;
  };

  struct Binding {
    Handle component;
    Component* target = nullptr;
    const OpInfo* op = nullptr;
  };
  struct Callbacks {
    Handle target;
    std::uint8_t updateCount = 0;
    std::uint8_t completeCount = 0;
    std::array<Binding, kMaxBindings> update{};
    std::array<Binding, kMaxBindings> complete{};
  };

  struct Slot {
    std::uint32_t generation = 1;
    std::uint32_t dense = kNone;  // index of the record, kNone while the slot is free
    std::uint32_t prev = kNone;   // neighbours in the owner's chain
    std::uint32_t next = kNone;
  };

  static std::uint8_t stateOf(const Hot& h) { return h.flags & kStateMask; }

  std::uint32_t allocSlot();
  void linkOwner(std::uint32_t slot, Handle owner);
  void unlinkOwner(std::uint32_t slot, Handle owner);
  void kill(std::size_t index);
  void compact();
  // A value tween without callbacks touches nothing of its owner: its owner is checked on
  // every 16th frame and by the queries, not on every step.
  bool ownerGone(std::size_t index) const;

  // Steps records from i on while they are running value tweens without callbacks (flags equal
  // to `fast`); returns the index of the first other record, or n.
  std::size_t runFast(std::size_t i, std::size_t n, std::uint8_t fast, float dt);
  // Steps records i to i + 3 at once when all four are running one-component linear value tweens
  // of the loop mode of record i - 1 (one such itself) and none ends its pass; false, with
  // nothing changed, when not.
  bool runFourLinear(std::size_t i, std::size_t n, float dt);
  // The full step of one record: waiting, liveness, writes and callbacks.
  void step(std::size_t index, float dt, bool sweep);
  void begin(std::size_t index);
  void takeOver(std::size_t index);
  // Ends the pass when the record's time reached its end, else writes the eased value there.
  void advanceTo(std::size_t index);
  void passEnd(std::size_t index);
  void finish(std::size_t index, float t);
  void apply(std::size_t index);
  // Calls the update or completion bindings; false when the tween ended meanwhile.
  bool fire(std::size_t index, bool complete);
  void write(std::size_t index);
  Vec3 read(std::size_t index) const;
  Vec3 fromOf(std::size_t index) const;
  Vec3 toOf(std::size_t index) const;
  Vec3 currentOf(std::size_t index) const;
  void setFrom(std::size_t index, Vec3 v);
  void setTo(std::size_t index, Vec3 v);
  void setCurrent(std::size_t index, Vec3 v);
  // current = from (1 - e) + to e, in every component the tween has.
  void blend(std::size_t index, float e);
  void bind(Callbacks& cb, GameObject& target, std::string_view name, bool complete, TweenKind kind);

  static constexpr std::size_t kReservedTweens = 256;
  static constexpr std::size_t kReservedOwners = 16384;  // object handle slots
  std::vector<Hot> hot_;
  std::vector<YZ> yz_;
  std::vector<Cold> cold_;
  std::vector<Slot> slots_;
  std::vector<Callbacks> callbacks_;    // by id slot
  std::vector<std::uint32_t> freeSlots_;
  std::vector<std::uint32_t> ownerHead_;  // by owner handle slot: first id slot of its chain
  std::uint64_t nextOrder_ = 1;
  int live_ = 0;
  int dead_ = 0;
  std::uint32_t frame_ = 0;
  std::uint64_t destroyedAtSweep_ = 0;  // objects destroyed in all, at the last owner check
};

}  // namespace sw::rt
