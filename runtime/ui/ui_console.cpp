/*
 * Gives the console its words for widgets: short property names mapped onto the fields the widget
 * types describe, and two commands that tap a button. Both commands share one routine that
 * resolves the target text to an object, finds the button belonging to it and clicks it. They
 * differ only in whether a refused tap is reported as a failure.
 */
#include "platform/ui.h"
#include "runtime/core/console.h"
#include "runtime/core/world.h"
#include "runtime/ui/ui_module.h"
#include "runtime/core/console/widget_property.h"

namespace sw::rt {
namespace {

// Accepts the button itself, another component beside it, or their object, so an address that
// leads to an Image on the button's object works too. A null input fails every cast and gives
// null.
Button* buttonOf(Object* o) {
  if (auto* b = dynamic_cast<Button*>(o)) return b;
  if (auto* c = dynamic_cast<Component*>(o)) return c->gameObject()->getComponent<Button>();
  if (auto* g = dynamic_cast<GameObject*>(o)) return g->getComponent<Button>();
  return nullptr;
}

// `click` and `press` tap a button as a player would. `click` fails when the button does not
// take the tap (inactive, disabled, not interactable); `press` then does nothing, as for a player.
CommandResult tap(Console& console, const std::vector<std::string>& a, bool strict) {
  const std::string verb = strict ? "click" : "press";
  const std::string& what = a[0];
  Object* target = nullptr;
  // A leading slash marks an object path; other text, even when empty, is read as a console
  // address whose value must refer to an object.
  if (!what.empty() && what[0] == '/') {
    target = GameObject::findPath(what);
    if (!target) return CommandResult::unresolved(verb + ": no object at " + what);
  } else {
    std::string error;
    auto v = console.read(what, error);
    if (!v) return CommandResult::unresolved(verb + " " + what + ": " + error);
    target = refTarget(*v);
    if (!target) return CommandResult::unresolved(verb + " " + what + ": refers to nothing");
  }
  Button* b = buttonOf(target);
  if (!b) return CommandResult::unresolved(verb + " " + what + ": no Button there");
  // The click is made in both modes, and only the strict one turns a refusal into an error. An
  // unresolved target, by contrast, fails both.
  if (!b->click() && strict) {
    // The first cause that holds is named, so a disabled button on an inactive object reports the
    // inactive object. The last text is what remains once the other three are ruled out.
    const char* why = !b->gameObject()->activeInHierarchy() ? "its object is inactive"
                      : !b->enabled()                      ? "it is disabled"
                      : !b->interactable()                 ? "it is not interactable"
                                                           : "it is shrunk away, not seen";
    return CommandResult::unmet("click " + what + ": the button did not take the click (" + why + ")");
  }
  return CommandResult::ok();
}

}  // namespace

void registerUiConsole() {
  // The arguments are the console word, the type and the name that type describes; the word and
  // the name may differ, as with "fill" and "fillAmount" below.
  addWidgetProperty("text", "Text", "text");
  for (const char* type : {"Text", "Image", "SpriteRenderer"}) addWidgetProperty("alpha", type, "alpha");
  addWidgetProperty("fill", "Image", "fillAmount");
  for (const char* type : {"Image", "SpriteRenderer"}) addWidgetProperty("sprite", type, "sprite");
  for (const char* type : {"Text", "Image", "Button", "Animator", "ScrollRect", "SpriteRenderer"})
    addWidgetProperty("enabled", type, "enabled");
  addWidgetProperty("interactable", "Button", "interactable");
  addWidgetProperty("anchoredPosition", "RectTransform", "anchoredPosition");
  Console::addCommand({"click", "ADDRESS", "as press, but an unmet expectation when the button does not take the tap",
                       [](Console& c, const std::vector<std::string>& a) { return tap(c, a, true); }});
  Console::addCommand({"press", "ADDRESS",
                       "tap the button at an object path or Type.Field as a player would; an inactive, "
                       "non-interactable or shrunk-away button does nothing",
                       [](Console& c, const std::vector<std::string>& a) { return tap(c, a, false); }});
}

}  // namespace sw::rt
