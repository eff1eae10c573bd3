/*
 * Answers two console queries by asking the tween functions. For the property, a component stands
 * for its game object, and a target that is neither gives nullopt rather than false.
 */
#include "runtime/tween/tween_console.h"

#include "platform/scene.h"
#include "platform/tween.h"
#include "runtime/core/console.h"

namespace sw::rt {

void registerTweenConsole() {
  Console::addGlobal("Tween.count", [] { return std::optional<Value>(Tween::count()); });
  Console::addProperty("tweening", [](Object* target) -> std::optional<Value> {
    const GameObject* object = dynamic_cast<GameObject*>(target);
    if (!object)
      if (auto* c = dynamic_cast<Component*>(target)) object = c->gameObject();
    if (!object) return std::nullopt;
    return Value(Tween::isTweening(*object));
  });
}

}  // namespace sw::rt
