/*
 * Describes vehicle components to the type system by name, with their properties, fields and
 * operations, and registers the vehicle types. A property runs through the component's getter and
 * setter, so a write by name has the same effect as a call from code, while a field is bound
 * straight to its data member. An operation binds a name to a member function.
 * registerVehicleTypes adds the types under their names and does its work once, however often it
 * is called.
 */
#include <functional>

#include "platform/audio.h"
#include "platform/registry.h"
#include "platform/vehicle.h"
#include "runtime/vehicle/autopilot/autopilot.h"
#include "runtime/vehicle/autopilot/autopilot_path.h"
#include "runtime/vehicle/vehicle_module.h"

namespace sw {

void VehicleController::describe(TypeBuilder<VehicleController>& t) {
  using V = VehicleController;
  t.property<int>("tuning", [](V& v) { return v.tuning(); }, [](V& v, int i) { v.setTuning(i); });
  t.property<bool>("readKeys", [](V& v) { return v.readKeys(); }, [](V& v, bool on) { v.setReadKeys(on); });
  t.property<float>(
      "minEngineSoundPitch", [](V& v) { return v.minEngineSoundPitch(); },
      [](V& v, float x) { v.setMinEngineSoundPitch(x); });
  t.property<float>(
      "maxEngineSoundPitch", [](V& v) { return v.maxEngineSoundPitch(); },
      [](V& v, float x) { v.setMaxEngineSoundPitch(x); });
  t.property<float>(
      "minEngineSoundVolume", [](V& v) { return v.minEngineSoundVolume(); },
      [](V& v, float x) { v.setMinEngineSoundVolume(x); });
  t.property<float>(
      "maxEngineSoundVolume", [](V& v) { return v.maxEngineSoundVolume(); },
      [](V& v, float x) { v.setMaxEngineSoundVolume(x); });
  // The value travels as a Ref, and the setter is handed the result of get(), the form
  // setEngineSound takes.
  t.property<Ref<AudioSource>>(
      "engineSound", [](V& v) { return Ref<AudioSource>(v.engineSound()); },
      [](V& v, Ref<AudioSource> s) { v.setEngineSound(s.get()); });
  // Speed, pitch and volume are given a getter and no setter: they can be read by name but not
  // assigned.
  t.property<float>("speed", [](V& v) { return v.speed(); });
  t.property<float>("enginePitch", [](V& v) { return v.enginePitch(); });
  t.property<float>("engineVolume", [](V& v) { return v.engineVolume(); });
  t.op("ResetVehicle", &V::resetVehicle);
}

void ChaseCamera::describe(TypeBuilder<ChaseCamera>& t) {
  t.property<Ref<GameObject>>(
      "target", [](ChaseCamera& c) { return Ref<GameObject>(c.target()); },
      [](ChaseCamera& c, Ref<GameObject> g) { c.setTarget(g.get()); });
  // A write to these reaches the member directly, with no setter to react to it, unlike `target`
  // above.
  t.field("distance", &ChaseCamera::distance);
  t.field("height", &ChaseCamera::height);
  t.field("lookHeight", &ChaseCamera::lookHeight);
  t.field("followRate", &ChaseCamera::followRate);
  t.field("headingRate", &ChaseCamera::headingRate);
  t.op("ClearTarget", &ChaseCamera::clearTarget);
}

void DrivingControls::describe(TypeBuilder<DrivingControls>& t) {
  using D = DrivingControls;
  t.property<int>(
      "controlScheme", [](D& d) { return d.controlScheme(); }, [](D& d, int s) { d.setControlScheme(s); });
  t.property<Ref<VehicleController>>(
      "target", [](D& d) { return Ref<VehicleController>(d.target()); },
      [](D& d, Ref<VehicleController> v) { d.setTarget(v.get()); });
  t.field("buttonControls", &D::buttonControls);
  t.field("wheelControls", &D::wheelControls);
  // The same setter as behind the controlScheme property, offered as an operation too, so it can
  // be called by name with the scheme as its argument.
  t.op("SetControlScheme", &D::setControlScheme);
  t.op("GasDown", &D::gasDown);
  t.op("GasUp", &D::gasUp);
  t.op("BrakeDown", &D::brakeDown);
  t.op("BrakeUp", &D::brakeUp);
  t.op("LeftDown", &D::leftDown);
  t.op("LeftUp", &D::leftUp);
  t.op("RightDown", &D::rightDown);
  t.op("RightUp", &D::rightUp);
  // Here the name drops the method's `set`; callers by name must use the string.
  t.op("SteeringWheel", &D::setSteeringWheel);
  t.op("Tilt", &D::setTilt);
  t.op("ReleaseAll", &D::releaseAll);
}

}  // namespace sw

namespace sw::rt {

void registerVehicleTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  registry().add<VehicleController>("VehicleController");
  registry().add<ChaseCamera>("ChaseCamera");
  registry().add<DrivingControls>("DrivingControls");
  registry().add<Autopilot>("Autopilot");
  registry().add<AutopilotPath>("AutopilotPath");
}

}  // namespace sw::rt
