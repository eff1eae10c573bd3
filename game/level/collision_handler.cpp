/*
 * Trigger volumes entered by this object are sorted by name or tag into finish, fail, save point,
 * start and end particles and finish camera, and each match drives GameManager's play state, the
 * current level or the HUD. GameManager::CurrentGameState is the gate: finishing and failing act
 * on it only during GamePlay, so the first of the two to happen decides the run. Separately, a ray
 * cast downward each frame keeps GameManager::_IsGrounded, which ResetCar reads. PlayerFall casts
 * its own shorter ray to show or hide the pause button.
 */
#include "level/collision_handler.h"

#include "ingame_ui/in_game_ui_handler.h"
#include "level/game_manager.h"
#include "level/level_complete_camera_rotation.h"
#include "platform/game_events.h"
#include "platform/render.h"
#include "platform/vehicle.h"

namespace {

using State = GameManager::GameState;

// A substring match, so a volume tagged "SavePointHelp" also counts as "SavePoint": entering it
// records the save point and then shows the help.
bool tagHas(const sw::GameObject& o, std::string_view part) { return o.tag().find(part) != std::string::npos; }

// The marker is the volume's first child, so child order in the scene matters. A null volume, a
// missing child or a child without a renderer is skipped.
void setMarkerColour(sw::Collider* volume, sw::Color c) {
  if (!volume) return;
  sw::GameObject* marker = volume->gameObject()->child(0);
  if (!marker) return;
  if (auto* r = marker->getComponent<sw::Renderer>()) r->setMaterialColor(c);
}

void freeze(sw::GameObject* v) {
  if (!v) return;
  if (auto* body = v->getComponent<sw::RigidBody>()) body->setKinematic(true);
}

// The finish takes the vehicle off the track: frozen after 0.3 s, gone 2 s later.
sw::Routine removeVehicle(sw::Ref<sw::GameObject> v) {
  // The reference is checked again after each wait because the vehicle can be destroyed meanwhile,
  // for instance when the scene is left.
  co_await sw::waitSeconds(0.3f);
  freeze(v.get());
  co_await sw::waitSeconds(2.0f);
  if (v) v->setActive(false);
}

}  // namespace

// Falls back to this component's own object while no GameManager or no chosen vehicle exists.
sw::GameObject* CollisionHandler::vehicle() {
  if (GameManager::Instance && GameManager::Instance->CurrentVehile) return GameManager::Instance->CurrentVehile.get();
  return gameObject();
}

void CollisionHandler::onTriggerEnter(sw::Collider& other) {
  sw::GameObject& volume = *other.gameObject();
  // Every rule that matches applies, in this order: tags match by substring.
  if (volume.name() == "LC_Trigger") finish();
  if (volume.name() == "LF_Trigger") fail();
  if (tagHas(volume, "SavePoint")) savePoint(other);
  SavePointManager* level = GameManager::Instance ? GameManager::Instance->CurrentLevel.get() : nullptr;
  if (tagHas(volume, "StartParticle") && level) {
    level->_StartParticleIsActive = true;
    level->StartParticleOn();
  }
  if (tagHas(volume, "EndParticle") && level) level->EndParticleActivate();
  if (tagHas(volume, "CameraTrigger")) finishCamera(volume);
  if (tagHas(volume, "SavePointHelp"))
    if (InGameUIHandler* ui = InGameUIHandler::Instance) ui->Show_SavepointHelp();
}

void CollisionHandler::finish() {
  // The vehicle goes whatever the state; only a run in play completes the level.
  startRoutine(removeVehicle(vehicle()));
  GameManager* gm = GameManager::Instance;
  // Moving to LevelComplete first means a fail volume touched afterwards is ignored by fail(). The
  // "LC" call comes 1 s later, before the vehicle vanishes at 2.3 s.
  if (gm && gm->CurrentGameState == State::GamePlay) {
    gm->setState(State::LevelComplete);
    if (InGameUIHandler* ui = InGameUIHandler::Instance) ui->invoke("LC", 1.0f);
  }
}

void CollisionHandler::fail() {
  GameManager* gm = GameManager::Instance;
  // Leaving GamePlay below makes this guard reject further fail volumes until
  // GameManager::Call_ResumeGameplay restores the state.
  if (!gm || gm->CurrentGameState != State::GamePlay) return;
  // A revive is offered only when there is a save point to return to; otherwise the level is lost.
  // Call_ResumeGameplay undoes the freeze and the silenced vehicle sound.
  if (_IsSavePointTouched) {
    gm->setState(State::Revive);
    freeze(vehicle());
    if (InGameUIHandler* ui = InGameUIHandler::Instance) {
      ui->invoke("ReviveEnable", 1.0f);
      ui->VehicleSoundOff();
    }
  } else {
    if (InGameUIHandler* ui = InGameUIHandler::Instance) ui->invoke("LF", 0.2f);
    gm->setState(State::LevelFaild);
    freeze(vehicle());
  }
}

void CollisionHandler::savePoint(sw::Collider& volume) {
  _IsSavePointTouched = true;
  if (GameManager::Instance && GameManager::Instance->CurrentLevel) {
    // This is the transform that GameManager later copies position and rotation from, so the
    // volume's own orientation decides which way the vehicle faces.
    GameManager::Instance->CurrentLevel->LastSavePointPos = volume.gameObject();
    if (sw::GameObject* point = volume.gameObject())
      sw::GameEvents::publish({.kind = sw::GameEvent::Kind::SavePointReached, .name = point->name(), .object = point});
  }
  // The marker turns red on touch and white again 5 s later. The delayed call takes no argument,
  // so the volume is kept in _colGlobal for it.
  setMarkerColour(&volume, {1, 0, 0, 1});
  _colGlobal = &volume;
  invoke("ColorChangeBackInvoke", 5.0f);
}

void CollisionHandler::ColorChangeBackInvoke() { setMarkerColour(_colGlobal.get(), {1, 1, 1, 1}); }

void CollisionHandler::finishCamera(sw::GameObject& volume) {
  // Switching the volume off keeps it from firing a second time.
  volume.setActive(false);
  if (LevelCompleteCameraRotation* rotation = LevelCompleteCameraRotation::Instance) rotation->_IsRccCameraRotate = true;
  if (sw::GameObject* v = vehicle())
    if (auto* controller = v->getComponent<sw::VehicleController>()) controller->setEnabled(false);
  if (auto* cam = sw::findObjectOfType<sw::ChaseCamera>()) cam->clearTarget();
  if (InGameUIHandler* ui = InGameUIHandler::Instance) ui->InGameDisable();
}

void CollisionHandler::onTriggerExit(sw::Collider& other) {
  if (!tagHas(*other.gameObject(), "StartParticle")) return;
  SavePointManager* level = GameManager::Instance ? GameManager::Instance->CurrentLevel.get() : nullptr;
  if (!level) return;
  // Stop while the flag is still set, then clear it so the pending restart does nothing.
  level->StopParticleOff();
  level->_StartParticleIsActive = false;
}

void CollisionHandler::update() {
  GameManager* gm = GameManager::Instance;
  if (!gm || !RayCastTarget) return;
  const sw::Transform& t = RayCastTarget->transform();
  sw::RaycastHit hit;
  // The probe reaches 5 units along the target's own down direction, so a vehicle on its roof
  // probes the sky. For example, hitting the deck gives true, then hitting only LF_Trigger keeps
  // true, then hitting nothing gives false.
  if (!sw::Physics::raycast(t.position(), -t.up(), 5.0f, hit)) gm->_IsGrounded = false;
  else if (hit.gameObject()->name() != "LF_Trigger") gm->_IsGrounded = true;
  // Only the fail volume below: the last value stands.
}

void CollisionHandler::describe(sw::TypeBuilder<CollisionHandler>& t) {
  t.field("_IsSavePointTouched", &CollisionHandler::_IsSavePointTouched);
  t.field("RayCastTarget", &CollisionHandler::RayCastTarget);
  t.field("_colGlobal", &CollisionHandler::_colGlobal);
  // The registered name has to stay equal to the string savePoint() passes to invoke.
  t.op("ColorChangeBackInvoke", &CollisionHandler::ColorChangeBackInvoke);
}

void PlayerFall::update() {
  const sw::Transform& t = transform();
  // The name is read only after a hit, so _out is filled by then. Unlike the probe in
  // CollisionHandler, a fail volume counts as no ground here and hides the button at once.
  bool solid = sw::Physics::raycast(t.position(), -t.up(), 2.0f, _out) && _out.gameObject()->name() != "LF_Trigger";
  if (_pauseButton) _pauseButton->setActive(solid);
}

void PlayerFall::describe(sw::TypeBuilder<PlayerFall>& t) { t.field("_pauseButton", &PlayerFall::_pauseButton); }
