// The ad manager on the real content: start-up requests, win and loss gating, the interstitial
// cycle, rewarded-video retries, the ad-loading overlay, the banner and the offline panel.
#include <gtest/gtest.h>

#include "ads_fixture.h"
#include "platform/scene.h"
#include "platform/time.h"

namespace ads_test {
namespace {

using AdManagerGame = AdsGame;

// The tests drive the ad manager through script commands, scene changes and simulated time, then
// judge it by three kinds of evidence: the ad service's log, the recorded analytics properties and
// the visibility of panels in the scene. Service settings such as fill, delay and network are
// changed by commands, and those meant to affect the first requests have to come before the launch
// to the menu. Where only later events matter, a test notes the log's size and counts from there.
// This first test checks the start-up requests and that a scene change keeps the same manager.
TEST_F(AdManagerGame, StartsOnceSurvivesScenesAndRequestsTheTestUnitsWithTheConsentValues) {
  launchToMenu();
  AdManager* first = AdManager::Instance;
  auto log = ads().log();
  EXPECT_EQ(log.front(), "initialize");
  const std::vector<std::string> mediation = {
      "mediation AdColony user_id=myUser",        "mediation AdColony test_mode=true",
      "mediation AdColony gdpr_required=true",    "mediation AdColony gdpr_consent_string=1",
      "mediation AppLovin has_user_consent=true", "mediation AppLovin initialize=true",
      "mediation IronSource consent=true",        "mediation Fourth gdpr_consent=true"};
  std::vector<std::string> sent;
  for (const auto& l : log)
    if (l.starts_with("mediation ")) sent.push_back(l);
  EXPECT_EQ(sent, mediation) << "sent in order, as listed";
  EXPECT_EQ(adsLogCount("create interstitial #"), 1);
  // The numbers run on across the kinds of ad: the interstitial is 1, the rewarded video 2, and
  // the first banner of a level becomes 3 in a later test.
  EXPECT_EQ(adsLogCount("create interstitial #1 for " + std::string(sw::Ads::kTestInterstitialUnit)), 1)
      << "test mode uses the published units";
  EXPECT_EQ(adsLogCount("create rewarded #2 for " + std::string(sw::Ads::kTestRewardedUnit)), 1);

  // Through a level and back: the same manager, nothing requested twice at start.
  enterLevel(1);
  run("scene Scn_Menu");
  EXPECT_EQ(AdManager::Instance, first);
  EXPECT_EQ(adsLogCount("initialize"), 2) << "initialize, initialized: once";
}

TEST_F(AdManagerGame, WinAndLossGatingByFrequencyAndSwitches) {
  launchToMenu();
  struct Case {
    const char* name;
    int frequency;
    std::vector<int> showsAt;  // the counted wins (1-based) that show an interstitial
  };
  // A full cycle is one win longer than the frequency. With 3, three wins are only counted and the
  // fourth shows and resets, so eight wins show at 4 and 8; with 0 every win shows.
  for (const Case& c : {Case{"frequency 3", 3, {4, 8}}, Case{"frequency 0", 0, {1, 2, 3, 4, 5, 6, 7, 8}}}) {
    for (bool win : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (win ? " wins" : " losses"));
      // Both counters start from zero for each case, so a remainder from the case before cannot
      // shift the positions.
      manager().winCounter = manager().LoseCounter = 0;
      (win ? manager().interstitialWinFrequency : manager().interstitialLoseFrequency) = c.frequency;
      std::vector<int> shows;
      for (int i = 1; i <= 8; ++i) {
        // The hit is recorded even when no ad is loaded, so the gating can be measured here
        // without waiting for loads.
        const int hits = sink_.propertyCount("Interstitial_Hit");
        win ? manager().IncreaseWinCounter() : manager().IncreaseLoseCounter();
        if (sink_.propertyCount("Interstitial_Hit") > hits) shows.push_back(i);
      }
      EXPECT_EQ(shows, c.showsAt);
    }
  }
  // Switched off: not counted at all; switched on again: the count goes on from where it was.
  manager().interstitialWinFrequency = 3;
  // With a frequency of 3, a count of 2 leaves room for one more win. It goes to 3 without
  // showing, so the counter is not reset before it is read.
  manager().winCounter = 2;
  manager()._playWinAds = false;
  for (int i = 0; i < 5; ++i) manager().IncreaseWinCounter();
  EXPECT_EQ(manager().winCounter, 2);
  manager()._playWinAds = true;
  manager().IncreaseWinCounter();
  EXPECT_EQ(manager().winCounter, 3);
  manager()._playLoseAds = false;
  manager().LoseCounter = 1;
  manager().IncreaseLoseCounter();
  EXPECT_EQ(manager().LoseCounter, 1);
}

TEST_F(AdManagerGame, AWinWithNothingLoadedStillResetsTheCounterAndRecordsTheHit) {
  // The manager requests its first ads at the launch, so the service has to stop filling before
  // it.
  run("ads fill 0");
  launchToMenu();
  seconds(2);
  manager().interstitialWinFrequency = 3;
  const std::size_t from = ads().logSize();
  // Four wins are one full cycle at frequency 3, which is why the counter is expected back at 0.
  for (int i = 0; i < 4; ++i) manager().IncreaseWinCounter();
  EXPECT_EQ(manager().winCounter, 0);
  EXPECT_EQ(sink_.propertyCount("Interstitial_Hit"), 1);
  EXPECT_EQ(adsLogCount("show interstitial", from), 0) << "nothing loaded, nothing shown";
}

TEST_F(AdManagerGame, ClosingAnInterstitialLoadsTheNextAndAFailedLoadIsNeverRetried) {
  launchToMenu();
  // The first interstitial needs this time to load; showing it earlier would leave nothing to open
  // or close.
  seconds(1.5f);
  ASSERT_TRUE(ads().readyCount("interstitial") == 1);
  manager().NormalIntertitialAd();
  frames(2);
  EXPECT_EQ(sink_.propertyCount("Interstitial_Open"), 1);
  EXPECT_EQ(adsLogCount("create interstitial"), 1) << "the next one waits for the close";
  seconds(5.5f);
  EXPECT_EQ(sink_.propertyCount("Interstitial_Close"), 1);
  EXPECT_EQ(adsLogCount("create interstitial"), 2);
  seconds(1.5f);
  EXPECT_EQ(ads().readyCount("interstitial"), 1);

  // The next one fails: the cycle ends there.
  manager().NormalIntertitialAd();
  // The failure is ordered while the ad is still open. The next load is requested at the close, so
  // that load is the one that fails.
  run("ads fail next 1");
  seconds(7);
  EXPECT_EQ(adsLogCount("failed to load interstitial"), 1);
  seconds(120);
  // The three are the one from the start, the one after the first close and the failed one; two
  // more minutes add none.
  EXPECT_EQ(adsLogCount("create interstitial"), 3);
}

TEST_F(AdManagerGame, AVideoThatKeepsFailingIsRetriedWithAGrowingCappedDelayAndNeverOffline) {
  run("ads fill 0\nads delay 0");
  launchToMenu();
  // The load times of the rewarded videos over two minutes of a service that never fills.
  std::vector<float> loads;
  // This is the position in the log up to which lines were handled, so each request is timed once,
  // in the frame it appears.
  std::size_t seen = 0;
  const float start = sw::Time::unscaledTime();
  // This is 14400 frames, four minutes at 60 a second. Delays of 2, 4, 8, 16, 32 and then 64
  // seconds put about eight requests in that time, well inside the limits below.
  for (int f = 0; f < 60 * 240; ++f) {
    frames(1);
    auto log = ads().log(seen);
    seen += log.size();
    for (const auto& l : log)
      if (l.starts_with("create rewarded")) loads.push_back(sw::Time::unscaledTime() - start);
  }
  ASSERT_GE(loads.size(), 5u);
  EXPECT_LE(loads.size(), 12u) << "a retry every frame would be thousands";
  // Two gaps need three loads, so the comparison starts at the third.
  for (std::size_t i = 2; i < loads.size(); ++i) {
    const float gap = loads[i] - loads[i - 1], before = loads[i - 1] - loads[i - 2];
    // The small allowance is for retries that fall on whole frames: once the cap is reached, equal
    // delays can differ slightly.
    EXPECT_GE(gap, before - 0.1f) << "the delay grows";
    EXPECT_LE(gap, manager()._rewardRetryCapSeconds + 0.5f) << "up to the cap";
  }
  // The delay doubles with each failure, 2 to the power of the count, until it is held at 64
  // seconds; 40 failures give 64 too.
  EXPECT_NEAR(manager().rewardRetryDelay(1), 2.0f, 1e-4);
  EXPECT_NEAR(manager().rewardRetryDelay(3), 8.0f, 1e-4);
  EXPECT_NEAR(manager().rewardRetryDelay(40), 64.0f, 1e-4);

  // Offline: a failure is not retried until the network is back; then one request, and a
  // loaded video ends the failure count.
  run("network off");
  // This wait is longer than the 64 second cap, so a retry already under way when the network went
  // off has come due before the count is taken.
  seconds(70);
  const int offline = adsLogCount("create rewarded");
  seconds(120);
  EXPECT_EQ(adsLogCount("create rewarded"), offline);
  EXPECT_TRUE(manager().rewardWaitsForNetwork);
  run("ads fill 1\nnetwork on");
  // Half a second is shorter than the first retry delay of 2 seconds, so the single new request
  // comes from the network's return. The load delay is still 0, so the video is ready in that
  // time.
  seconds(0.5f);
  EXPECT_EQ(adsLogCount("create rewarded"), offline + 1);
  EXPECT_EQ(ads().readyCount("rewarded"), 1);
  EXPECT_EQ(manager().rewardLoadFailures, 0);
}

TEST_F(AdManagerGame, AnUnloadedVideoInALevelShowsTheOverlayForThreeSecondsAndIsNotShownLater) {
  // With a 20 second load the video is certain to be missing when the level asks for it.
  run("ads delay 20");
  launchToMenu();
  enterLevel(1);
  const std::size_t from = ads().logSize();
  manager().ShowRewardedVideo(6);
  EXPECT_EQ(manager().rewardtype, 6);
  EXPECT_TRUE(shown("/OurCanvas/AdLoading"));
  // The two checks enclose the three seconds: the overlay is still up at 2.9 and gone at 3.1.
  seconds(2.9f);
  EXPECT_TRUE(shown("/OurCanvas/AdLoading"));
  seconds(0.2f);
  EXPECT_FALSE(shown("/OurCanvas/AdLoading"));
  // By now more than 28 seconds have passed since the request, so the video has loaded and could
  // have been shown if the request had been kept.
  seconds(25);
  EXPECT_EQ(ads().readyCount("rewarded"), 1);
  EXPECT_EQ(adsLogCount("show rewarded", from), 0) << "the request to show is not remembered";

  // A loaded video plays and the overlay is taken down.
  at("/OurCanvas/AdLoading")->setActive(true);
  manager().ShowRewardedVideo(6);
  EXPECT_FALSE(shown("/OurCanvas/AdLoading"));
  EXPECT_EQ(adsLogCount("show rewarded", from), 1);
}

TEST_F(AdManagerGame, BannerAtEachLevelStartHiddenByTheLoadingScreen) {
  launchToMenu();
  manager().DeactivateBannerInGame();  // none requested yet: nothing happens
  enterLevel(1);
  seconds(1.5f);
  EXPECT_EQ(ads().visibleBanners(), 1);
  EXPECT_EQ(adsLogCount("create banner #3 for " + std::string(sw::Ads::kTestBannerUnit) + " (320x50 at the top)"), 1);
  run("scene LoadingScene");
  EXPECT_EQ(ads().visibleBanners(), 0);
}

TEST_F(AdManagerGame, TheOfflinePanelFollowsReachabilityWhereTheButtonsAre) {
  launchToMenu();
  run("network off");
  frames(1);
  EXPECT_TRUE(shown("/AdManager/AdCanvas/CheckYourInternet"));
  run("scene LoadingScene");
  EXPECT_TRUE(shown("/AdManager/AdCanvas/CheckYourInternet")) << "left as it was where no ad buttons are";
  // The panel stays up here although the network is back, because this scene does not update it;
  // the next level's first frame corrects it.
  run("network on");
  frames(1);
  EXPECT_TRUE(shown("/AdManager/AdCanvas/CheckYourInternet"));
  enterLevel(1);
  frames(1);
  EXPECT_FALSE(shown("/AdManager/AdCanvas/CheckYourInternet"));
  run("network off");
  frames(1);
  EXPECT_TRUE(shown("/AdManager/AdCanvas/CheckYourInternet"));
  run("network on");
  frames(1);
  EXPECT_FALSE(shown("/AdManager/AdCanvas/CheckYourInternet"));
  // Without a panel of its own the manager uses the level's.
  manager()._checkYourInternet = nullptr;
  run("network off");
  frames(1);
  EXPECT_TRUE(shown("/OurCanvas/NoInternet"));
}

}  // namespace
}  // namespace ads_test
