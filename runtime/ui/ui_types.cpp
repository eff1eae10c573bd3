/*
 * Adds the widget component types to the shared registry, under the type names that the console's
 * widget properties look for.
 */
#include "platform/registry.h"
#include "platform/ui.h"
#include "runtime/ui/ui_module.h"

namespace sw::rt {

void registerUiTypes() {
  Registry& r = registry();
  r.add<Canvas>("Canvas");
  r.add<RectTransform>("RectTransform");
  r.add<Text>("Text");
  r.add<Image>("Image");
  r.add<Button>("Button");
  r.add<Animator>("Animator");
  r.add<ScrollRect>("ScrollRect");
  r.add<SpriteRenderer>("SpriteRenderer");
}

}  // namespace sw::rt
