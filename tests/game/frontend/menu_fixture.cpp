/*
 * Boots the game to its menu for each test and answers what is then playing and what was reported.
 * SetUp goes through restart, which installs the level scene and the sink after the engine has
 * started. openMenu has to run before menu() or garage() are used, since both follow Instance
 * pointers that it asserts.
 */
#include "menu_fixture.h"

#include "audio/sound_manager.h"
#include "platform/scene_manager.h"
#include "runtime/core/scene_manager_impl.h"

namespace frontend_test {

void MenuTest::SetUp() {
  EngineTest::SetUp();
  restart();
}

void MenuTest::restart() {
  stop();
  start();
  world().scenes().setSource("Scn_Levels_New", R"({"objects": []})");
  // The sink is not emptied here, so events from before a restart still satisfy sent().
  analytics::setSink(&sink_);
}

void MenuTest::TearDown() {
  // Detached first, because sink_ dies with the fixture.
  analytics::setSink(nullptr);
  EngineTest::TearDown();
}

void MenuTest::openMenu() {
  engine().launch();
  // The 900-frame limit makes a stuck launch fail the assertion below instead of looping forever.
  for (int i = 0; i < 900 && scene() != "Scn_Menu"; ++i) frames(1);
  ASSERT_EQ(scene(), "Scn_Menu");
  frames(2);
  ASSERT_NE(MenuUIManager::Instance, nullptr);
  ASSERT_NE(UpgradeVechicle::Instance, nullptr);
}

std::string MenuTest::scene() { return sw::SceneManager::activeSceneName(); }

bool MenuTest::playing(const char* source) const {
  SoundManager* m = SoundManager::myScript;
  if (!m) return false;
  const std::pair<const char*, const sw::Ref<sw::AudioSource>*> all[] = {
      {"Sound_Menu", &m->Sound_Menu}, {"Sound_Garage", &m->Sound_Garage}, {"Sound_LS", &m->Sound_LS},
      {"Sound_InGameBG", &m->Sound_InGameBG}, {"Sound_Button", &m->Sound_Button}};
  for (auto& [name, ref] : all)
    if (std::string(name) == source) return *ref && (*ref)->isPlaying();
  return false;
}

bool MenuTest::sent(const std::string& event, const std::string& parameter, const std::string& value) const {
  for (const Event& e : sink_.events)
    if (e.name == event && e.parameter == parameter && e.value == value) return true;
  return false;
}

}  // namespace frontend_test
