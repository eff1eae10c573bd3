/*
 * Boots the game for the ad tests, steps it by commands and frames, and counts what the ads log
 * and the analytics sink recorded. The sink is a member of the fixture, so it is installed after
 * the base set-up and taken out before the base tear-down.
 */
#include "ads_fixture.h"

#include "platform/scene.h"
#include "platform/scene_manager.h"

namespace ads_test {

int RecordingSink::count(const std::string& event) const {
  int n = 0;
  for (const auto& e : events) n += e.first == event;
  return n;
}

int RecordingSink::propertyCount(const std::string& value) const {
  int n = 0;
  for (const auto& p : properties) n += p.first == "Ads" && p.second == value;
  return n;
}

void AdsGame::SetUp() {
  EngineTest::SetUp();
  analytics::setSink(&sink_);
}

void AdsGame::TearDown() {
  analytics::setSink(nullptr);
  EngineTest::TearDown();
}

std::string AdsGame::sceneName() { return sw::SceneManager::activeSceneName(); }

void AdsGame::launchToMenu() {
  engine().launch();
  // Gives up after 600 frames, so a launch that misses the menu fails the check below instead of
  // hanging.
  for (int i = 0; i < 600 && sceneName() != "Scn_Menu"; ++i) frames(1);
  ASSERT_EQ(sceneName(), "Scn_Menu");
  ASSERT_NE(AdManager::Instance, nullptr);
}

void AdsGame::enterLevel(int n) { run("level " + std::to_string(n)); }

sw::GameObject* AdsGame::at(const std::string& path) { return sw::GameObject::findPath(path); }

void AdsGame::press(const std::string& path) { run("click " + path); }

int AdsGame::adsLogCount(const std::string& prefix, std::size_t from) {
  int n = 0;
  for (const auto& line : ads().log(from)) n += line.starts_with(prefix);
  return n;
}

}  // namespace ads_test
