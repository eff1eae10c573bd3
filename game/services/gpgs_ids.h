#pragma once
// The platform's ids of this game's leaderboards and achievements. Their values are settings:
// the GPGSIds behaviour of the menu scene sets them when it is created; until then they hold
// the defaults below.
#include <string>

#include "platform/behaviour.h"

namespace GPGSIds {
inline std::string leaderboard_top_players = "leaderboard_top_players";
inline std::string achievement_crazy_drive = "achievement_crazy_drive";
inline std::string achievement_freak_drive = "achievement_freak_drive";
inline std::string achievement_top_class_drive = "achievement_top_class_drive";
inline std::string leaderboard_best_score = "leaderboard_best_score";    // not reported by the game
inline std::string achievement_garage_star = "achievement_garage_star";  // not reported by the game
void resetProcessState();
}  // namespace GPGSIds

// The id table as a scene sets it: its fields are copied into GPGSIds when it wakes.
class GPGSIdsSettings final : public sw::Behaviour {
 public:
  std::string leaderboard_top_players = GPGSIds::leaderboard_top_players;
  std::string achievement_crazy_drive = GPGSIds::achievement_crazy_drive;
  std::string achievement_freak_drive = GPGSIds::achievement_freak_drive;
  std::string achievement_top_class_drive = GPGSIds::achievement_top_class_drive;
  std::string leaderboard_best_score = GPGSIds::leaderboard_best_score;
  std::string achievement_garage_star = GPGSIds::achievement_garage_star;

  void awake() override;
  static void describe(sw::TypeBuilder<GPGSIdsSettings>& t);
};
