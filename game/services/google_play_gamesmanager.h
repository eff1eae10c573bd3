#pragma once
// Sets the game-services client up on its first frame (without signing in) and offers sign-in,
// sign-out, score submission and the achievements screen to the interface. One per process.
#include <string>

#include "platform/behaviour.h"

class GooglePlayGamesmanager final : public sw::Behaviour {
 public:
  static inline GooglePlayGamesmanager* _instance = nullptr;

  bool _isAuthenticated = false;  // the last answer to LogIn
  std::string Android_leaderboard = "leaderboard_top_players";  // scene setting

  void awake() override;
  void start() override;
  void onDestroy() override;

  void LogIn();
  void OnshowAchievements();
  void OnAddScoretoLeaderBoard(int score);
  void OncallAchievement(const std::string& AID);
  void OnLogOut();

  static void describe(sw::TypeBuilder<GooglePlayGamesmanager>& t);
  static void resetProcessState() { _instance = nullptr; }
};
