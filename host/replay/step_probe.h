#pragma once
// A system in the world that counts its steps and hashes the state after each one: the
// recorder and the replay runner both see every step through it, the steps a console line
// runs itself ("level 3", "frames 600") and the frames a full-screen movie holds included.
#include <cstdint>
#include <functional>

#include "replay/state_hash.h"
#include "runtime/core/world.h"

namespace sw::rt {
class Engine;
}

namespace replay {

class StepProbe final : public sw::rt::System {
 public:
  // Added to the engine's world; removed when it goes.
  explicit StepProbe(sw::rt::Engine& engine);
  ~StepProbe() override;
  StepProbe(const StepProbe&) = delete;
  StepProbe& operator=(const StepProbe&) = delete;

  // Step `step` begins, `dt` long.
  std::function<void(long step, float dt)> onBegin;
  // Step `step` is over: `hash` is hasher().step() of the state it left. A step is over at the first
  // of: the next step's begin, close() (which a recorder calls before it takes an input, and the
  // runner as soon as the world's step returns), so every hash is of the state a step left
  // before anything from outside changed it.
  std::function<void(long step, std::uint64_t hash)> onEnd;

  // Steps begun so far: the index of the next one.
  long steps() const { return steps_; }
  // The hashes, counted from where the process's counts stood when the probe was made.
  const StateHasher& hasher() const { return hasher_; }
  // Ends the step in progress, if one is.
  void close();

  sw::rt::SystemSlot slot() const override { return sw::rt::SystemSlot::Services; }
  void beginFrame(float dt) override;

 private:
  void end();
  sw::rt::Engine& engine_;
  StateHasher hasher_;
  long steps_ = 0;
  bool open_ = false;
};

}  // namespace replay
