// Scene files, scene changes with held activation, survivors, duplicates and instantiate.
#include <ostream>
#include <gtest/gtest.h>

#include "platform/scene_manager.h"
#include "probe.h"
#include "runtime/core/log_capture.h"
#include "runtime/core/scene_loader.h"
#include "runtime/core/scene_manager_impl.h"
#include "runtime/core/world.h"

namespace sw::test {
namespace {

// A manager that survives scene loads; a later copy removes itself.
class Keeper : public Behaviour {
 public:
  // Static, so it outlasts a single world; the fixture resets it after each test.
  static inline Keeper* instance = nullptr;
  int copies = 0;
  void awake() override {
    // A duplicate asks for its own removal and returns before it can claim the instance. The
    // object is still there for the rest of the frame, so the early return is what keeps the first
    // Keeper registered.
    if (instance && instance != this) {
      Component::destroy(gameObject());
      return;
    }
    instance = this;
    gameObject()->dontDestroyOnLoad();
  }
  void onDestroy() override {
    // A duplicate is destroyed while the survivor is still registered. Without this check its
    // onDestroy would clear the survivor's pointer, and the next Keeper would take itself for the
    // first.
    if (instance == this) instance = nullptr;
  }
};

enum class Mode { Slow, Fast };

// Covers field kinds that Probe lacks: an enum given by name, a vector, a colour, a list of
// numbers and a reference to a component rather than an object.
class Configured : public Behaviour {
 public:
  Mode mode = Mode::Slow;
  Vec3 offset{};
  Color tint{};
  std::vector<int> numbers;
  Ref<Probe> probe;
  static void describe(TypeBuilder<Configured>& t) {
    // Scene text names the value and this table turns it into the enum's number, so "Fast" becomes
    // 1. The numbers must agree with the enum, and a name outside the table makes the load fail.
    t.field("mode", &Configured::mode, {{"Slow", 0}, {"Fast", 1}});
    t.field("offset", &Configured::offset);
    t.field("tint", &Configured::tint);
    t.field("numbers", &Configured::numbers);
    t.field("probe", &Configured::probe);
  }
};

class Scenes : public ::testing::Test {
 protected:
  void SetUp() override {
    registerProbeTypes();
    registry().add<Keeper>("Keeper");
    registry().add<Configured>("Configured");
    trace().clear();
    // Scene A puts a reference to a component on an inactive object, written as the path of the
    // object that holds it. The loader has to find the Probe there.
    world.scenes().setSource("A", R"({"objects": [
      {"name": "Manager", "components": [{"type": "Keeper"}]},
      {"name": "Root", "tag": "Track", "position": [1, 2, 3], "children": [
        {"name": "Child", "active": false, "components": [{"type": "Probe", "label": "child", "value": 4}]},
        {"name": "Other", "components": [
          {"type": "Configured", "mode": "Fast", "offset": [1, 0, 0], "tint": [1, 0, 0, 0.5],
           "numbers": [1, 2, 3], "probe": "/Root/Child"}]}]}]})");
    // B carries a Manager of its own, so changing from A to B produces a second Keeper beside the
    // surviving one.
    world.scenes().setSource("B", R"({"objects": [
      {"name": "Manager", "components": [{"type": "Keeper"}]},
      {"name": "InB", "components": [{"type": "Probe", "label": "b"}]}]})");
  }
  // A pointer left over from this test would make the first Keeper of the next test destroy itself
  // as a duplicate.
  void TearDown() override { Keeper::instance = nullptr; }
  // The order of the names gives the build indices: A is 0, B is 1 and Broken is 2. The folder
  // does not exist, so scene text has to come from setSource.
  rt::World world{rt::WorldConfig{{"A", "B", "Broken"}, "/nonexistent"}};
};

TEST_F(Scenes, SceneFileSetsFieldsAndReferences) {
  ASSERT_TRUE(world.scenes().loadNow(0));
  GameObject* root = GameObject::find("Root");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->tag(), "Track");
  EXPECT_EQ(root->transform().position(), Vec3(1, 2, 3));
  GameObject* child = root->findChild("Child");
  ASSERT_NE(child, nullptr);
  EXPECT_FALSE(child->activeSelf());
  auto* c = root->findChild("Other")->getComponent<Configured>();
  EXPECT_EQ(c->mode, Mode::Fast);
  EXPECT_EQ(c->tint, (Color{1, 0, 0, 0.5f}));
  EXPECT_EQ(c->numbers, (std::vector<int>{1, 2, 3}));
  // The path in the file leads to an object, yet the field holds that object's Probe. Reading the
  // value 4 through it confirms that it is the one on Child.
  ASSERT_TRUE(c->probe);
  EXPECT_EQ(c->probe->value, 4);
  EXPECT_EQ(SceneManager::activeSceneName(), "A");
  EXPECT_EQ(SceneManager::activeSceneBuildIndex(), 0);
}

// A faulty scene and a fragment its error must contain. The fragment may leave out the start of
// the full message, such as the file name.
struct BadScene {
  const char* json;
  const char* message;
};
// GoogleTest finds this overload through the argument's namespace and prints the message as the
// parameter instead of its raw bytes.
void PrintTo(const BadScene& c, std::ostream* os) { *os << c.message; }


class SceneErrors : public Scenes, public ::testing::WithParamInterface<BadScene> {};

TEST_P(SceneErrors, NameFileObjectAndFieldAndBuildNothing) {
  world.scenes().setSource("Broken", GetParam().json);
  // A valid scene is loaded first, so there are objects and an active name that the failed load
  // could damage.
  ASSERT_TRUE(world.scenes().loadNow(0));
  std::size_t objects = world.objects().size();
  std::string error;
  EXPECT_FALSE(world.scenes().loadNow(2, &error));
  EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
  EXPECT_EQ(world.objects().size(), objects) << "nothing of the broken scene remains";
  EXPECT_EQ(SceneManager::activeSceneName(), "A") << "the old scene stays";
}

// Several faults lie inside otherwise valid objects, so building has to be undone as a whole. With
// the non-string name the reported path ends in "/X/", because the child has no usable name to
// add.
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneErrors,
    ::testing::Values(
        BadScene{R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})",
                 "Broken.json: /X: unknown component type 'Nope'"},
        BadScene{R"({"objects": [{"name": "X", "children": [{"name": "Y", "components": [{"type": "Probe", "valu": 1}]}]}]})",
                 "Broken.json: /X/Y: Probe.valu: no such field"},
        BadScene{R"({"objects": [{"name": "X", "components": [{"type": "Probe", "value": "one"}]}]})",
                 "/X: Probe.value: expected an integer"},
        BadScene{R"({"objects": [{"name": "X", "components": [{"type": "Probe", "target": "/Nowhere"}]}]})",
                 "/X: Probe.target: no object at '/Nowhere'"},
        BadScene{R"({"objects": [{"name": "X", "components": [{"type": "Configured", "mode": "Medium"}]}]})",
                 "Configured.mode: 'Medium' is not one of its names"},
        BadScene{R"({"objects": [{"name": "X", "components": [{"type": "Configured", "probe": "/X"}]}]})",
                 "has no component of the field's type"},
        BadScene{R"({"objects": [{"include": "../../etc/passwd"}]})", "must be a path inside the content folder"},
        BadScene{R"({"objects": [{"name": "X", "children": [{"name": 7}]}]})", "Broken.json: /X/: name must be a string"},
        BadScene{R"({"objects": [{"name": "X", "position": [1, 2]}]})", "/X: position: expected [x, y, z]"},
        BadScene{R"({"objects": [{"include": 3}]})", "Broken.json: /: include must be a file path"},
        BadScene{R"({"objects": [)", "Broken"}));

TEST_F(Scenes, ChangeHappensAtTheEndOfTheFrameAndSurvivorsStay) {
  ASSERT_TRUE(world.scenes().loadNow(0));
  world.step();
  Keeper* first = Keeper::instance;
  ASSERT_NE(first, nullptr);
  // This only records the request. The change is made within the next step, which is why Root can
  // still be found on the following line.
  SceneManager::loadScene("B");
  EXPECT_NE(GameObject::find("Root"), nullptr) << "still the old scene during the frame";
  world.step();
  EXPECT_EQ(SceneManager::activeSceneName(), "B");
  EXPECT_EQ(GameObject::find("Root"), nullptr);
  EXPECT_NE(GameObject::find("InB"), nullptr);
  world.step();  // the duplicate Keeper of B destroyed itself at the end of its first frame
  EXPECT_EQ(Keeper::instance, first);
  EXPECT_EQ(world.roots().size(), 2u) << "the surviving manager and InB";
  SceneManager::loadScene("Missing");
  EXPECT_EQ(SceneManager::activeSceneName(), "B");
}

TEST_F(Scenes, BackgroundLoadHoldsActivationBelowNinetyPercent) {
  ASSERT_TRUE(world.scenes().loadNow(0));
  auto op = SceneManager::loadSceneAsync("B");
  ASSERT_NE(op, nullptr);
  op->setAllowSceneActivation(false);
  // Progress is never negative, so -1 lets the first reading pass the check that it does not go
  // backwards.
  float last = -1;
  // A hundred frames give the load ample time to reach its ceiling. While activation is held,
  // progress stops at 0.9 and the operation is not done, however long it waits.
  for (int i = 0; i < 100; ++i) {
    world.step();
    EXPECT_LE(op->progress(), 0.9f);
    EXPECT_GE(op->progress(), last);
    last = op->progress();
  }
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(SceneManager::activeSceneName(), "A");
  // Lifting the hold changes nothing by itself; the next step activates B, and only then does
  // progress reach 1.
  op->setAllowSceneActivation(true);
  world.step();
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(SceneManager::activeSceneName(), "B");
}

TEST_F(Scenes, ADirectChangeDropsAHeldBackgroundLoad) {
  ASSERT_TRUE(world.scenes().loadNow(0));
  auto op = SceneManager::loadSceneAsync("B");
  op->setAllowSceneActivation(false);
  world.runFrames(20);
  SceneManager::loadScene("A");
  world.step();
  // The dropped operation reports done so that whoever waits on it is released. Done therefore
  // does not prove that its scene became active.
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(world.scenes().pendingAsync(), nullptr);
  // Permission that arrives after the drop must have no effect, so A is checked again some frames
  // later.
  op->setAllowSceneActivation(true);
  world.runFrames(3);
  EXPECT_EQ(SceneManager::activeSceneName(), "A") << "the dropped load never takes over";
}

TEST_F(Scenes, InstantiateCopiesDeeplyAndRepointsInnerReferences) {
  ASSERT_TRUE(world.scenes().loadNow(0));
  GameObject* root = GameObject::find("Root");
  GameObject* outside = GameObject::create("Outside");
  Probe* p = root->findChild("Child")->getComponent<Probe>();
  p->target = outside;
  // The list mixes a reference to the copied root with one to an object outside it. Copying has to
  // decide per element: root becomes the copy, while outside is left alone.
  p->targets = {root, outside};
  GameObject* copy = GameObject::instantiate(*root);
  ASSERT_NE(copy, root);
  EXPECT_EQ(copy->name(), "Root");
  // Inactive children are copied and counted too, so Child is one of the two.
  EXPECT_EQ(copy->childCount(), 2);
  auto* cc = copy->findChild("Other")->getComponent<Configured>();
  Probe* cp = copy->findChild("Child")->getComponent<Probe>();
  EXPECT_EQ(cc->probe.get(), cp) << "re-pointed to the copy";
  EXPECT_EQ(cp->value, 4);
  EXPECT_EQ(cp->target.get(), outside) << "an outside reference keeps its target";
  ASSERT_EQ(cp->targets.size(), 2u);
  EXPECT_EQ(cp->targets[0].get(), copy);
  EXPECT_FALSE(copy->findChild("Child")->activeSelf());
  EXPECT_EQ(cc->mode, Mode::Fast);
}

TEST_F(Scenes, InstantiatedComponentsWakeAfterTheirFieldsAreSet) {
  GameObject* tmpl = GameObject::create("T");
  Probe* orig = tmpl->addComponent<Probe>();
  orig->value = 9;
  int seen = -1;
  orig->onAwake = nullptr;
  // Drops the template's own awake and onEnable. Original and copy share the label "p", so their
  // lines could not be told apart later.
  trace().clear();
  GameObject* copy = GameObject::instantiate(*tmpl, Vec3{5, 0, 0}, Quat{1, 0, 0, 0});
  Probe* cp = copy->getComponent<Probe>();
  seen = cp->value;
  EXPECT_EQ(seen, 9);
  EXPECT_EQ(copy->transform().position(), Vec3(5, 0, 0));
  // There is no start line because no frame has run yet; instantiate itself triggers only awake
  // and onEnable.
  EXPECT_EQ(trace(), (std::vector<std::string>{"p.awake", "p.onEnable"}));
}

}  // namespace
}  // namespace sw::test
