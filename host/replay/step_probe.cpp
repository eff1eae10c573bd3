/*
 * Turns the world's frame starts into paired begin and end callbacks, each new frame first ending
 * a step still open.
 */
#include "replay/step_probe.h"

#include "replay/state_hash.h"
#include "runtime/boot/engine.h"

namespace replay {

StepProbe::StepProbe(sw::rt::Engine& engine) : engine_(engine), hasher_(engine) { engine_.world().addSystem(this); }

StepProbe::~StepProbe() { engine_.world().removeSystem(this); }

void StepProbe::beginFrame(float dt) {
  if (open_) end();
  open_ = true;
  ++steps_;
  if (onBegin) onBegin(steps_ - 1, dt);
}

void StepProbe::close() {
  if (open_) end();
}

void StepProbe::end() {
  // Cleared before the callback, so close() called inside onEnd cannot end the step twice.
  open_ = false;
  if (onEnd) onEnd(steps_ - 1, hasher_.step());
}

}  // namespace replay
