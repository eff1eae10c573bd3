/*
 * Turns the finger's offset from its touch-down point into a yaw and a pitch that are kept as
 * numbers, and rebuilds the whole rotation from them in each frame with a touch. The tyre icon
 * instead adds a small turn to the rotation it already has.
 */
#include "frontend/car_rotation.h"

#include <cmath>

#include "platform/input.h"
#include "platform/time.h"

void CarRotation::update() {
  if (sw::Input::touchCount() < 1) return;
  const sw::Touch touch = sw::Input::getTouch(0);
  const sw::Vec2 pointer = sw::Input::pointerPosition();
  if (touch.phase == sw::TouchPhase::Began) _startTouchPoint = {pointer.x, pointer.y, 0};
  if (touch.phase == sw::TouchPhase::Moved) {
    _endTouchPoint = {pointer.x, pointer.y, 0};
    const float dx = _startTouchPoint.x - pointer.x;
    const float dy = _startTouchPoint.y - pointer.y;
    const float dt = sw::Time::deltaTime();
    // The longer axis wins and only its sign counts, not the distance. A finger 80 pixels right of
    // the start and 30 off in height gives dx = -80, so the yaw falls by 2 degrees in a frame of
    // 1/60 s. A tie goes to the pitch.
    if (std::fabs(dx) > std::fabs(dy)) _xDiff_Rot += (dx > 0 ? 1.f : -1.f) * kYawDegreesPerSecond * dt;
    else _yDiff_Rot += (dy > 0 ? 1.f : -1.f) * kPitchDegreesPerSecond * dt;
  }
  // Only the pitch is limited; the yaw may go round as often as the finger asks.
  if (_yDiff_Rot < kMinPitch) _yDiff_Rot = kMinPitch;
  if (_yDiff_Rot > kMaxPitch) _yDiff_Rot = kMaxPitch;
  // The pitch is applied first, then the yaw about the vertical.
  gameObject()->transform().setRotation(sw::math::angleAxis(_xDiff_Rot, sw::kUp) *
                                        sw::math::angleAxis(_yDiff_Rot, sw::kRight));
}

void CarRotation::describe(sw::TypeBuilder<CarRotation>& t) {
  t.field("_startTouchPoint", &CarRotation::_startTouchPoint);
  t.field("_endTouchPoint", &CarRotation::_endTouchPoint);
  t.field("_xDiff_Rot", &CarRotation::_xDiff_Rot);
  t.field("_yDiff_Rot", &CarRotation::_yDiff_Rot);
}

void UITyreRotation::update() {
  gameObject()->transform().rotate({0, 0, kDegreesPerSecond * sw::Time::deltaTime()}, sw::Space::Self);
}
