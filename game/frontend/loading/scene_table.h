#pragma once
// The scenes the game changes to, by their names in the build list (content/build_list.json):
// 0 the loading screen, which is also the launch scene, 1 the menu, 2 one run of a level.
// Every change between the menu and a level passes through the loading screen: goThroughLoading.
#include <string_view>

namespace SceneTable {

inline constexpr const char* kLoadingScene = "LoadingScene";
inline constexpr const char* kMenuScene = "Scn_Menu";
inline constexpr const char* kLevelScene = "Scn_Levels_New";

// Build index of the menu, which the level map's LoadScene changes to directly.
inline constexpr int kMenuBuildIndex = 1;

// Names `scene` as the loading screen's pending scene and changes to the loading scene, which
// loads it in the background and lets it take over.
void goThroughLoading(std::string_view scene);

}  // namespace SceneTable
