#pragma once
// The runtime side of sw::SceneManager: the build list, change requests and background loads.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/scene_manager.h"

namespace sw::rt {

class World;
struct SceneProgram;

class AsyncLoad final : public AsyncOperation {
 public:
  float progress() const override { return progress_; }
  bool isDone() const override { return done_; }
  bool allowSceneActivation() const override { return allow_; }
  void setAllowSceneActivation(bool allow) override { allow_ = allow; }
  bool failed() const { return failed_; }

 private:
  friend class SceneManagerImpl;
  int index_ = -1;
  float progress_ = 0;
  bool done_ = false;
  bool allow_ = true;
  bool failed_ = false;
  std::shared_ptr<const SceneProgram> program_;
};

class SceneManagerImpl {
 public:
  explicit SceneManagerImpl(World& world) : world_(world) {}

  int indexOf(std::string_view name) const;
  std::string nameOf(int index) const;
  int count() const;
  int activeIndex() const { return active_; }
  std::string activeName() const { return active_ >= 0 ? nameOf(active_) : std::string(); }

  // A change at the end of the current frame; the last request of a frame wins.
  bool request(int index);
  std::shared_ptr<AsyncOperation> requestAsync(int index);
  // Loads the scene now (outside a frame: hosts and tests). False, with the error, when it fails.
  bool loadNow(int index, std::string* error = nullptr);
  // Scene documents given as text (tests), used in place of content/scenes/<name>.json.
  void setSource(const std::string& name, const std::string& json);
  // How far a background load gets per frame, up to 0.9.
  void setAsyncStep(float perFrame) { asyncStep_ = perFrame; }
  std::shared_ptr<AsyncLoad> pendingAsync() const { return async_; }
  // Scenes made active since the world began (a scene loaded again counts again), and the
  // changes asked for (request, requestAsync), whether or not they came to pass.
  std::uint64_t activations() const { return activations_; }
  std::uint64_t requests() const { return requests_; }

  void endOfFrame();

 private:
  // The scene's build program: compiled from its text, or the content file's, compiled once.
  std::shared_ptr<const SceneProgram> program(int index, std::string& error);
  bool activate(int index, const SceneProgram& program, std::string* error);

  World& world_;
  int active_ = -1;
  int requested_ = -1;
  std::shared_ptr<AsyncLoad> async_;
  std::map<std::string, std::string, std::less<>> sources_;
  float asyncStep_ = 0.1f;
  std::uint64_t activations_ = 0;
  std::uint64_t requests_ = 0;
};

}  // namespace sw::rt
