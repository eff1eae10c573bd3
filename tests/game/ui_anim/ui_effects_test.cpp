// The small effects: alpha fades with their fader, pulses, the tab label dimmer, the colour cycler.
#include <gtest/gtest.h>

#include "platform/tween.h"
#include "runtime/core/lifecycle_access.h"
#include "ui_anim/alpha_script.h"
#include "ui_anim/color_change.h"
#include "ui_anim/pop_tween.h"
#include "ui_anim/ui_text_color_handler.h"
#include "ui_anim_fixture.h"

namespace {

using ui_anim_test::kFrame;
using ui_anim_test::UiAnimTest;

class UiEffectsTest : public UiAnimTest {
 protected:
  // Leaves out faders already marked for destruction, since a component can still be listed on its
  // object after its removal was requested. Without this, a check made right after a call, with no
  // frame between, could count a replaced fader as well.
  static int faders(const sw::GameObject& o) {
    int n = 0;
    for (AlphaTween* f : o.getComponents<AlphaTween>())
      if (!sw::rt::life(*f).destroyRequested) ++n;
    return n;
  }
};

TEST_F(UiEffectsTest, AFadeActivatesItsElementAndFadesAfterItsDelay) {
  sw::GameObject* backdrop = inactive("Backdrop");
  auto* image = backdrop->addComponent<sw::Image>();
  image->setColor({0.1f, 0.2f, 0.3f, 0});
  AlphaScript::AlphFade(backdrop, 0.95f, 0.2f, 0.1f, sw::Ease::Linear, true);
  EXPECT_TRUE(backdrop->activeSelf());
  EXPECT_EQ(faders(*backdrop), 1);
  advance(0.1f - 2 * kFrame);
  EXPECT_EQ(image->alpha(), 0);
  // Twelve frames, 0.2 s, since the call: the 0.1 s delay and half of the 0.2 s fade. The
  // tolerance is again one frame's travel, 0.95 / 12 or about 0.08.
  advance(2 * kFrame + 0.1f);
  EXPECT_NEAR(image->alpha(), 0.95f * 0.5f, 0.95f * kFrame / 0.2f + 1e-3f);
  advance(0.1f + kFrame);
  EXPECT_FLOAT_EQ(image->alpha(), 0.95f);
  EXPECT_EQ(image->color().r, 0.1f) << "colour kept";
  frames(1);
  EXPECT_EQ(faders(*backdrop), 0) << "the fader lives only while its fade runs";
  EXPECT_TRUE(backdrop->activeSelf());
}

TEST_F(UiEffectsTest, AFadeThatMayNotStayActiveSwitchesOffAtTheEnd) {
  // The second target leaves the element half visible, which shows that the last argument decides
  // the switch-off and not a fade that ends at zero.
  for (float target : {0.f, 0.5f}) {
    SCOPED_TRACE(target);
    sw::GameObject* o = sw::GameObject::create("Dimmer");
    auto* image = o->addComponent<sw::Image>();
    AlphaScript::AlphFade(o, target, 0.1f, 0, sw::Ease::Linear, false);
    advance(0.05f);
    EXPECT_TRUE(o->activeSelf());
    // Seven frames in all, one past the six of the fade. The final alpha must be written before
    // the element goes inactive, or the value read below would fall short of the target.
    advance(0.07f);
    EXPECT_FALSE(o->activeSelf());
    EXPECT_FLOAT_EQ(image->alpha(), target);
    frames(1);
    EXPECT_EQ(faders(*o), 0);
  }
}

TEST_F(UiEffectsTest, TheFadeTakesTheTextFirstThenTheImageThenTheSprite) {
  struct Case {
    const char* name;
    bool text, image, sprite;
  };
  // Each case pairs a widget with the next in order, so the test sees both which one fades and
  // that the other keeps its alpha of 1.
  for (Case c : {Case{"text and image", true, true, false}, {"image and sprite", false, true, true},
                 {"sprite only", false, false, true}}) {
    SCOPED_TRACE(c.name);
    sw::GameObject* o = sw::GameObject::create(c.name);
    sw::Text* text = c.text ? o->addComponent<sw::Text>() : nullptr;
    sw::Image* image = c.image ? o->addComponent<sw::Image>() : nullptr;
    sw::SpriteRenderer* sprite = c.sprite ? o->addComponent<sw::SpriteRenderer>() : nullptr;
    AlphaScript::AlphFade(o, 0.25f, 0.1f, 0, sw::Ease::Linear, true);
    advance(0.2f);
    // Picks the widget in the order expected of the fade: text, then image, then sprite.
    const float faded = text ? text->alpha() : image ? image->alpha() : sprite->alpha();
    EXPECT_FLOAT_EQ(faded, 0.25f);
    if (text && image) {
      EXPECT_EQ(image->alpha(), 1);
    }
    if (image && sprite) {
      EXPECT_EQ(sprite->alpha(), 1);
    }
  }
}

TEST_F(UiEffectsTest, AFadeOnAnElementWithNothingToFadeLeavesItsFader) {
  sw::GameObject* o = inactive("Empty");
  // Asks for the switch-off, yet the element stays on: that step belongs to the end of a fade, and
  // none starts here. The fader is also removed by the fade's end, so it remains.
  AlphaScript::AlphFade(o, 1, 0.1f, 0, sw::Ease::Linear, false);
  EXPECT_TRUE(o->activeSelf());
  advance(0.5f);
  EXPECT_EQ(faders(*o), 1);
  EXPECT_TRUE(o->activeSelf()) << "no fade ran, so nothing switched it off";
  EXPECT_TRUE(sw::test::logged(sw::LogLevel::Warning, "no text, image or sprite renderer", logStart_));
}

TEST_F(UiEffectsTest, DisablingTheElementRemovesItsFaderAndEndsTheFade) {
  sw::GameObject* o = sw::GameObject::create("Popup");
  auto* image = o->addComponent<sw::Image>();
  image->setAlpha(0);
  AlphaScript::AlphFade(o, 1, 0.5f, 0, sw::Ease::Linear, true);
  advance(0.1f);
  o->setActive(false);
  // Cleared by hand after the disable, so any later write shows up as a value above zero. The 0.6
  // s that follow outlast the 0.4 s the fade had left.
  image->setAlpha(0);
  advance(0.6f);
  EXPECT_EQ(image->alpha(), 0) << "the removed fader takes no more values";
  EXPECT_EQ(faders(*o), 0);
}

TEST_F(UiEffectsTest, AFadeStartedDuringAnotherKeepsItsOwnActiveChoice) {
  // The popup backdrop: hidden (switch off at the end), then shown again before the hide ended.
  sw::GameObject* o = sw::GameObject::create("Backdrop");
  auto* image = o->addComponent<sw::Image>();
  AlphaScript::AlphFade(o, 0, 0.1f, 0, sw::Ease::Linear, false);
  advance(0.05f);
  // Starts while the hide is half done. The old fade's end, due 0.05 s later, must not switch the
  // element off, so the new call has to replace both the running fade and its choice.
  AlphaScript::AlphFade(o, 0.95f, 0.2f, 0, sw::Ease::Linear, true);
  EXPECT_EQ(faders(*o), 1) << "one fader per element";
  // Well past the end of both fades, so a late switch-off by either would be seen.
  advance(0.5f);
  EXPECT_TRUE(o->activeSelf());
  EXPECT_FLOAT_EQ(image->alpha(), 0.95f);
  EXPECT_EQ(faders(*o), 0);
}

TEST_F(UiEffectsTest, PopTweenPulsesWhileEnabledAndRestsWhenDisabled) {
  sw::GameObject* o = inactive("PlayButton");
  o->addComponent<PopTween>();
  o->setActive(true);
  // A pulse grows for 0.25 s and shrinks for 0.25 s, so this is the peak, and the next 0.25 s
  // bring it back to 1.
  advance(0.25f);
  EXPECT_NEAR(o->transform().localScale().x, 1.1f, 1e-3f);
  EXPECT_NEAR(o->transform().localScale().y, 1.1f, 1e-3f);
  EXPECT_EQ(o->transform().localScale().z, 1);
  advance(0.25f);
  EXPECT_NEAR(o->transform().localScale().x, 1.0f, 1e-3f);
  // Now at 1.2 s, which is 0.2 s into the third pulse and close to its peak. A tween that ran only
  // once would rest at 1.
  advance(0.7f);
  EXPECT_GT(o->transform().localScale().x, 1.05f) << "still pulsing";
  o->setActive(false);
  // No frame has run since the disable, so the reset must happen in the disable itself. Otherwise
  // the next enable would pulse from an enlarged scale.
  EXPECT_EQ(o->transform().localScale(), sw::Vec3(1, 1, 1)) << "back at its rest scale";
  advance(0.3f);
  EXPECT_EQ(o->transform().localScale(), sw::Vec3(1, 1, 1)) << "no pulse while disabled";
  o->setActive(true);
  advance(0.25f);
  EXPECT_NEAR(o->transform().localScale().x, 1.1f, 1e-3f) << "the full pulse again";
}

TEST_F(UiEffectsTest, PopTweenCustomStartsAtItsChosenMoment) {
  struct Case {
    AnimationsAt at;
    bool pulsesBeforeFirstFrame;
    bool pulsesAfterReenable;
  };
  for (Case c : {Case{AnimationsAt::AtAwake, true, false}, {AnimationsAt::AtStart, false, false},
                 {AnimationsAt::AtOnEnable, true, true}}) {
    SCOPED_TRACE(static_cast<int>(c.at));
    sw::GameObject* o = inactive("Badge");
    auto* pop = o->addComponent<PopTweenCustom>();
    pop->AnimationAt = c.at;
    pop->ScaleTo = 1.3f;
    o->setActive(true);
    // Awake and OnEnable run inside setActive(true), but Start waits for the first frame, so
    // AtStart must not be tweening yet.
    EXPECT_EQ(sw::Tween::isTweening(*o), c.pulsesBeforeFirstFrame);
    advance(0.25f);
    // Allows one frame's travel, 0.3 / 15 = 0.02, as AtStart begins later than the other two.
    EXPECT_NEAR(o->transform().localScale().x, 1.3f, 0.3f * kFrame / 0.25f + 1e-3f) << "swings to ScaleTo";
    o->setActive(false);
    o->setActive(true);
    // Disabling ends the pulse in all three cases. Awake and Start run once in a component's life,
    // so only AtOnEnable begins again.
    EXPECT_EQ(sw::Tween::isTweening(*o), c.pulsesAfterReenable);
    sw::Component::destroy(o);
    frames(1);
  }
}

TEST_F(UiEffectsTest, TabLabelsDimOneOrAll) {
  sw::GameObject* row = inactive("Tabs");
  const char* names[] = {"HomeTxt", "GarageTxt", "ShopTxt"};
  std::vector<sw::Text*> labels;
  auto* handler = row->addComponent<UITextColorHandler>();
  for (const char* n : names) {
    sw::GameObject* label = sw::GameObject::create(n, row);
    labels.push_back(label->addComponent<sw::Text>());
    labels.back()->setColor({0.9f, 0.5f, 0.1f, 1});
    // Filled in the same order as `labels`, so index 0 is Home, 1 is Garage and 2 is Shop in the
    // checks below.
    handler->_ListOfText.emplace_back(label);
  }
  row->setActive(true);
  EXPECT_EQ(UITextColorHandler::_this, handler);

  struct Case {
    const char* name;
    float home, garage, shop;
  };
  // The order of the cases matters, as each starts from the alphas the last one left. ShopTxt
  // after HomeOffTxt shows that the other labels return from 0.2 to 1, and an unknown name after
  // ShopTxt brings back the last dimmed one. HomeOffTxt is no label's name, yet dims them all.
  for (Case c : {Case{"GarageTxt", 1, 0.2f, 1}, {"HomeOffTxt", 0.2f, 0.2f, 0.2f}, {"ShopTxt", 1, 1, 0.2f},
                 {"NoSuchTxt", 1, 1, 1}}) {
    SCOPED_TRACE(c.name);
    sw::callOperation(*handler, "UIText", sw::Arg::ofString(c.name));
    EXPECT_FLOAT_EQ(labels[0]->alpha(), c.home);
    EXPECT_FLOAT_EQ(labels[1]->alpha(), c.garage);
    EXPECT_FLOAT_EQ(labels[2]->alpha(), c.shop);
    EXPECT_EQ(labels[1]->color().g, 0.5f) << "colour kept";
  }
}

TEST_F(UiEffectsTest, ColorChangeDriftsToANewOpaqueColourEveryFifthOfASecond) {
  sw::GameObject* o = inactive("Title");
  auto* image = o->addComponent<sw::Image>();
  image->setColor({0.5f, 0.5f, 0.5f, 1});
  auto* cycle = o->addComponent<ColorChange>();
  o->setActive(true);
  EXPECT_EQ(cycle->targetColor, (sw::Color{0, 0, 0, 0}));
  EXPECT_EQ(cycle->timeLeft, 0);
  advance(0.5f);
  EXPECT_EQ(image->color(), (sw::Color{0.5f, 0.5f, 0.5f, 1})) << "off: untouched";

  cycle->Is_ColorChange = true;
  frames(1);
  // The first frame only draws a target and sets the time. Blending already would pull the image
  // towards the initial target, which is transparent black.
  EXPECT_EQ(image->color(), (sw::Color{0.5f, 0.5f, 0.5f, 1})) << "the first frame shows no unset colour";
  // Copied, because the component overwrites its target when the time runs out.
  const sw::Color target = cycle->targetColor;
  EXPECT_EQ(target.a, 1);
  EXPECT_FLOAT_EQ(cycle->timeLeft, 0.2f);

  frames(1);
  // One frame of the 0.2 s left is a twelfth of the way. The share uses the time left before this
  // frame is taken off.
  const float share = kFrame / 0.2f;
  EXPECT_NEAR(image->color().r, 0.5f + (target.r - 0.5f) * share, 1e-5f);
  EXPECT_NEAR(image->color().b, 0.5f + (target.b - 0.5f) * share, 1e-5f);
  EXPECT_FLOAT_EQ(cycle->timeLeft, 0.2f - kFrame);

  // Stops on the frame that draws a new target, when the image must equal the old one exactly. The
  // limit of 60 frames ends the loop if the target never changes.
  for (int i = 0; i < 60 && cycle->targetColor == target; ++i) frames(1);
  EXPECT_EQ(image->color(), target) << "reaches the target exactly, then draws the next";
  EXPECT_NE(cycle->targetColor, target);
  EXPECT_FLOAT_EQ(cycle->timeLeft, 0.2f);
  EXPECT_EQ(ColorChange::myScript, cycle);
}

}  // namespace
