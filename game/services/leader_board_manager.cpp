/*
 * Connects the leaderboard's button and screens to the game-services client, which is fetched
 * afresh for each action. awake settles which instance serves, and start schedules one later
 * update of the button. Submitting and showing both use the id that GPGSIds holds at the moment of
 * the call.
 */
#include "services/leader_board_manager.h"

#include "platform/game_services.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/services.h"
#include "services/gpgs_ids.h"
#include "state/static_variables.h"

namespace {

constexpr float kButtonStatusAfterSeconds = 4.0f;

sw::GameServicesPlatform* client() { return sw::Services::gameServices(); }

}  // namespace

void LeaderBoardManager::awake() {
  if (!_instance) _instance = this;
  else if (_instance != this) sw::Component::destroy(gameObject());  // goes at the end of the frame
  gameObject()->dontDestroyOnLoad();
}

void LeaderBoardManager::onDestroy() {
  if (_instance == this) _instance = nullptr;
}

void LeaderBoardManager::start() {
  if (_instance != this) return;
  // The method is named by a string, so the compiler will not catch a rename of LeaderboardStatus
  // that misses this line.
  invoke("LeaderboardStatus", kButtonStatusAfterSeconds);
}

void LeaderBoardManager::LeaderboardStatus() {
  // The switch is read when the delay ends; a value written later does not reach the button unless
  // this runs again.
  if (_leaderBoardButton) _leaderBoardButton->setActive(_displayLeaderBoardButton);
}

void LeaderBoardManager::Login() {
  sw::GameServicesPlatform* c = client();
  if (!c) return;
  c->initialize();
  c->activate();
  // No callback is passed, so the outcome is not reported here; AddScoreToLeaderBoard asks
  // isSignedIn for itself.
  c->signIn(nullptr);
}

void LeaderBoardManager::AddScoreToLeaderBoard() {
  sw::log::info("leaderboard: submitting the coin total");
  sw::GameServicesPlatform* c = client();
  if (!c || !c->isSignedIn()) return;
  // Read once and captured by value, so the log names the total that was sent even if the balance
  // changes before the answer.
  const int coins = StaticVariables::_iTotalCoins();
  c->submitScore(GPGSIds::leaderboard_top_players, coins, [coins](bool success) {
    sw::log::info("leaderboard: {} coins {}", coins, success ? "submitted" : "not submitted");
  });
}

void LeaderBoardManager::ShowleaderBoard() {
  sw::GameServicesPlatform* c = client();
  if (!c) return;
  if (!c->isSignedIn()) Login();
  c->showLeaderboard(GPGSIds::leaderboard_top_players);
}

void LeaderBoardManager::describe(sw::TypeBuilder<LeaderBoardManager>& t) {
  using L = LeaderBoardManager;
  t.field("_displayLeaderBoardButton", &L::_displayLeaderBoardButton);
  t.field("_leaderBoardButton", &L::_leaderBoardButton);
  t.op("Login", &L::Login);
  t.op("onLoginButtonClicked", &L::onLoginButtonClicked);
  t.op("LeaderboardStatus", &L::LeaderboardStatus);
  t.op("AddScoreToLeaderBoard", &L::AddScoreToLeaderBoard);
  t.op("ShowleaderBoard", &L::ShowleaderBoard);
}
