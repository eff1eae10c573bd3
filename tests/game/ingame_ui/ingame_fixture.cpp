/*
 * Builds a small level scene as JSON, runs the game's real interface on it and reads back what the
 * interface shows and records. SetUp() registers the types and console commands and then calls
 * restart(), which starts the engine and chooses the analytics log. A test stores its level and
 * coins, calls enter() to load the scene, and then works through driveInto(), press() and the
 * lookups. enter() has to come first, because the car, the volumes and the pages exist only once
 * the level scene is loaded.
 */
#include "ingame_fixture.h"

#include <fmt/format.h>

#include "platform/analytics.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/services.h"
#include "platform/ui.h"
#include "runtime/core/scene_manager_impl.h"
#include "runtime/services/services_module.h"
#include "runtime/ui/ui_module.h"
#include "runtime/vehicle/vehicle_module.h"

namespace ingame_test {

namespace {

// The vehicle's origin rests at its wheels' contact, just inside the floor, so both probes sit
// half a metre up where their rays start above the ground.

// The track every level number builds: a floor from z = -5 to 95 and its volumes.
constexpr const char* kTrack = R"({"name": "Track", "active": false,
    "components": [{"type": "SavePointManager"}],
    "children": [
      {"name": "Floor", "position": [0, -0.5, 45], "components": [{"type": "BoxCollider", "size": [10, 1, 100]}]},
      {"name": "SavePoint1", "tag": "SavePoint", "position": [0, 1, 20], "euler": [0, 90, 0],
        "components": [{"type": "BoxCollider", "size": [10, 4, 2], "isTrigger": true}],
        "children": [{"name": "Marker", "components": [{"type": "Renderer"}]}]},
      {"name": "HelpPoint", "tag": "SavePointHelp", "position": [0, 1, 40],
        "components": [{"type": "BoxCollider", "size": [10, 4, 2], "isTrigger": true}]},
      {"name": "LC_Trigger", "position": [0, 1, 90],
        "components": [{"type": "BoxCollider", "size": [10, 4, 2], "isTrigger": true}]},
      {"name": "LF_Trigger", "position": [0, -20, 45],
        "components": [{"type": "BoxCollider", "size": [400, 2, 400], "isTrigger": true}]}]})";

// Doubled braces come out of fmt as single JSON braces; {0} is the vehicle's number. The pause
// button is given by its full scene path, so it depends on the names in the included interface.
std::string vehicleJson(int i) {
  return fmt::format(R"({{"name": "Vehicle_{0}", "tag": "Player",
    "components": [{{"type": "VehicleController", "readKeys": false}},
                   {{"type": "CollisionHandler", "RayCastTarget": "./Probe"}}],
    "children": [{{"name": "Probe", "position": [0, 0.5, 0]}},
                 {{"name": "Body", "position": [0, 0.5, 0],
                   "components": [{{"type": "PlayerFall", "_pauseButton": "/OurCanvas/HUD/PauseButton"}}]}}]}})",
                     i);
}

// Vehicles 0 to 4; the result page tests select number 4 after winning level 12.
constexpr int kVehicles = 5;

}  // namespace

// All 100 list entries point to the same inactive track, so any level number can be played without
// a hundred templates.
std::string levelSceneJson() {
  std::string levels, vehicles, vehicleRefs;
  for (int n = 1; n <= 100; ++n) levels += fmt::format("{}\"/Levels/Track\"", n > 1 ? "," : "");
  for (int i = 0; i < kVehicles; ++i) {
    if (i > 0) vehicles += ',';
    vehicles += vehicleJson(i);
    vehicleRefs += fmt::format("{}\"/Vehicles/Vehicle_{}\"", i > 0 ? "," : "", i);
  }
  // The track is passed in as an argument and not written into the format text, which is why its
  // braces are single while those around it are doubled.
  return fmt::format(R"({{"name": "Scn_Levels_New", "objects": [
    {{"name": "GameManager", "components": [{{"type": "GameManager", "PlayerPos": "/PlayerPos",
      "ListOfLevels": [{0}], "ListOfVehicle": [{1}], "_adLoading": "/AdLoading"}}]}},
    {{"name": "AdLoading", "active": false}},
    {{"name": "PlayerPos", "position": [0, 0.6, 0]}},
    {{"name": "Main Camera", "components": [{{"type": "Camera"}}, {{"type": "ChaseCamera"}}]}},
    {{"include": "ui/level_ui.json"}},
    {{"name": "Levels", "children": [{2}]}},
    {{"name": "Vehicles", "children": [{3}]}}]}})",
                     levels, vehicleRefs, kTrack, vehicles);
}

void ForwardingSink::LogFirebaseEvent(const std::string& event, const std::string& parameter,
                                      const std::string& value) {
  // With no analytics service installed the event is dropped silently.
  if (auto* s = sw::Services::analytics()) s->logEvent(event, parameter, value);
}

void ForwardingSink::SetUserProperty(const std::string& name, const std::string& value) {
  if (auto* s = sw::Services::analytics()) s->setUserProperty(name, value);
}

// The types and commands are registered before the engine starts, so that scene JSON and console
// scripts can use them by name. restart() is last because it starts the engine.
void LevelUiScene::SetUp() {
  sw::rt::registerVehicleTypes();
  sw::rt::registerServicesConsole();
  sw::rt::registerUiConsole();
  EngineTest::SetUp();
  restart();
}

// The sink is detached first, since it is a member of this fixture. The fixture's own log goes
// last, because sw::Services holds a plain pointer to it that has to stay valid while the engine
// shuts down.
void LevelUiScene::TearDown() {
  analytics::setSink(nullptr);
  EngineTest::TearDown();
  ownAnalytics_.reset();
}

void LevelUiScene::restart() {
  analytics::setSink(nullptr);
  ownAnalytics_.reset();
  start();
  // A log installed by the engine is used as it is; otherwise the fixture makes its own on the
  // profile, and both are then read through analytics_.
  analytics_ = sw::rt::LocalAnalytics::installed();
  if (!analytics_) {
    ownAnalytics_ = std::make_unique<sw::rt::LocalAnalytics>(profile_.file("analytics.jsonl"));
    sw::Services::setAnalytics(ownAnalytics_.get());
    analytics_ = ownAnalytics_.get();
  }
  // Marks where this run begins, so that events() and properties() leave out records from before
  // the restart.
  analyticsStart_ = analytics_->count();
  analytics::setSink(&sink_);
  sw::Prefs::setInt("introdone", 1);
  // An empty loading screen: leaving the level is seen as the change to it.
  world().scenes().setSource("LoadingScene", R"({"name": "LoadingScene", "objects": []})");
}

// Settings that the level reads at its start must be stored before this call. Calling it again
// loads the scene anew, which the tests use after a retry or a restart.
void LevelUiScene::enter() {
  world().scenes().setSource("Scn_Levels_New", levelSceneJson());
  std::string error;
  ASSERT_TRUE(world().scenes().loadNow(2, &error)) << error;
  frames(1);
  ASSERT_NE(GameManager::Instance, nullptr);
  ASSERT_NE(InGameUIHandler::Instance, nullptr);
}

// Searches the level copy being played and not the inactive track under Levels. The result is null
// when there is no level or no such child.
sw::GameObject* LevelUiScene::volume(const std::string& name) {
  return gm().CurrentLevelObj ? gm().CurrentLevelObj->findChild(name) : nullptr;
}

void LevelUiScene::driveInto(const std::string& volumeName) {
  sw::GameObject* v = volume(volumeName);
  ASSERT_NE(v, nullptr) << volumeName;
  // Sets the vehicle at the volume's centre without driving there. Its speed is cleared so that it
  // does not leave again before the three frames have let the trigger fire.
  car().transform().setPosition(v->transform().position());
  if (auto* body = car().getComponent<sw::RigidBody>()) body->setVelocity({0, 0, 0});
  frames(3);
}

// The path has to begin with a slash, as its first character is dropped.
// "/OurCanvas/HUD/PauseButton" gives the root "OurCanvas" and the child path "HUD/PauseButton"; a
// path without a second slash returns the root itself.
sw::GameObject* LevelUiScene::at(const std::string& path) {
  std::string rest = path.substr(1);
  auto slash = rest.find('/');
  for (sw::GameObject* root : world().roots()) {
    if (root->name() != rest.substr(0, slash)) continue;
    if (slash == std::string::npos) return root;
    // When the child is missing, the search goes on to further roots of the same name.
    if (sw::GameObject* hit = root->findChild(rest.substr(slash + 1))) return hit;
  }
  return nullptr;
}

// Ok is also the answer for a button that exists but cannot be tapped, so tests check the effect
// of a press separately.
void LevelUiScene::press(const std::string& path) {
  auto r = command("press " + path);
  ASSERT_EQ(r.code, sw::rt::CommandResult::Ok) << r.message;
}

std::string LevelUiScene::text(const std::string& path) {
  sw::GameObject* o = at(path);
  auto* t = o ? o->getComponent<sw::Text>() : nullptr;
  // Returns a readable text instead of failing, so the comparison in the test shows which path was
  // wrong.
  return t ? t->text() : "<no text at " + path + ">";
}

// Returns copies in the order of the log, so tests can count them and read the first.
std::vector<sw::rt::AnalyticsRecord> LevelUiScene::events(const std::string& name) {
  std::vector<sw::rt::AnalyticsRecord> out;
  for (auto& r : analytics_->records(analyticsStart_))
    if (r.kind == sw::rt::AnalyticsRecord::Kind::Event && r.name == name) out.push_back(r);
  return out;
}

std::vector<sw::rt::AnalyticsRecord> LevelUiScene::properties(const std::string& name) {
  std::vector<sw::rt::AnalyticsRecord> out;
  for (auto& r : analytics_->records(analyticsStart_))
    if (r.kind == sw::rt::AnalyticsRecord::Kind::UserProperty && r.name == name) out.push_back(r);
  return out;
}

}  // namespace ingame_test
