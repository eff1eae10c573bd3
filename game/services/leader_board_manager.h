#pragma once
// The leaderboard: signs in on demand, shows or hides the leaderboard button once, 4 seconds
// after it starts (by then the remote values have set the switch), submits the coin total when a
// level is completed and opens the leaderboard screen. The first instance serves the process.
#include "platform/behaviour.h"
#include "platform/object.h"

class LeaderBoardManager final : public sw::Behaviour {
 public:
  static inline LeaderBoardManager* _instance = nullptr;

  bool _displayLeaderBoardButton = true;       // scene value, then the remote "LeaderBoardDisplay"
  sw::Ref<sw::GameObject> _leaderBoardButton;  // scene reference

  void awake() override;
  void start() override;
  void onDestroy() override;

  void Login();
  void onLoginButtonClicked() { Login(); }
  void LeaderboardStatus();
  void AddScoreToLeaderBoard();
  void ShowleaderBoard();

  static void describe(sw::TypeBuilder<LeaderBoardManager>& t);
  static void resetProcessState() { _instance = nullptr; }
};
