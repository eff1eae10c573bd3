#pragma once
// The engine on a temp profile, with helpers to build interface elements and to advance time by
// seconds in frames of 1/60 s.
#include <cmath>
#include <string>

#include "platform/scene.h"
#include "platform/ui.h"
#include "runtime/core/scene_manager_impl.h"
#include "support/game_fixture.h"

namespace ui_anim_test {

inline constexpr float kFrame = 1.0f / 60.0f;

class UiAnimTest : public sw::test::EngineTest {
 protected:
  // Advances whole frames covering `s` seconds (rounded to the nearest frame).
  void advance(float s) { frames(static_cast<int>(std::lround(s / kFrame))); }

  // An inactive element under `parent` (or at the top): add components, set fields, then activate.
  sw::GameObject* inactive(const std::string& name, sw::GameObject* parent = nullptr) {
    sw::GameObject* o = sw::GameObject::create(name, parent);
    o->setActive(false);
    return o;
  }

  // Builds the scene "Scn_Menu" from JSON text and opens it.
  void loadMenu(const std::string& objectsJson) {
    world().scenes().setSource("Scn_Menu", R"({"name": "Scn_Menu", "objects": )" + objectsJson + "}");
    std::string error;
    ASSERT_TRUE(world().scenes().loadNow(1, &error)) << error;
  }

  static sw::GameObject* find(const std::string& path) {
    for (sw::GameObject* root : sw::rt::World::current()->roots()) {
      const auto slash = path.find('/', 1);
      const std::string first = path.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
      if (root->name() != first) continue;
      if (slash == std::string::npos) return root;
      if (sw::GameObject* hit = root->findChild(path.substr(slash + 1))) return hit;
    }
    return nullptr;
  }

  bool errorLogged(const std::string& text) const { return sw::test::logged(sw::LogLevel::Error, text, logStart_); }
};

}  // namespace ui_anim_test
