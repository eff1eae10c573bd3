// Templates built on demand from content files or from objects of the scene.
#include <fstream>
#include <ostream>
#include <gtest/gtest.h>

#include "platform/prefab.h"
#include "probe.h"
#include "runtime/core/log_capture.h"
#include "runtime/core/scene_manager_impl.h"
#include "runtime/core/world.h"
#include "support/runtime_fixture.h"

namespace sw::test {
namespace {

// Holds templates by scene field, as the level manager does.
class Spawner : public Behaviour {
 public:
  // The scene text gives each entry as a plain string, and loading keeps it as the template's
  // source without opening the file. A path to a file that does not exist therefore still loads as
  // an entry.
  std::vector<Prefab> templates;
  static void describe(TypeBuilder<Spawner>& t) { t.field("templates", &Spawner::templates); }
};

// The root is inactive, so a fresh copy can be checked before its hooks run. "./Lid" is relative
// to the object holding the Probe, so each copy has to resolve it to its own child.
constexpr const char* kCrate = R"({"objects": [
  {"name": "Crate", "active": false, "components": [{"type": "Probe", "label": "crate", "target": "./Lid"}],
   "children": [{"name": "Lid", "position": [0, 1, 0], "components": [{"type": "Probe", "label": "lid"}]}]}]})";

class Prefabs : public ::testing::Test {
 protected:
  void SetUp() override {
    // Registration comes before any scene or template is built, because a component type that is
    // not registered makes the build fail.
    registerProbeTypes();
    registry().add<Spawner>("Spawner");
    write("props/crate.json", kCrate);
    // The trace is one static list for the whole process, so lines left by an earlier test would
    // otherwise be compared here.
    trace().clear();
  }
  void write(const std::string& rel, const std::string& text) {
    // The stream does not create folders, so the parent of a path such as props/crate.json has to
    // exist before the file is opened.
    std::filesystem::create_directories(std::filesystem::path(content.file(rel)).parent_path());
    std::ofstream(content.file(rel)) << text;
  }
  std::size_t objectCount() const { return world.objects().size(); }
  // Declared before the world because members are initialized in order and the world takes this
  // path. Destruction runs in reverse, so the folder outlives the world.
  TempDir content;
  rt::World world{rt::WorldConfig{{"Scene"}, content.path()}};
};

TEST_F(Prefabs, AFileTemplateIsBuiltOnlyWhenInstantiatedWithItsReferencesAndPose) {
  world.scenes().setSource("Scene", R"({"objects": [{"name": "Holder", "components": [
    {"type": "Spawner", "templates": ["props/crate.json", "props/missing.json"]}]}]})");
  ASSERT_TRUE(world.scenes().loadNow(0));
  auto* spawner = GameObject::find("Holder")->getComponent<Spawner>();
  ASSERT_EQ(spawner->templates.size(), 2u);
  EXPECT_EQ(spawner->templates[0].source(), "props/crate.json");
  EXPECT_EQ(objectCount(), 1u) << "naming a template builds nothing";

  GameObject* parent = GameObject::create("Shelf");
  // Moving the parent away from the origin separates world pose from local pose: if (5, 0, 0) were
  // taken as local, the copy would end up at (5, 0, 10).
  parent->transform().setPosition({0, 0, 10});
  GameObject* copy = spawner->templates[0].instantiate({5, 0, 0}, Quat{1, 0, 0, 0}, parent);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->parent(), parent);
  EXPECT_EQ(copy->transform().position(), Vec3(5, 0, 0)) << "the pose is the world pose";
  EXPECT_FALSE(copy->activeSelf()) << "built as the file says";
  EXPECT_TRUE(trace().empty()) << "nothing wakes while inactive";
  Probe* crate = copy->getComponent<Probe>();
  ASSERT_NE(crate, nullptr);
  EXPECT_EQ(crate->target.get(), copy->findChild("Lid")) << "references resolve inside the copy";
  // Activating the root wakes the subtree parent first, and each component gets awake and onEnable
  // before the next one starts.
  copy->setActive(true);
  EXPECT_EQ(trace(), (std::vector<std::string>{"crate.awake", "crate.onEnable", "lid.awake", "lid.onEnable"}));

  GameObject* second = spawner->templates[0].instantiate({0, 0, 0}, Quat{1, 0, 0, 0});
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, copy);
  EXPECT_EQ(second->parent(), nullptr);
}

TEST_F(Prefabs, AnObjectOfTheSceneIsCopied) {
  // The inactive parent keeps the original Ball asleep in the scene. A source with a leading slash
  // is looked up as an object path in the scene rather than as a content file.
  world.scenes().setSource("Scene", R"({"objects": [{"name": "Templates", "active": false, "children": [
    {"name": "Ball", "components": [{"type": "Probe", "value": 7}]}]}]})");
  ASSERT_TRUE(world.scenes().loadNow(0));
  GameObject* copy = Prefab("/Templates/Ball").instantiate({1, 2, 3}, Quat{1, 0, 0, 0});
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, GameObject::findPath("/Templates/Ball"));
  EXPECT_EQ(copy->getComponent<Probe>()->value, 7);
  EXPECT_EQ(copy->transform().position(), Vec3(1, 2, 3));
}

// One failing template: the source to instantiate and a piece of text that the logged error must
// contain. A null text means no file is written for the case.
struct BadTemplate {
  const char* name;
  const char* source;
  const char* text;  // written to bad.json when given
  const char* logged;
};

class PrefabErrors : public Prefabs, public ::testing::WithParamInterface<BadTemplate> {};

// Asked for in the middle of a frame, as the level manager does from its start: the frame goes
// on, nothing of the failed copy wakes, and nothing of it is left once the frame is over.
TEST_P(PrefabErrors, AreLoggedAndLeaveNothingBehind) {
  const BadTemplate& c = GetParam();
  if (c.text) write("bad.json", c.text);
  GameObject* host = GameObject::create("Host");
  Probe* p = host->addComponent<Probe>();
  p->label = "host";
  // Starts as a non-null object, so the null check after the step also proves that the callback
  // ran and assigned its result.
  GameObject* result = host;
  p->onUpdate = [&](Probe&) {
    result = Prefab(c.source).instantiate({0, 0, 0}, Quat{1, 0, 0, 0});
    p->onUpdate = nullptr;
  };
  // Both are taken after the host exists, so the host is part of the count and only records logged
  // from here on are searched.
  const std::size_t before = objectCount(), from = rt::logRecordCount();
  trace().clear();
  world.step();
  EXPECT_EQ(result, nullptr);
  EXPECT_TRUE(logged(LogLevel::Error, c.logged, from)) << c.name;
  EXPECT_EQ(objectCount(), before);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  // "host.update" gives 0, while "p.awake" from a Probe of the failed copy, which has the default
  // label, gives npos and fails.
  for (const std::string& t : trace()) EXPECT_EQ(t.rfind("host.", 0), 0u) << t;
  world.step();
}

// In unknown_type the bad component sits on a child below a valid Probe, so the valid part must
// not wake or stay either. The case names become test names, which may hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Each, PrefabErrors,
    ::testing::Values(
        BadTemplate{"empty", "", nullptr, "empty"},
        BadTemplate{"missing", "props/none.json", nullptr, "none.json"},
        BadTemplate{"outside", "../crate.json", nullptr, "inside the content folder"},
        BadTemplate{"no_object_at", "/Nowhere/Thing", nullptr, "no template object at '/Nowhere/Thing'"},
        BadTemplate{"not_json", "bad.json", "{\"objects\": [", "bad.json"},
        BadTemplate{"unknown_type", "bad.json",
                    R"({"objects": [{"name": "A", "components": [{"type": "Probe"}],
                        "children": [{"name": "B", "components": [{"type": "Nope"}]}]}]})",
                    "unknown component type 'Nope'"},
        BadTemplate{"two_roots", "bad.json",
                    R"({"objects": [{"name": "A", "components": [{"type": "Probe"}]}, {"name": "B"}]})",
                    "holds 2 root objects"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrefabSources, EqualSourcesShareOneTextAndStayEqualThroughAField) {
  const Prefab a("levels/level_042.json");
  // Joined at run time so that the text starts in a different buffer from the literal above. The
  // address comparison below then shows real sharing, not just equal characters.
  const Prefab b(std::string("levels/level_0") + "42.json");
  EXPECT_EQ(a, b);
  EXPECT_EQ(&a.source(), &b.source());
  EXPECT_EQ(a.source(), "levels/level_042.json");
  EXPECT_NE(a, Prefab("levels/level_043.json"));
  EXPECT_TRUE(Prefab().empty());
  EXPECT_EQ(Prefab(), Prefab(""));
  EXPECT_EQ(Prefab("").source(), "");
  // Through a scene field and back: the same template, and a null value empties it.
  Prefab out;
  ASSERT_TRUE(FieldTraits<Prefab>::from(FieldTraits<Prefab>::to(a), out));
  EXPECT_EQ(out, a);
  ASSERT_TRUE(FieldTraits<Prefab>::from(Value{}, out));
  EXPECT_TRUE(out.empty());
  // An integer is refused with false, unlike the null value above, which is accepted and clears
  // the template.
  EXPECT_FALSE(FieldTraits<Prefab>::from(Value{3}, out));
}

}  // namespace
}  // namespace sw::test
