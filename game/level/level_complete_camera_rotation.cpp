#include "level/level_complete_camera_rotation.h"

#include "level/game_manager.h"
#include "platform/app.h"
#include "platform/time.h"

namespace {

sw::GameObject* drivenVehicle() {
  GameManager* gm = GameManager::Instance;
  return gm ? gm->CurrentVehile.get() : nullptr;
}

sw::GameObject* waypoint(int index) {
  GameManager* gm = GameManager::Instance;
  SavePointManager* level = gm ? gm->CurrentLevel.get() : nullptr;
  if (!level || index < 0 || index >= static_cast<int>(level->CameraRotateObj.size())) return nullptr;
  return level->CameraRotateObj[static_cast<std::size_t>(index)].get();
}

}  // namespace

void LevelCompleteCameraRotation::start() {
  Instance = this;
  MyPos = sw::App::randomRange(0, 2);
}

void LevelCompleteCameraRotation::onDestroy() {
  if (Instance == this) Instance = nullptr;
}

void LevelCompleteCameraRotation::fixedUpdate() {
  if (!_IsRccCameraRotate) return;
  if (sw::GameObject* w = waypoint(MyPos)) {
    // Closes 4 % of the remaining way per 0.02 s step.
    const float t = 2.0f * sw::Time::deltaTime();
    sw::Transform& cam = transform();
    cam.setPosition(sw::math::lerp(cam.position(), w->transform().position(), t));
    cam.setRotation(sw::math::slerp(cam.rotation(), w->transform().rotation(), t));
  }
  // Scheduled on every step on purpose: from 1 s after the volume a push matures about once per
  // step, and that push is what carries the vehicle, its controller disabled, over the finish.
  invoke("LoookAtCar", 2.5f);
  invoke("MoveCar", 1.0f);
}

void LevelCompleteCameraRotation::MoveCar() {
  if (sw::GameObject* v = drivenVehicle()) v->transform().translate(sw::kForward * (5.0f * sw::Time::deltaTime()));
}

void LevelCompleteCameraRotation::LoookAtCar() {
  if (sw::GameObject* v = drivenVehicle()) transform().lookAt(v->transform().position());
}

void LevelCompleteCameraRotation::describe(sw::TypeBuilder<LevelCompleteCameraRotation>& t) {
  t.field("_IsRccCameraRotate", &LevelCompleteCameraRotation::_IsRccCameraRotate);
  t.staticField("MyPos", &LevelCompleteCameraRotation::MyPos);
  t.op("MoveCar", &LevelCompleteCameraRotation::MoveCar);
  t.op("LoookAtCar", &LevelCompleteCameraRotation::LoookAtCar);
}
