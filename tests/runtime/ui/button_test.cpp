/*
 * Clicks a button and checks which operations run on the objects its bindings name. The fixture
 * puts the button under a canvas and a ClickTarget on a separate root object, whose list of calls
 * is the evidence. Bindings come either from addBinding() or from a scene document, and name a
 * target, a component type, an operation and an argument. Failing bindings are judged by the
 * warnings logged after a remembered record count.
 */
#include <nlohmann/json.hpp>

#include "runtime/core/log_capture.h"
#include "runtime/core/scene_loader.h"
#include "support/runtime_fixture.h"
#include "ui_world.h"

namespace sw::test {
namespace {

class ButtonTest : public UiWorld {
 protected:
  ButtonTest() {
    buttonObject = GameObject::create("Play", canvas);
    button = buttonObject->addComponent<Button>();
    target = GameObject::create("Menu")->addComponent<ClickTarget>();
  }
  // Takes the operation first, unlike the binding itself, which goes target, type, operation,
  // argument; a test can then leave out the argument and the type.
  void bind(std::string op, Value arg = {}, std::string type = "ClickTarget") {
    button->addBinding({target->gameObject(), std::move(type), std::move(op), std::move(arg)});
  }

  // Initialised before the constructor body, which needs it as the parent of the button object.
  GameObject* canvas = GameObject::create("Canvas");
  GameObject* buttonObject;
  Button* button;
  ClickTarget* target;
};

TEST_F(ButtonTest, ClickRunsBindingsInOrderWithTheirArguments) {
  bind("Count");
  bind("AddInt", 3);
  bind("AddInt", std::string("12"));  // text converted to the operation's int
  bind("Scale", 0.5f);
  bind("Rename", std::string("Garage"));
  bind("Rename", 7);  // a number given to a string operation
  bind("Count", {}, "");  // no type: the first component with the operation

  EXPECT_TRUE(button->click());
  EXPECT_EQ(target->calls, (std::vector<std::string>{"Count", "AddInt 3", "AddInt 12", "Scale 0.500000",
                                                      "Rename Garage", "Rename 7", "Count"}));
}

TEST_F(ButtonTest, ClickCanSwitchAnObjectOnAndOff) {
  GameObject* panel = GameObject::create("Panel");
  // The type "GameObject" addresses the object itself, not a component on it.
  button->addBinding({panel, "GameObject", "SetActive", false});
  button->click();
  EXPECT_FALSE(panel->activeSelf());
  // Leaves just the binding added next, so the second click makes one SetActive call instead of
  // false followed by true.
  button->clearBindings();
  button->addBinding({panel, "GameObject", "SetActive", std::string("true")});
  button->click();
  EXPECT_TRUE(panel->activeSelf());
}

// One way to make a button refuse a click. The lambdas capture nothing, so they convert to a plain
// function pointer and get the fixture's objects as arguments.
struct RefusedCase {
  const char* name;
  void (*apply)(GameObject& canvas, GameObject& buttonObject, Button& button);
};

TEST_F(ButtonTest, ClickDoesNothingWhenTheButtonCannotTakeIt) {
  const RefusedCase cases[] = {
      {"object inactive", [](GameObject&, GameObject& o, Button&) { o.setActive(false); }},
      {"parent inactive", [](GameObject& c, GameObject&, Button&) { c.setActive(false); }},
      {"button disabled", [](GameObject&, GameObject&, Button& b) { b.setEnabled(false); }},
      {"not interactable", [](GameObject&, GameObject&, Button& b) { b.setInteractable(false); }},
  };
  bind("Count");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case spoils one of these four settings. Without the reset, the second case would still
    // have the inactive object of the first and would be refused for the wrong reason.
    canvas->setActive(true);
    buttonObject->setActive(true);
    button->setEnabled(true);
    button->setInteractable(true);
    c.apply(*canvas, *buttonObject, *button);
    EXPECT_FALSE(button->click());
    EXPECT_TRUE(target->calls.empty());
  }
  // Undoes the last case and shows that the binding works, as the refusals would otherwise prove
  // nothing. The single call also shows that refused clicks were not saved up.
  canvas->setActive(true);
  buttonObject->setActive(true);
  button->setEnabled(true);
  button->setInteractable(true);
  EXPECT_TRUE(button->click());
  EXPECT_EQ(target->calls.size(), 1u);
}

TEST_F(ButtonTest, BrokenBindingsAreLoggedAndTheOthersStillRun) {
  GameObject* gone = GameObject::create("Gone");
  gone->addComponent<ClickTarget>();
  button->addBinding({gone, "ClickTarget", "Count", {}});
  // The binding was added while the object lived; the destruction and a frame come before the
  // click, which therefore meets a target that is gone.
  Component::destroy(gone);
  step();
  bind("NoSuchOperation");
  // Text is accepted for an int only if it reads as one: "12" does in the first test, "three" does
  // not.
  bind("AddInt", std::string("three"));
  bind("Count", {}, "Image");  // the target has no Image
  bind("Count");

  const std::size_t from = rt::logRecordCount();
  // The click counts as taken although four of its five bindings fail.
  EXPECT_TRUE(button->click());
  EXPECT_EQ(target->calls, std::vector<std::string>{"Count"});
  EXPECT_TRUE(logged(LogLevel::Warning, "has no target (destroyed)", from));
  EXPECT_TRUE(logged(LogLevel::Warning, "NoSuchOperation", from));
  EXPECT_TRUE(logged(LogLevel::Warning, "argument \"three\" does not fit ClickTarget.AddInt", from));
  EXPECT_TRUE(logged(LogLevel::Warning, "has no Image", from));
}

// Both forms a scene file can use, with references to objects written later in the file.
TEST_F(ButtonTest, SceneFilesSetBindings) {
  // Lists has one row per binding. Columns spreads its bindings over parallel arrays, so index 1
  // joins /Menu, ClickTarget and Count; the argument array has a single entry, which leaves Count
  // without one.
  auto doc = nlohmann::json::parse(R"({"objects": [
    {"name": "Canvas", "children": [
      {"name": "Lists", "components": [{"type": "Button",
        "onClick": [[{"ref": "/Menu"}, "ClickTarget", "AddInt", 4], [{"ref": "/Menu"}, "ClickTarget", "Count"]]}]},
      {"name": "Columns", "components": [{"type": "Button", "interactable": true,
        "onClickTarget": ["/Menu", "/Menu"], "onClickComponent": ["ClickTarget", "ClickTarget"],
        "onClickOperation": ["Rename", "Count"], "onClickArgument": ["Shop"]}]}
    ]},
    {"name": "Menu", "components": [{"type": "ClickTarget"}]}
  ]})");
  rt::SceneLoader loader(world, STUNTWAY_CONTENT_DIR);
  auto roots = loader.build(doc, "buttons.json");
  // Stops the test here on a wrong count, because roots[1] is read next. Roots keep the order of
  // the file: Canvas, then Menu.
  ASSERT_EQ(roots.size(), 2u);
  auto* menu = roots[1]->getComponent<ClickTarget>();
  roots[0]->findChild("Lists")->getComponent<Button>()->click();
  roots[0]->findChild("Columns")->getComponent<Button>()->click();
  EXPECT_EQ(menu->calls, (std::vector<std::string>{"AddInt 4", "Count", "Rename Shop", "Count"}));
}

TEST_F(ButtonTest, AMalformedBindingInASceneFileNamesTheField) {
  auto doc = nlohmann::json::parse(R"({"objects": [
    {"name": "B", "components": [{"type": "Button", "onClick": [["ClickTarget", "Count"]]}]}]})");
  rt::SceneLoader loader(world, STUNTWAY_CONTENT_DIR);
  try {
    loader.build(doc, "bad.json");
    // Reached only if the loader accepts the row, which starts with a type where the target
    // belongs.
    FAIL() << "no error";
  } catch (const rt::SceneLoadError& e) {
    EXPECT_NE(std::string(e.what()).find("Button.onClick"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace sw::test
