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
// - Every tween holds its owner by handle and is ended silently in the first step that finds the
//   owner, or its callback target, destroyed.
// - An object's tweens are chained through their id slots from a table indexed by the owner's
//   handle slot, so stopAll, isTweening and the newer-wins rule cost the object's own tweens only.
//
// The engine constructs one TweenSystem and adds it to the world (World::addSystem); the
// sw::Tween functions reach the most recently constructed one that still exists.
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

  void animate(float scaledDt, float unscaledDt) override;

  TweenId start(GameObject& owner, const TweenSpec& spec, const TweenParams& params);
  void stop(TweenId id);
  void stopAll(const GameObject& owner);
  bool isActive(TweenId id) const;
  bool isTweening(const GameObject& owner) const;
  int count() const { return live_; }

  // The value the tween last wrote or sent (value tweens: x, or x and y, for 1 and 2 components).
  std::optional<Vec3> currentValue(TweenId id) const;
  // Grows the pool to hold `tweens` at once without allocating later.
  void reserve(std::size_t tweens);

 private:
  enum class State : std::uint8_t { Waiting, Running, Dead };
  static constexpr std::uint32_t kNone = 0xffffffffu;

  struct Record {
    float elapsed = 0;       // seconds since the tween began; negative while its delay runs
    float duration = 0;
    float invDuration = 0;   // 1 / duration, 0 for a zero duration
    Vec3 from{0};
    Vec3 to{0};
    Vec3 current{0};
    Handle owner;
    GameObject* object = nullptr;  // valid while `owner` is alive
    std::uint64_t order = 0;       // start sequence: larger is newer
    std::uint64_t conflictKey = 0; // value tweens: onUpdate name and target; 0 never conflicts
    std::int32_t cyclesLeft = 0;   // loop cycles still to run; <= 0 without end
    std::uint32_t slot = 0;        // id slot
    TweenKind kind = TweenKind::Value1;
    std::uint8_t ease = 21;
    std::uint8_t loop = 0;
    std::uint8_t axes = 7;
    State state = State::Waiting;
    bool fromGiven = false;
    bool tookOver = false;
    bool hasCallbacks = false;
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

  std::uint32_t allocSlot();
  void linkOwner(std::uint32_t slot, Handle owner);
  void unlinkOwner(std::uint32_t slot, Handle owner);
  void kill(std::size_t index);
  void compact();

  void begin(std::size_t index);
  void takeOver(std::size_t index);
  void stepRecord(std::size_t index);
  // Calls the update or completion bindings; false when the tween ended meanwhile.
  bool fire(std::size_t index, bool complete);
  void write(Record& r, Vec3 v);
  Vec3 read(const Record& r) const;
  void bind(Callbacks& cb, GameObject& target, std::string_view name, bool complete, TweenKind kind);

  std::vector<Record> records_;
  std::vector<Slot> slots_;
  std::vector<Callbacks> callbacks_;    // by id slot
  std::vector<std::uint32_t> freeSlots_;
  std::vector<std::uint32_t> ownerHead_;  // by owner handle slot: first id slot of its chain
  std::uint64_t nextOrder_ = 1;
  int live_ = 0;
  int dead_ = 0;
};

}  // namespace sw::rt
