/*
 * Each frame, makes the panel's visibility follow the shared claim-button flag, calling setActive
 * only when the two differ.
 */
#include "ingame_ui/twox_video_script.h"

#include "state/static_variables.h"

void TwoxVideoScript::update() {
  if (_pannel && _pannel->activeSelf() != StaticVariables::_onClaimButtonClick)
    _pannel->setActive(StaticVariables::_onClaimButtonClick);
}

void TwoxVideoScript::describe(sw::TypeBuilder<TwoxVideoScript>& t) { t.field("_pannel", &TwoxVideoScript::_pannel); }
