#include "platform/ui.h"
#include "runtime/core/console.h"
#include "runtime/core/world.h"
#include "runtime/ui/ui_module.h"
#include "runtime/ui/widget_property.h"

namespace sw::rt {
namespace {

GameObject* findByPath(World& world, const std::string& path) {
  std::string rest = path.substr(1);
  auto slash = rest.find('/');
  std::string first = rest.substr(0, slash);
  for (GameObject* root : world.roots()) {
    if (root->name() != first) continue;
    if (slash == std::string::npos) return root;
    if (GameObject* hit = root->findChild(rest.substr(slash + 1))) return hit;
  }
  return nullptr;
}

Button* buttonOf(Object* o) {
  if (auto* b = dynamic_cast<Button*>(o)) return b;
  if (auto* c = dynamic_cast<Component*>(o)) return c->gameObject()->getComponent<Button>();
  if (auto* g = dynamic_cast<GameObject*>(o)) return g->getComponent<Button>();
  return nullptr;
}

CommandResult click(Console& console, const std::vector<std::string>& a) {
  if (a.size() < 2) return CommandResult::unresolved("usage: click /Object/Path | click Type.Field");
  const std::string& what = a[1];
  Object* target = nullptr;
  if (!what.empty() && what[0] == '/') {
    target = findByPath(console.world(), what);
    if (!target) return CommandResult::unresolved("click: no object at " + what);
  } else {
    std::string error;
    auto v = console.read(what, error);
    if (!v) return CommandResult::unresolved("click " + what + ": " + error);
    target = refTarget(*v);
    if (!target) return CommandResult::unresolved("click " + what + ": refers to nothing");
  }
  Button* b = buttonOf(target);
  if (!b) return CommandResult::unresolved("click " + what + ": no Button there");
  if (!b->click()) {
    const char* why = !b->gameObject()->activeInHierarchy() ? "its object is inactive"
                      : !b->enabled()                      ? "it is disabled"
                                                           : "it is not interactable";
    return CommandResult::unmet("click " + what + ": the button did not take the click (" + why + ")");
  }
  return CommandResult::ok();
}

}  // namespace

void registerUiConsole() {
  addWidgetProperty("text", "Text", "text");
  for (const char* type : {"Text", "Image", "SpriteRenderer"}) addWidgetProperty("alpha", type, "alpha");
  addWidgetProperty("fill", "Image", "fillAmount");
  for (const char* type : {"Text", "Image", "Button", "Animator", "ScrollRect", "SpriteRenderer"})
    addWidgetProperty("enabled", type, "enabled");
  addWidgetProperty("interactable", "Button", "interactable");
  addWidgetProperty("anchoredPosition", "RectTransform", "anchoredPosition");
  Console::addCommand("click", click);
}

}  // namespace sw::rt
