// Templates built on demand: a content file is read and built only when a copy is asked for,
// and nothing of it is kept afterwards; an object of the scene is deep-copied.
#include "platform/prefab.h"

#include "platform/log.h"
#include "runtime/core/scene_loader.h"
#include "runtime/core/world.h"

namespace sw {

GameObject* Prefab::instantiate(Vec3 position, Quat rotation, GameObject* parent) const {
  rt::World* w = rt::World::current();
  if (!w) return nullptr;
  if (source_.empty()) {
    log::error("instantiate: the template is empty");
    return nullptr;
  }
  if (inScene()) {
    const GameObject* original = GameObject::findPath(source_);
    if (!original) {
      log::error("instantiate: no template object at '{}'", source_);
      return nullptr;
    }
    return GameObject::instantiate(*original, position, rotation, parent);
  }
  if (!rt::isContentPath(source_)) {
    log::error("instantiate: template '{}' must be a path inside the content folder", source_);
    return nullptr;
  }
  rt::JsonRead read = rt::readJsonFile(w->config().contentDir + "/" + source_, rt::kSceneJsonLimits);
  if (!read.ok()) {
    log::error("instantiate: {}", read.error);
    return nullptr;
  }
  rt::SceneLoader loader(*w, w->config().contentDir);
  std::vector<GameObject*> roots;
  // Place before waking, so awake and onEnable see the final pose.
  w->beginBatch();
  try {
    roots = loader.buildInFrame(read.doc, source_);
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
    log::error("instantiate: template '{}' holds {} root objects, not one", source_, roots.size());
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
