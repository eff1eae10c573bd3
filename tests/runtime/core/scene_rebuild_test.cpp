// A scene file from the content folder is built again on every visit, from what its first build
// recorded: every rebuild must match the first, and its references must point at its own objects.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "probe.h"
#include "runtime/core/scene_loader.h"
#include "runtime/core/scene_manager_impl.h"
#include "runtime/core/scene_writer.h"
#include "runtime/core/world.h"

namespace sw::test {
namespace {

// References of every shape a scene file can give: a component, a free-form value holding an
// object, and (on Probe) an object and a list of objects.
class Wiring : public Behaviour {
 public:
  Ref<Probe> probe;
  Value call;
  std::string note;
  static void describe(TypeBuilder<Wiring>& t) {
    t.field("probe", &Wiring::probe);
    t.field("call", &Wiring::call);
    t.field("note", &Wiring::note);
  }
};

// A content folder of the test's own, removed at the end.
class ContentDir {
 public:
  ContentDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "stuntway-rebuild-XXXXXX").string();
    path_ = mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~ContentDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

void write(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path) << text;
}

class SceneRebuild : public ::testing::Test {
 protected:
  void SetUp() override {
    registerProbeTypes();
    registry().add<Wiring>("Wiring");
    rt::clearContentCache();
    write(content_.file("scenes/Cached.json"), R"({"objects": [
      {"name": "Root", "position": [1, 2, 3], "children": [
        {"name": "A", "tag": "Track", "components": [{"type": "Probe", "label": "a", "value": 7,
                                                       "targets": ["/Root/B", null, "/Panel/Button"]}]},
        {"name": "B", "active": false, "components": [
          {"type": "Wiring", "probe": "/Root/A", "note": "a long note that does not fit inline",
           "call": [[{"ref": "/Root/A"}, "Ping", 2.5], {"ref": "."}]}]}]},
      {"include": "parts/panel.json"}]})");
    write(content_.file("parts/panel.json"), R"({"objects": [
      {"name": "Panel", "children": [
        {"name": "Button", "components": [{"type": "Probe", "label": "button", "target": "./Label"}],
         "children": [{"name": "Label", "components": [{"type": "Probe", "label": "label", "target": "/Panel"}]}]}]}]})");
  }
  void TearDown() override { rt::clearContentCache(); }

  nlohmann::json dump() {
    GameObject* root = GameObject::find("Root");
    GameObject* panel = GameObject::find("Panel");
    EXPECT_TRUE(root && panel);
    return root && panel ? rt::writeObjects({root, panel}) : nlohmann::json();
  }

  // Every reference of the build in play points at the objects now in the scene.
  void expectReferencesIntoThisBuild() {
    GameObject* root = GameObject::find("Root");
    ASSERT_NE(root, nullptr);
    GameObject* a = root->findChild("A");
    GameObject* b = root->findChild("B");
    GameObject* button = GameObject::find("Panel")->findChild("Button");
    ASSERT_TRUE(a && b && button);
    auto* wiring = b->getComponent<Wiring>();
    ASSERT_NE(wiring, nullptr);
    EXPECT_EQ(wiring->probe.get(), a->getComponent<Probe>());
    const auto& call = std::get<ValueList>(wiring->call);
    ASSERT_EQ(call.size(), 2u);
    EXPECT_EQ(std::get<ObjectRef>(std::get<ValueList>(call[0])[0]).target, a) << "a reference inside a free-form value";
    EXPECT_EQ(std::get<ObjectRef>(call[1]).target, b) << "'.' is the object itself";
    auto* probe = a->getComponent<Probe>();
    ASSERT_EQ(probe->targets.size(), 3u);
    EXPECT_EQ(probe->targets[0].get(), b);
    EXPECT_EQ(probe->targets[1].get(), nullptr);
    EXPECT_EQ(probe->targets[2].get(), button);
    EXPECT_EQ(button->getComponent<Probe>()->target.get(), button->findChild("Label"));
    EXPECT_EQ(button->findChild("Label")->getComponent<Probe>()->target.get(), GameObject::find("Panel"));
  }

  ContentDir content_;
  rt::World world{rt::WorldConfig{{"Cached"}, content_.path()}};
};

TEST_F(SceneRebuild, EveryRebuildMatchesTheFirstAndRefersToItsOwnObjects) {
  ASSERT_TRUE(world.scenes().loadNow(0));
  const nlohmann::json first = dump();
  expectReferencesIntoThisBuild();
  for (int visit = 2; visit <= 3; ++visit) {
    SCOPED_TRACE(visit);
    ASSERT_TRUE(world.scenes().loadNow(0));
    EXPECT_EQ(dump(), first);
    expectReferencesIntoThisBuild();
  }
  // Fields and pose as the file gives them, not only equal between builds.
  GameObject* root = GameObject::find("Root");
  EXPECT_EQ(root->transform().position(), Vec3(1, 2, 3));
  EXPECT_EQ(root->findChild("A")->tag(), "Track");
  EXPECT_FALSE(root->findChild("B")->activeSelf());
  EXPECT_EQ(root->findChild("B")->getComponent<Wiring>()->note, "a long note that does not fit inline");
}

TEST_F(SceneRebuild, ATypeRegisteredAgainBetweenBuildsIsLookedUpAfresh) {
  // A second runtime in the process registers every type again, which renews their field
  // records; a build after that must not use the old ones.
  ASSERT_TRUE(world.scenes().loadNow(0));
  const nlohmann::json first = dump();
  registerProbeTypes();
  registry().add<Wiring>("Wiring");
  ASSERT_TRUE(world.scenes().loadNow(0));
  EXPECT_EQ(dump(), first);
  expectReferencesIntoThisBuild();
}

TEST_F(SceneRebuild, TheDocumentAndWhatItsBuildsRecordedOutliveAClearedCache) {
  ASSERT_TRUE(world.scenes().loadNow(0));
  const nlohmann::json first = dump();
  rt::clearContentCache();
  // Read again from the file: a new document, built from scratch, the same scene.
  ASSERT_TRUE(world.scenes().loadNow(0));
  EXPECT_EQ(dump(), first);
  expectReferencesIntoThisBuild();
}

}  // namespace
}  // namespace sw::test
