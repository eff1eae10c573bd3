/*
 * Puts the platform's game-services client behind calls that do nothing when there is no client.
 * The client is looked up anew for each call, so no pointer to it is kept here. A successful
 * answer to LogIn leads straight to a score report: the stored best score goes through
 * OnAddScoretoLeaderBoard, which checks the sign-in again before it submits.
 */
#include "services/google_play_gamesmanager.h"

#include "platform/app.h"
#include "platform/game_services.h"
#include "platform/log.h"
#include "platform/services.h"
#include "state/pref_keys.h"

namespace {

sw::GameServicesPlatform* client() { return sw::Services::gameServices(); }

}  // namespace

void GooglePlayGamesmanager::awake() {
  if (!_instance) {
    _instance = this;
    gameObject()->dontDestroyOnLoad();
  } else if (_instance != this) {
    sw::Component::destroy(gameObject());  // goes at the end of the frame
  }
}

void GooglePlayGamesmanager::onDestroy() {
  if (_instance == this) _instance = nullptr;
}

void GooglePlayGamesmanager::start() {
  // A duplicate lives until the end of its frame, so its start may still run; without this test it
  // would set the client up a second time.
  if (_instance != this) return;
  sw::GameServicesPlatform* c = client();
  if (!c) {
    sw::log::info("game services: no client; sign-in and reports are skipped");
    return;
  }
  c->initialize();
  c->setDebugLog(true);
  c->activate();
}

void GooglePlayGamesmanager::LogIn() {
  sw::GameServicesPlatform* c = client();
  if (!c || !sw::App::isNetworkReachable()) return;
  // An existing sign-in is only recorded; the stored best score is sent from the callback below,
  // not on this path.
  if (c->isSignedIn()) {
    _isAuthenticated = true;
    return;
  }
  c->signIn([](bool success) {
    // The answer can arrive after the object is gone, so the callback looks the instance up again
    // instead of capturing this.
    GooglePlayGamesmanager* self = _instance;
    if (!self) return;
    self->_isAuthenticated = success;
    if (!success) {
      sw::log::info("game services: sign-in failed");
      return;
    }
    sw::log::info("game services: signed in");
    const int best = Keys::HighScore.get();
    if (best > 0) self->OnAddScoretoLeaderBoard(best);
  });
}

void GooglePlayGamesmanager::OnshowAchievements() {
  sw::GameServicesPlatform* c = client();
  if (!c) return;
  // The request that starts a sign-in does not open the screen; it has to be repeated once signed
  // in.
  if (c->isSignedIn()) c->showAchievements();
  else LogIn();
}

void GooglePlayGamesmanager::OnAddScoretoLeaderBoard(int score) {
  sw::GameServicesPlatform* c = client();
  if (!c || !c->isSignedIn()) return;
  c->submitScore(Android_leaderboard, score, [score](bool success) {
    sw::log::info("game services: score {} {}", score, success ? "submitted" : "not submitted");
  });
}

void GooglePlayGamesmanager::OncallAchievement(const std::string&) {}

void GooglePlayGamesmanager::OnLogOut() {
  if (sw::GameServicesPlatform* c = client()) c->signOut();
}

void GooglePlayGamesmanager::describe(sw::TypeBuilder<GooglePlayGamesmanager>& t) {
  using G = GooglePlayGamesmanager;
  t.field("_isAuthenticated", &G::_isAuthenticated);
  t.field("Android_leaderboard", &G::Android_leaderboard);
  t.op("LogIn", &G::LogIn);
  t.op("OnshowAchievements", &G::OnshowAchievements);
  t.op("OnAddScoretoLeaderBoard", &G::OnAddScoretoLeaderBoard);
  t.op("OncallAchievement", &G::OncallAchievement);
  t.op("OnLogOut", &G::OnLogOut);
}
