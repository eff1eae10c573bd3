/*
 * Adds the hazard and prop behaviours to the registry, each under a string that repeats its class
 * name. The compiler does not check the string against the type, so a mistyped name still builds.
 */
#include "level/hazards/hazard_types.h"

#include "level/hazards/auto_rotate.h"
#include "level/hazards/concrete_handler.h"
#include "level/hazards/cube_move_to.h"
#include "level/hazards/cube_trigger_action.h"
#include "level/hazards/door_open_animation.h"
#include "level/hazards/floor_segment_rotation.h"
#include "level/hazards/heli_copter_movement.h"
#include "level/hazards/helicopter_wings_rotation.h"
#include "level/hazards/helix_model_roate.h"
#include "level/hazards/move_heli_copter.h"
#include "level/hazards/object_rotate_to.h"
#include "level/hazards/obstacle_movement.h"
#include "level/hazards/rotate_cube.h"
#include "level/hazards/rotate_cylinder.h"
#include "level/hazards/rotate_obstacle.h"
#include "level/hazards/rotate_propeller.h"
#include "level/hazards/round_tank_rotator.h"
#include "level/hazards/sky_box_dynamic.h"
#include "level/hazards/skybox_change.h"
#include "level/hazards/new_car_badge.h"
#include "level/hazards/swing_rule.h"
#include "level/hazards/wheel_rotation.h"
#include "level/hazards/wind_turbine_rotator.h"

void registerHazardTypes() {
  auto& r = sw::registry();
  r.add<WheelRotation>("WheelRotation");
  r.add<WindTurbineRotator>("WindTurbineRotator");
  r.add<RotateCube>("RotateCube");
  r.add<RotateCylinder>("RotateCylinder");
  r.add<RotateObstacle>("RotateObstacle");
  r.add<RotatePropeller>("RotatePropeller");
  r.add<RoundTankRotator>("RoundTankRotator");
  r.add<FloorSegmentRotation>("FloorSegmentRotation");
  r.add<HelicopterWingsRotation>("HelicopterWingsRotation");
  r.add<HelixModelRoate>("HelixModelRoate");
  r.add<AutoRotate>("AutoRotate");
  r.add<ObstacleMovement>("ObstacleMovement");
  // No header included here is named after RotationController, RotationCOntroller_Obstacle or
  // SpecialCar, and the first two differ in capitals as well as in suffix.
  r.add<RotationController>("RotationController");
  r.add<RotationCOntroller_Obstacle>("RotationCOntroller_Obstacle");
  r.add<CubeMoveTo>("CubeMoveTo");
  r.add<ObjectRotateTo>("ObjectRotateTo");
  // Works through the two types above: it holds references to a CubeMoveTo and an ObjectRotateTo
  // and calls their Move() and Rotate().
  r.add<CubeTriggerAction>("CubeTriggerAction");
  r.add<DoorOpenAnimation>("DoorOpenAnimation");
  r.add<ConcreteHandler>("ConcreteHandler");
  r.add<SkyBoxDynamic>("SkyBoxDynamic");
  r.add<SkyboxChange>("SkyboxChange");
  // The next two names are easily confused: MoveHeliCopter flies the object, while
  // HeliCopterMovement is the trigger volume that sets its _IsMoveHeli.
  r.add<MoveHeliCopter>("MoveHeliCopter");
  r.add<HeliCopterMovement>("HeliCopterMovement");
  r.add<SpecialCar>("SpecialCar");
}
