// The lifecycle order of components and what mid-frame changes do.
#include <algorithm>

#include <gtest/gtest.h>

#include "probe.h"
#include "runtime/core/world.h"

namespace sw::test {
namespace {

class Lifecycle : public ::testing::Test {
 protected:
  void SetUp() override {
    registerProbeTypes();
    trace().clear();
  }
  std::vector<std::string> take() {
    auto t = trace();
    trace().clear();
    return t;
  }
  Probe* probe(GameObject* o, std::string label) {
    Probe* p = o->addComponent<Probe>();
    p->label = std::move(label);
    return p;
  }
  rt::World world{rt::WorldConfig{}};
};

using V = std::vector<std::string>;

TEST_F(Lifecycle, HooksRunInTheDocumentedOrder) {
  GameObject* o = GameObject::create("o");
  // awake/onEnable run as the component is attached, with the default label.
  probe(o, "a");
  EXPECT_EQ(take(), (V{"p.awake", "p.onEnable"}));
  world.step();  // 1/60 s: no fixed step yet (0.0167 < 0.02)
  EXPECT_EQ(take(), (V{"a.start", "a.update", "a.lateUpdate"}));
  world.step();  // 0.0333 s: one fixed step, before update
  EXPECT_EQ(take(), (V{"a.fixedUpdate", "a.update", "a.lateUpdate"}));
  Component::destroy(o);
  EXPECT_TRUE(take().empty()) << "destruction waits for the end of the frame";
  world.step();
  EXPECT_EQ(take(), (V{"a.fixedUpdate", "a.update", "a.lateUpdate", "a.onDisable", "a.onDestroy"}));
  world.step();
  EXPECT_TRUE(take().empty());
}

TEST_F(Lifecycle, FixedStepsFollowScaledTime) {
  GameObject* o = GameObject::create("o");
  probe(o, "a");
  world.step();
  take();
  world.runFrames(60);  // one second: 50 steps of 0.02 s
  auto t = take();
  EXPECT_EQ(std::count(t.begin(), t.end(), "a.fixedUpdate"), 50);
  world.setTimeScale(0);
  world.runFrames(60);
  t = take();
  EXPECT_EQ(std::count(t.begin(), t.end(), "a.fixedUpdate"), 0);
  EXPECT_EQ(std::count(t.begin(), t.end(), "a.update"), 60) << "updates still run, with a zero frame time";
}

TEST_F(Lifecycle, InactiveObjectDefersAwakeUntilActivated) {
  GameObject* parent = GameObject::create("parent");
  parent->setActive(false);
  GameObject* child = GameObject::create("child", parent);
  probe(child, "c");
  world.step();
  EXPECT_TRUE(take().empty());
  parent->setActive(true);
  EXPECT_EQ(take(), (V{"c.awake", "c.onEnable"}));
  world.step();
  auto t = take();
  EXPECT_EQ(t.front(), "c.start");
  EXPECT_EQ(t.back(), "c.lateUpdate");
  parent->setActive(false);
  EXPECT_EQ(take(), (V{"c.onDisable"}));
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
}

TEST_F(Lifecycle, ChangesDuringAFrameTakeEffectAsDocumented) {
  GameObject* a = GameObject::create("a");
  GameObject* b = GameObject::create("b");
  Probe* pa = probe(a, "a");
  Probe* pb = probe(b, "b");
  world.step();
  take();
  // a disables b during its update: b is skipped for the rest of the frame.
  pa->onUpdate = [&](Probe&) { b->setActive(false); };
  world.step();
  EXPECT_EQ(take(), (V{"a.fixedUpdate", "b.fixedUpdate", "a.update", "b.onDisable", "a.lateUpdate"}));
  // a re-enables b (already started: it updates later in this same pass) and adds a new probe,
  // which starts next frame.
  pa->onUpdate = [&](Probe&) {
    b->setActive(true);
    probe(a, "new");
  };
  world.step();
  pa->onUpdate = nullptr;
  EXPECT_EQ(take(), (V{"a.fixedUpdate", "a.update", "b.onEnable", "p.awake", "p.onEnable", "b.update",
                       "a.lateUpdate", "b.lateUpdate"}));
  world.step();
  auto t = take();
  EXPECT_EQ(t[0], "new.start") << "the added probe starts at the next frame";
  // b was started before: it does not start again.
  EXPECT_EQ(std::count(t.begin(), t.end(), "b.start"), 0);
  // Destroying mid-frame: the object still finishes this frame's later hooks, then goes.
  Ref<Probe> refB(pb);
  pa->onUpdate = [&](Probe&) { Component::destroy(b); };
  world.step();
  pa->onUpdate = nullptr;
  t = take();
  EXPECT_NE(std::find(t.begin(), t.end(), "b.onDestroy"), t.end());
  EXPECT_EQ(t.back(), "b.onDestroy");
  EXPECT_FALSE(refB) << "the ref knows the object is gone";
}

TEST_F(Lifecycle, RefsToDestroyedObjectsReadNull) {
  GameObject* o = GameObject::create("o");
  Ref<GameObject> r(o);
  Probe* p = probe(GameObject::create("holder"), "h");
  p->target = o;
  EXPECT_TRUE(r);
  Component::destroy(o);
  world.step();
  EXPECT_FALSE(r);
  EXPECT_FALSE(p->target);
  EXPECT_TRUE(p->target.dangling());
  // A new object may reuse the slot: the old ref must still read null.
  GameObject* again = GameObject::create("again");
  EXPECT_FALSE(r);
  EXPECT_TRUE(Ref<GameObject>(again));
}

TEST_F(Lifecycle, DisabledComponentGetsNoHooksButAwake) {
  GameObject* o = GameObject::create("o");
  o->setActive(false);
  Probe* p = probe(o, "d");
  p->setEnabled(false);
  o->setActive(true);
  EXPECT_EQ(take(), (V{"d.awake"}));
  world.step();
  EXPECT_TRUE(take().empty());
  p->setEnabled(true);
  EXPECT_EQ(take(), (V{"d.onEnable"}));
  world.step();
  EXPECT_EQ(take()[0], "d.start");
}

TEST_F(Lifecycle, DispatchGoesOnlyToTypesThatHaveTheHook) {
  GameObject* o = GameObject::create("o");
  Quiet* q = o->addComponent<Quiet>();
  EXPECT_EQ(q->hooks(), unsigned(kHookUpdate));
  world.runFrames(3);
  EXPECT_EQ(q->updates, 3);
}

TEST_F(Lifecycle, HierarchyAndTransformsCompose) {
  GameObject* parent = GameObject::create("parent");
  GameObject* child = GameObject::create("child", parent);
  parent->transform().setPosition({10, 0, 0});
  parent->transform().setEulerAngles({0, 90, 0});
  child->transform().setLocalPosition({0, 0, 1});
  Vec3 p = child->transform().position();
  EXPECT_NEAR(p.x, 11, 1e-4);
  EXPECT_NEAR(p.z, 0, 1e-4);
  EXPECT_EQ(parent->findChild("child"), child);
  EXPECT_EQ(child->path(), "/parent/child");
  EXPECT_EQ(parent->child(0), child);
  EXPECT_EQ(parent->child(1), nullptr);
  // Reparenting keeps the world pose by default.
  child->setParent(nullptr);
  EXPECT_NEAR(child->transform().position().x, 11, 1e-4);
  Vec3 e = math::toEuler(math::fromEuler({30, 45, 10}));
  EXPECT_NEAR(e.x, 30, 1e-3);
  EXPECT_NEAR(e.y, 45, 1e-3);
  EXPECT_NEAR(e.z, 10, 1e-3);
}

}  // namespace
}  // namespace sw::test
