/*
 * Turns the state of the on-screen controls into one DriveInput and, on each fixed step, hands it
 * to a vehicle as its Touch source. Wheel and tilt values are stored whatever the scheme, and the
 * scheme decides which control steers when the input is composed. The vehicle fed last is
 * remembered so that its Touch input can be withdrawn when the target changes or this component is
 * disabled.
 */
#include <algorithm>

#include "platform/log.h"
#include "platform/vehicle.h"

namespace sw {

void DrivingControls::setControlScheme(int scheme) {
  if (scheme < 0 || scheme > 2) {
    log::warning("DrivingControls: no control scheme {}; keeping {}", scheme, controlScheme());
    return;
  }
  scheme_ = static_cast<ControlScheme>(scheme);
  showScheme();
}

void DrivingControls::showScheme() {
  // Under Tilt both groups are hidden.
  for (const auto& o : buttonControls)
    if (o) o->setActive(scheme_ == ControlScheme::Buttons);
  for (const auto& o : wheelControls)
    if (o) o->setActive(scheme_ == ControlScheme::SteeringWheel);
}

VehicleController* DrivingControls::target() const {
  if (VehicleController* v = target_.get()) return v;
  return VehicleController::driven();
}

void DrivingControls::setSteeringWheel(float turn) { wheel_ = std::clamp(turn, -1.0f, 1.0f); }
void DrivingControls::setTilt(float tilt) { tilt_ = std::clamp(tilt, -1.0f, 1.0f); }

void DrivingControls::releaseAll() {
  gas_ = brake_ = left_ = right_ = false;
  wheel_ = tilt_ = 0;
}

DriveInput DrivingControls::currentInput() const {
  DriveInput in;
  // The brake pedal brakes, then reverses once the vehicle stands.
  in.throttle = gas_ ? 1.0f : (brake_ ? -1.0f : 0.0f);
  switch (scheme_) {
    // Left and right held together cancel to 0.
    case ControlScheme::Buttons: in.steer = (right_ ? 1.0f : 0.0f) - (left_ ? 1.0f : 0.0f); break;
    case ControlScheme::Tilt: in.steer = tilt_; break;
    case ControlScheme::SteeringWheel: in.steer = wheel_; break;
  }
  return in;
}

void DrivingControls::fixedUpdate() {
  VehicleController* v = target();
  // An input stays in force until cleared, so the vehicle left behind would keep driving on its
  // last one.
  if (VehicleController* old = fed_.get(); old && old != v) old->clearInput(DriveSource::Touch);
  fed_ = v;
  if (!v) return;
  DriveInput in = currentInput();
  if (in.throttle == 0 && in.steer == 0 && in.brake == 0) v->clearInput(DriveSource::Touch);
  else v->setInput(DriveSource::Touch, in);
}

void DrivingControls::onDisable() {
  releaseAll();
  if (VehicleController* v = fed_.get()) v->clearInput(DriveSource::Touch);
  fed_ = nullptr;
}

}  // namespace sw
