#include "level/traffic/ai_car_move_horizontally.h"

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

void AICarMoveHorizontally::describe(sw::TypeBuilder<AICarMoveHorizontally>& t) {
  t.field("_IsMove", &AICarMoveHorizontally::_IsMove);
  t.field("DestinationObj", &AICarMoveHorizontally::DestinationObj);
  t.field("SourceObj", &AICarMoveHorizontally::SourceObj);
}
