/*
 * Collects drive input per source, merges it into the one input that applies, and keeps the engine
 * sound in step with the revs. Sources write through setInput and clearInput at their own pace,
 * and appliedInput combines them when asked. The physics side lives in a VehicleLink, created in
 * awake; until then the getters fall back to zero or to the object's own transform. Every
 * controller also registers itself in a list from which driven() picks the current vehicle.
 */
#include <btBulletDynamicsCommon.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <vector>

#include "platform/audio.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/vehicle.h"
#include "runtime/core/engine_context.h"
#include "runtime/core/lifecycle_access.h"
#include "runtime/core/world.h"
#include "runtime/physics/convert.h"
#include "runtime/vehicle/engine_model.h"
#include "runtime/vehicle/vehicle_rig.h"

namespace sw {

namespace {

std::size_t slot(DriveSource s) { return static_cast<std::size_t>(s); }

// Every controller in existence, in creation order.
struct Controllers {
  static constexpr rt::PartLifetime kLifetime = rt::PartLifetime::Run;
  std::vector<VehicleController*> all;
};
std::vector<VehicleController*>& controllers() { return rt::context().part<Controllers>().all; }

DriveInput clamped(DriveInput in) {
  return {std::clamp(in.throttle, -1.0f, 1.0f), std::clamp(in.steer, -1.0f, 1.0f), std::clamp(in.brake, 0.0f, 1.0f)};
}

}  // namespace

VehicleController::VehicleController() { controllers().push_back(this); }

void VehicleController::awake() {
  if (!link_) link_ = new VehicleLink(*this);
  // Applies a tuning chosen before awake too, when setTuning could only store the index.
  link_->applyTuning();
  refreshEngineSound();
}

void VehicleController::onDestroy() {
  delete link_;
  link_ = nullptr;
}

VehicleController::~VehicleController() {
  // onDestroy leaves the link null, so this delete does something only when the controller goes
  // without that call.
  delete link_;
  std::erase(controllers(), this);
}

void VehicleController::setTuning(int index) {
  // An index out of range is pulled to the nearest tuning, so -1 selects 0.
  index = std::clamp(index, 0, rt::kVehicleTuningCount - 1);
  if (index == tuning_) return;
  tuning_ = index;
  if (link_) link_->applyTuning();
}

std::string VehicleController::tuningName() const { return rt::vehicleTuning(tuning_).name; }
float VehicleController::topSpeed() const { return rt::vehicleTuning(tuning_).topSpeed; }

void VehicleController::setInput(DriveSource source, DriveInput input) {
  inputs_[slot(source)] = clamped(input);
  // Marked active even when the values are all zero; only clearInput withdraws a source. For the
  // autopilot this matters, as a zero input from it still shuts out the others.
  active_[slot(source)] = true;
}

void VehicleController::clearInput(DriveSource source) {
  inputs_[slot(source)] = {};
  active_[slot(source)] = false;
}

DriveInput VehicleController::input(DriveSource source) const { return inputs_[slot(source)]; }
bool VehicleController::hasInput(DriveSource source) const { return active_[slot(source)]; }

DriveInput VehicleController::appliedInput() const {
  if (!enabled()) return {};
  // The autopilot replaces the other sources instead of adding to them.
  if (active_[slot(DriveSource::Autopilot)]) return inputs_[slot(DriveSource::Autopilot)];
  DriveInput sum;
  for (DriveSource s : {DriveSource::Keys, DriveSource::Touch, DriveSource::Script}) {
    if (!active_[slot(s)]) continue;
    sum.throttle += inputs_[slot(s)].throttle;
    sum.steer += inputs_[slot(s)].steer;
    sum.brake += inputs_[slot(s)].brake;
  }
  // Sources add up before the limit: throttle 1 from both keys and touch gives 1, while 1 and -1
  // cancel to 0.
  return clamped(sum);
}

void VehicleController::update() {
  // Comes before the key check, so a vehicle that reads no keys is still attached.
  if (link_) link_->attach();
  if (!readKeys_) return;
  float throttle = Input::getAxis("Vertical");
  float steer = Input::getAxis("Horizontal");
  bool brake = Input::getKey("space");
  if (throttle == 0 && steer == 0 && !brake) clearInput(DriveSource::Keys);
  else setInput(DriveSource::Keys, {throttle, steer, brake ? 1.0f : 0.0f});
  if (Input::getKeyDown("r")) resetVehicle();
}

void VehicleController::resetVehicle() {
  Transform& t = transform();
  Vec3 forward = t.forward();
  forward.y = 0;
  // Keeps only the heading and drops pitch and roll: a forward of (1, 0, 0) gives atan2(1, 0), or
  // 90 degrees. A vehicle pointing straight up or down has no horizontal direction, so it gets
  // heading 0.
  float heading = glm::length(forward) > 1e-4f ? glm::degrees(std::atan2(forward.x, forward.z)) : 0.0f;
  t.setPosition(t.position() + Vec3(0, 1, 0));
  t.setRotation(math::fromEuler({0, heading, 0}));
  if (auto* rb = gameObject()->getComponent<RigidBody>()) {
    // Without this the body would carry its old motion and spin into the new pose.
    rb->setVelocity(Vec3(0));
    rb->setAngularVelocity(Vec3(0));
  }
}

void VehicleController::setMinEngineSoundPitch(float v) {
  sound_[0] = v;
  refreshEngineSound();
}
void VehicleController::setMaxEngineSoundPitch(float v) {
  sound_[1] = v;
  refreshEngineSound();
}
void VehicleController::setMinEngineSoundVolume(float v) {
  sound_[2] = v;
  refreshEngineSound();
}
void VehicleController::setMaxEngineSoundVolume(float v) {
  sound_[3] = v;
  refreshEngineSound();
}
void VehicleController::setEngineSound(float minPitch, float maxPitch, float minVolume, float maxVolume) {
  sound_ = {minPitch, maxPitch, minVolume, maxVolume};
  refreshEngineSound();
}

AudioSource* VehicleController::engineSound() const {
  // An explicitly assigned source wins; otherwise the AudioSource on the same object is looked up
  // on each call.
  if (AudioSource* s = engineSound_.get()) return s;
  return gameObject() ? gameObject()->getComponent<AudioSource>() : nullptr;
}

void VehicleController::setEngineSound(AudioSource* source) {
  engineSound_ = source;
  refreshEngineSound();
}

void VehicleController::refreshEngineSound() {
  rt::EngineSound s = rt::engineSound(sound_[0], sound_[1], sound_[2], sound_[3], engineSpeed());
  // Stored before the source is looked up, so both values stay current on a vehicle without one.
  enginePitch_ = s.pitch;
  engineVolume_ = s.volume;
  AudioSource* src = engineSound();
  if (!src) return;
  src->setPitch(s.pitch);
  src->setVolume(s.volume);
  // Called repeatedly, so it starts or stops the source only on a change; calling play each time
  // could restart the clip.
  if (s.volume <= 0) {
    if (src->isPlaying()) src->stop();
  } else if (!src->isPlaying() && !src->clip().empty() && src->isActiveAndEnabled()) {
    src->setLoop(true);
    src->play();
  }
}

float VehicleController::speed() const { return link_ ? link_->speed : 0.0f; }

float VehicleController::engineSpeed() const { return rt::engineSpeed(speed(), topSpeed()); }

int VehicleController::wheelCount() const { return link_ && link_->vehicle ? link_->vehicle->getNumWheels() : 0; }

int VehicleController::wheelsOnGround() const { return link_ ? link_->wheelsOnGround : 0; }

Vec3 VehicleController::wheelPosition(int wheel) const {
  // Wheel indices run from 0 to 3; anything else yields the vehicle's position.
  if (!link_ || wheel < 0 || wheel > 3) return transform().position();
  if (link_->vehicle && link_->inWorld) {
    // False makes Bullet use the chassis's physics transform instead of the interpolated one from
    // its motion state.
    link_->vehicle->updateWheelTransform(wheel, false);
    return rt::toVec(link_->vehicle->getWheelTransformWS(wheel).getOrigin());
  }
  // Outside the physics world the position comes from the wheel's local place on the object.
  return transform().transformPoint(link_->wheelLocalPosition(wheel));
}

VehicleController* VehicleController::driven() {
  // The first controller in creation order whose object is active and not being destroyed wins, so
  // an older vehicle takes precedence over a newer one.
  for (VehicleController* v : controllers())
    if (GameObject* o = v->gameObject(); o && o->activeInHierarchy() && !o->destroyRequested() && !rt::life(*v).destroyed)
      return v;
  return nullptr;
}

}  // namespace sw
