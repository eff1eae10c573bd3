/*
 * Waits for a collider whose object passes the player tag test, then moves SourceObj in a straight
 * line to DestinationObj frame by frame. _IsMove links the trigger to the movement, and nothing
 * here clears it. The forecast applies the same speed and target to the current pose, so the two
 * must change together.
 */
#include "level/traffic/ai_car_move_horizontally.h"

#include <algorithm>

#include "level/hazards/spin.h"
#include "level/traffic/waypoint_loop.h"

void AICarMoveHorizontally::onTriggerEnter(sw::Collider& other) {
  if (hazards::tagContainsPlayer(*other.gameObject())) _IsMove = true;
}

void AICarMoveHorizontally::update() {
  if (!_IsMove || !SourceObj || !DestinationObj) return;
  sw::Transform& car = SourceObj->transform();
  car.setPosition(sw::math::moveTowards(car.position(), DestinationObj->transform().position(),
                                        traffic::kTrafficSpeed * sw::Time::deltaTime()));
}

sw::Pose AICarMoveHorizontally::forecastPose(std::size_t i, double t) const {
  if (i != 0 || !SourceObj) return {};
  sw::Pose pose = sw::poseOf(*SourceObj);
  if (!_IsMove || !DestinationObj) return pose;
  // A time at or before now gives zero travel. A time 1.5 s ahead allows 15 units, and moveTowards
  // stops at the destination.
  const float ahead = static_cast<float>(std::max(0.0, t - static_cast<double>(sw::Time::time())));
  pose.position =
      sw::math::moveTowards(pose.position, DestinationObj->transform().position(), traffic::kTrafficSpeed * ahead);
  return pose;
}

void AICarMoveHorizontally::describe(sw::TypeBuilder<AICarMoveHorizontally>& t) {
  t.field("_IsMove", &AICarMoveHorizontally::_IsMove);
  t.field("DestinationObj", &AICarMoveHorizontally::DestinationObj);
  t.field("SourceObj", &AICarMoveHorizontally::SourceObj);
}
