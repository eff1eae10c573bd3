#pragma once
// The world: every scene object, the frame loop and its schedulers.
//
// One frame, in this order (nobody else decides it; tests/runtime/frame traces it):
//   0. begin            systems' beginFrame: the frame before is over (also in a frame a movie holds)
//   1. input            systems deliver queued input, then the main-thread queue runs what
//                       other threads posted (sw::MainThread::post) before this point
//   2. start            start() of components enabled since the last frame
//   3. fixed steps      0..kMaxFixedStepsPerFrame steps of 0.02 s of scaled time; each:
//                       fixedUpdate hooks, then the physics step, then its trigger leave calls,
//                       then its trigger enter calls
//   4. update           update hooks
//   5. delayed calls    the invoke()s that are due
//   6. routines         the timed routines that are due
//   7. animate          tweens and the other animation systems
//   8. late update      lateUpdate hooks
//   9. destroys         systems' endOfFrame, then the destroy requests carried out
//  10. scene change     a requested scene change or a background load's activation
// Within each phase the systems run in the order of their SystemSlot (below).
// Each pass takes the count of its list at the start: what is added during a pass runs from the
// next frame, what is disabled or destroyed during a pass is skipped.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/scene.h"
#include "runtime/core/system.h"

namespace sw::rt {

// The systems' order within every phase of the frame (each phase calls only the systems that take
// part in it); each system names its slot, and two systems in one slot run in the order they were
// added. Nobody else decides it: the engine may add its systems in any order.
enum class SystemSlot : int {
  Input,    // touches and keys first: everything after reads this frame's input
  Ui,       // widgets and drags, on this frame's touches
  Movie,    // the full-screen movie, skipped by a tap
  Audio,
  Render,   // particles, sky, cameras
  Tween,
  Physics,  // the only system in the physics step
  Ads,      // the ads stand-in's clock: delivers the ad events that fell due this frame
  Services, // the other service stand-ins' clock: remote fetches and dependency checks answer
};

class Scheduler;
class SceneManagerImpl;

// Told where each frame begins and ends, on the thread that runs it: for tools that account for
// a frame's work (a benchmark counting the heap calls of every frame of a play). None by default.
class FrameObserver {
 public:
  virtual ~FrameObserver() = default;
  virtual void frameBegins() = 0;
  virtual void frameEnds() = 0;
};

struct WorldConfig {
  std::vector<std::string> buildList;  // scene names by build index
  std::string contentDir;              // folder holding scenes/<name>.json
  float frameSeconds = 1.0f / 60.0f;   // simulated frame length, in (0, 1] s
};
// Empty when the configuration is valid, else a message naming the invalid field. A world made
// from an invalid one logs the message and uses the field's default.
std::string validateWorldConfig(const WorldConfig& config);

class World {
 public:
  explicit World(WorldConfig config);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World* current();

  // Adds a system at the place its slot() gives it; adding it twice does nothing.
  void addSystem(System* s);
  void removeSystem(System* s);

  // Advances one frame of `config.frameSeconds` (or `dt` real seconds).
  void step();
  void step(float dt);
  void runFrames(int n);
  // The observer of every frame from now on (null: none); the caller keeps it alive.
  void setFrameObserver(FrameObserver* o) { frameObserver_ = o; }
  // Advances whole frames until at least `seconds` of scaled game time have passed
  // (or, at time scale 0, that much real time).
  void runSeconds(float seconds);

  // Time, as read by sw::Time.
  float deltaTime() const { return inFixedStep_ ? kFixedStep : deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  float time() const { return static_cast<float>(time_); }
  float unscaledTime() const { return static_cast<float>(unscaledTime_); }
  double timePrecise() const { return time_; }
  double unscaledTimePrecise() const { return unscaledTime_; }
  float timeScale() const { return timeScale_; }
  void setTimeScale(float s);
  long frameCount() const { return frameCount_; }
  static constexpr float kFixedStep = 0.02f;
  // At most this many fixed steps run in one frame (up to 0.16 s of scaled time, a time scale of
  // about 9.6 at 60 Hz); a frame owing more drops the rest, so a huge time scale or a long frame
  // costs a bounded time instead of stalling the program.
  static constexpr int kMaxFixedStepsPerFrame = 8;
  // setTimeScale takes 0..kMaxTimeScale; above is clamped, negative or NaN ignored (both logged).
  static constexpr float kMaxTimeScale = 100.0f;
  bool inFixedStep() const { return inFixedStep_; }
  // Fixed steps run in the last frame, and those dropped by the cap since the world began.
  int lastFixedSteps() const { return lastFixedSteps_; }
  long droppedFixedSteps() const { return droppedFixedSteps_; }

  Scheduler& scheduler() { return *scheduler_; }
  SceneManagerImpl& scenes() { return *scenes_; }
  const WorldConfig& config() const { return config_; }

  // Root objects in creation order: the active scene's and the survivors.
  std::vector<GameObject*> roots() const { return roots_; }
  const std::vector<GameObject*>& rootList() const { return roots_; }
  // Every live object, in creation order.
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  // Every component not yet freed, in creation order (entries may be null until compaction).
  const std::vector<Component*>& allComponents() const { return components_; }
  // Those of one registered type, in creation order.
  const std::vector<Component*>& componentsOfType(const TypeInfo& type) const;

  void requestDestroy(GameObject* o);
  void requestDestroy(Component* c);
  // While a batch is open (scene load, instantiate), attached components wait for the
  // batch to close before awake/onEnable, so every field and reference is set first.
  void beginBatch();
  void endBatch();
  // Carries out the pending destroy requests now (hosts and loaders, outside a frame pass).
  void flushDestroysNow() { flushDestroys(); }
  // Destroys every object that does not survive scene loads, now; `keep` are spared.
  void unloadSceneObjects(const std::vector<GameObject*>& keep);
  void unloadSceneObjects();

 private:
  // The bookkeeping that objects and components drive, reached through LifecycleAccess.
  friend struct sw::LifecycleAccess;
  GameObject* adopt(std::unique_ptr<GameObject> o);
  // An object gained or lost a parent.
  void rootChanged(GameObject* o, bool isRoot);
  void componentAttached(Component* c);
  // Runs the hooks for a change of a component's enabled-and-active state.
  void becameActive(Component* c);
  void becameInactive(Component* c);

  void runFrame(float dt);
  void runStartQueue();
  void runFixedSteps();
  void dispatch(std::vector<Component*>& list, unsigned hook);
  void flushDestroys();
  void destroyNow(GameObject* o);

  WorldConfig config_;
  World* previous_ = nullptr;
  std::vector<System*> systems_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<GameObject*> roots_;  // parentless objects, in creation order
  std::uint64_t nextSerial_ = 0;
  std::vector<Component*> components_;
  std::unordered_map<const TypeInfo*, std::vector<Component*>> byType_;
  std::vector<Component*> updateList_, fixedList_, lateList_;
  std::vector<Component*> startQueue_, startSnapshot_;
  std::vector<GameObject*> destroyObjects_;
  std::vector<Component*> destroyComponents_;
  // flushDestroys' lists, kept with their room from frame to frame.
  std::vector<Component*> destroyRound_;
  std::vector<Handle> destroyHandles_;
  std::vector<const TypeInfo*> deadTypes_;
  std::vector<Component*> batchPending_;
  std::vector<Component*> deadComponents_;
  std::vector<GameObject*> doomedObjects_;
  std::vector<GameObject*> destroyTree_;  // destroyNow's list, kept for its room between calls
  int batchDepth_ = 0;
  std::unique_ptr<Scheduler> scheduler_;
  std::unique_ptr<SceneManagerImpl> scenes_;
  float deltaTime_ = 0, unscaledDeltaTime_ = 0, timeScale_ = 1;
  double time_ = 0, unscaledTime_ = 0, fixedAccumulator_ = 0;
  bool inFixedStep_ = false;
  int lastFixedSteps_ = 0;
  long droppedFixedSteps_ = 0;
  long frameCount_ = 0;
  FrameObserver* frameObserver_ = nullptr;
};

}  // namespace sw::rt
