#pragma once
// The save points of one level copy: the last one passed, the blinking start particles, the end
// particles and the finish camera's waypoints.
#include <vector>

#include "platform/behaviour.h"
#include "platform/render.h"

class SavePointManager final : public sw::Behaviour {
 public:
  sw::Ref<sw::GameObject> LastSavePointPos;  // where a revive or reset puts the vehicle
  static inline SavePointManager* Instance = nullptr;
  std::vector<sw::Ref<sw::ParticleSystem>> ListOfStartParticles;
  std::vector<sw::Ref<sw::ParticleSystem>> ListOfEndParticles;
  bool _StartParticleIsActive = false;
  std::vector<sw::Ref<sw::GameObject>> CameraRotateObj;

  void awake() override { Instance = this; }
  void onDestroy() override {
    if (Instance == this) Instance = nullptr;
  }

  // The start particles blink, 2 s on and 2 s off, while the flag stays set.
  void StartParticleOn();
  void StopParticleOff();
  void EndParticleActivate();

  static void describe(sw::TypeBuilder<SavePointManager>& t);
};
