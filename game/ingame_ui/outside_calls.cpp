#include "ingame_ui/outside_calls.h"

#include "frontend/rate_us_manager.h"
#include "platform/analytics.h"
#include "platform/log.h"
#include "platform/services.h"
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
  // The prompt's answer is whether its panel is up after the call: it shows the panel exactly
  // when it answers true, and hides it when it counts without showing.
  RateUsManager* prompt = RateUsManager::_instance;
  if (!prompt) return false;
  prompt->DisplayRateUsPannel();
  return prompt->_rateUsPannel && prompt->_rateUsPannel->activeSelf();
}

}  // namespace ingame
