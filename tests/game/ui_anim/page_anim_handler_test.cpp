// Page-wide TweenHandler playback and the page switcher with its tab row.
#include <gtest/gtest.h>

#include "ui_anim/page_anim_handler.h"
#include "ui_anim/ui_animation_handler.h"
#include "ui_anim_fixture.h"

namespace {

using ui_anim_test::kFrame;
using ui_anim_test::UiAnimTest;

// Two pages with one growing element each (0.3 s after 0.2 s); page 1 also holds an element that
// is inactive at creation. A row of two tabs and the switcher.
const char* kPages = R"([{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
  {"name": "Page0", "components": [{"type": "PageAnimHandler"}], "children": [
    {"name": "E0", "components": [{"type": "RectTransform"},
      {"type": "TweenHandler", "m_EffectType": "Scale", "mf_Time": 0.3, "mf_Delay": 0.2}]}]},
  {"name": "Page1", "components": [{"type": "PageAnimHandler"}], "children": [
    {"name": "E1", "components": [{"type": "RectTransform"},
      {"type": "TweenHandler", "m_EffectType": "Scale", "mf_Time": 0.3, "mf_Delay": 0.2}]},
    {"name": "Later", "active": false, "components": [{"type": "RectTransform"},
      {"type": "TweenHandler", "m_EffectType": "Scale", "mf_Time": 0.3, "mf_Delay": 0.2}]}]},
  {"name": "Tab0"}, {"name": "Tab1"},
  {"name": "Switcher", "components": [{"type": "UIAnimationHandler",
    "ListOfObjects": ["/Canvas/Page0", "/Canvas/Page1"], "mlist_UiTabObj": ["/Canvas/Tab0", "/Canvas/Tab1"]}]}]}])";

// Drives two pages and a tab row through the switcher and follows them by element scale, where 0
// is hidden and 1 is fully shown. A page plays the handlers it gathered at creation. A switch
// waits 0.1 s, closes the pages, opens the requested one and pops the tabs. The tests enter the
// switch by operation name, as a routine and through StartUIAnimation, and the switcher and its
// pages come fresh from kPages for each test.
class PageSwitchTest : public UiAnimTest {
 protected:
  void SetUp() override {
    UiAnimTest::SetUp();
    loadMenu(kPages);
    // The static instance is set by the scene load, so it can be fetched only after loadMenu().
    switcher = UIAnimationHandler::Instance;
    ASSERT_NE(switcher, nullptr);
  }
  float scale(const char* path) { return find(path)->transform().localScale().x; }
  // The index follows ListOfObjects in kPages, so 0 is Page0 and 1 is Page1.
  PageAnimHandler* page(int i) { return switcher->ListOfObjects[static_cast<std::size_t>(i)].get(); }

  UIAnimationHandler* switcher = nullptr;
};

TEST_F(PageSwitchTest, APagePlaysTheHandlersThatWereActiveWhenItWasCreated) {
  EXPECT_EQ(page(0)->Tween_Objs.size(), 1u);
  // Page1 has two handlers in the scene, but Later was inactive at creation, so only E1 is
  // gathered.
  ASSERT_EQ(page(1)->Tween_Objs.size(), 1u);
  EXPECT_EQ(page(1)->Tween_Objs[0]->gameObject()->name(), "E1");
  EXPECT_EQ(scale("/Canvas/Page1/E1"), 0);
  find("/Canvas/Page1/Later")->setActive(true);
  EXPECT_EQ(scale("/Canvas/Page1/Later"), 0) << "prepared by its own enable";
  page(1)->Call_TweenIn();
  // The entrance ends at 0.2 + 0.3 = 0.5 s, so 0.6 s leaves room to spare.
  advance(0.6f);
  EXPECT_EQ(scale("/Canvas/Page1/E1"), 1);
  EXPECT_EQ(scale("/Canvas/Page1/Later"), 0) << "never gathered, never played";
  page(1)->Call_TweenOut();
  // The exit is over after 0.1 s and a frame; the entrance's 0.2 s delay does not hold it back.
  advance(0.1f + kFrame);
  EXPECT_EQ(scale("/Canvas/Page1/E1"), 0);
}

TEST_F(PageSwitchTest, ASwitchWaitsATenthThenClosesEveryPageOpensOneAndPopsTheTabs) {
  page(0)->Call_TweenIn();
  advance(0.6f);
  ASSERT_EQ(scale("/Canvas/Page0/E0"), 1);
  sw::callOperation(*switcher, "Enable_UIAnimation", sw::Arg::ofInt(1));
  // Two frames short of the wait, nothing may have moved yet.
  advance(0.1f - 2 * kFrame);
  EXPECT_EQ(scale("/Canvas/Page0/E0"), 1);
  EXPECT_EQ(scale("/Canvas/Tab0"), 1);
  int waited = 0;
  // Steps to the frame on which the tabs first change. The cap of 4 ends the loop if the switch
  // never comes, and the check below then fails.
  while (scale("/Canvas/Tab0") == 1 && waited < 4) {
    frames(1);
    ++waited;
  }
  EXPECT_LE(waited, 3) << "the switch comes on the frame that reaches 0.1 s";
  EXPECT_LT(scale("/Canvas/Tab0"), 0.9f) << "the tabs pop from nothing";
  EXPECT_LT(scale("/Canvas/Page0/E0"), 1) << "the open page is leaving";
  advance(0.25f);
  EXPECT_EQ(scale("/Canvas/Tab0"), 1);
  EXPECT_EQ(scale("/Canvas/Tab1"), 1);
  EXPECT_EQ(scale("/Canvas/Page0/E0"), 0);
  // Together with the 0.25 s above this gives 0.55 s since the switch, enough for the 0.5 s
  // entrance.
  advance(0.3f);
  EXPECT_EQ(scale("/Canvas/Page1/E1"), 1);
}

TEST_F(PageSwitchTest, SwitchingToTheOpenPagePlaysItsExitAndEntranceAgain) {
  page(1)->Call_TweenIn();
  advance(0.6f);
  switcher->startRoutine(switcher->Enable_UIAnimation(1));
  // The wait and the exit take 0.1 s each. This looks in after the exit but before the entrance,
  // held back by its own 0.2 s delay, shows anything.
  advance(0.1f + 0.1f + 2 * kFrame);
  EXPECT_EQ(scale("/Canvas/Page1/E1"), 0) << "the exit ran";
  advance(0.5f);
  EXPECT_EQ(scale("/Canvas/Page1/E1"), 1) << "the entrance ran";
}

TEST_F(PageSwitchTest, AnUnknownPageClosesEveryPageAndOpensNone) {
  page(1)->Call_TweenIn();
  advance(0.6f);
  // Pages 0 and 1 exist, so 2 is the first index past the list.
  switcher->StartUIAnimation(2);
  advance(0.1f + kFrame);
  EXPECT_TRUE(errorLogged("no page 2"));
  EXPECT_EQ(scale("/Canvas/Tab0"), 1) << "the tabs do not pop";
  // A scale of 1 could also belong to a pop that is about to start; having no tween rules that
  // out.
  EXPECT_FALSE(sw::Tween::isTweening(*find("/Canvas/Tab0")));
  // Long enough for a 0.5 s entrance to have shown, had a page been opened by mistake.
  advance(0.6f);
  EXPECT_EQ(scale("/Canvas/Page1/E1"), 0);
  EXPECT_EQ(scale("/Canvas/Page0/E0"), 0);
}

}  // namespace
