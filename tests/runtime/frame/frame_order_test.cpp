// One whole frame, traced: every hook and system call in the order world.h lists them.
#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/behaviour.h"
#include "platform/main_thread.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "platform/scene_manager.h"
#include "platform/tween.h"
#include "runtime/core/scene_manager_impl.h"
#include "runtime/core/system.h"
#include "runtime/core/world.h"
#include "runtime/physics/physics_system.h"
#include "runtime/tween/tween_system.h"

namespace sw::test {
namespace {

std::vector<std::string> g_trace;
void note(std::string what) { g_trace.push_back(std::move(what)); }

// The game side of the frame: one behaviour with every per-frame hook, and the targets of a
// delayed call and a tween callback.
class FrameProbe : public Behaviour {
 public:
  GameObject* car = nullptr;   // moved from the leave zone into the enter zone in fixedUpdate
  GameObject* doomed = nullptr;
  bool act = false;            // the traced frame: move the car, destroy, change the scene

  void fixedUpdate() override {
    note("fixedUpdate");
    if (act) car->transform().setPosition({50, 0, 0});
  }
  void update() override {
    note("update");
    if (!act) return;
    Component::destroy(doomed);
    SceneManager::loadScene("Next");
  }
  void lateUpdate() override { note("lateUpdate"); }
  void Delayed() { note("delayed call"); }
  void Tweened(float) { note("tween"); }

  static void describe(TypeBuilder<FrameProbe>& t) {
    t.op("Delayed", &FrameProbe::Delayed);
    t.op("Tweened", &FrameProbe::Tweened);
  }
};

// Enabled just before the traced frame: its start runs in it.
class Joiner : public Behaviour {
 public:
  void start() override { note("start"); }
};

class Doomed : public Component {
 public:
  void onDestroy() override { note("destroy"); }
};

// Sits in the scene the frame changes to.
class SceneMarker : public Component {
 public:
  void awake() override { note("scene change"); }
};

class TriggerNote : public Component {
 public:
  void onTriggerEnter(Collider&) override { note("trigger enter " + gameObject()->name()); }
  void onTriggerExit(Collider&) override { note("trigger leave " + gameObject()->name()); }
};

class StepNote : public rt::StepListener {
 public:
  void beforeStep(float) override { note("physics"); }
};

// A runtime system that reports its calls, at a given slot.
class TraceSystem : public rt::System {
 public:
  TraceSystem(rt::SystemSlot slot, std::string name) : slot_(slot), name_(std::move(name)) {}
  rt::SystemSlot slot() const override { return slot_; }
  void input() override { note(name_ + " input"); }
  void animate(float, float) override { note(name_ + " animate"); }
  void endOfFrame() override { note(name_ + " endOfFrame"); }

 private:
  rt::SystemSlot slot_;
  std::string name_;
};

Routine resumeAfterAFrame() {
  co_await nextFrame();
  note("routine");
}

void registerTypes() {
  static const bool once = [] {
    registry().add<FrameProbe>("FrameOrderProbe");
    registry().add<Joiner>("FrameOrderJoiner");
    registry().add<Doomed>("FrameOrderDoomed");
    registry().add<SceneMarker>("FrameOrderSceneMarker");
    registry().add<TriggerNote>("FrameOrderTriggerNote");
    return true;
  }();
  (void)once;
}

GameObject* zone(const std::string& name, Vec3 at) {
  GameObject* o = GameObject::create(name);
  o->dontDestroyOnLoad();
  o->transform().setPosition(at);
  auto* c = o->addComponent<BoxCollider>();
  c->setSize({4, 4, 4});
  c->setIsTrigger(true);
  o->addComponent<TriggerNote>();
  return o;
}

// Notes where a frame begins and ends, and how many scenes had become active by then.
class FrameNote : public rt::FrameObserver {
 public:
  explicit FrameNote(rt::World& w) : world_(w) {}
  void frameBegins() override { note("frame begins" + scenes()); }
  void frameEnds() override { note("frame ends" + scenes()); }
  std::string scenes() const {
    return ", scenes asked for " + std::to_string(world_.scenes().requests()) + ", made active " +
           std::to_string(world_.scenes().activations());
  }

 private:
  rt::World& world_;
};

class FrameOrder : public ::testing::Test {
 protected:
  FrameOrder() {
    registerTypes();
    world.scenes().setSource("Start", R"({"objects": []})");
    world.scenes().setSource("Next", R"({"objects": [{"name": "M", "components": [{"type": "FrameOrderSceneMarker"}]}]})");
    world.scenes().loadNow(0);
    world.addSystem(&physics);
    world.addSystem(&tweens);
    physics.addListener(&stepNote);
  }
  ~FrameOrder() override { physics.removeListener(&stepNote); }

  // One frame is exactly one fixed step: 0.02 s frames.
  rt::World world{rt::WorldConfig{.buildList = {"Start", "Next"}, .frameSeconds = rt::World::kFixedStep}};
  rt::PhysicsSystem physics;
  rt::TweenSystem tweens;
  StepNote stepNote;
  // Added after the real systems, each in a slot around theirs: the slots decide, not the adding.
  TraceSystem lastSlot{rt::SystemSlot::Physics, "physics system"};
  TraceSystem firstSlot{rt::SystemSlot::Input, "input system"};
};

TEST_F(FrameOrder, OneFrameRunsEveryStepInTheDocumentedOrder) {
  world.addSystem(&lastSlot);
  world.addSystem(&firstSlot);

  // The car stands in the zone it leaves in the traced frame; "Enter" was made first, so a
  // leave-before-enter order cannot come from the colliders' creation order.
  zone("Enter", {50, 0, 0});
  zone("Leave", {0, 0, 0});
  GameObject* car = GameObject::create("Car");
  car->dontDestroyOnLoad();
  car->addComponent<BoxCollider>();
  car->addComponent<RigidBody>()->setKinematic(true);
  GameObject* host = GameObject::create("Probe");
  host->dontDestroyOnLoad();
  auto* probe = host->addComponent<FrameProbe>();
  probe->car = car;
  probe->doomed = GameObject::create("Doomed");
  probe->doomed->dontDestroyOnLoad();
  probe->doomed->addComponent<Doomed>();
  world.runFrames(3);
  ASSERT_NE(std::find(g_trace.begin(), g_trace.end(), "trigger enter Leave"), g_trace.end())
      << "the car stands in the leave zone before the traced frame";

  // Armed between frames: each is due in the next frame, none before it.
  host->addComponent<Joiner>();
  probe->invoke("Delayed", 0.01f);
  probe->startRoutine(resumeAfterAFrame());
  Tween::value(*host, 0.f, 1.f, 10.f, {.onUpdate = "Tweened"});
  std::thread([] { MainThread::post([] { note("main-thread queue"); }); }).join();
  probe->act = true;
  FrameNote frameNote(world);
  world.setFrameObserver(&frameNote);
  g_trace.clear();
  world.step();
  world.setFrameObserver(nullptr);

  const std::vector<std::string> expected = {
      "frame begins, scenes asked for 0, made active 1",  // the observer before anything of the frame
      "input system input",    // 1. input, systems by slot whatever the order of adding
      "physics system input",
      "main-thread queue",     //    then what other threads posted
      "start",                 // 2. start of what was enabled since the last frame
      "fixedUpdate",           // 3. fixed step: fixedUpdate hooks,
      "physics",               //    then the physics step,
      "trigger leave Leave",   //    its trigger leave calls,
      "trigger enter Enter",   //    then its enter calls
      "update",                // 4. update
      "delayed call",          // 5. delayed calls that are due
      "routine",               // 6. routines that are due
      "input system animate",  // 7. animation systems by slot, the tweens among them
      "tween",
      "physics system animate",
      "lateUpdate",            // 8. late update
      "input system endOfFrame",  // 9. systems' end of frame,
      "physics system endOfFrame",
      "destroy",               //    then the destroy requests
      "scene change",          // 10. the requested scene change
      "frame ends, scenes asked for 1, made active 2",  // and after everything, the change counted
  };
  EXPECT_EQ(g_trace, expected);
}

}  // namespace
}  // namespace sw::test
