#pragma once
// The real menu scene on a temp profile: launched as a process starts (through the loading
// screen), with analytics events and the ad funnel's user property recorded.
// The level scene is an empty stand-in: these tests stop at entering it.
#include <string>
#include <vector>

#include "frontend/level_selection_handler.h"
#include "frontend/menu_ui_manager.h"
#include "frontend/upgrade_vechicle.h"
#include "platform/behaviour.h"
#include "services/analytics_events.h"
#include "support/game_fixture.h"

namespace frontend_test {

struct Event {
  std::string name, parameter, value;
};

struct RecordingSink final : analytics::Sink {
  std::vector<Event> events;
  int interstitialHits = 0;  // every interstitial request records "Ads" = "Interstitial_Hit"
  void LogFirebaseEvent(const std::string& e, const std::string& p, const std::string& v) override {
    events.push_back({e, p, v});
  }
  void SetUserProperty(const std::string& name, const std::string& value) override {
    interstitialHits += name == "Ads" && value == "Interstitial_Hit";
  }
};

class MenuTest : public sw::test::EngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A new process on the same profile.
  void restart();
  // Launches the game and runs until the menu has had its first frames.
  void openMenu();
  // Interstitial requests made through the live ad manager since the sink was set.
  int interstitialRequests() const { return sink_.interstitialHits; }

  MenuUIManager& menu() { return *MenuUIManager::Instance; }
  UpgradeVechicle& garage() { return *UpgradeVechicle::Instance; }
  LevelSelectionHandler& map() { return *sw::findObjectOfType<LevelSelectionHandler>(true); }
  static sw::GameObject* object(const std::string& path) { return sw::GameObject::findPath(path); }
  static std::string scene();
  bool playing(const char* source) const;
  bool warned(const std::string& text) const { return sw::test::logged(sw::LogLevel::Warning, text, logStart_); }
  bool sent(const std::string& event, const std::string& parameter, const std::string& value) const;

  RecordingSink sink_;
};

}  // namespace frontend_test
