/*
 * Puts a test in charge of the game's process and wall clock, and gives it short ways to press
 * buttons and read texts by scene path. SetUp leaves the menu unlaunched, so a test calls startAt
 * before it uses the managers or the scene. That call keeps its time and offset in clockAt_ and
 * offset_, from which restartAfter works out the next start.
 */
#include "rewards_fixture.h"

#include "platform/scene_manager.h"
#include "platform/ui.h"
#include "runtime/core/app_services.h"
#include "runtime/core/scene_manager_impl.h"
#include "state/static_variables.h"

namespace rewards_test {

void RewardsTest::SetUp() {
  // Each test starts its processes itself.
  EngineTest::SetUp();
}

void RewardsTest::startAt(sw::DateTime local, int utcOffsetMinutes) {
  stop();
  start();
  engineStarted();
  clockAt_ = local;
  offset_ = utcOffsetMinutes;
  engine().clock().setUtcOffsetMinutes(utcOffsetMinutes);
  engine().clock().set(local);
  world().scenes().setSource("Scn_Levels_New", R"({"objects": []})");
  engine().launch();
  // Gives up after 900 frames, so a launch that never reaches the menu fails the check below
  // instead of hanging.
  for (int i = 0; i < 900 && sw::SceneManager::activeSceneName() != "Scn_Menu"; ++i) frames(1);
  ASSERT_EQ(sw::SceneManager::activeSceneName(), "Scn_Menu");
  frames(2);
  ASSERT_NE(DailyBonusManager::myScript, nullptr);
  ASSERT_NE(DailyBonusMenuManager::_instance, nullptr);
}

void RewardsTest::untilPopup() { seconds(bonus().DelayForShowBonus + 0.5f); }

// Leaves clockAt_ alone: after a start at 10:00, moveClock(3) and restartAfter(5) start at 15:00,
// not 18:00.
void RewardsTest::moveClock(double hours) { engine().clock().advanceHours(hours); }
void RewardsTest::setClock(sw::DateTime local) { engine().clock().set(local); }

sw::GameObject* RewardsTest::at(const std::string& path) { return sw::GameObject::findPath(path); }

bool RewardsTest::shown(const std::string& path) {
  sw::GameObject* o = at(path);
  return o && o->activeSelf();
}

void RewardsTest::press(const std::string& path) {
  sw::GameObject* o = at(path);
  ASSERT_NE(o, nullptr) << path;
  auto* b = o->getComponent<sw::Button>();
  ASSERT_NE(b, nullptr) << path;
  ASSERT_TRUE(b->click()) << path << " did not take the press";
}

std::string RewardsTest::textOf(const std::string& path) {
  sw::GameObject* o = at(path);
  auto* t = o ? o->getComponent<sw::Text>() : nullptr;
  return t ? t->text() : "<no text at " + path + ">";
}

int RewardsTest::coins() { return StaticVariables::_iTotalCoins(); }

bool RewardsTest::warned(const std::string& text) const {
  return sw::test::logged(sw::LogLevel::Warning, text, logStart_);
}

}  // namespace rewards_test
