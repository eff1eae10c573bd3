// The page scripts' choreography on pages built from scene text, on the real tween library.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/prefs.h"
#include "platform/tween.h"
#include "ui_anim/page_tweens.h"
#include "ui_anim_fixture.h"

namespace {

using ui_anim_test::kFrame;
using ui_anim_test::UiAnimTest;

// A child of the page: name, world position and components as JSON.
std::string element(const std::string& name, const std::string& position, const std::string& components) {
  // The text puts a comma after RectTransform, so `components` must hold at least one component
  // for the JSON to be valid.
  return R"({"name": ")" + name + R"(", "position": )" + position + R"(, "components": [{"type": "RectTransform"}, )" +
         components + "]}";
}
// Backdrops need an image to fade, while an element with a text ends its growth at a different
// size on some pages.
const std::string kImage = R"({"type": "Image"})";
const std::string kText = R"({"type": "Text", "text": "Settings"})";

// A page of type `type` under /Canvas/Page whose script fields are `fields` (JSON members).
std::string page(const std::string& type, const std::string& fields, const std::vector<std::string>& children) {
  std::string kids;
  // The comma goes in front of each child but the first, so an empty list gives valid JSON as
  // well.
  for (const auto& c : children) kids += (kids.empty() ? "" : ", ") + c;
  // The comma before the fields is added only when there are some; a script without fields would
  // otherwise break the JSON.
  return R"([{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
             {"name": "Page", "components": [{"type": ")" +
         type + R"(")" + (fields.empty() ? "" : ", " + fields) + R"(}], "children": [)" + kids + "]}]}]";
}

// Records when an element leaves its start and when it arrives, frame by frame.
struct Probe {
  std::string name;
  // Both tests are closures over the live object, so one loop can follow moves, fades and growth
  // alike.
  std::function<bool()> left;     // no longer at its start
  std::function<bool()> arrived;  // at its end value
  // The delay in seconds from the call that opens the page.
  float expectedStart;
  // Seconds since following began; -1 means not seen yet, and if it stays so the lower bounds in
  // follow() fail.
  float leftAt = -1, arrivedAt = -1;
};

// Measures entrances from outside. A test loads a page, makes a probe for each element, calls
// Call_TweenIn() and lets follow() step the frames and compare each element's start and arrival
// with its delay. The accessors take names of the page's children and read the live objects, so
// they need a loaded page, and alpha() needs an element with an image.
class PageTweenTest : public UiAnimTest {
 protected:
  sw::GameObject* at(const std::string& child) { return find("/Canvas/Page/" + child); }
  float y(const std::string& child) { return at(child)->transform().position().y; }
  float x(const std::string& child) { return at(child)->transform().position().x; }
  float alpha(const std::string& child) { return at(child)->getComponent<sw::Image>()->alpha(); }
  float scale(const std::string& child) { return at(child)->transform().localScale().x; }

  // Made before the entrance: the element's position then is its home.
  Probe moving(const std::string& child, int axis, float start, float delay) {
    // `axis` is 0 for x and 1 for y; `start` is the off-screen coordinate from which the element
    // comes.
    sw::GameObject* o = at(child);
    // Kept as a plain number: once the entrance has begun, the object's own position is no longer
    // its home.
    const float home = o->transform().position()[axis];
    return {child,
            [o, axis, start] { return std::abs(o->transform().position()[axis] - start) > 1e-3f; },
            [o, axis, home] { return std::abs(o->transform().position()[axis] - home) < 1e-3f; }, delay};
  }
  Probe fading(const std::string& child, float delay) {
    // A backdrop's fade ends at 0.95, not at full opacity.
    auto* image = at(child)->getComponent<sw::Image>();
    return {child, [image] { return image->alpha() > 0; },
            [image] { return std::abs(image->alpha() - 0.95f) < 1e-4f; }, delay};
  }
  Probe growing(const std::string& child, float delay) {
    sw::GameObject* o = at(child);
    // The end is compared exactly, so this fits elements that finish at full size, not texts that
    // stop at half.
    return {child, [o] { return o->transform().localScale().x > 0; },
            [o] { return o->transform().localScale() == sw::Vec3(1, 1, 1); }, delay};
  }

  // Runs `seconds` frame by frame and checks that each element starts after its delay (within the
  // frame that crosses it) and arrives 0.25 s later.
  void follow(std::vector<Probe>& probes, float seconds) {
    // The loop counts whole frames, so the time is a product and not a sum that gathers rounding
    // error.
    for (int f = 1; f * kFrame <= seconds; ++f) {
      frames(1);
      for (Probe& p : probes) {
        // Only the first frame on which the element has moved is kept.
        if (p.leftAt < 0 && p.left()) p.leftAt = f * kFrame;
        // Arrival counts only after the element has left its start; otherwise one that still sat
        // at home would pass as arrived on the first frame.
        if (p.arrivedAt < 0 && p.leftAt >= 0 && p.arrived()) p.arrivedAt = f * kFrame;
      }
    }
    for (const Probe& p : probes) {
      SCOPED_TRACE(p.name);
      // With a delay of 0.3 s, the start must fall between 0.3 s and one frame later, and the
      // arrival between 0.55 s and one frame later. The 1e-4 allows for float rounding.
      EXPECT_GE(p.leftAt, p.expectedStart - 1e-4f) << "starts after its delay";
      EXPECT_LE(p.leftAt, p.expectedStart + kFrame + 1e-4f) << "starts on its delay";
      EXPECT_GE(p.arrivedAt, p.expectedStart + 0.25f - 1e-4f) << "takes 0.25 s";
      EXPECT_LE(p.arrivedAt, p.expectedStart + 0.25f + kFrame + 1e-4f) << "takes 0.25 s";
    }
  }
};

// Shared by the tests of order, reopening and early closing. The three drops have different homes,
// so an element sent to another's place would show. The title carries an image, not a text, so it
// grows to full size.
const std::string kSettingsPage = page("Tween_Settings",
                                       R"("AlphaObjs": ["/Canvas/Page/Back1", "/Canvas/Page/Back2"],
                                          "MoveObj": ["/Canvas/Page/B1", "/Canvas/Page/B2", "/Canvas/Page/B3"],
                                          "ScaleObj": ["/Canvas/Page/Title"])",
                                       {element("Back1", "[0, 0, 0]", kImage), element("Back2", "[0, 0, 0]", kImage),
                                        element("B1", "[-200, 100, 0]", kImage), element("B2", "[0, 0, 0]", kImage),
                                        element("B3", "[200, -100, 0]", kImage),
                                        element("Title", "[0, 300, 0]", kImage)});

TEST_F(PageTweenTest, TwoBackdropsThreeDropsAndATitleOneAfterAnother) {
  loadMenu(kSettingsPage);
  ASSERT_NE(Tween_Settings::instance, nullptr);
  EXPECT_FALSE(find("/Canvas/Page")->activeSelf()) << "hidden from creation";
  EXPECT_EQ(alpha("Back1"), 0);
  EXPECT_EQ(alpha("Back2"), 0);

  // Delays rise by 0.1 s from one element to the next and carry on from list to list: backdrops at
  // 0 and 0.1, drops at 0.2 to 0.4, the title at 0.5.
  std::vector<Probe> probes = {fading("Back1", 0),
                               fading("Back2", 0.1f),
                               moving("B1", 1, 1000, 0.2f),
                               moving("B2", 1, 1000, 0.3f),
                               moving("B3", 1, 1000, 0.4f),
                               growing("Title", 0.5f)};
  // The probes above must exist before this call, since it moves the drops away from the homes
  // they record.
  Tween_Settings::instance->Call_TweenIn();
  EXPECT_TRUE(find("/Canvas/Page")->activeSelf());
  // No frame has run since the call, so the jump to the start belongs to the call itself and not
  // to the delayed tween.
  EXPECT_EQ(at("B1")->transform().position(), sw::Vec3(-200, 1000, 0)) << "dropped elements jump to their start";
  EXPECT_EQ(at("B3")->transform().position(), sw::Vec3(200, 1000, 0));
  EXPECT_EQ(at("Title")->transform().localScale(), sw::Vec3(0, 0, 0)) << "scaled elements vanish at once";
  // The title is the last to finish, at 0.5 + 0.25 = 0.75 s, so one second covers the whole
  // entrance.
  follow(probes, 1.0f);
  EXPECT_EQ(at("B1")->transform().position(), sw::Vec3(-200, 100, 0));
  EXPECT_TRUE(at("Back1")->activeSelf()) << "backdrops stay active after their fade";
}

TEST_F(PageTweenTest, TheDelayRunsAcrossTheGroupsAndSlidesFromTheRightComeCloser) {
  loadMenu(page("Tween_Garage",
                R"("AlphaObjs": ["/Canvas/Page/A"], "MoveObj": ["/Canvas/Page/M"], "ScaleObj": ["/Canvas/Page/S"],
                   "MoveObj_FromDown": ["/Canvas/Page/D"], "MoveObj_FromLeft": ["/Canvas/Page/L"],
                   "MoveObj_FromRight": ["/Canvas/Page/R1", "/Canvas/Page/R2", "/Canvas/Page/R3"])",
                {element("A", "[0, 0, 0]", kImage), element("M", "[10, 20, 5]", kImage), element("S", "[0, 0, 0]", kImage),
                 element("D", "[30, 40, 5]", kImage), element("L", "[50, 60, 5]", kImage),
                 element("R1", "[70, 80, 5]", kImage), element("R2", "[90, 100, 5]", kImage),
                 element("R3", "[110, 120, 5]", kImage)}));
  // The lists play in the order backdrops, drops, scaled, from below, from the left, from the
  // right. Each step is 0.1 s, except between slides from the right, where it is 0.05 s: 0.5,
  // 0.55, 0.6.
  std::vector<Probe> probes = {fading("A", 0),           moving("M", 1, 1000, 0.1f),  growing("S", 0.2f),
                               moving("D", 1, -1000, 0.3f), moving("L", 0, -2000, 0.4f), moving("R1", 0, 2000, 0.5f),
                               moving("R2", 0, 2000, 0.55f), moving("R3", 0, 2000, 0.6f)};
  Tween_Garage::instance->Call_TweenIn();
  // The homes have a z of 5 and distinct coordinates, so a start that reset anything but the
  // moving axis would be caught.
  struct Start {
    const char* child;
    sw::Vec3 position;
  };
  for (Start s : {Start{"M", {10, 1000, 5}}, {"D", {30, -1000, 5}}, {"L", {-2000, 60, 5}}, {"R1", {2000, 80, 5}},
                  {"R3", {2000, 120, 5}}})
    EXPECT_EQ(at(s.child)->transform().position(), s.position) << s.child << " starts with its other coordinates kept";
  // R3 arrives last, at 0.6 + 0.25 = 0.85 s.
  follow(probes, 1.0f);
}

TEST_F(PageTweenTest, TextsEndAtHalfSizeExceptOnTheMainMenu) {
  struct Case {
    const char* type;
    float textScale;
  };
  for (Case c : {Case{"Tween_Settings", 0.5f}, {"Tween_LC", 0.5f}, {"Tween_UnlockSpclCar", 0.5f}, {"Tween_Menu", 1.f}}) {
    SCOPED_TRACE(c.type);
    // The icon is the control: it ends at full size on each page type, so a half-size label is due
    // to its text.
    loadMenu(page(c.type, R"("ScaleObj": ["/Canvas/Page/Label", "/Canvas/Page/Icon"])",
                  {element("Label", "[0, 0, 0]", kText), element("Icon", "[0, 0, 0]", kImage)}));
    // The page class changes with the case, so the call goes through the registered operation
    // name.
    sw::callOperation(*find("/Canvas/Page")->getComponent(c.type), "Call_TweenIn");
    // The second element ends at 0.1 + 0.25 = 0.35 s, well within this time.
    advance(0.6f);
    EXPECT_EQ(at("Label")->transform().localScale(), sw::Vec3(c.textScale, c.textScale, c.textScale));
    EXPECT_EQ(at("Icon")->transform().localScale(), sw::Vec3(1, 1, 1));
  }
}

TEST_F(PageTweenTest, EveryPageIsItsClassesInstanceAndOnlyTheMenuStaysShownOnCreation) {
  struct Case {
    const char* type;
    // A function and not a pointer, because the static instance changes with each load and must be
    // read afterwards.
    std::function<PageTween*()> instance;
  };
  const Case cases[] = {{"Tween_Menu", [] { return Tween_Menu::instance; }},
                        {"Tween_Settings", [] { return Tween_Settings::instance; }},
                        {"Tween_Garage", [] { return Tween_Garage::instance; }},
                        {"Tween_LS", [] { return Tween_LS::instance; }},
                        {"Tween_LC", [] { return Tween_LC::instance; }},
                        {"Tween_2XLC", [] { return Tween_2XLC::instance; }},
                        {"Tween_LF", [] { return Tween_LF::instance; }},
                        {"Tween_Rate", [] { return Tween_Rate::instance; }},
                        {"Tween_UnlockSpclCar", [] { return Tween_UnlockSpclCar::instance; }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    loadMenu(page(c.type, R"("AlphaObjs": ["/Canvas/Page/Back"])", {element("Back", "[0, 0, 0]", kImage)}));
    sw::GameObject* p = find("/Canvas/Page");
    EXPECT_EQ(c.instance(), p->getComponent(c.type));
    // The menu page is the only one still active after its creation; the others wait for
    // Call_TweenIn().
    EXPECT_EQ(p->activeSelf(), std::string(c.type) == "Tween_Menu");
    EXPECT_EQ(alpha("Back"), 0) << "backdrops start transparent";
    c.instance()->Call_TweenIn();
    // The only backdrop has no delay and fades for 0.25 s.
    advance(0.3f);
    EXPECT_TRUE(p->activeSelf());
    EXPECT_NEAR(alpha("Back"), 0.95f, 1e-4f);
    c.instance()->Call_TweenOut();
    EXPECT_FALSE(p->activeSelf());
    // Closing clears the backdrop at once, with no frame in between, so the next opening starts
    // from transparent.
    EXPECT_EQ(alpha("Back"), 0);
  }
  // An empty scene takes the place of the last page in the table, whose instance must then be
  // cleared rather than left pointing at a destroyed object.
  world().scenes().setSource("Scn_Menu", R"({"name": "Scn_Menu", "objects": []})");
  ASSERT_TRUE(world().scenes().loadNow(1));
  frames(1);
  EXPECT_EQ(Tween_UnlockSpclCar::instance, nullptr) << "a page destroyed with its scene is no longer the instance";
}

TEST_F(PageTweenTest, ReopenedMidEntranceElementsStillComeHome) {
  loadMenu(kSettingsPage);
  auto* settings = Tween_Settings::instance;
  settings->Call_TweenIn();
  // B1 starts at 0.2 s, so it is 0.1 s into its 0.25 s drop.
  advance(0.3f);  // B1 is halfway down, B2 just started, B3 waits
  // These two bounds prove that B1 is in mid-flight; otherwise the reopening below would test
  // nothing special.
  ASSERT_GT(y("B1"), 100 + 1);
  ASSERT_LT(y("B1"), 1000 - 1);
  settings->Call_TweenIn();
  EXPECT_EQ(y("B1"), 1000) << "back at the start at once";
  advance(1.0f);
  // Home is where the element stood before the first entrance. Taking the position at the moment
  // of reopening would have left B1 somewhere between 100 and 1000.
  EXPECT_EQ(at("B1")->transform().position(), sw::Vec3(-200, 100, 0));
  EXPECT_EQ(at("B2")->transform().position(), sw::Vec3(0, 0, 0));
  EXPECT_EQ(at("B3")->transform().position(), sw::Vec3(200, -100, 0));
  EXPECT_NEAR(alpha("Back1"), 0.95f, 1e-4f);
  EXPECT_NEAR(alpha("Back2"), 0.95f, 1e-4f);
  EXPECT_TRUE(at("Back1")->activeSelf());
  EXPECT_EQ(scale("Title"), 1);
}

TEST_F(PageTweenTest, ClosingRightAfterOpeningHidesThePageWhileItsTweensWait) {
  loadMenu(kSettingsPage);
  auto* settings = Tween_Settings::instance;
  settings->Call_TweenIn();
  // One frame in, the first backdrop has begun and the remaining elements still wait for their
  // delays.
  frames(1);
  settings->Call_TweenOut();
  EXPECT_FALSE(find("/Canvas/Page")->activeSelf());
  EXPECT_EQ(alpha("Back1"), 0);
  // The full entrance would end at 0.75 s, so a tween that survived the closing would have shown
  // by now.
  advance(1.0f);
  EXPECT_FALSE(find("/Canvas/Page")->activeSelf());
  EXPECT_EQ(alpha("Back1"), 0) << "the waiting fades do not bring the backdrops back";
  EXPECT_EQ(alpha("Back2"), 0);

  // Opening again shows that the interrupted entrance did not spoil the homes or the final
  // opacity.
  settings->Call_TweenIn();
  advance(1.0f);
  EXPECT_EQ(at("B2")->transform().position(), sw::Vec3(0, 0, 0));
  EXPECT_NEAR(alpha("Back2"), 0.95f, 1e-4f);
}

TEST_F(PageTweenTest, AnEmptyBackdropEntryIsSkippedWithoutDelay) {
  loadMenu(page("Tween_LF", R"("AlphaObjs": [null, "/Canvas/Page/Back"], "MoveObj": ["/Canvas/Page/B"])",
                {element("Back", "[0, 0, 0]", kImage), element("B", "[0, 0, 0]", kImage)}));
  // The null entry takes no 0.1 s step: Back starts at 0 and B at 0.1, as if the list held one
  // backdrop.
  std::vector<Probe> probes = {fading("Back", 0), moving("B", 1, 1000, 0.1f)};
  Tween_LF::instance->Call_TweenIn();
  follow(probes, 0.6f);
  // An unset backdrop is accepted silently, unlike an unset entry in MoveObj.
  EXPECT_FALSE(errorLogged("AlphaObjs"));
}

TEST_F(PageTweenTest, AnEmptyEntryElsewhereStopsTheEntranceWithAnErrorLine) {
  loadMenu(page("Tween_LC",
                R"("MoveObj": ["/Canvas/Page/B1", null, "/Canvas/Page/B3"], "ScaleObj": ["/Canvas/Page/Title"])",
                {element("B1", "[0, 100, 0]", kImage), element("B3", "[0, -100, 0]", kImage),
                 element("Title", "[0, 300, 0]", kImage)}));
  Tween_LC::instance->Call_TweenIn();
  // The entry number counts from 0, so the null in second place is entry 1.
  EXPECT_TRUE(errorLogged("MoveObj entry 1 is not set"));
  EXPECT_EQ(y("B1"), 1000) << "the elements before it run";
  advance(1.0f);
  EXPECT_EQ(y("B1"), 100);
  // B3 is still at its home and not at 1000, so it was not even moved to its start.
  EXPECT_EQ(y("B3"), -100) << "the elements after it are not animated";
  // The scale list comes after the failed entry, so the title does not grow.
  EXPECT_EQ(scale("Title"), 0);
  EXPECT_FALSE(sw::Tween::isTweening(*at("B3")));
}

TEST_F(PageTweenTest, ABackdropWithoutAnImageStopsTheEntrance) {
  loadMenu(page("Tween_Rate", R"("AlphaObjs": ["/Canvas/Page/Label"], "MoveObj": ["/Canvas/Page/B"])",
                {element("Label", "[0, 0, 0]", kText), element("B", "[0, 50, 0]", kImage)}));
  // Reported by the load already, before anything opens the page.
  EXPECT_TRUE(errorLogged("AlphaObjs entry 0 has no image"));
  Tween_Rate::instance->Call_TweenIn();
  EXPECT_TRUE(find("/Canvas/Page")->activeSelf());
  advance(0.5f);
  // B is at home rather than at 1000: the entrance stopped at the backdrop, before it reached the
  // drops.
  EXPECT_EQ(y("B"), 50);
  EXPECT_FALSE(sw::Tween::isTweening(*at("B")));
  Tween_Rate::instance->Call_TweenOut();
  EXPECT_FALSE(find("/Canvas/Page")->activeSelf()) << "closing still closes";
}

TEST_F(PageTweenTest, APageWithEmptyListsOnlyShowsItself) {
  loadMenu(page("Tween_2XLC", "", {element("Offer", "[10, 20, 0]", kImage)}));
  Tween_2XLC::instance->Call_TweenIn();
  EXPECT_TRUE(find("/Canvas/Page")->activeSelf());
  // Checked before any frame runs, so a short tween could not have come and gone unseen.
  EXPECT_EQ(sw::Tween::count(), 0);
  advance(0.5f);
  EXPECT_EQ(at("Offer")->transform().position(), sw::Vec3(10, 20, 0));
}

// Stands in for the completion record's keeper where the game has not registered one.
class LevelComplettionProbe final : public sw::Behaviour {
 public:
  // Static, so the count can be read without finding the component; it outlives scenes and has to
  // be reset before use.
  static inline int calls = 0;
  void enablesFunction() { ++calls; }
  static void describe(sw::TypeBuilder<LevelComplettionProbe>& t) {
    // The page cannot know this test's class, so it can reach the method only through its
    // registered name.
    t.op("enablesFunction", &LevelComplettionProbe::enablesFunction);
  }
};

TEST_F(PageTweenTest, TheLevelSelectionRefreshesTheStampsWheneverItIsEnabled) {
  loadMenu(page("Tween_LS", "", {}));
  Tween_LS::instance->Call_TweenIn();  // no keeper of the record: skipped
  EXPECT_TRUE(find("/Canvas/Page")->activeSelf());
  Tween_LS::instance->Call_TweenOut();

  // Three states are possible: no keeper is registered and the probe takes the name, the probe is
  // there from an earlier run in this process, or the game's own class holds the name.
  const sw::TypeInfo* keeper = sw::registry().find("LevelComplettion");
  // Comparing the C++ type tells the probe from the game's class, which share the registered name.
  if (!keeper || keeper->cppType == typeid(LevelComplettionProbe)) {
    if (!keeper) sw::registry().add<LevelComplettionProbe>("LevelComplettion");
    loadMenu(R"([{"name": "Canvas", "children": [{"name": "Page", "components": [{"type": "Tween_LS"}]},
                                                 {"name": "Record", "components": [{"type": "LevelComplettion"}]}]}])");
    // Reset after the load, so that only calls made by opening the page are counted.
    LevelComplettionProbe::calls = 0;
    Tween_LS::instance->Call_TweenIn();
    EXPECT_EQ(LevelComplettionProbe::calls, 1);
    Tween_LS::instance->Call_TweenOut();
    Tween_LS::instance->Call_TweenIn();
    // Closing adds no call, so two openings give exactly two.
    EXPECT_EQ(LevelComplettionProbe::calls, 2);
    // The probe has no stamps to show, so the check below is for the game's keeper alone.
    return;
  }
  // The game's keeper: the stamp of a level completed since it last looked appears on opening.
  loadMenu(R"([{"name": "Canvas", "children": [{"name": "Page", "components": [{"type": "Tween_LS"}]},
                 {"name": "Stamp3", "active": false},
                 {"name": "Record", "components": [{"type": "LevelComplettion",
                    "_completeStamp": [null, null, null, "/Canvas/Stamp3"]}]}]}])");
  std::string record = "9" + std::string(100, '0');
  // Level 3 sits at index 3 of the record, matching entry 3 of _completeStamp.
  record[3] = '1';
  // Written after the scene is loaded, so the keeper could not have seen it at creation; only a
  // refresh on opening can show the stamp.
  sw::Prefs::setString("LevelsStamp", record);
  // The stamp must still be hidden here, or its being active below would prove nothing.
  ASSERT_FALSE(find("/Canvas/Stamp3")->activeSelf());
  Tween_LS::instance->Call_TweenIn();
  EXPECT_TRUE(find("/Canvas/Stamp3")->activeSelf());
}

}  // namespace
