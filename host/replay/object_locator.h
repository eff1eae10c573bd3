#pragma once
// An object's place in the scene as text, for a replay to find the same object again: its path
// of names ("/OurCanvas/Revive/Panel/ReviveVideo"), where a name is shared by siblings
// followed by the object's rank among them ("/Level_49/SavePoint[2]", from 0).
#include <string>

namespace sw {
class GameObject;
}

namespace replay {

std::string locatorOf(const sw::GameObject& object);
// The object at a locator in the current world, or null.
sw::GameObject* objectAt(const std::string& locator);

}  // namespace replay
