/*
 * Reads the selected level once at start and either switches on a light or replaces the sky; a
 * later change of selection has no effect here.
 */
#include "level/hazards/skybox_change.h"

#include "platform/log.h"
#include "platform/render.h"
#include "state/static_variables.h"

void SkyboxChange::start() {
  // Level 50 still takes the light; 51 is the first with the second sky.
  if (StaticVariables::_iSelectedLevel() <= 50) {
    if (_directionLight) _directionLight->setActive(true);
  } else if (!_sb2.empty()) {
    sw::Render::setSkybox(_sb2);
  } else {
    sw::log::warning("SkyboxChange on '{}' has no second sky; the sky stays", gameObject()->name());
  }
}

void SkyboxChange::describe(sw::TypeBuilder<SkyboxChange>& t) {
  t.field("_sb2", &SkyboxChange::_sb2);
  t.field("_directionLight", &SkyboxChange::_directionLight);
}
