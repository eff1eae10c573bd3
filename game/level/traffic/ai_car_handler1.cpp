#include "level/traffic/ai_car_handler1.h"

#include "level/traffic/waypoint_loop.h"

void AICarHandler1::update() {
  // Headings of legs 1 to 4 (Euler degrees): the car model faces +z.
  static const std::array<sw::Quat, 4> headings = {sw::math::fromEuler({0, -90, 0}), sw::math::fromEuler({0, 0, 0}),
                                                   sw::math::fromEuler({0, 90, 0}), sw::math::fromEuler({0, 180, 0})};
  traffic::driveLoop(
      *gameObject(), {TargetObject1.get(), TargetObject2.get(), TargetObject3.get(), TargetObject4.get()},
      {&_IsBoolTargetObject1, &_IsBoolTargetObject2, &_IsBoolTargetObject3, &_isBoolTargetObject4}, headings, warned_);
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
