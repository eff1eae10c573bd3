#include "runtime/core/world.h"
#include "runtime/core/stop_request.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "runtime/core/engine_context.h"
#include "runtime/core/lifecycle_access.h"
#include "runtime/core/main_thread_queue.h"
#include "runtime/core/scene_manager_impl.h"
#include "runtime/core/scheduler.h"

namespace sw::rt {

World::World(WorldConfig config)
    : config_(std::move(config)), scheduler_(std::make_unique<Scheduler>()) {
  if (std::string problem = validateWorldConfig(config_); !problem.empty()) {
    log::error("world: {}; the default is used", problem);
    config_.frameSeconds = WorldConfig{}.frameSeconds;
  }
  // A nested world (a tool building content beside a running game) is current until it goes.
  previous_ = context().world;
  context().world = this;
  scenes_ = std::make_unique<SceneManagerImpl>(*this);
  context().mainThread().open();
}

World::~World() {
  // Tear down as a scene change would, survivors included, with their hooks.
  for (auto& o : objects_)
    if (!o->parent()) requestDestroy(o.get());
  flushDestroys();
  scheduler_.reset();
  context().mainThread().close();
  if (context().world == this) context().world = previous_;
}

World* World::current() { return context().world; }

}  // namespace sw::rt

namespace sw {

GameObject* LifecycleAccess::adopt(rt::World& w, std::unique_ptr<GameObject> o) { return w.adopt(std::move(o)); }
void LifecycleAccess::rootChanged(rt::World& w, GameObject* o, bool isRoot) { w.rootChanged(o, isRoot); }
void LifecycleAccess::componentAttached(rt::World& w, Component* c) { w.componentAttached(c); }
void LifecycleAccess::becameActive(rt::World& w, Component* c) { w.becameActive(c); }
void LifecycleAccess::becameInactive(rt::World& w, Component* c) { w.becameInactive(c); }

}  // namespace sw

namespace sw::rt {

void World::addSystem(System* s) {
  if (!s || std::find(systems_.begin(), systems_.end(), s) != systems_.end()) return;
  // upper_bound lands behind systems of the same slot, which keeps them in the order they were
  // added.
  auto after = std::upper_bound(systems_.begin(), systems_.end(), s->slot(),
                                [](SystemSlot slot, const System* t) { return slot < t->slot(); });
  systems_.insert(after, s);
}
void World::removeSystem(System* s) { std::erase(systems_, s); }

void World::setTimeScale(float s) {
  // Written as a negated test so that NaN, which fails every comparison, is caught too.
  if (!(s >= 0)) {
    log::warning("time scale {} ignored", s);
    return;
  }
  if (s > kMaxTimeScale) {
    log::warning("time scale {} above the maximum, {} used", s, kMaxTimeScale);
    s = kMaxTimeScale;
  }
  timeScale_ = s;
}

void World::step() { step(config_.frameSeconds); }

void World::step(float dt) {
  if (!frameObserver_) return runFrame(dt);
  FrameObserver* observer = frameObserver_;
  observer->frameBegins();
  runFrame(dt);
  observer->frameEnds();
}

void World::runFrame(float dt) {
  if (!(dt >= 0) || !std::isfinite(dt)) {
    // The clocks and the step accumulator must stay finite: such a frame passes no time.
    log::warning("frame length {} ignored, 0 used", dt);
    dt = 0;
  }
  for (System* s : systems_) s->beginFrame(dt);
  for (System* s : systems_)
    if (s->blocksFrames()) {
      // A blocking system (the movie) still needs its input and its clock.
      unscaledDeltaTime_ = dt;
      unscaledTime_ += dt;
      for (System* t : systems_) t->input();
      for (System* t : systems_) t->animate(0, dt);
      return;
    }
  ++frameCount_;
  unscaledDeltaTime_ = dt;
  deltaTime_ = dt * timeScale_;
  unscaledTime_ += dt;
  time_ += deltaTime_;

  // The numbered list of world.h.
  for (System* s : systems_) s->input();                                  // 1
  if (context().world == this) context().mainThread().drain();
  runStartQueue();                                                         // 2
  runFixedSteps();                                                         // 3
  dispatch(updateList_, kHookUpdate);                                      // 4
  scheduler_->fireDue(time_);                                              // 5
  scheduler_->resumeRoutines(time_, unscaledTime_, frameCount_);           // 6
  for (System* s : systems_) s->animate(deltaTime_, unscaledDeltaTime_);  // 7
  dispatch(lateList_, kHookLateUpdate);                                    // 8
  for (System* s : systems_) s->endOfFrame();                             // 9
  flushDestroys();
  scenes_->endOfFrame();                                                   // 10
}

void World::runFrames(int n) {
  // A stop request (a signal) ends the run after the frame in hand.
  for (int i = 0; i < n && stopSignal() == 0; ++i) step();
}

void World::runSeconds(float seconds) {
  float perFrame = config_.frameSeconds * (timeScale_ > 0 ? timeScale_ : 1.0f);
  // The small subtraction stops rounding from adding a frame: one second at 1/60 may divide to
  // just over 60, which must not become 61. At time scale 2 the same second takes 30 frames.
  int frames = static_cast<int>(std::ceil(seconds / perFrame - 1e-4));
  runFrames(std::max(frames, 0));
}

void World::runStartQueue() {
  // Components enabled by a start() below go into the emptied queue and wait for the next frame.
  startSnapshot_.swap(startQueue_);
  startQueue_.clear();
  for (Component* c : startSnapshot_) {
    if (!c) continue;
    // Cleared before the checks, so a component that is inactive now can be queued again by
    // becameActive().
    rt::life(*c).startQueued = false;
    if (rt::life(*c).started || rt::life(*c).destroyed) continue;
    if (!c->isActiveAndEnabled()) continue;  // queued again when it becomes active
    // Set before the call, so that switching itself off and on inside start() does not queue a
    // second one.
    rt::life(*c).started = true;
    c->start();
  }
  startSnapshot_.clear();
}

void World::runFixedSteps() {
  // Time short of a step carries over: 0.05 s runs two steps and leaves 0.01 s for the next frame.
  fixedAccumulator_ += deltaTime_;
  // A small tolerance keeps 0.02 s steps from drifting by float rounding.
  constexpr double kDue = kFixedStep - 1e-7;
  int steps = 0;
  while (fixedAccumulator_ >= kDue && steps < kMaxFixedStepsPerFrame) {
    fixedAccumulator_ -= kFixedStep;
    ++steps;
    // Makes deltaTime() report the fixed step to the hooks and the physics systems.
    inFixedStep_ = true;
    dispatch(fixedList_, kHookFixedUpdate);
    for (System* s : systems_) s->physicsStep(kFixedStep);
    inFixedStep_ = false;
  }
  lastFixedSteps_ = steps;
  // Behind by more than the cap allows: the simulation gives up the missing steps rather than
  // spiral (each frame would owe more than it can run). Whole steps go; the part of a step
  // already gathered is kept, so the step phase stays where it was.
  if (fixedAccumulator_ >= kDue) {
    // Owing 0.25 s, a frame runs 8 steps (0.16 s) and has 0.09 s left: 4 steps are dropped and
    // 0.01 s is kept.
    droppedFixedSteps_ += static_cast<long>(std::min(std::floor(fixedAccumulator_ / kFixedStep), 1e15));
    fixedAccumulator_ = std::fmod(fixedAccumulator_, static_cast<double>(kFixedStep));
    // A remainder within the tolerance of a whole step would count as due next frame.
    if (fixedAccumulator_ >= kDue) fixedAccumulator_ = 0;
  }
}

namespace {

// One loop per hook, so the choice of hook is made once per list and not at every call.
template <void (Component::*Hook)()>
void callHook(std::vector<Component*>& list) {
  const std::size_t n = list.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    // enabledCalled mirrors "enabled and active in the hierarchy" without reaching the object.
    const auto life = rt::life(*c);
    if (!life.started || !life.enabledCalled) continue;
    (c->*Hook)();
  }
}

}  // namespace

void World::dispatch(std::vector<Component*>& list, unsigned hook) {
  switch (hook) {
    case kHookUpdate: callHook<&Component::update>(list); break;
    case kHookFixedUpdate: callHook<&Component::fixedUpdate>(list); break;
    default: callHook<&Component::lateUpdate>(list); break;
  }
}

GameObject* World::adopt(std::unique_ptr<GameObject> o) {
  // Serials only grow, so appending keeps roots_ sorted by serial, which the binary search in
  // rootChanged() relies on.
  LifecycleAccess::serial(*o) = ++nextSerial_;
  objects_.push_back(std::move(o));
  roots_.push_back(objects_.back().get());
  return objects_.back().get();
}

void World::rootChanged(GameObject* o, bool isRoot) {
  auto at = std::lower_bound(roots_.begin(), roots_.end(), LifecycleAccess::serial(*o),
                             [](const GameObject* r, std::uint64_t serial) { return LifecycleAccess::serial(*r) < serial; });
  const bool listed = at != roots_.end() && *at == o;
  // Goes back to its place by age: with roots 1, 4 and 7, object 5 lands between 4 and 7. A
  // repeated call changes nothing.
  if (isRoot && !listed) roots_.insert(at, o);
  if (!isRoot && listed) roots_.erase(at);
}

const std::vector<Component*>& World::componentsOfType(const TypeInfo& type) const {
  // Static, so the returned reference stays valid for a type without components.
  static const std::vector<Component*> kNone;
  auto it = byType_.find(&type);
  return it == byType_.end() ? kNone : it->second;
}

void World::componentAttached(Component* c) {
  components_.push_back(c);
  if (const TypeInfo* t = c->typeInfo()) byType_[t].push_back(c);
  // Hooks are read once, here; a component is never added to another hook list later.
  unsigned h = c->hooks();
  if (h & kHookUpdate) updateList_.push_back(c);
  if (h & kHookFixedUpdate) fixedList_.push_back(c);
  if (h & kHookLateUpdate) lateList_.push_back(c);
  if (batchDepth_ > 0) {
    rt::life(*c).inBatch = true;
    batchPending_.push_back(c);
    return;
  }
  becameActive(c);
}

void World::becameActive(Component* c) {
  auto life = rt::life(*c);
  if (life.inBatch || life.destroyed) return;
  if (!c->gameObject()->activeInHierarchy()) return;
  // Awake needs only an active object, so a disabled component gets it too. The flag is set first
  // so that a nested call cannot run it twice.
  if (!life.awoken) {
    life.awoken = true;
    c->awake();
  }
  // Checked again because awake() may have disabled the component or deactivated its object.
  if (c->enabled() && c->gameObject()->activeInHierarchy() && !life.enabledCalled) {
    life.enabledCalled = true;
    c->onEnable();
    if (!life.started && !life.startQueued) {
      life.startQueued = true;
      startQueue_.push_back(c);
    }
  }
}

void World::becameInactive(Component* c) {
  auto life = rt::life(*c);
  // Pairs each onDisable() with an earlier onEnable().
  if (!life.enabledCalled) return;
  life.enabledCalled = false;
  c->onDisable();
  // Disabling just the component leaves its routines; they stop when the object itself is
  // inactive.
  if (!c->gameObject()->activeInHierarchy()) scheduler_->stopRoutines(*c);
}

void World::beginBatch() { ++batchDepth_; }

void World::endBatch() {
  // Batches nest, and only the outermost close goes on.
  if (batchDepth_ == 0 || --batchDepth_ > 0) return;
  std::vector<Component*> pending;
  // Taken out first, so a batch opened by one of the hooks below fills a fresh list.
  pending.swap(batchPending_);
  // All flags are cleared before any hook runs, so an awake() that activates another component of
  // the batch is not ignored.
  for (Component* c : pending) rt::life(*c).inBatch = false;
  for (Component* c : pending)
    if (isAlive(c->handle()) && !rt::life(*c).destroyed) becameActive(c);
}

void World::requestDestroy(GameObject* o) {
  if (!o || o->destroyRequested()) return;
  // Marks and queues only: the object stays usable until the flush, and further requests are
  // ignored.
  LifecycleAccess::destroyRequested(*o) = true;
  destroyObjects_.push_back(o);
}

void World::requestDestroy(Component* c) {
  if (!c || rt::life(*c).destroyRequested) return;
  rt::life(*c).destroyRequested = true;
  destroyComponents_.push_back(c);
}

namespace {
void collect(GameObject* o, std::vector<GameObject*>& out) {
  for (GameObject* c : o->children()) collect(c, out);
  out.push_back(o);
}
void runDestroyHooks(Component* c) {
  auto life = rt::life(*c);
  if (life.destroyed) return;
  if (life.enabledCalled) {
    life.enabledCalled = false;
    c->onDisable();
  }
  // Set before onDestroy(), so a nested call stops at the check above. A component that never
  // awoke gets no onDestroy().
  life.destroyed = true;
  if (life.awoken) c->onDestroy();
}
}  // namespace

void World::destroyNow(GameObject* root) {
  if (!isAlive(root->handle()) || rt::doomed(*root)) return;
  // The list keeps its room from the last call, so tearing a level down does not grow it anew;
  // a destroy hook that destroys at once gets a list of its own.
  std::vector<GameObject*> tree;
  tree.swap(destroyTree_);
  tree.clear();
  collect(root, tree);  // children before parents
  for (GameObject* o : tree) {
    rt::doomed(*o) = true;
    auto& components = LifecycleAccess::components(*o);
    for (std::size_t i = 0; i < components.size(); ++i) {
      Component* c = components[i].get();
      scheduler_->stopRoutines(*c);
      runDestroyHooks(c);
      deadComponents_.push_back(c);
    }
    doomedObjects_.push_back(o);
  }
  if (GameObject*& parent = LifecycleAccess::parent(*root)) {
    std::erase(LifecycleAccess::children(*parent), root);
    parent = nullptr;
  }
  if (tree.capacity() > destroyTree_.capacity()) destroyTree_.swap(tree);
}

void World::flushDestroys() {
  // Hooks run here may ask for more destruction; keep going until nothing is left.
  // The lists of a round keep their room for the next frame's (as destroyNow's does), so a frame
  // that destroys what fitted before asks the heap for nothing; a hook that flushes at once gets
  // lists of its own.
  std::vector<Component*> comps;
  std::vector<Handle> objs;
  comps.swap(destroyRound_);
  objs.swap(destroyHandles_);
  for (int round = 0; round < 16 && (!destroyObjects_.empty() || !destroyComponents_.empty()); ++round) {
    comps.clear();
    comps.swap(destroyComponents_);
    for (Component* c : comps) {
      if (!isAlive(c->handle()) || rt::life(*c).destroyed) continue;
      if (c->gameObject()->destroyRequested()) continue;  // goes with its object
      scheduler_->stopRoutines(*c);
      runDestroyHooks(c);
      deadComponents_.push_back(c);
    }
    objs.clear();
    for (GameObject* o : destroyObjects_) objs.push_back(o->handle());
    destroyObjects_.clear();
    for (Handle h : objs)
      if (auto* o = dynamic_cast<GameObject*>(resolve(h))) destroyNow(o);
  }
  comps.clear();
  objs.clear();
  if (comps.capacity() > destroyRound_.capacity()) destroyRound_.swap(comps);
  if (objs.capacity() > destroyHandles_.capacity()) destroyHandles_.swap(objs);
  if (deadComponents_.empty() && doomedObjects_.empty()) return;
  // One pass per list, whatever the number of dead entries: a component is dead once its destroy
  // hooks ran, and none is freed before these passes end.
  auto dead = [](Component* c) { return bool(rt::life(*c).destroyed); };
  for (auto* list : {&components_, &updateList_, &fixedList_, &lateList_, &startQueue_, &batchPending_}) std::erase_if(*list, dead);
  // Each type's list once, for the types that lost components.
  std::vector<const TypeInfo*>& types = deadTypes_;
  types.clear();
  for (Component* c : deadComponents_)
    if (const TypeInfo* t = c->typeInfo()) types.push_back(t);
  std::sort(types.begin(), types.end());
  types.erase(std::unique(types.begin(), types.end()), types.end());
  for (const TypeInfo* t : types)
    if (auto it = byType_.find(t); it != byType_.end()) std::erase_if(it->second, dead);
  for (Component* c : deadComponents_) {
    GameObject* o = c->gameObject();
    if (rt::doomed(*o)) continue;  // freed with its object
    std::erase_if(LifecycleAccess::components(*o), [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
  }
  deadComponents_.clear();
  if (!doomedObjects_.empty()) {
    std::erase_if(roots_, [](GameObject* p) { return bool(rt::doomed(*p)); });
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& p) { return bool(rt::doomed(*p)); });
    doomedObjects_.clear();
  }
}


void World::unloadSceneObjects() { unloadSceneObjects({}); }

void World::unloadSceneObjects(const std::vector<GameObject*>& keep) {
  for (auto& o : objects_)
    if (!o->parent() && !o->persistent() && std::find(keep.begin(), keep.end(), o.get()) == keep.end())
      requestDestroy(o.get());
  flushDestroys();
}

}  // namespace sw::rt
