// The tween system on a real world stepped at 60 frames a second.
#include <ostream>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "runtime/core/log_capture.h"
#include "tween_world.h"

namespace tween_test {
namespace {

using sw::Ease;
using sw::GameObject;
using sw::LoopMode;
using sw::Vec2;
using sw::Vec3;
namespace Tween = sw::Tween;

// --- Callbacks by name -------------------------------------------------------------------

using Callbacks = TweenWorld;

TEST_F(Callbacks, EachStepSendsTheValueThenCompletionOnceAfterTheLast) {
  GameObject* o = object();
  Receiver* r = receiverOn(o);
  const sw::TweenId id = Tween::value(*o, 0.f, 10.f, 0.5f, {.onUpdate = "OnValue", .onComplete = "OnDone"});

  frames(29);
  EXPECT_EQ(r->values.size(), 29u);
  EXPECT_EQ(r->completions, 0);
  EXPECT_TRUE(Tween::isActive(id));
  EXPECT_NEAR(r->values.front(), 10.f / 30.f, 1e-4f);  // the first frame already advances
  EXPECT_TRUE(std::is_sorted(r->values.begin(), r->values.end()));

  frames(1);  // 30 frames: 0.5 s
  ASSERT_EQ(r->values.size(), 30u);
  EXPECT_EQ(r->values.back(), 10.f);
  EXPECT_EQ(r->completions, 1);
  EXPECT_EQ(r->valuesAtCompletion, 30);
  EXPECT_EQ(r->calls.back(), "OnDone");
  EXPECT_FALSE(Tween::isActive(id));
  EXPECT_FALSE(Tween::isTweening(*o));
  EXPECT_EQ(Tween::count(), 0);

  frames(30);
  EXPECT_EQ(r->values.size(), 30u);
  EXPECT_EQ(r->completions, 1);
}

TEST_F(Callbacks, GoToEveryComponentOfTheCallbackTargetThatHasTheOperation) {
  GameObject* label = object("Label");
  Receiver* onLabel = receiverOn(label);
  GameObject* controller = object("Controller");
  Receiver* r = receiverOn(controller);
  Echo* echo = controller->addComponent<Echo>();

  Tween::value(*label, 0.f, 800.f, 0.5f, {.delay = 0.15f, .onUpdate = "OnValue", .callbackTarget = controller});
  frames(8);
  EXPECT_TRUE(r->values.empty()) << "still in its delay";
  frames(40);
  ASSERT_FALSE(r->values.empty());
  EXPECT_EQ(r->values.back(), 800.f);
  EXPECT_EQ(echo->values, r->values);
  EXPECT_TRUE(onLabel->values.empty()) << "the owner is not the callback target";
}

TEST_F(Callbacks, VectorValuesArriveWholeAndIntOperationsGetTruncatedValues) {
  GameObject* o = object();
  Receiver* r = receiverOn(o);
  Tween::value(*o, Vec3(1, 2, 3), Vec3(4, 5, 6), 0.25f, {.onUpdate = "OnVector"});
  Tween::value(*o, 0.f, 2.5f, 0.25f, {.onUpdate = "OnInt"});
  frames(20);
  ASSERT_EQ(r->vectors.size(), 15u);
  EXPECT_TRUE(near(r->vectors[7], Vec3(2.6f, 3.6f, 4.6f)));
  EXPECT_EQ(r->vectors.back(), Vec3(4, 5, 6));
  ASSERT_EQ(r->ints.size(), 15u);
  EXPECT_EQ(r->ints.front(), 0);  // 2.5 / 15
  EXPECT_EQ(r->ints[7], 1);       // 1.333
  EXPECT_EQ(r->ints.back(), 2);
}

TEST_F(Callbacks, TwoDimensionalValuesHaveZeroDepth) {
  GameObject* o = object();
  Receiver* r = receiverOn(o);
  Tween::value(*o, Vec2(-5000, 20), Vec2(0, 20), 0.25f, {.ease = Ease::OutCirc, .onUpdate = "OnVector"});
  frames(20);
  ASSERT_EQ(r->vectors.size(), 15u);
  for (Vec3 v : r->vectors) {
    EXPECT_EQ(v.z, 0.f);
    EXPECT_NEAR(v.y, 20.f, 1e-4f);
  }
  EXPECT_EQ(r->vectors.back(), Vec3(0, 20, 0));
}

TEST_F(Callbacks, MismatchedOrUnknownOperationsAreLoggedAndTheTweenStillRuns) {
  GameObject* o = object("Faded");
  Receiver* r = receiverOn(o);
  const std::size_t logStart = sw::rt::logRecordCount();
  Tween::value(*o, 0.f, 1.f, 0.1f, {.onUpdate = "OnText", .onComplete = "NoSuchOperation"});
  frames(10);
  EXPECT_TRUE(std::find(r->calls.begin(), r->calls.end(), "OnText") == r->calls.end());
  EXPECT_EQ(Tween::count(), 0);

  std::string logged;
  for (const auto& rec : sw::rt::logRecordsSince(logStart))
    if (rec.level == sw::LogLevel::Warning) logged += rec.message + "\n";
  EXPECT_NE(logged.find("OnText"), std::string::npos) << logged;
  EXPECT_NE(logged.find("NoSuchOperation"), std::string::npos) << logged;
}

TEST_F(Callbacks, TweensStartedByACallbackBeginOnTheNextFrame) {
  GameObject* o = object();
  Receiver* r = receiverOn(o);
  Tween::value(*o, 0.f, 1.f, 0.1f, {.onUpdate = "OnValue", .onComplete = "Chain"});
  Tween::value(*o, 0.f, 1.f, 0.2f, {.onUpdate = "OnInt", .onComplete = "OnDone"});
  frames(6);  // the first completes and starts 101 tweens; the second still steps this frame
  ASSERT_GE(r->calls.size(), 2u);
  EXPECT_EQ(r->calls[r->calls.size() - 2], "Chain");
  EXPECT_EQ(r->calls.back(), "OnInt");
  EXPECT_EQ(r->ints.size(), 6u);
  EXPECT_EQ(o->transform().position(), Vec3(0)) << "started during this frame's tween step";
  EXPECT_EQ(Tween::count(), 1 + 100 + 1);
  frames(1);
  EXPECT_EQ(o->transform().position(), Vec3(7));
  frames(6);
  EXPECT_EQ(r->completions, 1) << "the tween stepped after the callback went on as before";
  EXPECT_EQ(r->ints.size(), 12u);
}

TEST_F(Callbacks, ReachComponentsOfInactiveObjects) {
  GameObject* o = object();
  Receiver* r = receiverOn(o);
  o->setActive(false);
  Tween::scaleTo(*o, Vec3(2), 0.25f, {.onUpdate = "OnVector", .onComplete = "OnDone"});
  frames(20);
  EXPECT_EQ(o->transform().localScale(), Vec3(2));
  EXPECT_EQ(r->vectors.size(), 15u);
  EXPECT_EQ(r->completions, 1);
}

// --- Loop modes --------------------------------------------------------------------------

struct LoopCase {
  const char* name;
  LoopMode mode;
  int loopCount;
  std::vector<std::pair<int, float>> samples;  // (frame, value sent on that frame)
  int completesOnFrame;                         // 0: never
  float finalValue;
};
void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.name; }


class Loops : public TweenWorld, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(Loops, RepeatAsTheModeSays) {
  const LoopCase& c = GetParam();
  GameObject* o = object();
  Receiver* r = receiverOn(o);
  // 0 to 1 in 0.5 s: 30 frames a pass.
  const sw::TweenId id = Tween::value(
      *o, 0.f, 1.f, 0.5f, {.loop = c.mode, .loopCount = c.loopCount, .onUpdate = "OnValue", .onComplete = "OnDone"});
  frames(300);
  for (auto [frame, value] : c.samples) {
    ASSERT_GE(r->values.size(), static_cast<std::size_t>(frame));
    EXPECT_NEAR(r->values[frame - 1], value, 1e-3f) << "frame " << frame;
  }
  if (c.completesOnFrame == 0) {
    EXPECT_EQ(r->completions, 0);
    EXPECT_TRUE(Tween::isActive(id));
    EXPECT_EQ(r->values.size(), 300u);
  } else {
    EXPECT_EQ(r->completions, 1);
    EXPECT_FALSE(Tween::isActive(id));
    ASSERT_EQ(r->values.size(), static_cast<std::size_t>(c.completesOnFrame));
    EXPECT_EQ(r->values.back(), c.finalValue);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Tween, Loops,
    ::testing::Values(
        LoopCase{"LoopForever", LoopMode::Loop, -1, {{15, 0.5f}, {30, 0.f}, {45, 0.5f}, {75, 0.5f}, {299, 29 / 30.f}}, 0,
                 0},
        LoopCase{"LoopTwice", LoopMode::Loop, 2, {{15, 0.5f}, {31, 1 / 30.f}, {45, 0.5f}}, 60, 1.f},
        LoopCase{"PingPongForever", LoopMode::PingPong, 0, {{15, 0.5f}, {30, 1.f}, {45, 0.5f}, {60, 0.f}, {75, 0.5f}}, 0,
                 0},
        LoopCase{"PingPongOnce", LoopMode::PingPong, 1, {{15, 0.5f}, {30, 1.f}, {45, 0.5f}}, 60, 0.f},
        LoopCase{"NoLoop", LoopMode::None, 5, {{15, 0.5f}}, 30, 1.f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenWorld, PingPongRetracesTheCurveOnTheWayBack) {
  GameObject* o = object();
  Receiver* r = receiverOn(o);
  Tween::value(*o, 0.f, 1.f, 0.5f, {.ease = Ease::InQuad, .loop = LoopMode::PingPong, .onUpdate = "OnValue"});
  frames(60);
  for (int f = 1; f < 30; ++f) EXPECT_NEAR(r->values[f - 1], r->values[59 - f], 1e-3f) << "frame " << f;
}

TEST_F(TweenWorld, PopPulseSwingsBetweenTheOwnScaleAndTheTarget) {
  GameObject* o = object();
  o->transform().setLocalScale(Vec3(0.8f, 0.8f, 1));
  Tween::scaleTo(*o, 1.1f, 1.1f, 0.25f, {.loop = LoopMode::PingPong});
  float lo = 10, hi = 0;
  for (int f = 0; f < 120; ++f) {
    frames(1);
    const Vec3 s = o->transform().localScale();
    lo = std::min(lo, s.x);
    hi = std::max(hi, s.x);
    EXPECT_EQ(s.x, s.y);
    EXPECT_EQ(s.z, 1.f);
  }
  EXPECT_NEAR(lo, 0.8f, 1e-3f);
  EXPECT_NEAR(hi, 1.1f, 1e-3f);
  EXPECT_TRUE(Tween::isTweening(*o));
}

// --- Time ----------------------------------------------------------------------------------

TEST_F(TweenWorld, TimeScaleZeroHoldsRunningAndWaitingTweens) {
  GameObject* mover = object("Mover");
  Receiver* r = receiverOn(mover);
  GameObject* popup = object("Popup");
  Tween::moveTo(*mover, Vec3(10, 0, 0), 0.5f, {.onUpdate = "OnVector"});
  Tween::scaleTo(*popup, Vec3(2), 0.5f, {.delay = 0.3f});  // still waiting when the pause comes
  frames(15);
  const Vec3 held = mover->transform().position();
  EXPECT_NEAR(held.x, 5.f, 1e-3f);
  const std::size_t sent = r->vectors.size();

  world.setTimeScale(0);
  frames(120);
  EXPECT_EQ(mover->transform().position(), held);
  EXPECT_EQ(r->vectors.size(), sent) << "nothing changes, so nothing is sent";
  EXPECT_EQ(popup->transform().localScale(), Vec3(1));

  world.setTimeScale(1);
  frames(15);
  EXPECT_EQ(mover->transform().position(), Vec3(10, 0, 0));
  frames(30);
  EXPECT_EQ(popup->transform().localScale(), Vec3(2));
}

TEST_F(TweenWorld, HalfTimeScaleTakesTwiceTheFrames) {
  GameObject* o = object();
  world.setTimeScale(0.5f);
  Tween::moveTo(*o, Vec3(0, 1, 0), 0.25f);
  frames(29);
  EXPECT_LT(o->transform().position().y, 1.f);
  frames(1);
  EXPECT_EQ(o->transform().position(), Vec3(0, 1, 0));
}

TEST_F(TweenWorld, ZeroDurationCompletesInTheFirstStepWhateverTheLoopMode) {
  GameObject* o = object();
  Receiver* r = receiverOn(o);
  const sw::TweenId id =
      Tween::scaleTo(*o, 0.f, std::nullopt, 0.f, {.loop = LoopMode::PingPong, .onComplete = "OnDone"});
  EXPECT_EQ(o->transform().localScale(), Vec3(1)) << "applied in the step, not in the call";
  frames(1);
  EXPECT_EQ(o->transform().localScale(), Vec3(0, 1, 1));
  EXPECT_EQ(r->completions, 1);
  EXPECT_FALSE(Tween::isActive(id));
  frames(5);
  EXPECT_EQ(r->completions, 1);

  // After a delay: one value (the final one), then completion.
  Tween::value(*o, 3.f, 7.f, 0.f, {.delay = 0.1f, .onUpdate = "OnValue", .onComplete = "OnDone"});
  frames(5);
  EXPECT_TRUE(r->values.empty());
  frames(2);
  EXPECT_EQ(r->values, std::vector<float>{7.f});
  EXPECT_EQ(r->completions, 2);
  EXPECT_EQ(r->calls.back(), "OnDone");

  // Even at time scale 0 a zero-duration tween with no delay is set at once.
  world.setTimeScale(0);
  Tween::scaleTo(*o, Vec3(4), 0.f);
  frames(1);
  EXPECT_EQ(o->transform().localScale(), Vec3(4));
}

TEST_F(TweenWorld, ToTweenReadsItsStartWhenTheDelayEnds) {
  GameObject* o = object();
  Tween::moveTo(*o, Vec3(10, 0, 0), 0.5f, {.delay = 0.5f});
  frames(20);
  EXPECT_EQ(o->transform().position(), Vec3(0)) << "untouched during the delay";
  o->transform().setPosition(Vec3(0, 4, 0));  // game code moves it meanwhile
  frames(10 + 15);                            // delay over, then half way
  EXPECT_TRUE(near(o->transform().position(), Vec3(5, 2, 0), 1e-3f));
  frames(15);
  EXPECT_EQ(o->transform().position(), Vec3(10, 0, 0));
}

TEST_F(TweenWorld, FromTweenShowsItsStartAtOnceAndReturnsToThePlaceItHad) {
  GameObject* o = object();
  o->transform().setPosition(Vec3(1, 2, 3));
  Tween::moveFrom(*o, Vec3(1, 1000, 3), 0.25f, {.delay = 0.3f, .ease = Ease::OutCirc});
  EXPECT_EQ(o->transform().position(), Vec3(1, 1000, 3));
  frames(17);
  EXPECT_EQ(o->transform().position(), Vec3(1, 1000, 3)) << "held at the start during the delay";
  frames(20);
  EXPECT_EQ(o->transform().position(), Vec3(1, 2, 3));

  // The close button of a popup: from zero size, after 0.5 s, with the spring curve.
  GameObject* button = object("CloseBtn");
  Tween::scaleFrom(*button, 0.f, 0.f, 0.4f, {.delay = 0.5f, .ease = Ease::Spring});
  EXPECT_EQ(button->transform().localScale(), Vec3(0, 0, 1));
  frames(29);
  EXPECT_EQ(button->transform().localScale(), Vec3(0, 0, 1));
  float peak = 0;
  for (int f = 0; f < 25; ++f) {
    frames(1);
    peak = std::max(peak, button->transform().localScale().x);
  }
  EXPECT_GT(peak, 1.1f) << "the spring overshoots";
  EXPECT_EQ(button->transform().localScale(), Vec3(1));
}

TEST_F(TweenWorld, LocalMovesAreRelativeToTheParent) {
  GameObject* parent = object("Parent");
  parent->transform().setPosition(Vec3(100, 0, 0));
  GameObject* cube = GameObject::create("Cube", parent);
  Tween::moveLocalTo(*cube, Vec3(0, 5, 0), 0.3f, {.ease = Ease::OutBack});
  frames(18);
  EXPECT_EQ(cube->transform().localPosition(), Vec3(0, 5, 0));
  EXPECT_TRUE(near(cube->transform().position(), Vec3(100, 5, 0)));

  Tween::moveLocalFrom(*cube, Vec3(0, -5, 0), 0.3f);
  EXPECT_EQ(cube->transform().localPosition(), Vec3(0, -5, 0));
  frames(18);
  EXPECT_EQ(cube->transform().localPosition(), Vec3(0, 5, 0));
}

// --- Rotation ------------------------------------------------------------------------------

TEST_F(TweenWorld, RotationsTurnEachAngleTheShortestWay) {
  GameObject* left = object("LeftDoor");
  GameObject* right = object("RightDoor");
  Tween::rotateTo(*left, Vec3(0, 140, 0), 1.f, {.ease = Ease::InOutSine});
  Tween::rotateTo(*right, Vec3(0, -140, 0), 1.f, {.ease = Ease::InOutSine});
  frames(30);
  EXPECT_NEAR(left->transform().localEulerAngles().y, 70.f, 0.05f);
  EXPECT_NEAR(right->transform().localEulerAngles().y, 290.f, 0.05f);  // -70
  frames(30);
  EXPECT_NEAR(left->transform().localEulerAngles().y, 140.f, 0.01f);
  EXPECT_NEAR(right->transform().localEulerAngles().y, 220.f, 0.01f);  // -140

  // From 350 to 10 degrees goes forward through 0, not back through 180.
  GameObject* o = object();
  o->transform().setLocalEulerAngles(Vec3(0, 350, 0));
  Tween::rotateTo(*o, Vec3(0, 10, 0), 0.5f);
  frames(15);
  const float mid = o->transform().localEulerAngles().y;
  EXPECT_TRUE(mid < 0.05f || mid > 359.95f) << mid;
  frames(15);
  EXPECT_NEAR(o->transform().localEulerAngles().y, 10.f, 0.01f);

  Tween::rotateFrom(*o, Vec3(0, 100, 0), 0.5f);
  EXPECT_NEAR(o->transform().localEulerAngles().y, 100.f, 0.01f);
  frames(30);
  EXPECT_NEAR(o->transform().localEulerAngles().y, 10.f, 0.01f);
}

// --- Scale axes ----------------------------------------------------------------------------

TEST_F(TweenWorld, ScalingOneAxisKeepsTheOthersEvenWhenTheyChangeMeanwhile) {
  GameObject* o = object();
  o->transform().setLocalScale(Vec3(1, 3, 2));
  Tween::scaleTo(*o, 5.f, std::nullopt, 0.5f);
  frames(15);
  EXPECT_TRUE(near(o->transform().localScale(), Vec3(3, 3, 2)));
  o->transform().setLocalScale(Vec3(3, 7, 2));
  frames(15);
  EXPECT_EQ(o->transform().localScale(), Vec3(5, 7, 2));

  Tween::scaleTo(*o, std::nullopt, 0.f, 0.25f);
  frames(15);
  EXPECT_EQ(o->transform().localScale(), Vec3(5, 0, 2));
}

TEST_F(TweenWorld, ScaleWithNoAxisStartsNothing) {
  GameObject* o = object();
  EXPECT_FALSE(Tween::scaleTo(*o, std::nullopt, std::nullopt, 1.f));
  EXPECT_EQ(Tween::count(), 0);
}

// --- The newer tween wins ------------------------------------------------------------------

using NewerWins = TweenWorld;

TEST_F(NewerWins, ARunningMoveIsCancelledByANewerMoveWithoutItsCompletion) {
  GameObject* o = object();
  Receiver* r = receiverOn(o);
  const sw::TweenId first = Tween::moveTo(*o, Vec3(10, 0, 0), 1.f, {.onComplete = "OnDone"});
  frames(30);
  const sw::TweenId second = Tween::moveLocalTo(*o, Vec3(0, 10, 0), 0.5f);
  frames(1);
  EXPECT_FALSE(Tween::isActive(first));
  EXPECT_TRUE(Tween::isActive(second));
  frames(60);
  EXPECT_EQ(o->transform().position(), Vec3(0, 10, 0));
  EXPECT_EQ(r->completions, 0);
}

TEST_F(NewerWins, AnExitWithoutDelayCancelsAnEntranceStillWaiting) {
  GameObject* o = object();
  o->transform().setLocalScale(Vec3(0));
  const sw::TweenId entrance = Tween::scaleTo(*o, 1.f, 1.f, 0.25f, {.delay = 0.5f});
  frames(10);
  Tween::scaleTo(*o, 0.f, 0.f, 0.1f);
  frames(1);
  EXPECT_FALSE(Tween::isActive(entrance));
  frames(120);
  EXPECT_EQ(o->transform().localScale(), Vec3(0, 0, 0));
}

TEST_F(NewerWins, ADelayedTweenTakesOverOnlyWhenItsDelayEnds) {
  GameObject* o = object();
  Receiver* r = receiverOn(o);
  // A chain by delays: grow to 2, then shrink back to 1 after 0.5 s.
  const sw::TweenId grow = Tween::scaleTo(*o, Vec3(2), 0.25f, {.onComplete = "OnDone"});
  const sw::TweenId shrink = Tween::scaleTo(*o, Vec3(1), 0.25f, {.delay = 0.5f});
  frames(15);
  EXPECT_EQ(o->transform().localScale(), Vec3(2));
  EXPECT_EQ(r->completions, 1);
  EXPECT_TRUE(Tween::isActive(shrink));
  frames(30);
  EXPECT_EQ(o->transform().localScale(), Vec3(1));
  EXPECT_FALSE(Tween::isActive(grow));

  // A delayed entrance queued during a running exit lets the exit run until the entrance begins.
  Tween::scaleTo(*o, Vec3(0), 0.5f);
  frames(6);
  Tween::scaleTo(*o, Vec3(3), 0.25f, {.delay = 0.2f});
  frames(11);
  EXPECT_LT(o->transform().localScale().x, 0.7f) << "the exit still ran";
  frames(30);
  EXPECT_EQ(o->transform().localScale(), Vec3(3));
}

TEST_F(NewerWins, ScaleTweensTakeOverPerAxis) {
  GameObject* o = object();
  Tween::scaleTo(*o, 4.f, std::nullopt, 0.5f);
  frames(5);
  Tween::scaleTo(*o, std::nullopt, 2.f, 0.25f);
  frames(30);
  EXPECT_EQ(o->transform().localScale(), Vec3(4, 2, 1));

  const sw::TweenId both = Tween::scaleTo(*o, Vec3(1), 0.5f);
  frames(5);
  Tween::scaleTo(*o, 8.f, std::nullopt, 0.25f);
  frames(1);
  EXPECT_TRUE(Tween::isActive(both)) << "still owns y and z";
  frames(30);
  EXPECT_EQ(o->transform().localScale(), Vec3(8, 1, 1));
}

TEST_F(NewerWins, ValueTweensConflictOnlyOnTheSameOperationName) {
  GameObject* o = object();
  Receiver* r = receiverOn(o);
  const sw::TweenId fadeIn = Tween::value(*o, 0.f, 1.f, 0.5f, {.onUpdate = "OnValue"});
  const sw::TweenId count = Tween::value(*o, 0.f, 9.f, 0.5f, {.onUpdate = "OnInt"});
  frames(10);
  const sw::TweenId fadeOut = Tween::value(*o, 0.5f, 0.f, 0.25f, {.onUpdate = "OnValue", .onComplete = "OnDone"});
  frames(1);
  EXPECT_FALSE(Tween::isActive(fadeIn));
  EXPECT_TRUE(Tween::isActive(count));
  EXPECT_TRUE(Tween::isActive(fadeOut));
  frames(30);
  EXPECT_EQ(r->values.back(), 0.f);
  EXPECT_EQ(r->ints.back(), 9);
  // Value tweens without a callback, and tweens of different kinds, never conflict.
  const sw::TweenId a = Tween::value(*o, 0.f, 1.f, 1.f);
  const sw::TweenId b = Tween::value(*o, 0.f, 1.f, 1.f);
  const sw::TweenId m = Tween::moveTo(*o, Vec3(1), 1.f);
  const sw::TweenId s = Tween::scaleTo(*o, Vec3(2), 1.f);
  const sw::TweenId t = Tween::rotateTo(*o, Vec3(0, 90, 0), 1.f);
  frames(2);
  for (sw::TweenId id : {a, b, m, s, t}) EXPECT_TRUE(Tween::isActive(id));
}

// --- Stopping and lifetime -----------------------------------------------------------------

TEST_F(TweenWorld, StopAllEndsEveryTweenOfTheObjectWithoutCallbacks) {
  GameObject* o = object();
  Receiver* r = receiverOn(o);
  GameObject* other = object("Other");
  Tween::moveTo(*o, Vec3(10, 0, 0), 1.f, {.onComplete = "OnDone"});
  Tween::scaleTo(*o, Vec3(2), 1.f, {.delay = 0.5f});
  Tween::value(*o, 0.f, 1.f, 1.f, {.onUpdate = "OnValue", .onComplete = "OnDone"});
  Tween::moveTo(*other, Vec3(0, 1, 0), 0.5f);
  frames(10);
  EXPECT_TRUE(Tween::isTweening(*o));
  EXPECT_EQ(Tween::count(), 4);

  Tween::stopAll(*o);
  EXPECT_FALSE(Tween::isTweening(*o));
  EXPECT_EQ(Tween::count(), 1);
  const Vec3 at = o->transform().position();
  const std::size_t sent = r->values.size();
  frames(90);
  EXPECT_EQ(o->transform().position(), at);
  EXPECT_EQ(o->transform().localScale(), Vec3(1));
  EXPECT_EQ(r->values.size(), sent);
  EXPECT_EQ(r->completions, 0);
  EXPECT_EQ(other->transform().position(), Vec3(0, 1, 0));
}

TEST_F(TweenWorld, StopAllFromInsideACallbackEndsTheTweenAtOnce) {
  GameObject* o = object();
  Receiver* r = receiverOn(o);
  Tween::value(*o, 0.f, 1.f, 0.5f, {.onUpdate = "StopMine", .onComplete = "OnDone"});
  Tween::moveTo(*o, Vec3(5), 0.5f);
  frames(40);
  EXPECT_EQ(r->values.size(), 1u);
  EXPECT_EQ(r->completions, 0);
  EXPECT_EQ(Tween::count(), 0);
}

TEST_F(TweenWorld, StopEndsOneTweenAndOldIdsNeverNameANewTween) {
  GameObject* o = object();
  const sw::TweenId a = Tween::moveTo(*o, Vec3(1), 0.1f);
  frames(10);
  EXPECT_FALSE(Tween::isActive(a));
  const sw::TweenId b = Tween::scaleTo(*o, Vec3(2), 1.f);  // may reuse a's slot
  Tween::stop(a);
  EXPECT_TRUE(Tween::isActive(b));
  EXPECT_NE(a, b);
  Tween::stop(b);
  EXPECT_FALSE(Tween::isActive(b));
  EXPECT_FALSE(Tween::isActive(sw::TweenId{}));
}

// Receives callbacks on an object that is destroyed while the tween runs: counts in a static so
// the test never reads the freed component.
class Counter : public sw::Component {
 public:
  Counter() = default;
  static inline int calls = 0;
  void Count(float) { ++calls; }
  void Done() { calls += 1000; }
  static void describe(sw::TypeBuilder<Counter>& t) {
    t.op("Count", &Counter::Count);
    t.op("Done", &Counter::Done);
  }
};

class Lifetime : public TweenWorld {
 protected:
  Lifetime() {
    static const bool once = (sw::registry().add<Counter>("TweenTestCounter"), true);
    (void)once;
    Counter::calls = 0;
  }
};

TEST_F(Lifetime, ADestroyedOwnerEndsItsTweensSilently) {
  GameObject* owner = object("Owner");
  GameObject* target = object("Target");
  target->addComponent<Counter>();
  Tween::value(*owner, 0.f, 1.f, 1.f, {.onUpdate = "Count", .onComplete = "Done", .callbackTarget = target});
  Tween::moveTo(*owner, Vec3(9), 1.f);
  frames(10);
  sw::Component::destroy(owner);  // carried out at the end of the next frame
  frames(1);
  EXPECT_EQ(Counter::calls, 11);
  frames(60);
  EXPECT_EQ(Counter::calls, 11);
  EXPECT_EQ(Tween::count(), 0);
}

TEST_F(Lifetime, AValueTweenWithoutCallbacksIsGoneWithItsOwner) {
  GameObject* owner = object("Owner");
  GameObject* other = object("Other");
  const sw::TweenId id = Tween::value(*owner, 0.f, 1.f, 10.f, {.loop = LoopMode::PingPong});
  const sw::TweenId kept = Tween::value(*other, 0.f, 1.f, 10.f);
  frames(3);
  sw::Component::destroy(owner);
  frames(1);
  EXPECT_FALSE(Tween::isActive(id));
  EXPECT_TRUE(Tween::isActive(kept));
  EXPECT_EQ(Tween::count(), 1);
  frames(40);  // its record is swept meanwhile
  EXPECT_FALSE(Tween::isActive(id));
  EXPECT_EQ(Tween::count(), 1);
  EXPECT_EQ(tweens.records(), 1u);
  EXPECT_EQ(tweens.currentValue(id), std::nullopt);
  ASSERT_TRUE(tweens.currentValue(kept).has_value());
  EXPECT_NEAR(tweens.currentValue(kept)->x, 44 / 600.f, 1e-4f);
}

TEST_F(Lifetime, ADestroyedCallbackTargetEndsTheTweenSilently) {
  GameObject* owner = object("Owner");
  GameObject* target = object("Target");
  target->addComponent<Counter>();
  Tween::value(*owner, 0.f, 1.f, 1.f, {.onUpdate = "Count", .onComplete = "Done", .callbackTarget = target});
  frames(10);
  sw::Component::destroy(target);
  frames(60);
  EXPECT_EQ(Counter::calls, 11);
  EXPECT_EQ(Tween::count(), 0);
  EXPECT_FALSE(Tween::isTweening(*owner));
}

TEST_F(Lifetime, ADestroyedComponentStopsReceivingWhileTheOthersGoOn) {
  GameObject* target = object("Target");
  Counter* counter = target->addComponent<Counter>();
  Receiver* r = receiverOn(target);
  Tween::value(*target, 0.f, 1.f, 0.5f, {.onUpdate = "Count"});
  Tween::value(*target, 0.f, 1.f, 0.5f, {.onUpdate = "OnValue", .onComplete = "OnDone"});
  frames(10);
  sw::Component::destroy(counter);
  frames(30);
  EXPECT_EQ(Counter::calls, 11);
  EXPECT_EQ(r->values.size(), 30u);
  EXPECT_EQ(r->completions, 1);
}

TEST_F(Lifetime, TweensStartedFromANewObjectInAReusedSlotAreItsOwn) {
  GameObject* first = object("First");
  Tween::moveTo(*first, Vec3(1), 1.f);
  sw::Component::destroy(first);
  frames(1);  // destroyed at the end of this frame; its tween dies with it next frame
  GameObject* second = object("Second");
  EXPECT_FALSE(Tween::isTweening(*second));
  const sw::TweenId id = Tween::scaleTo(*second, Vec3(2), 0.25f);
  frames(20);
  EXPECT_FALSE(Tween::isActive(id));
  EXPECT_EQ(second->transform().localScale(), Vec3(2));
  EXPECT_EQ(Tween::count(), 0);
}

// Linear value tweens without callbacks that follow each other are stepped four at a time; each
// must hold what the same tween sends when it has a callback, through its pass ends too.
TEST_F(TweenWorld, LinearValueTweensInARowHoldWhatTheirCallbacksWouldHaveSent) {
  for (const LoopMode loop : {LoopMode::None, LoopMode::Loop, LoopMode::PingPong}) {
    SCOPED_TRACE(static_cast<int>(loop));
    constexpr int kQuiet = 11;  // four, four and three
    GameObject* o = object();
    std::vector<sw::TweenId> quiet;
    std::vector<Receiver*> receivers;
    // Durations that end their passes on different frames.
    auto seconds = [](int k) { return 0.3f + 0.07f * float(k); };
    for (int k = 0; k < kQuiet; ++k)
      quiet.push_back(Tween::value(*o, -float(k), 3.f * float(k) + 1, seconds(k), {.loop = loop}));
    for (int k = 0; k < kQuiet; ++k) {
      receivers.push_back(receiverOn(object()));
      Tween::value(*receivers.back()->gameObject(), -float(k), 3.f * float(k) + 1, seconds(k),
                   {.loop = loop, .onUpdate = "OnValue"});
    }
    for (int f = 1; f <= 50; ++f) {
      frames(1);
      for (int k = 0; k < kQuiet; ++k) {
        const std::optional<Vec3> held = tweens.currentValue(quiet[k]);
        if (!held) {
          ASSERT_EQ(loop, LoopMode::None) << "tween " << k << " ended at frame " << f;
          continue;
        }
        ASSERT_EQ(held->x, receivers[k]->values.back()) << "tween " << k << ", frame " << f;
      }
    }
    sw::Component::destroy(o);
    for (Receiver* r : receivers) sw::Component::destroy(r->gameObject());
    frames(1);
  }
}

// --- Many tweens ---------------------------------------------------------------------------

// A value tween without callbacks takes a shorter step than one with them; the two must hold
// the same values in every component, through pass ends, on either way of a PingPong.
TEST_F(TweenWorld, AValueTweenWithoutCallbacksHoldsWhatItsCallbacksWouldHaveSent) {
  struct Case {
    const char* name;
    Vec3 from, to;
    int components;
    Ease ease;
    LoopMode loop;
  };
  const Case cases[] = {
      {"one component, linear, PingPong", Vec3(-2, 0, 0), Vec3(5, 0, 0), 1, Ease::Linear, LoopMode::PingPong},
      {"two components, bounce, Loop", Vec3(1, -3, 0), Vec3(4, 9, 0), 2, Ease::OutBounce, LoopMode::Loop},
      {"three components, back, PingPong", Vec3(1, 2, 3), Vec3(-4, 8, 30), 3, Ease::InOutBack, LoopMode::PingPong},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* o = object();
    Receiver* r = receiverOn(o);
    const sw::TweenParams plain{.ease = c.ease, .loop = c.loop};
    sw::TweenParams sending = plain;
    sending.onUpdate = c.components == 1 ? "OnValue" : "OnVector";
    sw::TweenId quiet;
    if (c.components == 1) {
      quiet = Tween::value(*o, c.from.x, c.to.x, 0.7f, plain);
      Tween::value(*o, c.from.x, c.to.x, 0.7f, sending);
    } else if (c.components == 2) {
      quiet = Tween::value(*o, Vec2(c.from), Vec2(c.to), 0.7f, plain);
      Tween::value(*o, Vec2(c.from), Vec2(c.to), 0.7f, sending);
    } else {
      quiet = Tween::value(*o, c.from, c.to, 0.7f, plain);
      Tween::value(*o, c.from, c.to, 0.7f, sending);
    }
    for (int f = 1; f <= 100; ++f) {
      frames(1);
      const std::optional<Vec3> held = tweens.currentValue(quiet);
      ASSERT_TRUE(held.has_value()) << "frame " << f;
      const Vec3 sent = c.components == 1 ? Vec3(r->values.back(), 0, 0) : r->vectors.back();
      ASSERT_EQ(*held, sent) << "frame " << f;
    }
    sw::Component::destroy(o);
    frames(1);
  }
}


TEST_F(TweenWorld, ManyTweensEachEndOnTimeWhileOthersStopAndStart) {
  constexpr int kObjects = 60;
  std::vector<GameObject*> objects;
  std::vector<Receiver*> receivers;
  for (int i = 0; i < kObjects; ++i) {
    objects.push_back(object("Element"));
    receivers.push_back(receiverOn(objects.back()));
    // Durations of 1 to 7 tenths of a second: 6 to 42 frames.
    Tween::value(*objects[i], 0.f, float(i), 0.1f * (i % 7 + 1), {.onUpdate = "OnValue", .onComplete = "OnDone"});
  }
  frames(3);
  for (int i = 0; i < kObjects; i += 5) Tween::stopAll(*objects[i]);
  // Tweens started while others end keep their own timing.
  for (int i = 0; i < kObjects; i += 3) Tween::moveTo(*objects[i], Vec3(float(i), 0, 0), 0.2f);
  frames(45);
  for (int i = 0; i < kObjects; ++i) {
    SCOPED_TRACE(i);
    if (i % 5 == 0) {  // stopped on frame 3
      EXPECT_EQ(receivers[i]->completions, 0);
      EXPECT_EQ(receivers[i]->values.size(), 3u);
    } else {
      EXPECT_EQ(receivers[i]->completions, 1);
      EXPECT_EQ(receivers[i]->values.size(), static_cast<std::size_t>(6 * (i % 7 + 1)));
      EXPECT_EQ(receivers[i]->values.back(), float(i));
    }
    if (i % 3 == 0) {
      EXPECT_EQ(objects[i]->transform().position(), Vec3(float(i), 0, 0));
    }
  }
  EXPECT_EQ(Tween::count(), 0);
}

}  // namespace
}  // namespace tween_test
