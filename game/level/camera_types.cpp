/*
 * Adds three level behaviours to the shared registry, each under a string equal to its class name,
 * odd spelling included.
 */
#include "level/camera_types.h"

#include "level/camera_touch_movement_control.h"
#include "level/level_complete_camera_rotation.h"
#include "level/level_complettion.h"

void registerCameraTypes() {
  auto& r = sw::registry();
  r.add<LevelCompleteCameraRotation>("LevelCompleteCameraRotation");
  r.add<LevelComplettion>("LevelComplettion");
  r.add<CameraTouchMovementControl>("CameraTouchMovementControl");
}
