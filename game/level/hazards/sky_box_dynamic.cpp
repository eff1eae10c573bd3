#include "level/hazards/sky_box_dynamic.h"

#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "state/static_variables.h"

void SkyBoxDynamic::impose() {
  // The selected level is read from the store only when the store has changed.
  if (const std::uint64_t changes = sw::Prefs::changeCount(); !levelRead_ || changes != storeChanges_) {
    level_ = StaticVariables::_iSelectedLevel();
    storeChanges_ = changes;
    levelRead_ = true;
  }
  const std::string& sky = level_ > 50 ? sb2 : sb1;
  if (sky.empty()) {
    // No material set for this range: the sky stays as it is.
    if (!warned_) sw::log::warning("SkyBoxDynamic on '{}' has no sky material for this level", gameObject()->name());
    warned_ = true;
    return;
  }
  // Only a change is written, so holding the sky every frame costs no copy.
  if (sw::Render::skybox() != sky) sw::Render::setSkybox(sky);
}

void SkyBoxDynamic::describe(sw::TypeBuilder<SkyBoxDynamic>& t) {
  t.field("sb1", &SkyBoxDynamic::sb1);
  t.field("sb2", &SkyBoxDynamic::sb2);
}
