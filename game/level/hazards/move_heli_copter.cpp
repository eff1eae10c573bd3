/*
 * Places the object each frame at the fraction flight_ of the way from start to end; the fraction
 * grows only while _IsMoveHeli is set.
 */
#include "level/hazards/move_heli_copter.h"

#include <algorithm>

void MoveHeliCopter::update() {
  // With both time steps at 0.02 s a frame adds 0.004, so going from 0 to 1 takes 250 frames or 5
  // s.
  if (_IsMoveHeli) flight_ = std::min(1.0f, flight_ + sw::Time::deltaTime() * sw::Time::fixedDeltaTime() * 10);
  transform().setPosition(sw::math::lerp(HeliCopterStartPos, HeliCopterEndPos, flight_));
}

void MoveHeliCopter::describe(sw::TypeBuilder<MoveHeliCopter>& t) {
  t.field("HeliCopterStartPos", &MoveHeliCopter::HeliCopterStartPos);
  t.field("HeliCopterEndPos", &MoveHeliCopter::HeliCopterEndPos);
  t.field("_IsMoveHeli", &MoveHeliCopter::_IsMoveHeli);
  t.property<float>("flight", [](MoveHeliCopter& m) { return m.flight(); });
}
