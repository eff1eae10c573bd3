#pragma once
// Turns the track's trigger volumes into game events for the driven vehicle, and probes the
// ground under it every frame for the manual reset.
#include "platform/behaviour.h"
#include "platform/physics.h"

class CollisionHandler final : public sw::Behaviour {
 public:
  bool _IsSavePointTouched = false;  // never cleared within a level scene
  static inline CollisionHandler* Instance = nullptr;
  sw::Ref<sw::GameObject> RayCastTarget;  // origin and orientation of the ground probe
  sw::Ref<sw::Collider> _colGlobal;       // the save point whose marker colour is restored

  void awake() override { Instance = this; }
  void onDestroy() override {
    if (Instance == this) Instance = nullptr;
  }
  void update() override;
  void onTriggerEnter(sw::Collider& other) override;
  void onTriggerExit(sw::Collider& other) override;

  void ColorChangeBackInvoke();

  static void describe(sw::TypeBuilder<CollisionHandler>& t);

 private:
  sw::GameObject* vehicle();
  void finish();
  void fail();
  void savePoint(sw::Collider& volume);
  void finishCamera(sw::GameObject& volume);
};

// Shows the HUD's pause button only while the vehicle is above solid ground.
class PlayerFall final : public sw::Behaviour {
 public:
  sw::Ref<sw::GameObject> _pauseButton;
  sw::RaycastHit _out;

  void update() override;
  static void describe(sw::TypeBuilder<PlayerFall>& t);
};
