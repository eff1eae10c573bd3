/*
 * Connects the calls that game code makes on behaviours and on Time to whichever World is current
 * at that moment. Delayed calls, routines and delayed destroys go to that world's scheduler
 * together with the world's time at the call, from which the delay counts. With no current world,
 * requests are dropped and the Time getters return fixed values.
 */
#include "platform/behaviour.h"

#include "platform/log.h"
#include "runtime/core/scheduler.h"
#include "runtime/core/world.h"

namespace sw {

namespace {
// Callers run this before they test for a world, so a misspelt operation is logged even when there
// is nothing to schedule it in.
const OpInfo* resolveOp(const Behaviour& b, std::string_view operation) {
  const TypeInfo* t = b.typeInfo();
  const OpInfo* op = t ? t->op(operation) : nullptr;
  if (!op)
    log::warning("delayed call: {} has no operation '{}'", t ? t->name : std::string("an unregistered type"),
                 operation);
  return op;
}
}  // namespace

void Behaviour::invoke(std::string_view operation, float delaySeconds) {
  invoke(operation, delaySeconds, Arg{});
}

void Behaviour::invoke(std::string_view operation, float delaySeconds, const Arg& arg) {
  rt::World* w = rt::World::current();
  const OpInfo* op = resolveOp(*this, operation);
  if (!w || !op) return;
  // A one-shot call passes -1 where invokeRepeating passes its interval.
  w->scheduler().schedule(*this, *op, w->timePrecise(), delaySeconds, -1, &arg);
}

void Behaviour::invokeRepeating(std::string_view operation, float delaySeconds, float repeatSeconds) {
  rt::World* w = rt::World::current();
  const OpInfo* op = resolveOp(*this, operation);
  if (!w || !op) return;
  w->scheduler().schedule(*this, *op, w->timePrecise(), delaySeconds, repeatSeconds, nullptr);
}

// Unlike invoke, this does not check the name against the type, so an unknown operation brings no
// warning from here.
void Behaviour::cancelInvoke(std::string_view operation) {
  if (auto* w = rt::World::current()) w->scheduler().cancel(*this, operation);
}
void Behaviour::cancelInvoke() { cancelInvoke(""); }

bool Behaviour::isInvoking(std::string_view operation) const {
  auto* w = rt::World::current();
  return w && w->scheduler().pending(*this, operation);
}
bool Behaviour::isInvoking() const { return isInvoking(""); }

void Behaviour::startRoutine(Routine routine) {
  rt::World* w = rt::World::current();
  if (!w) return;
  // A behaviour that is inactive or has no object is refused, not queued: the routine is dropped
  // and does not start when the object becomes active later.
  if (!gameObject() || !gameObject()->activeInHierarchy()) {
    log::warning("routine not started: '{}' is inactive", gameObject() ? gameObject()->name() : "");
    return;
  }
  w->scheduler().startRoutine(*this, std::move(routine), w->timePrecise(), w->unscaledTimePrecise(),
                              w->frameCount());
}

void Behaviour::stopAllRoutines() {
  if (auto* w = rt::World::current()) w->scheduler().stopRoutines(*this);
}

void Component::destroy(GameObject* o, float delaySeconds) {
  rt::World* w = rt::World::current();
  if (!o || !w) return;
  // Zero and negative delays take the overload without a delay and skip scheduleDestroy.
  if (delaySeconds <= 0) return destroy(o);
  w->scheduler().scheduleDestroy(*o, w->timePrecise(), delaySeconds);
}

namespace Time {
namespace {
rt::World* w() { return rt::World::current(); }
}  // namespace
float deltaTime() { return w() ? w()->deltaTime() : 0; }
float unscaledDeltaTime() { return w() ? w()->unscaledDeltaTime() : 0; }
float fixedDeltaTime() { return rt::World::kFixedStep; }
float time() { return w() ? w()->time() : 0; }
float unscaledTime() { return w() ? w()->unscaledTime() : 0; }
// Without a world the scale is 1, normal speed, while the elapsed times above are 0.
float timeScale() { return w() ? w()->timeScale() : 1; }
void setTimeScale(float s) {
  if (w()) w()->setTimeScale(s);
}
long frameCount() { return w() ? w()->frameCount() : 0; }
}  // namespace Time

}  // namespace sw
