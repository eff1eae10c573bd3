/*
 * Builds a small level from JSON and steps it through game time. load must come first: it replaces
 * the level's source, loads it at once and adds the step clock, which clock() dereferences. Tests
 * then look objects up by path, move visitors about and advance with runUntil.
 */
#include "hazard_fixture.h"

#include <fmt/format.h>

#include <cmath>

#include "runtime/core/scene_manager_impl.h"

namespace hazard_test {

void HazardScene::load(const std::string& objects) {
  // Doubled braces are literal ones to fmt; the single pair receives the objects, already
  // separated by commas.
  world().scenes().setSource("Scn_Levels_New",
                             fmt::format(R"({{"name": "Scn_Levels_New", "objects": [{}]}})", objects));
  std::string error;
  ASSERT_TRUE(world().scenes().loadNow(2, &error)) << error;
  clock_ = sw::GameObject::create("StepClock")->addComponent<StepClock>();
}

sw::GameObject& HazardScene::at(std::string_view path) {
  // "/Hazard/Rotor" splits into root "Hazard" and child path "Rotor". A root without that child is
  // passed over, so a later one of the same name can still match.
  std::string_view rest = path.substr(path.starts_with('/') ? 1 : 0);
  std::string_view rootName = rest.substr(0, rest.find('/'));
  for (sw::GameObject* root : world().roots()) {
    if (root->name() != rootName) continue;
    if (rootName.size() == rest.size()) return *root;
    if (sw::GameObject* o = root->findChild(rest.substr(rootName.size() + 1))) return *o;
  }
  ADD_FAILURE() << "no object " << path;
  // A placeholder keeps the returned reference valid after the failure is recorded.
  return *sw::GameObject::create("missing");
}

sw::GameObject& HazardScene::visitor(const std::string& tag) {
  sw::GameObject* o = sw::GameObject::create("Visitor_" + tag);
  o->setTag(tag);
  o->transform().setPosition({0, -500, 0});
  o->addComponent<sw::BoxCollider>()->setSize({1, 1, 1});
  o->addComponent<sw::RigidBody>()->setKinematic(true);
  return *o;
}

void HazardScene::place(sw::GameObject& o, sw::Vec3 p) { o.transform().setPosition(p); }

void HazardScene::runUntil(float t) {
  while (world().time() < t - 1e-6f) frames(1);
}

float degreesBetween(sw::Quat a, sw::Quat b) {
  // From the relative rotation's vector part: exact near zero, where acos of the dot is not.
  sw::Quat r = glm::inverse(glm::normalize(a)) * glm::normalize(b);
  // q and -q are the same rotation, so abs keeps the angle within 0 to 180: w = -1 gives 0, not
  // 360.
  return glm::degrees(2 * std::atan2(glm::length(sw::Vec3(r.x, r.y, r.z)), std::abs(r.w)));
}

}  // namespace hazard_test
