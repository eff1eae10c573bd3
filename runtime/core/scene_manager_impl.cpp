/*
 * Carries scene change requests through to a rebuilt world. The loading functions of
 * sw::SceneManager find the current World's manager and only record a wish there: a build index
 * for a direct change, or a compiled program in an AsyncLoad for a background one. endOfFrame then
 * tries at most one change per call, a direct request before a background load. Both end in
 * activate, which builds the new objects before unloading the old, so a scene that fails to build
 * leaves active_ as it was.
 */
#include "runtime/core/scene_manager_impl.h"

#include <algorithm>

#include "platform/log.h"
#include "runtime/core/scene_loader.h"
#include "runtime/core/scene_program.h"
#include "runtime/core/world.h"

namespace sw::rt {

int SceneManagerImpl::indexOf(std::string_view name) const {
  const auto& list = world_.config().buildList;
  auto it = std::find(list.begin(), list.end(), name);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

std::string SceneManagerImpl::nameOf(int index) const {
  const auto& list = world_.config().buildList;
  return index >= 0 && index < count() ? list[static_cast<std::size_t>(index)] : std::string();
}

int SceneManagerImpl::count() const { return static_cast<int>(world_.config().buildList.size()); }

// True means the index was accepted, not that the scene loaded. A refused index still counts in
// requests_ and leaves an earlier accepted request standing.
bool SceneManagerImpl::request(int index) {
  ++requests_;
  if (index < 0 || index >= count()) {
    log::error("scene index {} is not in the build list", index);
    return false;
  }
  requested_ = index;
  return true;
}

std::shared_ptr<AsyncOperation> SceneManagerImpl::requestAsync(int index) {
  ++requests_;
  auto op = std::make_shared<AsyncLoad>();
  if (index < 0 || index >= count()) {
    log::error("scene index {} is not in the build list", index);
    op->done_ = true;
    op->failed_ = true;
    return op;
  }
  std::string error;
  op->index_ = index;
  // Reading and compiling belong to this call, so a bad file is known at once; later frames only
  // advance progress_ until activation.
  op->program_ = program(index, error);
  if (!op->program_) {
    log::error("scene '{}' cannot be loaded: {}", nameOf(index), error);
    op->done_ = true;
    op->failed_ = true;
    return op;
  }
  if (async_ && !async_->done_) log::warning("a background load of '{}' is replaced", nameOf(async_->index_));
  async_ = op;
  return op;
}

void SceneManagerImpl::setSource(const std::string& name, const std::string& json) { sources_[name] = json; }

std::shared_ptr<const SceneProgram> SceneManagerImpl::program(int index, std::string& error) {
  std::string name = nameOf(index);
  try {
    auto it = sources_.find(name);
    // Text given through setSource wins over the content file and is compiled anew on each call.
    // Its parse error becomes a SceneLoadError to reach the catch below.
    if (it != sources_.end()) {
      const std::string file = name + ".json";
      JsonRead r = parseJsonText(it->second, file, kSceneJsonLimits);
      if (!r.ok()) throw SceneLoadError(r.error);
      return compileScene(r.doc, file, world_.config().contentDir);
    }
    return contentSceneProgram(world_.config().contentDir, "scenes/" + name + ".json");
  } catch (const SceneLoadError& e) {
    error = e.what();
    return nullptr;
  }
}

bool SceneManagerImpl::activate(int index, const SceneProgram& program, std::string* error) {
  SceneLoader loader(world_, world_.config().contentDir);
  std::vector<GameObject*> roots;
  world_.beginBatch();
  try {
    roots = loader.build(program);
  } catch (const SceneLoadError& e) {
    world_.endBatch();
    log::error("scene '{}' not loaded: {}", nameOf(index), e.what());
    if (error) *error = e.what();
    return false;
  }
  // The old scene goes first, with its hooks; then the new one wakes up.
  world_.unloadSceneObjects(roots);
  // Changed only after the unload, so code run by the old scene's hooks still reads the old index,
  // while the settings are applied under the new one.
  active_ = index;
  ++activations_;
  loader.applySettings(program);
  world_.endBatch();
  log::info("scene '{}' active", nameOf(index));
  return true;
}

bool SceneManagerImpl::loadNow(int index, std::string* error) {
  if (index < 0 || index >= count()) {
    if (error) *error = "scene index " + std::to_string(index) + " is not in the build list";
    return false;
  }
  std::string err;
  auto p = program(index, err);
  if (!p) {
    log::error("scene '{}' cannot be loaded: {}", nameOf(index), err);
    if (error) *error = err;
    return false;
  }
  return activate(index, *p, error);
}

void SceneManagerImpl::endOfFrame() {
  if (requested_ >= 0) {
    int index = requested_;
    // Cleared before the load, so a request made by code that runs during it is kept for the next
    // call.
    requested_ = -1;
    // A direct change drops a background load: the scene that held it is going.
    if (async_ && !async_->done_) {
      log::warning("the background load of '{}' is dropped by the change to '{}'", nameOf(async_->index_),
                   nameOf(index));
      async_->done_ = true;
      async_->failed_ = true;
      async_->program_.reset();
      async_.reset();
    }
    loadNow(index);
    return;
  }
  if (!async_ || async_->done_) return;
  AsyncLoad& op = *async_;
  // With a step of 0.5 progress goes 0, 0.5, 0.9 over two calls, and the third activates if allow_
  // is set.
  if (op.progress_ < 0.9f) {
    op.progress_ = std::min(0.9f, op.progress_ + asyncStep_);
    return;
  }
  if (!op.allow_) return;
  // Hooks run by activate may start another background load and so replace async_. This reference
  // keeps the operation and its program alive, and the comparison at the end spares the newer
  // load.
  auto keep = async_;
  bool ok = activate(op.index_, *op.program_, nullptr);
  keep->progress_ = ok ? 1.0f : keep->progress_;
  keep->failed_ = !ok;
  keep->done_ = true;
  keep->program_.reset();
  if (async_ == keep) async_.reset();
}

}  // namespace sw::rt

namespace sw::SceneManager {
namespace {
rt::SceneManagerImpl* impl() {
  rt::World* w = rt::World::current();
  return w ? &w->scenes() : nullptr;
}
}  // namespace

void loadScene(std::string_view name) {
  auto* m = impl();
  if (!m) return;
  int index = m->indexOf(name);
  if (index < 0) {
    log::error("scene '{}' is not in the build list", name);
    return;
  }
  m->request(index);
}
void loadScene(int buildIndex) {
  if (auto* m = impl()) m->request(buildIndex);
}
std::shared_ptr<AsyncOperation> loadSceneAsync(std::string_view name) {
  auto* m = impl();
  if (!m) return nullptr;
  int index = m->indexOf(name);
  // The -1 is passed on deliberately: requestAsync answers it with an operation already done and
  // failed, so null is returned only when there is no world.
  if (index < 0) log::error("scene '{}' is not in the build list", name);
  return m->requestAsync(index);
}
std::shared_ptr<AsyncOperation> loadSceneAsync(int buildIndex) {
  auto* m = impl();
  return m ? m->requestAsync(buildIndex) : nullptr;
}
int activeSceneBuildIndex() {
  auto* m = impl();
  return m ? m->activeIndex() : -1;
}
std::string activeSceneName() {
  auto* m = impl();
  return m ? m->activeName() : std::string();
}
int sceneCountInBuildSettings() {
  auto* m = impl();
  return m ? m->count() : 0;
}
int buildIndexOf(std::string_view name) {
  auto* m = impl();
  return m ? m->indexOf(name) : -1;
}

}  // namespace sw::SceneManager
