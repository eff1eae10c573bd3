/*
 * Turns a live vehicle into a plain pose, mixes two poses, and turns a pose into solids to draw. A
 * pose holds world positions and rotations by value, so it can be kept and blended after the
 * vehicle has moved on. The tuning number in it is looked up again when drawing, for the wheel
 * radius and the colour.
 */
#include "render3d/car_pose.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/physics.h"
#include "platform/vehicle.h"
#include "runtime/physics/convert.h"
#include "runtime/vehicle/vehicle_rig.h"
#include "runtime/vehicle/vehicle_tuning.h"

namespace sw::view {

CarPose poseOf(const VehicleController& v) {
  CarPose p;
  p.tuning = v.tuning();
  const Transform& t = v.transform();
  p.body = {t.position(), t.rotation()};
  const rt::VehicleTuning& tuning = rt::vehicleTuning(p.tuning);
  // Half the height above the clearance: clearance 0.3 and height 1.2 put the centre at 0.9, the
  // underside at 0.3.
  p.boxCentre = {0, tuning.groundClearance + 0.5f * tuning.chassisSize.y, 0};
  p.boxSize = tuning.chassisSize;
  // The box the scene view draws as the car: the first solid box on the vehicle's object.
  for (const auto& c : v.gameObject()->components())
    if (auto* box = dynamic_cast<const BoxCollider*>(c.get()); box && box->enabled() && !box->isTrigger()) {
      p.boxCentre = box->center();
      p.boxSize = box->size();
      break;
    }
  const VehicleLink* link = VehicleAccess::link(v);
  if (!link) {
    p.wheelCount = 0;
    return p;
  }
  // Capped at the pose's wheel array, since the loop below indexes it; 4 stands in until there is
  // a Bullet vehicle.
  p.wheelCount = std::min<int>(link->vehicle ? link->vehicle->getNumWheels() : 4, int(p.wheels.size()));
  for (int i = 0; i < p.wheelCount; ++i) {
    if (link->vehicle && link->inWorld) {
      // Recomputes the wheel from the chassis body's own transform; false means not the
      // interpolated one.
      link->vehicle->updateWheelTransform(i, false);
      const btTransform& w = link->vehicle->getWheelTransformWS(i);
      p.wheels[i] = {rt::toVec(w.getOrigin()), rt::toQuat(w.getRotation())};
    } else {
      p.wheels[i] = {t.transformPoint(link->wheelLocalPosition(i)), t.rotation()};
    }
  }
  return p;
}

namespace {

PartPose blendPart(const PartPose& a, const PartPose& b, float t) {
  // glm's slerp takes the shorter arc itself.
  return {glm::mix(a.position, b.position, t), glm::normalize(glm::slerp(a.rotation, b.rotation, t))};
}

glm::mat4 placed(const PartPose& p) { return glm::translate(glm::mat4(1.0f), p.position) * glm::mat4_cast(p.rotation); }

}  // namespace

CarPose blend(const CarPose& a, const CarPose& b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  CarPose p = a;
  p.body = blendPart(a.body, b.body, t);
  // Only wheels both poses have are blended; further ones keep a's pose.
  for (int i = 0; i < std::min(a.wheelCount, b.wheelCount); ++i) p.wheels[i] = blendPart(a.wheels[i], b.wheels[i], t);
  return p;
}

void carShapes(const CarPose& pose, float alpha, const void* owner, std::vector<Solid>& out) {
  // Marks where this car's shapes begin, so the fade at the end leaves solids already in the list
  // alone.
  const std::size_t first = out.size();
  const float radius = rt::vehicleTuning(pose.tuning).wheelRadius;
  for (int i = 0; i < pose.wheelCount; ++i) {
    Solid s;
    s.kind = ShapeKind::Wheel;
    s.model = glm::scale(placed(pose.wheels[i]), Vec3(kWheelWidth, radius, radius));
    s.color = kWheelColor;
    s.owner = owner;
    out.push_back(s);
  }
  // The wheels first, then the body: the order the scene view draws a vehicle in.
  carPieces(glm::translate(placed(pose.body), pose.boxCentre), pose.boxSize, vehicleColor(pose.tuning), owner, out);
  for (std::size_t i = first; i < out.size(); ++i) out[i].color.a *= alpha;
}

}  // namespace sw::view
