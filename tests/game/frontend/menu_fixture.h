#pragma once
// The real menu scene on a temp profile: launched as a process starts (through the loading
// screen), with analytics events recorded and an ad manager that counts interstitial requests.
// The level scene is an empty stand-in: these tests stop at entering it.
#include <string>
#include <vector>

#include "ad_manager_probe.h"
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
  void LogFirebaseEvent(const std::string& e, const std::string& p, const std::string& v) override {
    events.push_back({e, p, v});
  }
  void SetUserProperty(const std::string&, const std::string&) override {}
};

class MenuTest : public sw::test::EngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A new process on the same profile.
  void restart();
  // Launches the game and runs until the menu has had its first frames.
  void openMenu();
  // Adds the counting ad manager; false when the ads subsystem registers its own.
  bool withInterstitialProbe();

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
