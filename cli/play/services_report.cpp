/*
 * Collects what the local analytics, remote config and game services hold into one JSON object for
 * the play report. Each service is looked up through installed(), and one that is not there leaves
 * its part empty, so the four keys are present either way. Call it after the play, since it reads
 * the services as they stand at that moment.
 */
#include "play/services_report.h"

#include "runtime/services/analytics_record.h"
#include "runtime/services/local_analytics.h"
#include "runtime/services/local_game_services.h"
#include "runtime/services/local_remote_config.h"

nlohmann::json servicesReportJson() {
  nlohmann::json events = nlohmann::json::array();
  nlohmann::json properties = nlohmann::json::object();
  if (auto* analytics = sw::rt::LocalAnalytics::installed())
    for (const auto& r : analytics->recordsSinceLogIndex(0)) {
      if (r.kind == sw::rt::AnalyticsRecord::Kind::UserProperty) {
        // Assigning by name lets a later value replace an earlier one, whereas events are appended
        // and keep their order and repeats.
        properties[r.name] = r.value;  // the last value set
      } else if (r.kind == sw::rt::AnalyticsRecord::Kind::Event) {
        nlohmann::json parameters = nlohmann::json::object();
        for (const auto& p : r.parameters) parameters[p.name] = sw::rt::parameterText(p);
        events.push_back({{"name", r.name}, {"parameters", parameters}});
      }
    }
  nlohmann::json remote = nlohmann::json::object();
  if (auto* config = sw::rt::LocalRemoteConfig::installed()) remote = config->activeValues();
  nlohmann::json games = nlohmann::json::object();
  if (auto* services = sw::rt::LocalGameServices::installed())
    games = {{"signedIn", services->isSignedIn()},
             {"leaderboards", services->record().leaderboards},
             {"achievements", services->record().achievements}};
  return {{"analyticsEvents", events},
          {"userProperties", properties},
          {"remoteValues", remote},
          {"gameServices", games}};
}
