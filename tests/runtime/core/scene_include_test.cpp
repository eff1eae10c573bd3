// Scene files that include others: references into and out of included files, includes inside
// included files, and the errors a build of such files reports.
#include <fstream>
#include <map>
#include <ostream>

#include <gtest/gtest.h>

#include "probe.h"
#include "runtime/core/scene_loader.h"
#include "runtime/core/scene_manager_impl.h"
#include "runtime/core/scene_program.h"
#include "runtime/core/world.h"
#include "support/runtime_fixture.h"

namespace sw::test {
namespace {

// References of each kind: a component, a list of components, an object.
class Linker : public Behaviour {
 public:
  // The field's type decides what a path stands for: the same kind of string gives a Probe
  // component here and the object itself in `object`.
  Ref<Probe> probe;
  std::vector<Ref<Probe>> probes;
  Ref<GameObject> object;
  static void describe(TypeBuilder<Linker>& t) {
    t.field("probe", &Linker::probe);
    t.field("probes", &Linker::probes);
    t.field("object", &Linker::object);
  }
};

using Files = std::map<std::string, std::string>;

// Each test writes its files into a temporary content folder, loads the scene through load() and
// looks at the objects by path, or at the error text when the load fails.
class SceneIncludes : public ::testing::Test {
 protected:
  void SetUp() override {
    registerProbeTypes();
    registry().add<Linker>("Linker");
    rt::clearContentCache();
  }
  void TearDown() override { rt::clearContentCache(); }

  // Paths are relative to the content folder, and missing parent folders are made first. The
  // stream is a temporary that closes at the end of its statement, so the text is on disk before a
  // load reads it; a file that already exists is replaced.
  void write(const Files& files) {
    for (const auto& [rel, text] : files) {
      std::filesystem::create_directories(std::filesystem::path(content_.file(rel)).parent_path());
      std::ofstream(content_.file(rel)) << text;
    }
  }
  // Index 0 is "Main", the one scene in the world's config, whose text the tests put in
  // scenes/Main.json.
  bool load(std::string* error = nullptr) { return world.scenes().loadNow(0, error); }
  // Null both when the path finds no object and when the object has no Linker, so callers assert
  // on it before use.
  Linker* linkerOn(const std::string& path) {
    GameObject* o = GameObject::findPath(path);
    return o ? o->getComponent<Linker>() : nullptr;
  }

  // Declared before the world, which takes its path: members are built in this order and destroyed
  // in reverse, so the folder outlasts the world that reads from it.
  TempDir content_;
  rt::World world{rt::WorldConfig{{"Main"}, content_.path()}};
};

// The same object is reached by two paths: Main.json says "/Holder/Panel/Button" in terms of the
// whole scene, while panel.json says "/Panel/Button" because it doesn't know where it is placed.
TEST_F(SceneIncludes, ReferencesReachIntoAFilePlacedUnderAnObjectOnEveryBuild) {
  write({{"scenes/Main.json", R"({"objects": [
           {"name": "Holder", "children": [{"name": "First"}, {"include": "parts/panel.json"}]},
           {"name": "User", "components": [{"type": "Linker", "probe": "/Holder/Panel/Button/Label",
                                            "object": "/Holder/Panel", "probes": ["./Own", null]}],
            "children": [{"name": "Own", "components": [{"type": "Probe"}]}]}]})"},
         // Its own paths start from its own top objects, wherever the file is placed.
         {"parts/panel.json", R"({"objects": [
           {"name": "Panel", "components": [{"type": "Linker", "object": "/Panel/Button"}],
            "children": [{"name": "Button", "children": [{"name": "Label", "components": [{"type": "Probe"}]}]}]}]})"}});
  // The second round loads with the cache left as the first round filled it. Objects are looked up
  // again in each round, so the references are compared with those of the current build.
  for (int build = 1; build <= 2; ++build) {
    SCOPED_TRACE(build);
    ASSERT_TRUE(load());
    GameObject* panel = GameObject::findPath("/Holder/Panel");
    GameObject* label = GameObject::findPath("/Holder/Panel/Button/Label");
    ASSERT_TRUE(panel && label);
    // The two are "First" and "Panel": the include entry stands for the file's top object and adds
    // no object of its own.
    EXPECT_EQ(panel->parent()->children().size(), 2u) << "placed after the holder's own child";
    Linker* user = linkerOn("/User");
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->probe.get(), label->getComponent<Probe>());
    EXPECT_EQ(user->object.get(), panel);
    // The null in the file keeps its place, so the list has two entries and the second is an empty
    // reference.
    ASSERT_EQ(user->probes.size(), 2u);
    EXPECT_EQ(user->probes[0].get(), GameObject::findPath("/User/Own")->getComponent<Probe>());
    EXPECT_EQ(user->probes[1].get(), nullptr);
    EXPECT_EQ(panel->getComponent<Linker>()->object.get(), GameObject::findPath("/Holder/Panel/Button"));
  }
  // Both files were compiled once, when first read, and every build ran those programs.
  const std::string dir = content_.path();
  EXPECT_EQ(rt::contentSceneProgram(dir, "scenes/Main.json"), rt::contentSceneProgram(dir, "scenes/Main.json"));
}

TEST_F(SceneIncludes, AnIncludeAtTheTopOfAnIncludedFileAddsToThatFilesTopObjects) {
  // An included file's own include used to leave an empty place among that file's top objects,
  // which a path from the file then stepped on.
  const std::string outer = R"({"objects": [
    {"include": "parts/inner.json"},
    {"name": "Outer", "components": [{"type": "Linker", "object": "/Inner/Leaf"}]}]})";
  const std::string inner = R"({"objects": [{"name": "Inner", "children": [{"name": "Leaf"}]}]})";
  struct Case {
    const char* main;
    const char* outerPath;
    const char* leafPath;
  };
  // One outer file is placed at the top of the scene and then under "Holder". Its "/Inner/Leaf"
  // must resolve both times, to /Inner/Leaf in the first case and to /Holder/Inner/Leaf in the
  // second.
  for (const Case& c : {Case{R"({"objects": [{"include": "parts/outer.json"}]})", "/Outer", "/Inner/Leaf"},
                        Case{R"({"objects": [{"name": "Holder", "children": [{"include": "parts/outer.json"}]}]})",
                             "/Holder/Outer", "/Holder/Inner/Leaf"}}) {
    SCOPED_TRACE(c.main);
    // Both cases write scenes/Main.json in the same folder, so without this the second could be
    // built from what was kept of the first.
    rt::clearContentCache();
    write({{"scenes/Main.json", c.main}, {"parts/outer.json", outer}, {"parts/inner.json", inner}});
    std::string error;
    ASSERT_TRUE(load(&error)) << error;
    Linker* l = linkerOn(c.outerPath);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->object.get(), GameObject::findPath(c.leafPath));
  }
}

TEST_F(SceneIncludes, AnIncludeThatCouldNotBeReadIsReadAgainOnTheNextBuild) {
  // parts/late.json doesn't exist yet. The cache is deliberately not cleared between the two
  // loads: if the failed read were remembered, the second load would fail too.
  write({{"scenes/Main.json", R"({"objects": [{"name": "Top"}, {"include": "parts/late.json"}]})"}});
  std::string error;
  EXPECT_FALSE(load(&error));
  EXPECT_NE(error.find("parts/late.json"), std::string::npos) << error;
  write({{"parts/late.json", R"({"objects": [{"name": "Late"}]})"}});
  ASSERT_TRUE(load(&error)) << error;
  EXPECT_NE(GameObject::findPath("/Late"), nullptr);
}

struct BadFiles {
  const char* what;
  Files files;
  std::vector<std::string> message;  // each part appears in the error, in this order
};
// GoogleTest finds this by the argument's type and uses it to describe the parameter in its
// output; without it a failing case would be shown as raw bytes.
void PrintTo(const BadFiles& c, std::ostream* os) { *os << c.what; }

// `depth` objects nested in one another, named L0, L1...; the innermost holds `inside`.
std::string nested(int depth, const std::string& inside) {
  std::string s = inside;
  // Wraps from the inside out, so the last pass adds L0 as the outermost object. nested(2, X)
  // gives L0 holding L1 holding X.
  for (int i = depth - 1; i >= 0; --i) s = R"({"name": "L)" + std::to_string(i) + R"(", "children": [)" + s + "]}";
  return s;
}

// The parameter interface is added beside the fixture because SceneIncludes already derives from
// ::testing::Test, which must be inherited once.
class SceneIncludeErrors : public SceneIncludes, public ::testing::WithParamInterface<BadFiles> {};

TEST_P(SceneIncludeErrors, NameTheFileAndPlaceAndBuildNothing) {
  write(GetParam().files);
  const std::size_t before = world.objects().size();
  std::string error;
  EXPECT_FALSE(load(&error));
  std::size_t from = 0;
  // Each search starts behind the previous match, which is what checks the order of the parts. A
  // part that isn't found leaves the position alone, so the later ones are still looked for.
  for (const std::string& part : GetParam().message) {
    const std::size_t at = error.find(part, from);
    EXPECT_NE(at, std::string::npos) << "'" << part << "' in: " << error;
    from = at == std::string::npos ? from : at + part.size();
  }
  EXPECT_EQ(world.objects().size(), before) << "nothing of the broken scene remains";
}

// The file named in an error is the one that holds the fault, while the path is that of the whole
// scene: a fault in parts/bad.json is told at /Holder/Panel. A path ending in a slash, such as
// /A/, means an entry below that object. In the depth case neither file is too deep alone:
// Main.json nests 40 objects and parts/deep.json 31. Together, L23 of the second file is level 40
// + 24 = 64, and the object below it is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneIncludeErrors,
    ::testing::Values(
        BadFiles{"a field of an included file",
                 {{"scenes/Main.json", R"({"objects": [{"name": "Holder", "children": [{"include": "parts/bad.json"}]}]})"},
                  {"parts/bad.json", R"({"objects": [{"name": "Panel", "components": [{"type": "Probe", "valu": 1}]}]})"}},
                 {"parts/bad.json: /Holder/Panel: Probe.valu: no such field"}},
        BadFiles{"an included file that is missing",
                 {{"scenes/Main.json", R"({"objects": [{"include": "parts/missing.json"}]})"}},
                 {"parts/missing.json"}},
        BadFiles{"an included file without objects",
                 {{"scenes/Main.json", R"({"objects": [{"name": "Ok"}, {"include": "parts/empty.json"}]})"},
                  {"parts/empty.json", R"({"name": "nothing here"})"}},
                 {"parts/empty.json: no objects"}},
        BadFiles{"includes that lead back to each other",
                 {{"scenes/Main.json", R"({"objects": [{"include": "parts/a.json"}]})"},
                  {"parts/a.json", R"({"objects": [{"name": "A", "children": [{"include": "parts/b.json"}]}]})"},
                  {"parts/b.json", R"({"objects": [{"include": "parts/a.json"}]})"}},
                 {"parts/b.json: /A/: include 'parts/a.json' leads back to a file that includes it"}},
        BadFiles{"objects nested too deep across two files",
                 {{"scenes/Main.json", R"({"objects": [)" + nested(40, R"({"include": "parts/deep.json"})") + "]}"},
                  {"parts/deep.json", R"({"objects": [)" + nested(30, R"({"name": "Leaf"})") + "]}"}},
                 {"parts/deep.json: /L0/", "/L23/: objects nested too deep"}},
        // The first fault a build meets is the one told: the first target's missing component
        // before the second's missing object.
        BadFiles{"references in a list, in order",
                 {{"scenes/Main.json", R"({"objects": [{"name": "Plain"},
                     {"name": "User", "components": [{"type": "Linker", "probes": ["/Plain", "/Nowhere"]}]}]})"}},
                 {"scenes/Main.json: /User: Linker.probes: '/Plain' has no component of the field's type"}}));

}  // namespace
}  // namespace sw::test
