#pragma once
// The game booted on the real content with the ads stand-in: a process start reaches the menu
// with the ad manager alive; the funnel's analytics calls are recorded here.
#include <string>
#include <utility>
#include <vector>

#include "ads/ad_manager.h"
#include "ads/btn_act_ads_related.h"
#include "runtime/ads/local_ads.h"
#include "services/analytics_events.h"
#include "support/game_fixture.h"

namespace ads_test {

struct RecordingSink final : analytics::Sink {
  std::vector<std::pair<std::string, std::string>> events;      // name, "param=value"
  std::vector<std::pair<std::string, std::string>> properties;  // name, value
  void LogFirebaseEvent(const std::string& e, const std::string& p, const std::string& v) override {
    events.emplace_back(e, p + "=" + v);
  }
  void SetUserProperty(const std::string& n, const std::string& v) override { properties.emplace_back(n, v); }
  int count(const std::string& event) const;
  int propertyCount(const std::string& value) const;
};

class AdsGame : public sw::test::EngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  sw::rt::LocalAds& ads() { return engine().ads(); }
  AdManager& manager() { return *AdManager::Instance; }
  // A process start, run until the menu is in front.
  void launchToMenu();
  // The level scene with level `n` in play.
  void enterLevel(int n);
  std::string sceneName();
  sw::GameObject* at(const std::string& path);
  bool shown(const std::string& path) { return at(path) && at(path)->activeInHierarchy(); }
  void press(const std::string& path);
  // Ads-log lines from `from` on that start with `prefix`.
  int adsLogCount(const std::string& prefix, std::size_t from = 0);

  RecordingSink sink_;
};

}  // namespace ads_test
