/*
 * Plays a level in the game scene with the autopilot and reports how far the vehicle got, why it
 * stopped and which hazard most likely stopped it. The checkLevel overloads all end in the one
 * taking a DrivePlan, which sets the selection, loads the scene, places the vehicle and then steps
 * frame by frame, sampling the timeline until an end condition holds. hazardWindows enters the
 * scene the same way but drives nothing: it forecasts the lane for each vehicle tuning. Both write
 * the selected level and vehicle to shared game state before loading, and read
 * GameManager::Instance only after frames have run.
 */
#include "level_check.h"

#include <algorithm>
#include <cstdlib>

#include "ingame_ui/in_game_ui_handler.h"
#include "level/game_manager.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "replay/recorder.h"
#include "runtime/boot/engine.h"
#include "runtime/core/scene_manager_impl.h"
#include "runtime/vehicle/autopilot/autopilot.h"
#include "runtime/vehicle/autopilot/lane_forecast.h"
#include "runtime/vehicle/vehicle_tuning.h"
#include "state/pref_keys.h"
#include "state/static_variables.h"

namespace levelgen {

namespace {

// The hazard that most likely ended a drive at `reached` metres: the last one at or a little
// past that point (a blocked vehicle stops short of it), within reach of a hit that throws the
// vehicle on before it falls.
int culpritOf(const HazardLayout& hazards, float reached) {
  // With the drive ended at 200 m, hazards from 155 to 212 m qualify: of those at 160, 205 and 215
  // m, the one at 205 is taken. The result stays -1 when none lies in that range.
  int best = -1;
  float bestAlong = -1;
  for (const PlacedHazard& h : hazards)
    if (h.along <= reached + 12 && h.along >= reached - 45 && h.along > bestAlong) {
      best = h.id;
      bestAlong = h.along;
    }
  return best;
}

// The level's save-point volumes (not the help volume), in order along the path.
std::vector<sw::GameObject*> savePointsOf(sw::GameObject& level, const sw::rt::AutopilotPath& route) {
  const sw::rt::PathLine path(route);
  std::vector<std::pair<float, sw::GameObject*>> found;
  // Only direct children of the level with exactly this tag count. The index in the sorted result
  // is what DrivePlan::savePoint refers to.
  for (sw::GameObject* c : level.children())
    if (c->tag() == "SavePoint") found.push_back({path.closest(c->transform().position(), 0, path.size()).along, c});
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<sw::GameObject*> out;
  for (const auto& f : found) out.push_back(f.second);
  return out;
}

}  // namespace

void answerHelp() {
  // The help overlays wait for the player (the save-point help even freezes the game).
  InGameUIHandler* ui = InGameUIHandler::Instance;
  if (!ui) return;
  // The recorder is optional. When one is active, each call is written down before it is made, so
  // the record keeps the order of events.
  replay::Recorder* recorder = replay::Recorder::active();
  if (ui->Help && ui->Help->activeSelf()) {
    if (recorder) recorder->line("call InGameUIHandler.Help_Continue");
    ui->Help_Continue();
  }
  if (ui->SavepointHelp && ui->SavepointHelp->activeSelf()) {
    if (recorder) recorder->line("call InGameUIHandler.Hide_SavepointHelp");
    ui->Hide_SavepointHelp();
  }
}

CheckResult checkLevel(sw::rt::Engine& engine, int level) { return checkLevel(engine, level, {}); }

CheckResult checkLevel(sw::rt::Engine& engine, int level, const HazardLayout& hazards) {
  return checkLevel(engine, level, hazards, 0, 0);
}

CheckResult checkLevel(sw::rt::Engine& engine, int level, const HazardLayout& hazards, int vehicle,
                       float entrySeconds) {
  DrivePlan d;
  d.vehicle = vehicle;
  d.entry = entrySeconds;
  return checkLevel(engine, level, hazards, d);
}

CheckResult checkLevel(sw::rt::Engine& engine, int level, const HazardLayout& hazards, const DrivePlan& drive) {
  const int vehicle = drive.vehicle;
  const float entrySeconds = drive.entry;
  Keys::IntroDone.set(1);
  StaticVariables::_iSelectedLevel(level);
  StaticVariables::_iSelectedVechicle(vehicle);
  // Vehicle 0 leaves the profile's unlocks as they are; any higher one writes ten '1' flags first.
  if (vehicle > 0) {
    std::string cars(10, '1');
    Keys::UnlockedCars.set(cars);
  }
  auto& world = engine.world();
  // Runs after the profile is written but before the entry frames, so a recorder started here also
  // covers the wait before the level.
  if (drive.beforeFirstFrame) drive.beforeFirstFrame();
  replay::Recorder* recorder = replay::Recorder::active();
  // Sixty frames to the second, with the fraction dropped: 0.51 s runs 30 frames. The wait shifts
  // the phase in which hazards tied to game time are met.
  if (entrySeconds > 0) world.runFrames(static_cast<int>(entrySeconds * 60));
  CheckResult r;
  std::string error;
  if (recorder) recorder->loadingScene(2);
  if (!world.scenes().loadNow(2, &error)) {
    r.why = error;
    return r;
  }
  world.runFrames(1);  // the level manager builds the level copy
  // Has to be read between the two frames, since the next one moves the clock past the frame that
  // built the copy.
  r.timeline.copyTime = world.time();
  world.runFrames(1);
  GameManager* gm = GameManager::Instance;
  if (!gm || !gm->CurrentVehile) {
    r.why = "no level in play";
    return r;
  }
  auto* pilot = gm->CurrentVehile->getComponent<sw::rt::Autopilot>();
  if (!pilot) {
    r.why = "the vehicle has no autopilot";
    return r;
  }
  // A level without a route gets length 0 and no save points; the drive can still run, but every
  // distance in the result is then 0.
  auto* route = gm->CurrentLevelObj ? gm->CurrentLevelObj->getComponent<sw::rt::AutopilotPath>() : nullptr;
  const float length = route ? sw::rt::PathLine(*route).length() : 0;
  const std::vector<sw::GameObject*> savePoints = route ? savePointsOf(*gm->CurrentLevelObj, *route) : std::vector<sw::GameObject*>{};
  r.savePoints = int(savePoints.size());
  if (drive.savePoint >= 0) {
    // Counted from 0 here but from 1 in the message: index 2 in a level with two save points
    // reports "no save point 3".
    if (drive.savePoint >= r.savePoints) {
      r.why = "no save point " + std::to_string(drive.savePoint + 1);
      return r;
    }
    // As a revive does: the vehicle at the save point's pose, at rest.
    sw::GameObject* sp = savePoints[std::size_t(drive.savePoint)];
    if (recorder) recorder->placingAtSavePoint(*sp);
    if (gm->CurrentLevel) gm->CurrentLevel->LastSavePointPos = sp;
    gm->CurrentVehile->transform().setPosition(sp->transform().position());
    gm->CurrentVehile->transform().setRotation(sp->transform().rotation());
    // Setting the pose does not take away the speed the body already has, so both velocities are
    // cleared to start from rest.
    if (auto* body = gm->CurrentVehile->getComponent<sw::RigidBody>()) {
      body->setVelocity({0, 0, 0});
      body->setAngularVelocity({0, 0, 0});
    }
    world.runFrames(1);
  }
  if (recorder) recorder->engaged(drive.reckless);
  pilot->readHazards = !drive.reckless;
  pilot->engage();
  // Taken after entry, loading and placing, so the reported seconds cover the drive alone.
  const float start = world.time();
  auto sample = [&] {
    r.reached = pilot->progress() * length;
    r.timeline.along.push_back(r.reached);
    r.timeline.time.push_back(world.time());
  };
  auto finish = [&](bool completed, std::string why) {
    r.holds = pilot->holds();
    r.longestHold = pilot->longestHold();
    r.fallbacks = pilot->fallbacks();
    // Reaching the finish is not enough: one hold ended without a clear window turns the drive
    // into a failure. This comes before the passed and culprit steps below, which depend on the
    // final verdict.
    if (completed && r.fallbacks > 0) {
      completed = false;
      why = "finished only by going without a clear window";
    }
    r.completed = completed;
    r.seconds = world.time() - start;
    r.why = std::move(why);
    HazardLayout inOrder = hazards;
    std::stable_sort(inOrder.begin(), inOrder.end(),
                     [](const PlacedHazard& a, const PlacedHazard& b) { return a.along < b.along; });
    for (const PlacedHazard& h : inOrder)
      if (completed || h.along < r.reached) r.passed.push_back(h.id);
    // When waiting was the trouble (a fallback, or a hold over kMaxHold), the search centres on
    // the place where the longest hold expected to meet its hazard, if known. Otherwise it centres
    // on where the vehicle got to.
    if (!completed) r.culprit = culpritOf(hazards, pilot->longestHoldMeet() >= 0 && (r.fallbacks > 0 || r.longestHold > kMaxHold) ? pilot->longestHoldMeet() : r.reached);
    return r;
  };
  // One sample before the first step, so the timeline begins at the starting place and time.
  sample();
  for (int frame = 0; frame < 60 * 400; ++frame) {
    world.step();
    answerHelp();
    sample();
    const std::string where = " at " + std::to_string(int(pilot->progress() * 100)) + "% of the path";
    // Must come before the next test, which treats any state other than GamePlay as a fall and
    // would report a finished level as lost.
    if (gm->CurrentGameState == GameManager::GameState::LevelComplete) return finish(true, "");
    if (gm->CurrentGameState != GameManager::GameState::GamePlay) return finish(false, "fell" + where);
    if (pilot->state() == sw::rt::Autopilot::State::GaveUp) return finish(false, pilot->status() + where);
    if (pilot->currentHold() > kMaxHold) return finish(false, "waited more than 15 s" + where);
  }
  return finish(false, "still driving after 400 s");
}

std::vector<HazardWindow> hazardWindows(sw::rt::Engine& engine, int level) {
  Keys::IntroDone.set(1);
  StaticVariables::_iSelectedLevel(level);
  StaticVariables::_iSelectedVechicle(0);
  auto& world = engine.world();
  std::vector<HazardWindow> out;
  std::string error;
  if (!world.scenes().loadNow(2, &error)) return out;
  world.runFrames(2);  // the level copy built and its hazards started
  GameManager* gm = GameManager::Instance;
  auto* route = gm && gm->CurrentLevelObj ? gm->CurrentLevelObj->getComponent<sw::rt::AutopilotPath>() : nullptr;
  if (!route) return out;
  const sw::rt::PathLine path(*route);
  std::vector<float> along;
  // Each tuning has its own lane box, so the same hazard can leave a different window for each
  // vehicle and the forecast is built anew.
  for (int v = 0; v < sw::rt::kVehicleTuningCount; ++v) {
    sw::rt::LaneForecast forecast;
    forecast.build(path, sw::rt::laneVehicle(sw::rt::vehicleTuning(v), 5), world.timePrecise());
    const auto windows = forecast.windows(path, world.timePrecise(), 20);
    for (std::size_t i = 0; i < windows.size(); ++i) {
      const auto& w = windows[i];
      // The hazard's root, "Hazard_<id>_<Kind>", is an ancestor of the part.
      int id = -1;
      for (const sw::GameObject* o = w.part; o; o = o->parent())
        if (o->name().rfind("Hazard_", 0) == 0) {
          // Skips the seven characters of "Hazard_"; atoi then stops at the next underscore, so
          // "Hazard_12_Arm" gives 12.
          id = std::atoi(o->name().c_str() + 7);
          break;
        }
      // Rows are keyed by hazard id and part name together, so one hazard with two differently
      // named moving parts gets two rows.
      auto it = std::find_if(out.begin(), out.end(), [&](const HazardWindow& h) { return h.part == w.part->name() && h.id == id; });
      if (it == out.end()) {
        out.push_back({id, w.part->name(), w.narrowest, w.departures, v});
        // Kept in step with `out`, index for index, for the sort at the end. The place comes from
        // the first vehicle that meets the part and is not changed by later ones.
        along.push_back(w.holdAlong);
      } else if (w.narrowest < it->seconds) {
        it->seconds = w.narrowest;
        // The smallest departures are kept apart from the narrowest window: 3 s with 1.0 from one
        // vehicle and 2.5 s with 1.2 from the next give 2.5 s, 1.0 and the second vehicle.
        it->departures = std::min(it->departures, w.departures);
        it->vehicle = v;
      } else {
        it->departures = std::min(it->departures, w.departures);
      }
    }
  }
  // Indices are sorted instead of the rows because the sort key lives in the separate `along`
  // vector.
  std::vector<std::size_t> order(out.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return along[a] < along[b]; });
  std::vector<HazardWindow> sorted;
  for (std::size_t i : order) sorted.push_back(out[i]);
  return sorted;
}

}  // namespace levelgen
