/*
 * Adds the two in-game behaviours to the registry; only InGameUIHandler has statics that need
 * resetting.
 */
#include "ingame_ui/ingame_ui_types.h"

#include "ingame_ui/in_game_ui_handler.h"
#include "ingame_ui/twox_video_script.h"

void registerInGameUiTypes() {
  auto& r = sw::registry();
  r.add<InGameUIHandler>("InGameUIHandler");
  r.add<TwoxVideoScript>("TwoxVideoScript");
}

void resetInGameUiProcessState() { InGameUIHandler::resetProcessState(); }
