/*
 * Keeps the name of the requested state and exposes it, with the controller, as fields; playing
 * just stores the name.
 */
#include "platform/ui.h"
#include "runtime/core/console/enabled_property.h"

namespace sw {

void Animator::play(const std::string& stateName) { state_ = stateName; }

void Animator::describe(TypeBuilder<Animator>& t) {
  t.field("controller", &Animator::controller_);
  t.field("state", &Animator::state_);
  t.op("Play", &Animator::play);
  rt::addEnabledProperty(t);
}

}  // namespace sw
