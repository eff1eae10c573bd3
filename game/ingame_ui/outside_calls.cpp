#include "ingame_ui/outside_calls.h"

#include "platform/analytics.h"
#include "platform/log.h"
#include "platform/scene_manager.h"
#include "state/managers.h"
#include "state/static_variables.h"

namespace ingame {

std::string levelName() { return "Level_" + std::to_string(StaticVariables::_iSelectedLevel()); }

void logLevelEvent(const char* event) {
  if (sw::AnalyticsService* s = sw::Analytics::service()) s->logEvent(event, sw::Analytics::kParameterLevelName, levelName());
}

bool rateUsShown() {
  sw::Component* prompt = managers::find("RateUsManager");
  if (!prompt) return false;
  // The prompt's answer is whether its panel is up after the call: it shows the panel exactly
  // when it answers true, and hides it when it counts without showing.
  sw::callOperation(*prompt, "DisplayRateUsPannel");
  sw::GameObject* panel = managers::objectField("RateUsManager", "_rateUsPannel");
  return panel && panel->activeSelf();
}

void adManager(const char* operation) { managers::call("AdManager", operation); }

void stopAllSounds() { managers::call("SoundManager", "StopAll"); }
void playSound(const char* source) { managers::call("SoundManager", "PlaySound", sw::Arg::ofString(source)); }

void openPage(const char* script) { managers::call(script, "Call_TweenIn"); }
void closePage(const char* script) { managers::call(script, "Call_TweenOut"); }

void goToLoadingScene(const std::string& target) {
  const sw::TypeInfo* loading = sw::registry().find("LoadingManager");
  const sw::FieldInfo* pending = loading ? loading->field("SceneName") : nullptr;
  if (pending && pending->isStatic && pending->set) pending->set(nullptr, target);
  else sw::log::warning("no loading screen to take the pending scene {}", target);
  sw::SceneManager::loadScene("LoadingScene");
}

}  // namespace ingame
