#include "ui_anim/page_tweens.h"

#include "platform/registry.h"

namespace {

bool isLevelComplettion(const sw::Component* c) {
  const sw::TypeInfo* t = c->typeInfo();
  return t && t->name == "LevelComplettion";
}

}  // namespace

// The completion record's keeper lives with the level selection; without it there is nothing to
// refresh.
void Tween_LS::onEnable() {
  if (sw::Component* record = sw::findFirstComponent(isLevelComplettion, true))
    sw::callOperation(*record, "enablesFunction");
}
