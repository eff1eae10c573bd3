/*
 * Resolves a console argument to a Button and clicks it. An argument starting with '/' is looked
 * up from the world's root objects, any other is read through the console as a reference, and the
 * result is then narrowed to a button. A failed lookup returns its reason, while the result of the
 * click is dropped.
 */
#include "runtime/ui/press_command.h"

#include "platform/ui.h"
#include "runtime/core/console.h"
#include "runtime/core/world.h"

namespace sw::rt {
namespace {

GameObject* objectAtPath(World& world, const std::string& path) {
  std::string rest = path.substr(1);
  auto slash = rest.find('/');
  std::string first = rest.substr(0, slash);
  // For "/A/B/C" the root name is "A" and findChild gets "B/C". A root of the right name without
  // that child does not end the search, as another may share the name.
  for (GameObject* root : world.roots()) {
    if (root->name() != first) continue;
    if (slash == std::string::npos) return root;
    if (GameObject* hit = root->findChild(rest.substr(slash + 1))) return hit;
  }
  return nullptr;
}

Button* buttonAt(Object* o) {
  if (auto* b = dynamic_cast<Button*>(o)) return b;
  // A reference to some other component still reaches the button beside it on the same object.
  if (auto* c = dynamic_cast<Component*>(o)) return c->gameObject()->getComponent<Button>();
  if (auto* g = dynamic_cast<GameObject*>(o)) return g->getComponent<Button>();
  return nullptr;
}

CommandResult press(Console& console, const std::vector<std::string>& a) {
  if (a.size() != 2) return CommandResult::unresolved("usage: press /Object/Path | press Type.Field");
  const std::string& what = a[1];
  Object* target = nullptr;
  if (what.size() > 1 && what[0] == '/') {
    target = objectAtPath(console.world(), what);
    if (!target) return CommandResult::unresolved("press: no object at " + what);
  } else {
    std::string error;
    auto v = console.read(what, error);
    if (!v) return CommandResult::unresolved("press " + what + ": " + error);
    target = refTarget(*v);
    if (!target) return CommandResult::unresolved("press " + what + ": refers to nothing");
  }
  Button* b = buttonAt(target);
  if (!b) return CommandResult::unresolved("press " + what + ": no Button there");
  b->click();  // an untappable button ignores the tap
  return CommandResult::ok();
}

}  // namespace

void registerPressCommand() { Console::addCommand("press", press); }

}  // namespace sw::rt
