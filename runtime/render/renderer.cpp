/*
 * Describes renderers and cameras to the type system and finds the main camera by searching the
 * current world.
 */
#include "platform/render.h"
#include "runtime/core/world.h"
#include "runtime/core/console/enabled_property.h"

namespace sw {

void Renderer::describe(TypeBuilder<Renderer>& t) {
  t.field("material", &Renderer::material_);
  t.field("color", &Renderer::color_);
  // Shares storage with the color field, so setting either changes what the other reads; the value
  // is not clamped.
  t.property<float>(
      "alpha", [](Renderer& r) { return r.color_.a; }, [](Renderer& r, float a) { r.color_.a = a; });
  rt::addEnabledProperty(t);
}

Camera* Camera::main() {
  rt::World* world = rt::World::current();
  if (!world) return nullptr;
  // With several matches, the first in the world's order wins.
  for (Component* c : world->allComponents()) {
    auto* cam = dynamic_cast<Camera*>(c);
    if (cam && cam->isActiveAndEnabled() && cam->gameObject()->compareTag("MainCamera")) return cam;
  }
  return nullptr;
}

void Camera::describe(TypeBuilder<Camera>& t) {
  t.field("fieldOfView", &Camera::fieldOfView_);
  rt::addEnabledProperty(t);
}

}  // namespace sw
