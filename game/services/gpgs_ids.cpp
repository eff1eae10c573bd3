/*
 * Moves the ids from a scene's settings into the process-wide strings of GPGSIds. The strings
 * outlive the behaviour that set them, so its values stay in force until another such behaviour
 * wakes or the reset puts the defaults back.
 */
#include "services/gpgs_ids.h"

#include "platform/log.h"
#include "platform/registry.h"

namespace GPGSIds {
void resetProcessState() {
  // These literals repeat the initial values in the header and must change with them, or a reset
  // would leave other ids than a fresh process has.
  leaderboard_top_players = "leaderboard_top_players";
  achievement_crazy_drive = "achievement_crazy_drive";
  achievement_freak_drive = "achievement_freak_drive";
  achievement_top_class_drive = "achievement_top_class_drive";
  leaderboard_best_score = "leaderboard_best_score";
  achievement_garage_star = "achievement_garage_star";
}
}  // namespace GPGSIds

void GPGSIdsSettings::awake() {
  // An empty id would send reports nowhere: such a setting keeps the id in force.
  auto take = [](std::string& id, const std::string& setting, const char* name) {
    if (setting.empty()) sw::log::warning("GPGSIds.{}: empty setting ignored, {} kept", name, id);
    else id = setting;
  };
  // Inside this class the bare name means the scene's field, so the target must carry GPGSIds::.
  // Without it the field would be copied onto itself and the shared id would stay as it was.
  take(GPGSIds::leaderboard_top_players, leaderboard_top_players, "leaderboard_top_players");
  take(GPGSIds::achievement_crazy_drive, achievement_crazy_drive, "achievement_crazy_drive");
  take(GPGSIds::achievement_freak_drive, achievement_freak_drive, "achievement_freak_drive");
  take(GPGSIds::achievement_top_class_drive, achievement_top_class_drive, "achievement_top_class_drive");
  take(GPGSIds::leaderboard_best_score, leaderboard_best_score, "leaderboard_best_score");
  take(GPGSIds::achievement_garage_star, achievement_garage_star, "achievement_garage_star");
}

void GPGSIdsSettings::describe(sw::TypeBuilder<GPGSIdsSettings>& t) {
  using G = GPGSIdsSettings;
  t.field("leaderboard_top_players", &G::leaderboard_top_players);
  t.field("achievement_crazy_drive", &G::achievement_crazy_drive);
  t.field("achievement_freak_drive", &G::achievement_freak_drive);
  t.field("achievement_top_class_drive", &G::achievement_top_class_drive);
  t.field("leaderboard_best_score", &G::leaderboard_best_score);
  t.field("achievement_garage_star", &G::achievement_garage_star);
}
