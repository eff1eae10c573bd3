#pragma once
// Tweens: animations of a number, a 2D or 3D vector, a position, a scale or a rotation
// over a time, after a delay, along an easing curve, with an optional loop mode and
// callbacks named by operation.
//
//   sw::Tween::scaleTo(*button, 1.f, 1.f, 0.25f, {.delay = 0.5f, .ease = sw::Ease::Spring});
//   sw::Tween::value(*label, 0.f, 800.f, 0.5f,
//                    {.delay = 0.15f, .onUpdate = "UpdateLevelSuccessScore", .callbackTarget = ui});
//
// Rules (the runtime implements them; tests hold it to them):
// - Time. Tweens advance on scaled game time once per frame, after update and the due delayed
//   calls and routines: a time scale of 0 holds them. A tween started during a frame's update
//   advances by that frame's time in the same frame; one started by a tween callback starts
//   advancing next frame.
// - Delay. A tween waits `delay` seconds, then begins. A "To" tween reads its start value when
//   it begins; a "From" tween puts the object at the given start value at once (so it stays
//   there during the delay) and goes to the value the object had when the tween was started.
// - Duration 0 (or less) completes in the first step after the delay, even at time scale 0: the
//   final value, its value callback, then the completion callback. It ignores the loop mode.
//   A delay or duration that is not a finite number counts as 0 (a duration is also logged).
// - Loop modes. Loop restarts from the start value after each pass; PingPong goes to the end value
//   and back to the start (one cycle = there and back), retracing the same curve. With
//   loopCount <= 0 they repeat until stopped and never complete; with loopCount = n they stop
//   after n cycles (Loop at the end value, PingPong at the start value) and complete.
// - Callbacks. onUpdate is called with each new value (a number as a float argument, a 2D vector
//   as a 3D vector with z = 0, positions, scales and rotations as their full vector), onComplete
//   once, with no argument, after the last value callback. Both go to every component of
//   `callbackTarget` (default: the owner) that has the named operation when the tween starts;
//   a name that no component has is logged and ignored, and so is an operation whose argument
//   cannot take the value (a string; a vector for a number tween, or a number for a vector).
//   Operations taking an int receive the value truncated towards zero; operations taking nothing
//   are called without it. Callbacks reach the components whether or not the object is active:
//   tweens keep running on inactive objects. Main thread only, like everything in the scene.
// - Lifetime. A destroyed owner or callback target ends its tweens silently, without callbacks;
//   a destroyed component simply stops receiving them. stop and stopAll end tweens without
//   callbacks.
// - Conflicts. Two tweens of the same kind on one object: the newer (started later) wins. Kinds
//   are position (world and local alike), scale, rotation, and value tweens with the same
//   onUpdate name and callback target. The newer takes over when it first writes: when its delay
//   ends (a From tween: at once, since it writes its start value then). It cancels every older
//   tween of its kind on the object, waiting or running, without callbacks. Scale tweens take
//   over per axis: an older tween keeps the axes the newer one does not touch.
// - Rotations are local Euler angles in degrees; each angle turns the shortest way round (at
//   most 180 degrees) from its value when the tween begins.
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/enum_names.h"
#include "platform/math.h"

namespace sw {

class GameObject;

// Easing curves by their stored index (scene fields hold these numbers).
enum class Ease : int {
  InQuad = 0, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InSine, OutSine, InOutSine,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  Linear = 21,
  Spring = 22,       // overshoots the end value and settles on it
  InBounce = 23, OutBounce, InOutBounce,
  InBack = 26, OutBack, InOutBack,
  InElastic = 29, OutElastic, InOutElastic,
  Punch = 32,        // a decaying shake towards the end value that returns to the start value
};
inline constexpr int kEaseCount = 33;
inline constexpr EnumName<Ease> kEaseNames[] = {
    {"InQuad", Ease::InQuad},       {"OutQuad", Ease::OutQuad},       {"InOutQuad", Ease::InOutQuad},
    {"InCubic", Ease::InCubic},     {"OutCubic", Ease::OutCubic},     {"InOutCubic", Ease::InOutCubic},
    {"InQuart", Ease::InQuart},     {"OutQuart", Ease::OutQuart},     {"InOutQuart", Ease::InOutQuart},
    {"InQuint", Ease::InQuint},     {"OutQuint", Ease::OutQuint},     {"InOutQuint", Ease::InOutQuint},
    {"InSine", Ease::InSine},       {"OutSine", Ease::OutSine},       {"InOutSine", Ease::InOutSine},
    {"InExpo", Ease::InExpo},       {"OutExpo", Ease::OutExpo},       {"InOutExpo", Ease::InOutExpo},
    {"InCirc", Ease::InCirc},       {"OutCirc", Ease::OutCirc},       {"InOutCirc", Ease::InOutCirc},
    {"Linear", Ease::Linear},       {"Spring", Ease::Spring},
    {"InBounce", Ease::InBounce},   {"OutBounce", Ease::OutBounce},   {"InOutBounce", Ease::InOutBounce},
    {"InBack", Ease::InBack},       {"OutBack", Ease::OutBack},       {"InOutBack", Ease::InOutBack},
    {"InElastic", Ease::InElastic}, {"OutElastic", Ease::OutElastic}, {"InOutElastic", Ease::InOutElastic},
    {"Punch", Ease::Punch},
};

// Loop modes by their stored index.
enum class LoopMode : int { None = 0, Loop = 1, PingPong = 2 };
inline constexpr EnumName<LoopMode> kLoopModeNames[] = {
    {"None", LoopMode::None}, {"Loop", LoopMode::Loop}, {"PingPong", LoopMode::PingPong}};

struct TweenParams {
  float delay = 0;                   // seconds of game time before the tween begins
  Ease ease = Ease::Linear;          // out-of-range values are logged and run as Linear
  LoopMode loop = LoopMode::None;
  int loopCount = -1;                // cycles for Loop and PingPong; <= 0 repeats until stopped
  std::string_view onUpdate;         // operation called with each value (empty: none)
  std::string_view onComplete;       // operation called once at the end (empty: none)
  GameObject* callbackTarget = nullptr;  // receives the callbacks; null: the owner
};

// Names one started tween. Default-constructed (or returned by a failed start): no tween.
struct TweenId {
  std::uint32_t slot = 0;
  std::uint32_t generation = 0;  // 0 never names a tween
  explicit operator bool() const { return generation != 0; }
  friend bool operator==(const TweenId&, const TweenId&) = default;
};

namespace Tween {

// Value tweens: the value goes only to the onUpdate callback. The owner bounds the tween's
// life and is what stopAll and isTweening look at.
TweenId value(GameObject& owner, float from, float to, float seconds, const TweenParams& p = {});
TweenId value(GameObject& owner, Vec2 from, Vec2 to, float seconds, const TweenParams& p = {});
TweenId value(GameObject& owner, Vec3 from, Vec3 to, float seconds, const TweenParams& p = {});

// Position in world space, or local (relative to the parent).
TweenId moveTo(GameObject& object, Vec3 target, float seconds, const TweenParams& p = {});
TweenId moveFrom(GameObject& object, Vec3 start, float seconds, const TweenParams& p = {});
TweenId moveLocalTo(GameObject& object, Vec3 target, float seconds, const TweenParams& p = {});
TweenId moveLocalFrom(GameObject& object, Vec3 start, float seconds, const TweenParams& p = {});

// Local scale. The x/y forms leave every axis not given (and z) as it is at each step.
TweenId scaleTo(GameObject& object, Vec3 target, float seconds, const TweenParams& p = {});
TweenId scaleTo(GameObject& object, std::optional<float> x, std::optional<float> y, float seconds,
                const TweenParams& p = {});
TweenId scaleFrom(GameObject& object, Vec3 start, float seconds, const TweenParams& p = {});
TweenId scaleFrom(GameObject& object, std::optional<float> x, std::optional<float> y, float seconds,
                  const TweenParams& p = {});

// Local rotation as Euler angles in degrees.
TweenId rotateTo(GameObject& object, Vec3 localEulerDegrees, float seconds, const TweenParams& p = {});
TweenId rotateFrom(GameObject& object, Vec3 localEulerDegrees, float seconds, const TweenParams& p = {});

// Ends one tween, or every tween the object owns, without callbacks.
void stop(TweenId id);
void stopAll(GameObject& object);
// True while the tween waits for its delay or runs.
bool isActive(TweenId id);
// True while the object owns a tween that waits or runs.
bool isTweening(const GameObject& object);
// Tweens waiting or running.
int count();

// The easing curve at t in [0, 1] (clamped): 0 at t = 0, 1 at t = 1 (Punch: 0 at both ends).
float evaluate(Ease ease, float t);

}  // namespace Tween
}  // namespace sw
