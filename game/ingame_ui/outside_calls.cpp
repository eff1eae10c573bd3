#include "ingame_ui/outside_calls.h"

#include "platform/analytics.h"
#include "platform/log.h"
#include "platform/services.h"
#include "state/managers.h"
#include "state/static_variables.h"

namespace ingame {

std::string levelName() { return ::levelName(StaticVariables::_iSelectedLevel()); }

void logLevelEvent(const char* event) {
  sw::AnalyticsService* s = sw::Services::analytics();
  if (!s) {
    sw::log::info("no analytics service: level event {} not sent", event);
    return;
  }
  s->logEvent(event, sw::Analytics::kParameterLevelName, levelName());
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

}  // namespace ingame
