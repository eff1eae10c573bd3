/*
 * Drives its object around four targets through the shared traffic loop and forecasts where that
 * loop will take it. Targets, leg flags and headings are matched by position, so their order must
 * stay the same in both calls.
 */
#include "level/traffic/ai_car_handler1.h"

#include "level/traffic/waypoint_loop.h"

#include <algorithm>

#include "platform/time.h"

namespace {
// Headings of legs 1 to 4 (Euler degrees): the car model faces +z.
const std::array<sw::Quat, 4>& headings() {
  // Built once and reused. A yaw of -90 turns +z to -x, so the legs face -x, +z, +x and -z.
  static const std::array<sw::Quat, 4> h = {sw::math::fromEuler({0, -90, 0}), sw::math::fromEuler({0, 0, 0}),
                                            sw::math::fromEuler({0, 90, 0}), sw::math::fromEuler({0, 180, 0})};
  return h;
}
}  // namespace

void AICarHandler1::update() {
  // The flags go in by address so the loop can change them; the forecast passes their values
  // instead.
  traffic::driveLoop(
      *gameObject(), {TargetObject1.get(), TargetObject2.get(), TargetObject3.get(), TargetObject4.get()},
      {&_IsBoolTargetObject1, &_IsBoolTargetObject2, &_IsBoolTargetObject3, &_isBoolTargetObject4}, headings(),
      warned_);
}

sw::Pose AICarHandler1::forecastPose(std::size_t i, double t) const {
  if (i != 0) return {};
  // A past time counts as now: at game time 10, t = 8 gives 0 and t = 12.5 gives 2.5 seconds.
  const float ahead = static_cast<float>(std::max(0.0, t - static_cast<double>(sw::Time::time())));
  // The last argument is the latest real frame length, or 1/60 s when that is not above zero.
  return traffic::forecastLoop(
      *gameObject(), {TargetObject1.get(), TargetObject2.get(), TargetObject3.get(), TargetObject4.get()},
      {_IsBoolTargetObject1, _IsBoolTargetObject2, _IsBoolTargetObject3, _isBoolTargetObject4}, headings(), ahead,
      sw::Time::unscaledDeltaTime() > 0 ? sw::Time::unscaledDeltaTime() : 1.0f / 60);
}

void AICarHandler1::describe(sw::TypeBuilder<AICarHandler1>& t) {
  t.field("TargetObject1", &AICarHandler1::TargetObject1);
  t.field("TargetObject2", &AICarHandler1::TargetObject2);
  t.field("TargetObject3", &AICarHandler1::TargetObject3);
  t.field("TargetObject4", &AICarHandler1::TargetObject4);
  t.field("_IsBoolTargetObject1", &AICarHandler1::_IsBoolTargetObject1);
  t.field("_IsBoolTargetObject2", &AICarHandler1::_IsBoolTargetObject2);
  t.field("_IsBoolTargetObject3", &AICarHandler1::_IsBoolTargetObject3);
  t.field("_isBoolTargetObject4", &AICarHandler1::_isBoolTargetObject4);
}
