#pragma once
// A level scene made of the game's own in-game interface (content/ui/level_ui.json, included at
// the top level as the level scene does) and a tiny track: a floor with a save point, a
// save-point help volume, the finish and the fail volume under everything. Every level number
// builds that same track. The analytics log is installed on the profile, and the funnel events
// (which go through the analytics behaviour once it exists) are forwarded to it, so that every
// record the interface makes can be read back.
#include <memory>
#include <string>
#include <vector>

#include "ingame_ui/in_game_ui_handler.h"
#include "level/game_manager.h"
#include "runtime/services/local_analytics.h"
#include "services/analytics_events.h"
#include "support/game_fixture.h"

namespace ingame_test {

std::string levelSceneJson();

// Forwards the game's funnel events and user properties to the installed analytics service, as
// the analytics behaviour will once it is ready.
struct ForwardingSink final : analytics::Sink {
  void LogFirebaseEvent(const std::string& event, const std::string& parameter, const std::string& value) override;
  void SetUserProperty(const std::string& name, const std::string& value) override;
};

class LevelUiScene : public sw::test::EngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // (Re)starts the engine on the same profile, with the analytics log installed.
  void restart();
  // Loads the level scene as the loading screen would, and runs its first frame.
  void enter();

  GameManager& gm() { return *GameManager::Instance; }
  InGameUIHandler& ui() { return *InGameUIHandler::Instance; }
  sw::GameObject& car() { return *gm().CurrentVehile; }
  sw::GameObject* volume(const std::string& name);
  // Puts the vehicle at rest in a volume of the level copy, so its trigger fires next step.
  void driveInto(const std::string& volumeName);
  // The object at a path from the top of the scene ("/OurCanvas/HUD/PauseButton").
  sw::GameObject* at(const std::string& path);
  bool shown(const std::string& path) { return at(path) && at(path)->activeSelf(); }
  // Taps the button at the path, as `press` does; fails the test when there is no button.
  void press(const std::string& path);
  std::string text(const std::string& path);

  // Analytics records made since the engine started.
  std::vector<sw::rt::AnalyticsRecord> events(const std::string& name);
  std::vector<sw::rt::AnalyticsRecord> properties(const std::string& name);

  // The engine's analytics log when it installs one, else the fixture's own on the profile.
  sw::rt::LocalAnalytics* analytics_ = nullptr;
  std::unique_ptr<sw::rt::LocalAnalytics> ownAnalytics_;
  ForwardingSink sink_;
  std::size_t analyticsStart_ = 0;
};

}  // namespace ingame_test
