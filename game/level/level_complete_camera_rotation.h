#pragma once
// Stages the finish on the level scene's camera: once the vehicle enters the finish-camera volume
// the camera glides to one of the level's two finish waypoints, the vehicle is pushed on over the
// finish line and, a little later, the camera turns to watch it.
#include "platform/behaviour.h"

class LevelCompleteCameraRotation final : public sw::Behaviour {
 public:
  bool _IsRccCameraRotate = false;  // set by the finish-camera volume; never cleared in the scene
  static inline LevelCompleteCameraRotation* Instance = nullptr;
  static inline int MyPos = 0;  // waypoint used: 0 or 1, drawn on the first frame

  void start() override;
  void fixedUpdate() override;
  void onDestroy() override;

  // Moves the driven vehicle along its own forward axis by 5 m per second of frame time.
  void MoveCar();
  // Turns the camera to look at the driven vehicle.
  void LoookAtCar();

  static void describe(sw::TypeBuilder<LevelCompleteCameraRotation>& t);
};
