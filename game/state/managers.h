#pragma once
// Calls into managers of other subsystems by their registered type name. A manager that is not
// present (its scene is not loaded, or its subsystem is absent) is skipped: every function here
// reports whether the call took place, and nothing else happens when it did not.
#include <string_view>

#include "platform/registry.h"

namespace managers {

// The live instance of a registered type: the first created that is not being destroyed,
// active or not. Null when there is none.
sw::Component* find(std::string_view type);
// Calls an operation on it now.
bool call(std::string_view type, std::string_view op, const sw::Arg& arg = {});
// Schedules a delayed call of the operation on it.
bool invoke(std::string_view type, std::string_view op, float delaySeconds);
// The object a reference field of it names (null when absent or empty).
sw::GameObject* objectField(std::string_view type, std::string_view field);
// Sets a registered field of it.
bool setField(std::string_view type, std::string_view field, const sw::Value& value);

}  // namespace managers
