/*
 * Stores the target name before changing scene, because the loading scene's LoadingManager reads
 * it after its delay.
 */
#include "frontend/loading/scene_table.h"

#include "frontend/loading/loading_manager.h"
#include "platform/scene_manager.h"

namespace SceneTable {

void goThroughLoading(std::string_view scene) {
  LoadingManager::SceneName = std::string(scene);
  sw::SceneManager::loadScene(kLoadingScene);
}

}  // namespace SceneTable
