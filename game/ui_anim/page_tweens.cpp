#include "ui_anim/page_tweens.h"

#include "level/level_complettion.h"

// The completion record's keeper lives with the level selection; without it there is nothing to
// refresh. It sits on this page, so on the page's first showing it may not have woken yet: it is
// found awake or not.
void Tween_LS::onEnable() {
  if (auto* record = sw::findObjectOfType<LevelComplettion>(true)) record->enablesFunction();
}
