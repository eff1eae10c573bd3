#pragma once
// Calls into managers of other subsystems, by the typed constants of state/manager_calls.h. A
// manager that is not present (its scene is not loaded) is skipped: every function here reports
// whether the call took place, and nothing else happens when it did not. A type or member that
// is not registered is a fault of the caller and is logged once as a warning; a type whose
// subsystem is still to come is skipped with one information line.
#include <optional>

#include "platform/registry.h"
#include "state/manager_calls.h"

namespace managers {

// The live instance of a registered type: the first created that is not being destroyed,
// active or not. Null when there is none.
sw::Component* find(const Target& type);
// Calls an operation on it now.
bool call(const Op& op, const sw::Arg& arg = {});
// Schedules a delayed call of the operation on it.
bool invoke(const Op& op, float delaySeconds);
// The object a reference field of it names (null when absent or empty).
sw::GameObject* objectField(const Field& field);
// The value of a boolean field of it; none when it is absent or the field is not a bool.
std::optional<bool> boolField(const Field& field);
// Sets a registered field of it.
bool setField(const Field& field, const sw::Value& value);

// Forgets which faults were already reported (a new process).
void resetProcessState();

}  // namespace managers
