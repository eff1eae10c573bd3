// The game-facing sw::Tween functions: each builds a TweenSpec and hands it to the tween system.
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/tween.h"
#include "runtime/tween/easing.h"
#include "runtime/tween/tween_system.h"

namespace sw::Tween {
namespace {

using rt::TweenKind;
using rt::TweenSpec;
using rt::TweenSystem;

// Every starting function ends up here. Without a tween system the caller gets a default TweenId
// and a warning naming the object, and nothing is changed on the object.
TweenId run(GameObject& owner, const TweenSpec& def, const TweenParams& p) {
  TweenSystem* system = TweenSystem::instance();
  if (!system) {
    log::warning("tween on '{}' not started: no tween system is running", owner.name());
    return {};
  }
  return system->start(owner, def, p);
}

// A value tween has no property of the object to take its start from, so `from` comes from the
// caller and fromGiven says so.
TweenSpec valueSpec(TweenKind kind, Vec3 from, Vec3 to, float seconds) {
  TweenSpec s;
  s.kind = kind;
  s.from = from;
  s.to = to;
  s.fromGiven = true;
  s.seconds = seconds;
  return s;
}

// Sets no start and leaves fromGiven at its default, since only the target is known here. `axes`
// is a bit mask: 1 for x, 2 for y, 4 for z, so 7 means all three.
TweenSpec toSpec(TweenKind kind, Vec3 target, float seconds, std::uint8_t axes = 7) {
  TweenSpec s;
  s.kind = kind;
  s.to = target;
  s.axes = axes;
  s.seconds = seconds;
  return s;
}

// A From tween goes from `start` to the value the object has now, and shows `start` at once.
TweenSpec fromSpec(TweenKind kind, Vec3 start, Vec3 now, float seconds, std::uint8_t axes = 7) {
  TweenSpec s;
  s.kind = kind;
  s.from = now;
  // Only the named axes take the start value; on the others from equals to, so they stand still.
  // With now (1, 2, 3), start (0, 0, 0) and axes 2, the tween goes from (1, 0, 3) to (1, 2, 3).
  for (int a = 0; a < 3; ++a)
    if (axes & (1 << a)) s.from[a] = start[a];
  s.to = now;
  s.axes = axes;
  s.fromGiven = true;
  s.applyFrom = true;
  s.seconds = seconds;
  return s;
}

std::uint8_t axesOf(const GameObject& object, std::optional<float> x, std::optional<float> y) {
  // x alone gives 1, y alone 2, both 3; z cannot be named this way. 0 tells the caller to return
  // without starting, after the warning here.
  std::uint8_t axes = (x ? 1 : 0) | (y ? 2 : 0);
  if (axes == 0) log::warning("scale tween on '{}' names no axis; not started", object.name());
  return axes;
}

}  // namespace

// All three forms travel as Vec3; the unused components are 0 and the kind tells how many count.
TweenId value(GameObject& owner, float from, float to, float seconds, const TweenParams& p) {
  return run(owner, valueSpec(TweenKind::Value1, Vec3(from, 0, 0), Vec3(to, 0, 0), seconds), p);
}
TweenId value(GameObject& owner, Vec2 from, Vec2 to, float seconds, const TweenParams& p) {
  return run(owner, valueSpec(TweenKind::Value2, Vec3(from, 0), Vec3(to, 0), seconds), p);
}
TweenId value(GameObject& owner, Vec3 from, Vec3 to, float seconds, const TweenParams& p) {
  return run(owner, valueSpec(TweenKind::Value3, from, to, seconds), p);
}

TweenId moveTo(GameObject& object, Vec3 target, float seconds, const TweenParams& p) {
  return run(object, toSpec(TweenKind::Position, target, seconds), p);
}
TweenId moveFrom(GameObject& object, Vec3 start, float seconds, const TweenParams& p) {
  // The end is the world position read now, before the tween shows its start. If another tween is
  // moving the object at this moment, the place it has reached becomes the end.
  return run(object, fromSpec(TweenKind::Position, start, object.transform().position(), seconds), p);
}
TweenId moveLocalTo(GameObject& object, Vec3 target, float seconds, const TweenParams& p) {
  return run(object, toSpec(TweenKind::LocalPosition, target, seconds), p);
}
TweenId moveLocalFrom(GameObject& object, Vec3 start, float seconds, const TweenParams& p) {
  return run(object, fromSpec(TweenKind::LocalPosition, start, object.transform().localPosition(), seconds), p);
}

TweenId scaleTo(GameObject& object, Vec3 target, float seconds, const TweenParams& p) {
  return run(object, toSpec(TweenKind::Scale, target, seconds), p);
}
TweenId scaleTo(GameObject& object, std::optional<float> x, std::optional<float> y, float seconds,
                const TweenParams& p) {
  const std::uint8_t axes = axesOf(object, x, y);
  if (axes == 0) return {};
  // The zeros of unnamed axes are fillers, not targets: x = 2 without y gives (2, 0, 0) with axes
  // 1, and only the mask tells that y and z are not meant to shrink to 0.
  return run(object, toSpec(TweenKind::Scale, Vec3(x.value_or(0), y.value_or(0), 0), seconds, axes), p);
}
TweenId scaleFrom(GameObject& object, Vec3 start, float seconds, const TweenParams& p) {
  return run(object, fromSpec(TweenKind::Scale, start, object.transform().localScale(), seconds), p);
}
TweenId scaleFrom(GameObject& object, std::optional<float> x, std::optional<float> y, float seconds,
                  const TweenParams& p) {
  const std::uint8_t axes = axesOf(object, x, y);
  if (axes == 0) return {};
  // Here the fillers never reach the spec, because fromSpec copies only the named axes from the
  // start and takes the rest from the current scale.
  return run(object,
             fromSpec(TweenKind::Scale, Vec3(x.value_or(0), y.value_or(0), 0), object.transform().localScale(),
                      seconds, axes),
             p);
}

TweenId rotateTo(GameObject& object, Vec3 localEulerDegrees, float seconds, const TweenParams& p) {
  return run(object, toSpec(TweenKind::Rotation, localEulerDegrees, seconds), p);
}
TweenId rotateFrom(GameObject& object, Vec3 localEulerDegrees, float seconds, const TweenParams& p) {
  // The end is the set of angles localEulerAngles() reports at this moment, in the same local
  // space as the start.
  return run(object, fromSpec(TweenKind::Rotation, localEulerDegrees, object.transform().localEulerAngles(), seconds),
             p);
}

// Without a system there is nothing to stop, so the stop calls do nothing and, unlike run, log
// nothing; the queries below answer false or 0.
void stop(TweenId id) {
  if (TweenSystem* s = TweenSystem::instance()) s->stop(id);
}
void stopAll(GameObject& object) {
  if (TweenSystem* s = TweenSystem::instance()) s->stopAll(object);
}
bool isActive(TweenId id) {
  TweenSystem* s = TweenSystem::instance();
  return s && s->isActive(id);
}
bool isTweening(const GameObject& object) {
  TweenSystem* s = TweenSystem::instance();
  return s && s->isTweening(object);
}
int count() {
  TweenSystem* s = TweenSystem::instance();
  return s ? s->count() : 0;
}

// The enum's number is the curve index in easing.h, so reordering Ease would silently change
// curves. t outside [0, 1] is clamped; index 0 at t = 0.5 gives 0.25.
float evaluate(Ease e, float t) { return rt::ease(static_cast<int>(e), t); }

}  // namespace sw::Tween
