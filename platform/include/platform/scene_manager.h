#pragma once
// Scene loading. Scenes are named in a build list with indexes from 0.
#include <memory>
#include <string>
#include <string_view>

namespace sw {

// A background load. Its progress stays below 0.9 until activation is allowed; the scene takes
// over at the end of the frame in which it is allowed and loaded, and progress becomes 1.
class AsyncOperation {
 public:
  virtual ~AsyncOperation() = default;
  virtual float progress() const = 0;
  virtual bool isDone() const = 0;
  virtual bool allowSceneActivation() const = 0;
  virtual void setAllowSceneActivation(bool allow) = 0;
};

namespace SceneManager {

// Replaces the active scene with the named one at the end of the current frame.
// An unknown name or index logs an error and changes nothing.
void loadScene(std::string_view name);
void loadScene(int buildIndex);
std::shared_ptr<AsyncOperation> loadSceneAsync(std::string_view name);
std::shared_ptr<AsyncOperation> loadSceneAsync(int buildIndex);

int activeSceneBuildIndex();
std::string activeSceneName();
int sceneCountInBuildSettings();
// The build index of a scene name, -1 when the name is not in the build list.
int buildIndexOf(std::string_view name);

}  // namespace SceneManager
}  // namespace sw
