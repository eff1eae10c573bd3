/*
 * Checks widget state as it is reached in three ways: through the C++ setters, through scene files
 * and through console commands. The first tests work on single widgets or on a scene built from
 * inline JSON. The console tests share a small canvas and a Page whose references serve as the
 * start of each address; they change a value through a command and read it back from the widget,
 * or the other way round.
 */
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "runtime/core/console.h"
#include "runtime/core/scene_loader.h"
#include "support/runtime_fixture.h"
#include "ui_world.h"

namespace sw::test {
namespace {

class WidgetTest : public UiWorld {};

TEST_F(WidgetTest, FillAmountIsClampedToZeroToOne) {
  struct Case {
    float in, out;
  };
  // NaN compares false with everything, so a plain pair of range checks could let it through; it
  // has to come out as 0, while infinity clamps to 1 like any value that is too large.
  const Case cases[] = {{-0.5f, 0}, {0, 0}, {0.25f, 0.25f}, {1, 1}, {1.7f, 1},
                        {std::numeric_limits<float>::quiet_NaN(), 0}, {std::numeric_limits<float>::infinity(), 1}};
  auto* image = GameObject::create("Bar")->addComponent<Image>();
  const FieldInfo* field = image->typeInfo()->field("fillAmount");
  ASSERT_NE(field, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    image->setFillAmount(c.in);
    EXPECT_EQ(image->fillAmount(), c.out);
    // Puts a known middle value back, so the next check can't pass on what the direct setter left
    // behind.
    image->setFillAmount(0.5f);
    field->set(image, c.in);  // the path scene files and the console take
    EXPECT_EQ(image->fillAmount(), c.out);
  }
}

TEST_F(WidgetTest, AnchoredPositionIsTheLocalPositionAndKeepsDepth) {
  auto* rect = GameObject::create("Panel")->addComponent<RectTransform>();
  // The 7 is the depth to watch: setAnchoredPosition takes x and y alone, and z must still be 7
  // afterwards.
  rect->transform().setLocalPosition({1, 2, 7});
  rect->setAnchoredPosition({-300, 40});
  EXPECT_EQ(rect->transform().localPosition(), Vec3(-300, 40, 7));
  EXPECT_EQ(rect->anchoredPosition(), Vec2(-300, 40));
}

TEST_F(WidgetTest, ARectangleScaledToNothingCoversNoPointAndOneWithoutSizeTheScreen) {
  GameObject* popup = GameObject::create("Popup");
  auto* rect = popup->addComponent<RectTransform>();
  rect->setSizeDelta({400, 200});
  const Vec2 centre = rect->screenCentre();
  EXPECT_TRUE(rect->containsScreenPoint(centre));
  // A zero scale shrinks the 400 by 200 rectangle to nothing, so even its own centre, inside a
  // moment ago, is now outside.
  popup->transform().setLocalScale({0, 0, 1});  // hidden by its scale, as popups are
  EXPECT_FALSE(rect->containsScreenPoint(centre));
  EXPECT_FALSE(rect->containsScreenPoint({0, 0}));
  // The scale is still zero here, so a size of zero takes precedence over it and the test for a
  // point succeeds again.
  rect->setSizeDelta({0, 0});
  EXPECT_TRUE(rect->containsScreenPoint({0, 0})) << "no size: the whole screen";
}

TEST_F(WidgetTest, SceneFilesSetWidgetState) {
  // The values are picked to show conversions: Title's position must come back as its anchored
  // position (0, 200), and Bar's fillAmount of 3.0 must be clamped to 1 on loading, just as the
  // setter does.
  auto doc = nlohmann::json::parse(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Title", "position": [0, 200, 0], "components": [
      {"type": "RectTransform", "sizeDelta": [400, 80]},
      {"type": "Text", "text": "LEVEL 6", "color": [1, 0.5, 0, 0.7], "fontSize": 32}]},
    {"name": "Bar", "components": [{"type": "Image", "sprite": "bar_fill", "fillAmount": 3.0, "enabled": false}]},
    {"name": "Next", "components": [{"type": "Animator", "state": "Idle", "enabled": false}]}
  ]}]})");
  rt::SceneLoader loader(world, STUNTWAY_CONTENT_DIR);
  // build() returns the top-level objects; the file has one, the canvas, and the widgets are
  // looked up as its children.
  GameObject* canvas = loader.build(doc, "widgets.json").at(0);
  auto* text = canvas->findChild("Title")->getComponent<Text>();
  EXPECT_EQ(text->text(), "LEVEL 6");
  EXPECT_EQ(text->color(), (Color{1, 0.5f, 0, 0.7f}));
  EXPECT_EQ(text->fontSize(), 32);
  EXPECT_EQ(canvas->findChild("Title")->getComponent<RectTransform>()->anchoredPosition(), Vec2(0, 200));
  auto* image = canvas->findChild("Bar")->getComponent<Image>();
  EXPECT_EQ(image->sprite(), "bar_fill");
  EXPECT_EQ(image->fillAmount(), 1.0f);
  EXPECT_FALSE(image->enabled());
  auto* animator = canvas->findChild("Next")->getComponent<Animator>();
  EXPECT_EQ(animator->state(), "Idle");
  EXPECT_FALSE(animator->enabled());
  // The animator is still disabled at this point, and play() must change its state all the same.
  animator->play("Pulse");
  EXPECT_EQ(animator->state(), "Pulse");
}

// A behaviour that points at widgets, as game pages do, for console addresses.
class Page : public Behaviour {
 public:
  Ref<Text> label;
  Ref<GameObject> bar;
  Ref<GameObject> play;
  Ref<Page> barScript;
  static void describe(TypeBuilder<Page>& t) {
    t.field("barScript", &Page::barScript);
    t.field("label", &Page::label);
    t.field("bar", &Page::bar);
    t.field("play", &Page::play);
  }
};

class WidgetConsoleTest : public UiWorld {
 protected:
  WidgetConsoleTest() {
    registry().add<Page>("Page");
    rt::registerUiConsole();
    GameObject* canvas = GameObject::create("Canvas");
    GameObject* title = GameObject::create("Title", canvas);
    text = title->addComponent<Text>();
    text->setText("Sound On");
    bar = GameObject::create("Bar", canvas);
    image = bar->addComponent<Image>();
    bar->addComponent<RectTransform>();
    GameObject* play = GameObject::create("Play", canvas);
    button = play->addComponent<Button>();
    target = play->addComponent<ClickTarget>();
    // Ties a click to ClickTarget::Count on the same object, so each press that gets through
    // leaves one entry in target->calls.
    button->addBinding({play, "ClickTarget", "Count", {}});
    page = GameObject::create("Page")->addComponent<Page>();
    page->label = text;
    page->bar = bar;
    page->play = play;
  }
  // Runs a line that is expected to succeed. The failure text carries the command and the
  // console's message, since one test runs many lines from the same helper.
  void ok(const std::string& line) {
    auto r = console.execute(line);
    EXPECT_EQ(r.code, rt::CommandResult::Ok) << line << ": " << r.message;
  }

  rt::Console console{world};
  Text* text;
  GameObject* bar;
  Image* image;
  Button* button;
  ClickTarget* target;
  Page* page;
};

TEST_F(WidgetConsoleTest, PropertiesReadAndWriteWidgetsOnComponentsAndObjects) {
  ok("expect Page.label.text \"Sound On\"");
  ok("set Page.label.text \"Sound Off\"");
  EXPECT_EQ(text->text(), "Sound Off");
  ok("set Page.label.alpha 0.7");
  EXPECT_FLOAT_EQ(text->color().a, 0.7f);
  ok("expect Page.label.alpha 0.7");

  // On a plain object the property finds the widget on it.
  ok("set Page.bar.fill 1.5");
  // 1.5 was sent, so the console write goes through the same clamping as setFillAmount.
  EXPECT_EQ(image->fillAmount(), 1.0f);
  ok("expect Page.bar.fill 1");
  ok("set Page.bar.enabled false");
  EXPECT_FALSE(image->enabled());
  ok("expect Page.bar.enabled false");
  ok("set Page.bar.anchoredPosition (120,-40)");
  ok("expect Page.bar.anchoredPosition (120,-40)");
  ok("set Page.play.interactable false");
  EXPECT_FALSE(button->interactable());
  // An image's sprite, both ways; a text has none.
  image->setSprite("Icon_Car_1");
  ok("expect Page.bar.sprite \"Icon_Car_1\"");
  ok("set Page.bar.sprite \"Icon_Car_2\"");
  EXPECT_EQ(image->sprite(), "Icon_Car_2");
  // The label refers to a Text, which has no sprite, so the address doesn't resolve and no empty
  // value is returned.
  EXPECT_EQ(console.execute("get Page.label.sprite").code, rt::CommandResult::Unresolved);
  // `.enabled` still reads a game behaviour's own flag.
  page->setEnabled(false);
  // The page itself was just disabled. The address passes through it to the text, whose own flag
  // is still true.
  ok("expect Page.label.enabled true");
  // Play carries a Button and a ClickTarget but no Image, so there is nothing on it to give a
  // fill.
  EXPECT_EQ(console.execute("get Page.play.fill").code, rt::CommandResult::Unresolved);
  // A reference to a component of another type stands for its object: the bar's own page
  // script is such a reference here.
  page->barScript = bar->addComponent<Page>();
  ok("expect Page.barScript.fill 1");
  ok("expect Page.barScript.anchoredPosition (120,-40)");
  // The bar's image was disabled earlier and never enabled again, so true can only come from the
  // new Page's own flag. Fill and anchoredPosition, which a Page lacks, come from the other
  // components of its object.
  ok("expect Page.barScript.enabled true");
}

TEST_F(WidgetConsoleTest, ClickPressesAButtonByPathOrAddress) {
  ok("click /Canvas/Play");
  ok("click Page.play");
  EXPECT_EQ(target->calls.size(), 2u);
  button->setInteractable(false);
  // The address resolves but the button refuses the press, so the result is Unmet; an object that
  // doesn't exist, or a label that is no button, gives Unresolved.
  auto r = console.execute("click Page.play");
  EXPECT_EQ(r.code, rt::CommandResult::Unmet);
  EXPECT_NE(r.message.find("not interactable"), std::string::npos) << r.message;
  EXPECT_EQ(console.execute("click /Canvas/Nothing").code, rt::CommandResult::Unresolved);
  EXPECT_EQ(console.execute("click Page.label").code, rt::CommandResult::Unresolved);
  // Still the two calls from the start: none of the three failed clicks reached the binding.
  EXPECT_EQ(target->calls.size(), 2u);
}

}  // namespace
}  // namespace sw::test
