/*
 * Spins the wing object and then hands the plane to the shared four-waypoint drive each frame. The
 * leg flags are passed by address, so the drive changes this component's own fields, and these
 * carry the current leg from one frame to the next. Waypoints, flags and headings are matched by
 * index, so the order must stay the same in all three lists.
 */
#include "level/traffic/ai_plane_handler.h"

#include "level/hazards/spin.h"
#include "level/traffic/waypoint_loop.h"

void AIPlaneHandler::update() {
  // Headings of legs 1 to 4 (Euler degrees): the plane model lies with its nose along -y and its
  // top along +z, so every heading pitches it by -90.
  static const std::array<sw::Quat, 4> headings = {sw::math::fromEuler({-90, 0, -90}), sw::math::fromEuler({-90, 0, 0}),
                                                   sw::math::fromEuler({-90, -90, -180}),
                                                   sw::math::fromEuler({-90, 0, 180})};
  // The spin does not depend on the legs, so it goes on while the plane waits for a missing
  // waypoint.
  hazards::spin(AIWing.get(), hazards::kLeftAxis, SpeedOfWing);
  traffic::driveLoop(
      *gameObject(), {TargetObject1.get(), TargetObject2.get(), TargetObject3.get(), TargetObject4.get()},
      {&_IsBoolTargetObject1, &_IsBoolTargetObject2, &_IsBoolTargetObject3, &_isBoolTargetObject4}, headings, warned_);
}

void AIPlaneHandler::describe(sw::TypeBuilder<AIPlaneHandler>& t) {
  t.field("TargetObject1", &AIPlaneHandler::TargetObject1);
  t.field("TargetObject2", &AIPlaneHandler::TargetObject2);
  t.field("TargetObject3", &AIPlaneHandler::TargetObject3);
  t.field("TargetObject4", &AIPlaneHandler::TargetObject4);
  t.field("_IsBoolTargetObject1", &AIPlaneHandler::_IsBoolTargetObject1);
  t.field("_IsBoolTargetObject2", &AIPlaneHandler::_IsBoolTargetObject2);
  t.field("_IsBoolTargetObject3", &AIPlaneHandler::_IsBoolTargetObject3);
  t.field("_isBoolTargetObject4", &AIPlaneHandler::_isBoolTargetObject4);
  t.field("AIWing", &AIPlaneHandler::AIWing);
  t.field("SpeedOfWing", &AIPlaneHandler::SpeedOfWing);
}
