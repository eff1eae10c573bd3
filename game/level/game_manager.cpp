/*
 * Runs one play of a level. awake picks a sky, start builds the chosen level and puts one vehicle
 * in it, and setState then carries every change of play state to listeners. CollisionHandler feeds
 * it: it sets the state on finish or failure, records the last save point in CurrentLevel and
 * updates _IsGrounded. ResetCar and Call_ResumeGameplay use that data to put the vehicle back on
 * the track. Stored selections are checked against the scene's lists before use, and missing
 * objects are logged or skipped.
 */
#include "level/game_manager.h"

#include <fmt/format.h>

#include "ads/ad_manager.h"
#include "ingame_ui/in_game_ui_handler.h"
#include "platform/app.h"
#include "platform/game_events.h"
#include "platform/log.h"
#include "platform/movie.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/vehicle.h"
#include "services/analytics_events.h"
#include "state/pref_keys.h"
#include "state/static_variables.h"

void GameManager::awake() {
  Instance = this;
  if (!ListOfMaterials.empty()) {
    // The result indexes the list directly, so this relies on the upper bound being excluded:
    // three materials must give 0, 1 or 2.
    int i = sw::App::randomRange(0, static_cast<int>(ListOfMaterials.size()));
    sw::Render::setSkybox(ListOfMaterials[static_cast<std::size_t>(i)]);
  }
  // The intro plays on the first run only; the stored key remembers it across launches.
  if (Keys::IntroDone.get() == 0) {
    sw::Movie::play("intro.mp4", true);
    Keys::IntroDone.set(1);
  }
}

void GameManager::onDestroy() {
  if (Instance == this) Instance = nullptr;
  // Only a level that started has an end to tell.
  if (started_) sw::GameEvents::publish({.kind = sw::GameEvent::Kind::LevelEnded});
}

const char* GameManager::stateName(GameState state) {
  for (const auto& n : kGameStateNames)
    if (n.value == state) return n.name;
  // Reached only by a value that has no row in kGameStateNames, so a new state needs a row there
  // too.
  return "?";
}

void GameManager::setState(GameState state) {
  const GameState from = CurrentGameState;
  // Stored before publishing, so a listener that reads CurrentGameState already sees the new
  // state. Setting the same state again publishes nothing.
  CurrentGameState = state;
  if (state != from)
    sw::GameEvents::publish({.kind = sw::GameEvent::Kind::PlayStateChanged, .state = stateName(state), .from = stateName(from)});
}

void GameManager::start() {
  SetIntialProperties();
  if (AdManager* ads = AdManager::Instance) ads->RequestBanner();
}

int GameManager::levelToBuild() const {
  const int stored = StaticVariables::_iSelectedLevel();
  const int count = static_cast<int>(ListOfLevels.size());
  // Levels count from 1, while vehicles below count from 0.
  if (stored >= 1 && stored <= count) return stored;
  // A damaged or edited store: the highest unlocked level, kept inside the list.
  int fallback = std::clamp(StaticVariables::_iUnlockedLevels(), 1, std::max(count, 1));
  sw::log::warning("selected level {} is outside 1..{}; playing level {}", stored, count, fallback);
  return fallback;
}

int GameManager::vehicleToDrive() const {
  const int stored = StaticVariables::_iSelectedVechicle();
  const int count = static_cast<int>(ListOfVehicle.size());
  if (stored >= 0 && stored < count) return stored;
  // Vehicle 0 is always unlocked.
  sw::log::warning("selected vehicle {} is outside 0..{}; driving vehicle 0", stored, count - 1);
  // Also returned when the list is empty, so the caller still has to check the index.
  return 0;
}

void GameManager::SetIntialProperties() {
  setState(GameState::GamePlay);
  const int level = levelToBuild();
  sw::GameObject* copy = nullptr;
  // Checked again because levelToBuild returns 1 even for an empty list. Level 1 sits at index 0.
  if (level >= 1 && level <= static_cast<int>(ListOfLevels.size()))
    copy = ListOfLevels[static_cast<std::size_t>(level - 1)].instantiate(sw::Vec3{0, 0, 0}, sw::Quat{1, 0, 0, 0});
  if (copy) {
    CurrentLevelObj = copy;
    copy->setActive(true);
    CurrentLevel = copy->getComponent<SavePointManager>();
    if (!CurrentLevel) sw::log::error("level {} has no SavePointManager on its root", level);
  } else {
    sw::log::error("no level template to build for level {}", level);
  }
  // Every vehicle is switched off first, so only the chosen one is active whatever the scene had
  // enabled.
  for (auto& v : ListOfVehicle)
    if (v) v->setActive(false);
  const int vehicle = vehicleToDrive();
  if (vehicle < static_cast<int>(ListOfVehicle.size()) && ListOfVehicle[static_cast<std::size_t>(vehicle)]) {
    CurrentVehile = ListOfVehicle[static_cast<std::size_t>(vehicle)];
    CurrentVehile->setActive(true);
    // Only the position is taken from PlayerPos; the vehicle keeps its own rotation.
    if (PlayerPos) CurrentVehile->transform().setPosition(PlayerPos->transform().position());
  } else {
    sw::log::error("no vehicle to drive");
  }
  if (auto* cam = sw::findObjectOfType<sw::ChaseCamera>()) cam->setTarget(CurrentVehile.get());
  if (CurrentVehile) {
    // Without a vehicle no start is published, and onDestroy then publishes no end, so listeners
    // get the two as a pair.
    started_ = true;
    sw::GameEvents::publish({.kind = sw::GameEvent::Kind::LevelStarted,
                             .state = stateName(CurrentGameState),
                             .level = level,
                             .vehicle = vehicle,
                             .object = CurrentVehile.get()});
  }
}

void GameManager::placeAtLastSavePoint() {
  // Before the first save point is touched there is nowhere to go back to, and the vehicle stays
  // where it is.
  if (!CurrentVehile || !CurrentLevel || !CurrentLevel->LastSavePointPos) return;
  const sw::Transform& sp = CurrentLevel->LastSavePointPos->transform();
  CurrentVehile->transform().setPosition(sp.position());
  CurrentVehile->transform().setRotation(sp.rotation());
}

void GameManager::ResetCar() {
  // The flag comes from the ground probe in CollisionHandler::update, so a request made with
  // nothing below the vehicle is ignored.
  if (!_IsGrounded) return;
  placeAtLastSavePoint();
}

void GameManager::Call_ResumeGameplay() {
  // Reverses what CollisionHandler::fail did for a revive: back to GamePlay, so volumes can finish
  // or fail the run again, then physics on, vehicle moved, HUD and sound restored.
  setState(GameState::GamePlay);
  if (CurrentVehile)
    if (auto* body = CurrentVehile->getComponent<sw::RigidBody>()) body->setKinematic(false);
  placeAtLastSavePoint();
  if (InGameUIHandler* ui = InGameUIHandler::Instance) {
    ui->InGameEnable();
    if (ui->Revive) ui->Revive->setActive(false);
    ui->VehicleSoundOn();
  }
  const std::string level = levelName(StaticVariables::_iSelectedLevel());
  std::string pos = "(none)";
  if (CurrentLevel && CurrentLevel->LastSavePointPos) {
    sw::Vec3 p = CurrentLevel->LastSavePointPos->transform().position();
    // A save point at (1, 2.5, -30) is logged as the level name followed by "_pos_(1.0, 2.5,
    // -30.0)".
    pos = fmt::format("({:.1f}, {:.1f}, {:.1f})", p.x, p.y, p.z);
  }
  analytics::logEvent("lastfailedAt", "checpoint", level + "_pos_" + pos);
  analytics::logEvent("ReviveSuccess", "OnrewardSuccess", level);
}

void GameManager::close() {
  if (_adLoading) _adLoading->setActive(false);
}

void GameManager::describe(sw::TypeBuilder<GameManager>& t) {
  t.field("_adLoading", &GameManager::_adLoading);
  t.field("PlayerPos", &GameManager::PlayerPos);
  t.field("CurrentLevelObj", &GameManager::CurrentLevelObj);
  t.field("ListOfLevels", &GameManager::ListOfLevels);
  t.field("ListOfVehicle", &GameManager::ListOfVehicle);
  t.field("CurrentVehile", &GameManager::CurrentVehile);
  t.field("CurrentLevel", &GameManager::CurrentLevel);
  t.field("ListOfMaterials", &GameManager::ListOfMaterials);
  // Uses the same name table as stateName, so renaming an entry changes both this field's names
  // and the published event text.
  t.field("CurrentGameState", &GameManager::CurrentGameState, sw::enumNameList(kGameStateNames));
  t.field("_IsGrounded", &GameManager::_IsGrounded);
  t.op("SetIntialProperties", &GameManager::SetIntialProperties);
  t.op("Call_ResumeGameplay", &GameManager::Call_ResumeGameplay);
  t.op("ResetCar", &GameManager::ResetCar);
  t.op("close", &GameManager::close);
}
