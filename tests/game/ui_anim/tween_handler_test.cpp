// One element's entrance and exit on the real tween library, in frames of 1/60 s.
#include <gtest/gtest.h>

#include <functional>

#include "ui_anim/tween_handler.h"
#include "ui_anim_fixture.h"

namespace {

using ui_anim_test::kFrame;
using ui_anim_test::UiAnimTest;

// Two different non-zero coordinates, so an element sent home to the origin, or with x and y
// swapped, fails the checks.
constexpr float kAuthoredX = 100, kAuthoredY = 50;
// The times differ from each other so that a handler reading the wrong field shows up. kDelay and
// kRevDelay lie only three frames apart (15 and 12), which is why the waiting checks look just two
// frames before a delay ends. kAlpha and kFill stay below 1, so an entrance that simply went to
// full would fail too.
constexpr float kTime = 0.5f, kDelay = 0.25f, kRevDelay = 0.2f, kAlpha = 0.8f, kFill = 0.6f;

// Plain pointers into the scene, which end with the canvas above the element. The image or text
// stays null when make() was not asked for it, and the readers below don't check, so pair each
// reader with a widget that was built.
struct Element {
  sw::GameObject* object = nullptr;
  TweenHandler* handler = nullptr;
  sw::Image* image = nullptr;
  sw::Text* text = nullptr;
  sw::RectTransform* rect = nullptr;
};

class TweenHandlerTest : public UiAnimTest {
 protected:
  // An element at anchored (100, 50) under a canvas, with an opaque image (and a text when asked),
  // prepared by its first enable after `configure` has set the handler.
  Element make(const std::function<void(TweenHandler&)>& configure, bool withImage = true, bool withText = false) {
    sw::GameObject* canvas = sw::GameObject::create("Canvas");
    canvas->addComponent<sw::Canvas>();
    Element e;
    // Created inactive so that the handler's first enable waits for setActive(true) below. By then
    // the place, the widgets and the fields are set, and the preparation records and hides the
    // right values.
    e.object = inactive("Element", canvas);
    e.rect = e.object->addComponent<sw::RectTransform>();
    e.rect->setAnchoredPosition({kAuthoredX, kAuthoredY});
    if (withImage) e.image = e.object->addComponent<sw::Image>();
    if (withText) {
      e.text = e.object->addComponent<sw::Text>();
      e.text->setColor({0.2f, 0.3f, 0.4f, 1});
    }
    e.handler = e.object->addComponent<TweenHandler>();
    e.handler->mf_Time = kTime;
    e.handler->mf_Delay = kDelay;
    e.handler->mf_RevDelay = kRevDelay;
    e.handler->mf_AlphaVal = kAlpha;
    e.handler->mf_FillVal = kFill;
    // Runs after the defaults, so a test can replace any of them, such as a zero mf_Delay, and
    // before the activation, which already uses the fields.
    configure(*e.handler);
    e.object->setActive(true);
    return e;
  }

  // Seconds since the last mark(), counted in whole frames.
  void mark() { mark_ = world().frameCount(); }
  float since() { return static_cast<float>(world().frameCount() - mark_) * kFrame; }
  // Runs to the frame nearest to `s`, counted from mark() and not from the last call. For s = 0.25
  // it stops after 15 frames: at 14, 0.233 + 0.008 is still below 0.25, at 15 it no longer is. The
  // half frame absorbs rounding that could otherwise add a frame. A time already passed runs no
  // frames.
  void until(float s) {
    while (since() + kFrame * 0.5f < s) frames(1);
  }

 private:
  long mark_ = 0;
};

using Read = float (*)(const Element&);
float anchoredX(const Element& e) { return e.rect->anchoredPosition().x; }
float anchoredY(const Element& e) { return e.rect->anchoredPosition().y; }
float scaleX(const Element& e) { return e.object->transform().localScale().x; }
float scaleY(const Element& e) { return e.object->transform().localScale().y; }
float imageAlpha(const Element& e) { return e.image->alpha(); }
float textAlpha(const Element& e) { return e.text->alpha(); }
float fill(const Element& e) { return e.image->fillAmount(); }

// One effect with the value that `read` should give when prepared, entered and exited. Each exit
// time counts from Reverse_Anim, and exitSeconds from the end of exitDelay.
struct EffectCase {
  const char* name;
  e_EffectType effect;
  e_SlideFrom from;
  bool isText;
  Read read;
  float prepared, entered;
  float entranceSeconds;  // after mf_Delay
  float exitDelay, exitSeconds, exited;
};

// The rows hold rules that are easy to miss. A slide waits off-screen at -5000 on the left but at
// 1500 on the right. A fade enters in mf_Time - 0.1 s (0.4 here) but leaves in the full mf_Time,
// and only fades wait mf_RevDelay. A scale leaves in 0.1 s whatever mf_Time is, and a stretch in
// no time, written as 0.
const EffectCase kEffects[] = {
    {"slide from the left", e_EffectType::Slide, e_SlideFrom::Left, false, anchoredX, -5000, kAuthoredX, kTime, 0, kTime, -5000},
    {"slide from the right", e_EffectType::Slide, e_SlideFrom::Right, false, anchoredX, 1500, kAuthoredX, kTime, 0, kTime, 1500},
    {"slide from above", e_EffectType::Slide, e_SlideFrom::Up, false, anchoredY, 1500, kAuthoredY, kTime, 0, kTime, 1500},
    {"slide from below", e_EffectType::Slide, e_SlideFrom::Down, false, anchoredY, -1500, kAuthoredY, kTime, 0, kTime, -1500},
    {"scale", e_EffectType::Scale, e_SlideFrom::None, false, scaleX, 0, 1, kTime, 0, 0.1f, 0},
    {"image fade", e_EffectType::AlphaFade, e_SlideFrom::None, false, imageAlpha, 0, kAlpha, kTime - 0.1f, kRevDelay, kTime, 0},
    {"text fade", e_EffectType::AlphaFade, e_SlideFrom::None, true, textAlpha, 0, kAlpha, kTime - 0.1f, kRevDelay, kTime, 0},
    {"image fill", e_EffectType::ImageFill, e_SlideFrom::None, false, fill, 0, kFill, kTime, 0, kTime, 0},
    {"stretch in x", e_EffectType::Scale_X, e_SlideFrom::None, false, scaleX, 0, 1, kTime, 0, 0, 0},
    {"stretch in y", e_EffectType::Scale_Y, e_SlideFrom::None, false, scaleY, 0, 1, kTime, 0, 0, 0},
};

// With the linear curve, the value `elapsed` seconds into a tween of `seconds` from a to b.
float linear(float a, float b, float elapsed, float seconds) { return a + (b - a) * (elapsed / seconds); }

TEST_F(TweenHandlerTest, EachEffectPreparesEntersAndLeavesOnItsTimes) {
  for (const EffectCase& c : kEffects) {
    SCOPED_TRACE(c.name);
    Element e = make(
        [&](TweenHandler& h) {
          h.m_EffectType = c.effect;
          h.m_SlideFrom = c.from;
          h.mb_IsText = c.isText;
        },
        true, c.isText);
    EXPECT_NEAR(c.read(e), c.prepared, 1e-4f) << "hidden once prepared";

    e.handler->Call_Anim();
    mark();
    until(kDelay - 2 * kFrame);
    EXPECT_NEAR(c.read(e), c.prepared, 1e-4f) << "waits mf_Delay";
    until(kDelay + c.entranceSeconds / 2);
    // One frame's travel plus a little for rounding, since the tween may start a frame to either
    // side. For the slide from the left that is 5100 / 60 / 0.5 = 170 units, against a whole way
    // of 5100.
    const float tolerance = std::abs(c.entered - c.prepared) * kFrame / c.entranceSeconds + 1e-3f;
    // Expects the value for since(), the frames really run, because until() rounds the halfway
    // time to a whole frame.
    EXPECT_NEAR(c.read(e), linear(c.prepared, c.entered, since() - kDelay, c.entranceSeconds), tolerance)
        << "halfway through the entrance";
    until(kDelay + c.entranceSeconds + 2 * kFrame);
    EXPECT_NEAR(c.read(e), c.entered, 1e-4f) << "entered";

    e.handler->Reverse_Anim();
    mark();
    // Only the fades have an exit delay. For the others there is no wait to look into, and the
    // exit moves from the first frames.
    if (c.exitDelay > 0) {
      until(c.exitDelay - 2 * kFrame);
      EXPECT_NEAR(c.read(e), c.entered, 1e-4f) << "the exit waits";
    }
    // Leaves out the stretches: they have no halfway point, and their zero exitSeconds would be a
    // divisor in the tolerance.
    if (c.exitSeconds > 2 * kFrame) {
      until(c.exitDelay + c.exitSeconds / 2);
      const float exitTolerance = std::abs(c.entered - c.exited) * kFrame / c.exitSeconds + 1e-3f;
      EXPECT_NEAR(c.read(e), linear(c.entered, c.exited, since() - c.exitDelay, c.exitSeconds), exitTolerance)
          << "halfway through the exit";
    }
    until(c.exitDelay + c.exitSeconds + kFrame);
    EXPECT_NEAR(c.read(e), c.exited, 1e-4f) << "left";
    // Destroying the canvas takes the element with it. The extra frame lets that finish, so the
    // next row starts without this one's objects.
    sw::Component::destroy(e.object->parent());
    frames(1);
  }
}

TEST_F(TweenHandlerTest, StretchingKeepsTheOtherAxis) {
  Element x = make([](TweenHandler& h) { h.m_EffectType = e_EffectType::Scale_X; });
  Element y = make([](TweenHandler& h) { h.m_EffectType = e_EffectType::Scale_Y; });
  // Compares whole vectors, so a handler that flattened the other axes as well would fail, which
  // the single-axis readers of the table can't see.
  EXPECT_EQ(x.object->transform().localScale(), sw::Vec3(0, 1, 1));
  EXPECT_EQ(y.object->transform().localScale(), sw::Vec3(1, 0, 1));
  x.handler->Call_Anim();
  y.handler->Call_Anim();
  advance(kDelay + kTime + 0.1f);
  EXPECT_EQ(x.object->transform().localScale(), sw::Vec3(1, 1, 1));
  EXPECT_EQ(y.object->transform().localScale(), sw::Vec3(1, 1, 1));
  x.handler->Reverse_Anim();
  y.handler->Reverse_Anim();
  frames(1);
  EXPECT_EQ(x.object->transform().localScale(), sw::Vec3(0, 1, 1)) << "a stretched element vanishes in no time";
  EXPECT_EQ(y.object->transform().localScale(), sw::Vec3(1, 0, 1));
}

TEST_F(TweenHandlerTest, AScaledElementLeavesInATenthOfASecondWhateverItsTime) {
  Element e = make([](TweenHandler& h) {
    h.m_EffectType = e_EffectType::Scale;
    // Ten times the exit's length, so the two can't be confused: 0.05 s into the exit the scale is
    // 0.5, but an exit lasting mf_Time would still be at 0.95.
    h.mf_Time = 1.0f;
    h.mf_Delay = 0;
  });
  e.handler->Call_Anim();
  advance(1.1f);
  ASSERT_FLOAT_EQ(scaleX(e), 1);
  e.handler->Reverse_Anim();
  advance(0.05f);
  EXPECT_NEAR(scaleX(e), 0.5f, 0.02f);
  EXPECT_NEAR(scaleY(e), 0.5f, 0.02f);
  // Four more frames make seven in all, one past the six of the 0.1 s exit, so the scale must be
  // exactly zero.
  advance(0.07f);
  EXPECT_EQ(scaleX(e), 0);
  EXPECT_EQ(scaleY(e), 0);
}

TEST_F(TweenHandlerTest, ASlideWithoutDirectionRecordsItsPlaceButNeverMoves) {
  // Sets no effect, so this relies on the handler's default being the slide.
  Element e = make([](TweenHandler& h) { h.m_SlideFrom = e_SlideFrom::None; });
  EXPECT_EQ(e.handler->mv_PosVec, sw::Vec2(kAuthoredX, kAuthoredY));
  EXPECT_EQ(e.rect->anchoredPosition(), sw::Vec2(kAuthoredX, kAuthoredY));
  EXPECT_EQ(e.handler->m_rect.get(), e.rect);
  e.handler->Call_Anim();
  // Asked before any frame runs, so even a tween that started and ended without visible movement
  // would be noticed.
  EXPECT_FALSE(sw::Tween::isTweening(*e.object));
  advance(1);
  e.handler->Reverse_Anim();
  EXPECT_FALSE(sw::Tween::isTweening(*e.object));
  advance(1);
  EXPECT_EQ(e.rect->anchoredPosition(), sw::Vec2(kAuthoredX, kAuthoredY));
}

TEST_F(TweenHandlerTest, AnExtraFadeBringsTheImageInAndTakesItOut) {
  Element e = make([](TweenHandler& h) {
    h.m_EffectType = e_EffectType::Slide;
    h.m_SlideFrom = e_SlideFrom::Right;
    h.mb_WithAlphaFade = true;
  });
  EXPECT_EQ(e.image->alpha(), 0);
  // The recorded colour still has alpha 1 although the image now shows 0: the preparation must
  // record before it hides.
  EXPECT_EQ(e.handler->mc_Originalcolor, (sw::Color{1, 1, 1, 1}));
  e.handler->Call_Anim();
  advance(kDelay - 2 * kFrame);
  EXPECT_EQ(e.image->alpha(), 0);
  // Brings the count to 13 + 27 = 40 frames. The fade ended at frame 39 (0.25 + 0.4 s) and the
  // slide runs until frame 45, so this frame tells the two lengths apart.
  advance(kTime - 0.1f + 3 * kFrame);
  EXPECT_FLOAT_EQ(e.image->alpha(), kAlpha) << "the fade is 0.1 s shorter than the slide";
  EXPECT_GT(anchoredX(e), kAuthoredX + 1) << "the slide still runs";

  advance(0.2f);
  e.handler->Reverse_Anim();
  // Follows the peak over 20 frames, longer than mf_RevDelay, to catch an exit that first jumps to
  // the recorded alpha of 1 instead of starting from the 0.8 shown.
  float highest = 0;
  for (int i = 0; i < 20; ++i) {
    frames(1);
    highest = std::max(highest, e.image->alpha());
  }
  EXPECT_LE(highest, kAlpha + 1e-4f) << "the exit fades out at once and never brightens";
  advance(kTime);
  EXPECT_EQ(e.image->alpha(), 0);
}

TEST_F(TweenHandlerTest, ABackgroundIsOffWhileHiddenAndOnFromTheEntranceCall) {
  Element e = make([](TweenHandler& h) {
    h.m_EffectType = e_EffectType::Scale;
    h.mb_isBG = true;
  });
  EXPECT_FALSE(e.image->enabled());
  e.handler->Call_Anim();
  EXPECT_TRUE(e.image->enabled()) << "on at once, not after the delay";
  advance(kDelay + kTime + 0.1f);
  e.handler->Reverse_Anim();
  EXPECT_FALSE(e.image->enabled()) << "off as soon as the exit starts";
  // Enabling prepares the element again, and that must leave the background off until the next
  // Call_Anim.
  e.object->setActive(false);
  e.object->setActive(true);
  EXPECT_FALSE(e.image->enabled());
}

TEST_F(TweenHandlerTest, FadesOfATenthOfASecondTakeNoTime) {
  Element e = make([](TweenHandler& h) {
    h.m_EffectType = e_EffectType::AlphaFade;
    // The entrance fade lasts mf_Time - 0.1 s, here 0, so one frame must reach the full alpha with
    // no division by the zero length going wrong.
    h.mf_Time = 0.1f;
    h.mf_Delay = 0;
  });
  e.handler->Call_Anim();
  frames(1);
  EXPECT_FLOAT_EQ(e.image->alpha(), kAlpha);
}

TEST_F(TweenHandlerTest, ExitsEndHiddenEvenWithALoopingEntrance) {
  Element e = make([](TweenHandler& h) {
    h.m_EffectType = e_EffectType::Scale;
    h.loopType = sw::LoopMode::PingPong;
    h.mf_Delay = 0;
  });
  e.handler->Call_Anim();
  // With legs of 0.5 s, 1.25 s is halfway up the third leg, at a scale near 0.5. The exit
  // therefore starts in mid-pulse, not from rest.
  advance(1.25f);
  EXPECT_GT(scaleX(e), 0.3f) << "the entrance pulses";
  EXPECT_TRUE(sw::Tween::isTweening(*e.object));
  e.handler->Reverse_Anim();
  // Five times the exit's length. A looping exit, or an entrance left running beside it, would
  // still be tweening here.
  advance(0.5f);
  EXPECT_EQ(scaleX(e), 0);
  EXPECT_FALSE(sw::Tween::isTweening(*e.object)) << "the exit ran once";
}

TEST_F(TweenHandlerTest, AnElementEnabledAgainAfterItsExitStillComesHome) {
  Element e = make([](TweenHandler& h) { h.m_SlideFrom = e_SlideFrom::Left; });
  e.handler->Call_Anim();
  advance(1);
  e.handler->Reverse_Anim();
  // Halfway through the exit, near x = -2450. If the next enable took the current place as home,
  // the element would later enter to a point off-screen.
  advance(0.25f);
  e.object->setActive(false);  // mid-exit
  e.object->setActive(true);
  EXPECT_EQ(e.handler->mv_PosVec, sw::Vec2(kAuthoredX, kAuthoredY));
  EXPECT_EQ(anchoredX(e), -5000);
  advance(1);
  e.object->setActive(false);  // after the exit, off-screen
  e.object->setActive(true);
  e.handler->Call_Anim();
  advance(1);
  EXPECT_EQ(e.rect->anchoredPosition(), sw::Vec2(kAuthoredX, kAuthoredY));

  // The opposite case: the entrance has ended, so a changed place is a real move and must replace
  // the recorded home.
  e.rect->setAnchoredPosition({300, 60});  // moved by the scene while at rest: the new place is home
  e.object->setActive(false);
  e.object->setActive(true);
  EXPECT_EQ(e.handler->mv_PosVec, sw::Vec2(300, 60));
}

TEST_F(TweenHandlerTest, TheExitSlideKeepsTheOtherCoordinateItHasThen) {
  Element e = make([](TweenHandler& h) {
    h.m_SlideFrom = e_SlideFrom::Up;
    h.mf_Delay = 0;
  });
  e.handler->Call_Anim();
  advance(0.6f);
  // Moves x after the entrance, away from the recorded 100. The exit must end at (140, 1500): it
  // changes y alone and takes x as it stands when Reverse_Anim is called.
  e.rect->setAnchoredPosition({140, kAuthoredY});
  e.handler->Reverse_Anim();
  advance(0.6f);
  EXPECT_EQ(e.rect->anchoredPosition(), sw::Vec2(140, 1500));
}

TEST_F(TweenHandlerTest, AMissingWidgetStopsTheStepWithAnErrorLine) {
  Element fade = make([](TweenHandler& h) { h.m_EffectType = e_EffectType::AlphaFade; }, false);
  EXPECT_TRUE(errorLogged("needs an Image"));
  fade.handler->Call_Anim();
  fade.handler->Reverse_Anim();
  advance(1);
  // Counts every tween, so neither call may have started one for the missing image.
  EXPECT_EQ(sw::Tween::count(), 0);

  // Has an image but no text, with the background flag set. The image still being enabled shows
  // that the preparation gave up at the missing text before it reached the background step.
  Element text = make(
      [](TweenHandler& h) {
        h.m_EffectType = e_EffectType::AlphaFade;
        h.mb_IsText = true;
        h.mb_isBG = true;
      },
      true, false);
  EXPECT_TRUE(errorLogged("needs a Text"));
  EXPECT_TRUE(text.image->enabled()) << "the preparation stopped before hiding the background";
}

}  // namespace
