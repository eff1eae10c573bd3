// Templates built on demand: a content file is read and built only when a copy is asked for,
// and nothing of it is kept afterwards; an object of the scene is deep-copied.
#include "platform/prefab.h"

#include <mutex>
#include <string_view>
#include <unordered_set>

#include "platform/log.h"
#include "runtime/core/engine_context.h"
#include "runtime/core/scene_loader.h"
#include "runtime/core/world.h"

namespace sw {

namespace {

// Every source a prefab has named. The set only grows: sources come from content files and
// console lines, a few hundred in a run.
struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
struct Sources {
  static constexpr rt::PartLifetime kLifetime = rt::PartLifetime::Process;  // prefabs point into it
  std::mutex mutex;
  std::unordered_set<std::string, TextHash, std::equal_to<>> texts;
};

Sources& sources() {
  return rt::context().part<Sources>();
}

const std::string& noSource() {
  static const std::string empty;
  return empty;
}

}  // namespace

Prefab::Prefab(std::string_view source) {
  if (source.empty()) return;
  Sources& s = sources();
  std::lock_guard lock(s.mutex);
  auto it = s.texts.find(source);
  if (it == s.texts.end()) it = s.texts.emplace(source).first;
  source_ = &*it;
}

const std::string& Prefab::source() const { return source_ ? *source_ : noSource(); }

GameObject* Prefab::instantiate(Vec3 position, Quat rotation, GameObject* parent) const {
  rt::World* w = rt::World::current();
  if (!w) return nullptr;
  if (source().empty()) {
    log::error("instantiate: the template is empty");
    return nullptr;
  }
  if (inScene()) {
    const GameObject* original = GameObject::findPath(source());
    if (!original) {
      log::error("instantiate: no template object at '{}'", source());
      return nullptr;
    }
    return GameObject::instantiate(*original, position, rotation, parent);
  }
  if (!rt::isContentPath(source())) {
    log::error("instantiate: template '{}' must be a path inside the content folder", source());
    return nullptr;
  }
  rt::JsonRead read = rt::readJsonFile(w->config().contentDir + "/" + source(), rt::kSceneJsonLimits);
  if (!read.ok()) {
    log::error("instantiate: {}", read.error);
    return nullptr;
  }
  rt::SceneLoader loader(*w, w->config().contentDir);
  std::vector<GameObject*> roots;
  // Place before waking, so awake and onEnable see the final pose.
  w->beginBatch();
  try {
    roots = loader.buildInFrame(read.doc, source());
  } catch (const rt::SceneLoadError& e) {
    w->endBatch();
    log::error("instantiate: {}", e.what());
    return nullptr;
  }
  if (roots.size() != 1) {
    for (GameObject* o : roots) {
      o->setActive(false);
      Component::destroy(o);
    }
    w->endBatch();
    log::error("instantiate: template '{}' holds {} root objects, not one", source(), roots.size());
    return nullptr;
  }
  GameObject* o = roots.front();
  if (parent) o->setParent(parent, false);
  o->transform().setPosition(position);
  o->transform().setRotation(rotation);
  w->endBatch();
  return o;
}

}  // namespace sw
