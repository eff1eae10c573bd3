// The game-services managers on the real content and the local client: sign-in and its score,
// the coin total and the level achievements on completion, the screens, the leaderboard button,
// second instances, and the client's record kept in the profile.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/scene_manager.h"
#include "runtime/services/local_game_services.h"
#include "services/achievement_manager.h"
#include "services/google_play_gamesmanager.h"
#include "services/gpgs_ids.h"
#include "services/leader_board_manager.h"
#include "state/static_variables.h"
#include "support/game_fixture.h"

namespace {

using sw::rt::LocalGameServices;

// Drives the game-services managers against the local client and judges them by the client's text
// log and its stored record. Tests note logSize() before a step and read the log from there, so
// earlier lines do not count.
class GamesGame : public sw::test::EngineTest {
 protected:
  LocalGameServices& client() { return *LocalGameServices::installed(); }
  void launchToMenu() {
    engine().launch();
    for (int i = 0; i < 600 && sw::SceneManager::activeSceneName() != "Scn_Menu"; ++i) frames(1);
    ASSERT_NE(GooglePlayGamesmanager::_instance, nullptr) << "the menu scene brings it";
    // One more frame lets the managers that came with the menu run their first update before a
    // test uses them.
    frames(1);
  }
  void signIn() {
    // The frame after the request gives the sign-in's answer time to reach the manager, so callers
    // can check the state at once.
    GooglePlayGamesmanager::_instance->LogIn();
    frames(1);
  }
  std::vector<std::string> clientLog(std::size_t from) { return client().log(from); }
  // Matches by the start of a line: "sign in" also counts "sign in succeeded". Without `from` the
  // whole log of this client is searched.
  int logged(const std::string& prefix, std::size_t from = 0) {
    int n = 0;
    for (const auto& l : client().log(from)) n += l.starts_with(prefix);
    return n;
  }
};

TEST_F(GamesGame, SetUpOnTheFirstFrameWithoutSigningInAndTheIdsFromTheScene) {
  launchToMenu();
  EXPECT_TRUE(client().initialized());
  EXPECT_TRUE(client().active());
  EXPECT_TRUE(client().debugLog());
  EXPECT_FALSE(client().isSignedIn());
  EXPECT_EQ(GPGSIds::leaderboard_top_players, "CgkIstuntway_top_players");
  EXPECT_EQ(GooglePlayGamesmanager::_instance->Android_leaderboard, "CgkIstuntway_top_players");
}

TEST_F(GamesGame, SignInFollowsTheSettingAndTheNetworkAndSubmitsAPositiveHighScore) {
  struct Case {
    const char* name;
    bool succeeds, network;
    int highScore;
    bool signedIn;
    const char* submitted;  // the client's log line, or "" for none
  };
  // The first case is the one that submits. Each of the others changes one condition from it: no
  // high score, a refused sign-in, or no network.
  const Case cases[] = {
      {"signed in with a high score", true, true, 1200, true, "score 1200 to CgkIstuntway_top_players (best)"},
      {"signed in with none", true, true, 0, true, ""},
      {"refused", false, true, 1200, false, ""},
      {"no network", true, false, 1200, false, ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    stop();
    // Removed while no process runs, so the next client starts without a best score kept from an
    // earlier case.
    std::filesystem::remove(profile_.file("game_services.json"));
    start();
    // Preferences outlive the restart, so the 0 of the second case has to be written over the 1200
    // of the first.
    sw::Prefs::setInt("HScore", k.highScore);
    client().setSignInSucceeds(k.succeeds);
    launchToMenu();
    // Cut once the menu is up, so it is the sign-in below that meets the missing network.
    if (!k.network) run("network off");
    const std::size_t from = client().logSize();
    signIn();
    frames(1);  // the score's answer
    EXPECT_EQ(client().isSignedIn(), k.signedIn);
    EXPECT_EQ(GooglePlayGamesmanager::_instance->_isAuthenticated, k.signedIn);
    EXPECT_EQ(logged("sign in", from), k.network ? 1 : 0) << "no network: not even asked";
    EXPECT_EQ(logged("score", from), *k.submitted ? 1 : 0);
    if (*k.submitted) {
      EXPECT_EQ(logged(k.submitted, from), 1);
    }
  }
}

TEST_F(GamesGame, ACompletedLevelSubmitsTheCoinTotalOnlyWhenSignedInAndKeepsTheBest) {
  launchToMenu();
  StaticVariables::_iTotalCoins(800);
  LeaderBoardManager::_instance->AddScoreToLeaderBoard();
  frames(1);
  EXPECT_EQ(logged("score"), 0) << "signed out: nothing is sent";
  EXPECT_TRUE(client().record().leaderboards.empty());
  signIn();
  LeaderBoardManager::_instance->AddScoreToLeaderBoard();
  // The lower total is submitted as well, and the record has to stay at 800 rather than follow the
  // latest value to 300.
  StaticVariables::_iTotalCoins(300);
  LeaderBoardManager::_instance->AddScoreToLeaderBoard();
  frames(1);
  EXPECT_EQ(client().record().leaderboards.at("CgkIstuntway_top_players"), 800) << "the best is kept";
  // The profile keeps it for the next run.
  stop();
  start();
  EXPECT_EQ(client().record().leaderboards.at("CgkIstuntway_top_players"), 800);
}

TEST_F(GamesGame, LevelAchievementsByTheLevelJustCompleted) {
  launchToMenu();
  signIn();
  // The lists add up: level 10 reports one id, level 30 repeats it and adds a second, level 50
  // reports three. Level 9 is the case just below the first.
  const std::pair<int, std::vector<std::string>> cases[] = {
      {9, {}},
      {10, {"CgkIstuntway_crazy_drive"}},
      {30, {"CgkIstuntway_crazy_drive", "CgkIstuntway_freak_drive"}},
      {50, {"CgkIstuntway_crazy_drive", "CgkIstuntway_freak_drive", "CgkIstuntway_top_class_drive"}},
  };
  for (const auto& [level, ids] : cases) {
    SCOPED_TRACE(level);
    const std::size_t from = client().logSize();
    StaticVariables::_iSelectedLevel(level);
    AchievementManager::_instance->CheckAchivements();
    std::vector<std::string> reported;
    // "achievement " is 12 characters long, so the id runs from there to the next space:
    // "achievement CgkIstuntway_crazy_drive at 100%" gives "CgkIstuntway_crazy_drive".
    for (const auto& l : clientLog(from))
      if (l.starts_with("achievement ")) reported.push_back(l.substr(12, l.find(' ', 12) - 12));
    EXPECT_EQ(reported, ids);
  }
  // The four cases sent 0 + 1 + 2 + 3 = 6 reports, but the record holds one entry per id.
  EXPECT_EQ(client().record().achievements.size(), 3u);
  EXPECT_DOUBLE_EQ(client().record().achievements.at("CgkIstuntway_top_class_drive"), 100.0);

  // Signed out, the reports still go out and the client refuses them.
  GooglePlayGamesmanager::_instance->OnLogOut();
  const std::size_t from = client().logSize();
  StaticVariables::_iSelectedLevel(55);
  AchievementManager::_instance->CheckAchivements();
  EXPECT_EQ(logged("achievement", from), 3);
  EXPECT_EQ(logged("achievement CgkIstuntway_crazy_drive at 100% refused: not signed in", from), 1);
}

TEST_F(GamesGame, ScreensAskForASignInWhenNeededAndOncallAchievementDoesNothing) {
  launchToMenu();
  std::size_t from = client().logSize();
  GooglePlayGamesmanager::_instance->OnshowAchievements();
  EXPECT_EQ(logged("screen", from), 0) << "signed out: only a sign-in";
  EXPECT_EQ(logged("sign in succeeded", from), 1);
  frames(1);
  // Now signed in, the same call opens the screen. `from` has not moved, so the count of 1 also
  // covers the first call, which opened none.
  GooglePlayGamesmanager::_instance->OnshowAchievements();
  EXPECT_EQ(logged("screen achievements", from), 1);
  GooglePlayGamesmanager::_instance->OnLogOut();

  from = client().logSize();
  run("press /Canvas/MainMenu/Leaderboard");
  // Comparing the whole list fixes the order too: the client is set up and signed in before the
  // screen is asked for.
  EXPECT_EQ(clientLog(from), (std::vector<std::string>{"initialize", "activate", "sign in succeeded",
                                                       "screen leaderboard CgkIstuntway_top_players"}))
      << "signs in and asks for the screen at once";
  GooglePlayGamesmanager::_instance->OnLogOut();
  from = client().logSize();
  run("press /Canvas/MainMenu/Achievements");
  EXPECT_EQ(logged("sign in", from), 1);
  EXPECT_EQ(logged("screen achievements", from), 1);

  from = client().logSize();
  const auto before = client().record().achievements;
  for (const char* id : {"CgkIstuntway_crazy_drive", "", "anything"})
    GooglePlayGamesmanager::_instance->OncallAchievement(id);
  frames(1);
  // No line at all is allowed, so a report that the client refused would fail here too.
  EXPECT_TRUE(clientLog(from).empty());
  EXPECT_EQ(client().record().achievements, before);
}

TEST_F(GamesGame, TheLeaderboardButtonIsSetOnceFourSecondsInFromTheRemoteSwitch) {
  // Set before the launch, so that the fetch made from the menu brings this value.
  run("remote set LeaderBoardDisplay false");
  launchToMenu();
  auto* button = sw::GameObject::findPath("/Canvas/MainMenu/Leaderboard");
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->activeSelf()) << "the scene's state until the status is set";
  seconds(3.5f);
  EXPECT_TRUE(button->activeSelf());
  // 3.5 + 0.6 = 4.1 seconds, just past the moment at which the button is set.
  seconds(0.6f);
  EXPECT_FALSE(button->activeSelf()) << "the fetch a second in switched it off";
  EXPECT_FALSE(LeaderBoardManager::_instance->_displayLeaderBoardButton);
  // Turned back on by hand; if the status were applied again during the next ten seconds, the
  // button would reappear.
  LeaderBoardManager::_instance->_displayLeaderBoardButton = true;
  seconds(10);
  EXPECT_FALSE(button->activeSelf()) << "set once per process";
}

TEST_F(GamesGame, SecondInstancesGoAtTheEndOfTheFrameAndTheFirstServe) {
  launchToMenu();
  auto* games = GooglePlayGamesmanager::_instance;
  auto* board = LeaderBoardManager::_instance;
  auto* achievements = AchievementManager::_instance;
  // Leaving for a level and returning loads the menu scene a second time, which brings a second
  // set of managers.
  run("level 1");
  run("scene Scn_Menu");
  frames(1);
  EXPECT_EQ(GooglePlayGamesmanager::_instance, games);
  EXPECT_EQ(LeaderBoardManager::_instance, board);
  EXPECT_EQ(AchievementManager::_instance, achievements);
  EXPECT_EQ(sw::findObjectsOfType<LeaderBoardManager>(true).size(), 1u);
  EXPECT_EQ(sw::findObjectsOfType<AchievementManager>(true).size(), 1u);
  EXPECT_EQ(sw::findObjectsOfType<GooglePlayGamesmanager>(true).size(), 1u);
}

TEST(GamesRecord, ADamagedRecordIsNoneAndNeverACrash) {
  sw::test::TempDir dir;
  const std::string path = dir.file("game_services.json");
  // Broken syntax, a list at the top, a list in place of a table, a score given as text, a
  // percentage above 100, and an object in place of a number.
  const char* damaged[] = {"{broken", "[1]", R"({"leaderboards": [1]})", R"({"leaderboards": {"a": "12"}})",
                           R"({"achievements": {"a": 101}})", R"({"achievements": {"a": {"b": 1}}})"};
  for (const char* text : damaged) {
    // The temporary stream closes at the end of this statement, so the text is fully on disk
    // before readRecord opens the file.
    std::ofstream(path, std::ios::trunc) << text;
    std::string error;
    auto r = LocalGameServices::readRecord(path, &error);
    EXPECT_FALSE(error.empty()) << text;
    // One bad entry empties both tables; nothing is kept from a record that failed to read.
    EXPECT_TRUE(r.leaderboards.empty() && r.achievements.empty()) << text;
  }
  std::ofstream(path, std::ios::trunc) << std::string(100000, '{');
  std::string error;
  LocalGameServices::readRecord(path, &error);
  EXPECT_FALSE(error.empty());
}

// A won level reports to the game services as it is won: the leaderboard gets the balance
// before the level pays (after it, on levels 5 and 12, which pay at once), and the level's
// achievements go out.
TEST_F(GamesGame, AWonLevelSubmitsTheBalanceAndReportsItsAchievements) {
  struct Case {
    int level;
    bool afterPay;  // the level pays before the leaderboard hears of it
    std::vector<std::string> achievements;
  };
  const Case cases[] = {{12, true, {"CgkIstuntway_crazy_drive"}},
                        {30, false, {"CgkIstuntway_crazy_drive", "CgkIstuntway_freak_drive"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    stop();
    // The client keeps the best score, so the higher total of level 12 would otherwise hide the
    // 700 expected for level 30.
    std::filesystem::remove(profile_.file("game_services.json"));
    start();
    launchToMenu();
    signIn();
    StaticVariables::_iTotalCoins(700);
    StaticVariables::_iUnlockedLevels(c.level);
    run("level " + std::to_string(c.level));
    // Noted after the level has loaded, so the achievements collected below are those reported by
    // the win.
    const std::size_t from = client().logSize();
    run("vehicle to LC_Trigger\nframes 3\nwait 1.1");
    // Stops the test here if nothing was submitted, since at() on a missing key would throw.
    ASSERT_EQ(client().record().leaderboards.count("CgkIstuntway_top_players"), 1u);
    // Level 12 expects 700 plus its own score, level 30 the bare 700. The score is read from the
    // game, so a changed reward does not break the test.
    EXPECT_EQ(client().record().leaderboards.at("CgkIstuntway_top_players"),
              700 + (c.afterPay ? StaticVariables::levelScore(c.level) : 0));
    std::vector<std::string> reported;
    for (const auto& l : clientLog(from))
      if (l.starts_with("achievement ")) reported.push_back(l.substr(12, l.find(' ', 12) - 12));
    EXPECT_EQ(reported, c.achievements);
  }
}

}  // namespace
