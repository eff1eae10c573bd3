#pragma once
// A game behaviour: a component with delayed calls and timed routines.
#include <string_view>

#include "platform/registry.h"
#include "platform/routine.h"
#include "platform/scene.h"
#include "platform/time.h"

namespace sw {

class Behaviour : public Component {
 public:
  // Calls the named operation of this behaviour after `delaySeconds` of scaled game time.
  // The name is resolved now: an unknown name logs a warning and schedules nothing.
  void invoke(std::string_view operation, float delaySeconds);
  void invoke(std::string_view operation, float delaySeconds, const Arg& arg);
  // As invoke, then again every `repeatSeconds`.
  void invokeRepeating(std::string_view operation, float delaySeconds, float repeatSeconds);
  void cancelInvoke(std::string_view operation);
  void cancelInvoke();
  bool isInvoking(std::string_view operation) const;
  bool isInvoking() const;

  // Starts a routine on this behaviour; it runs at once up to its first wait.
  void startRoutine(Routine routine);
  void stopAllRoutines();
};

}  // namespace sw
