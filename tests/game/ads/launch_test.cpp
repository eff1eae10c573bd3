// The launch screen and the menu's banner on the real content: the six-second cover and the
// launch interstitial, the second menu visit, the stored sound setting at launch, the
// cross-promotion page, the one banner request of a process, and the launch-screen rate-us
// prompt's day condition and threshold.
#include <gtest/gtest.h>

#include "ads/request_banner.h"
#include "ads/splash_ad.h"
#include "ads_fixture.h"
#include "platform/app.h"
#include "platform/audio.h"
#include "platform/prefs.h"
#include "runtime/core/app_services.h"
#include "state/static_variables.h"

namespace ads_test {
namespace {

class Launch : public AdsGame {
 protected:
  SplashAd& splash() { return *SplashAd::instance; }
  // Runs until the launch sequence of the process has ended.
  void untilUncovered() {
    for (int i = 0; i < 600 && !StaticVariables::launchAdPlayed; ++i) frames(1);
    ASSERT_TRUE(StaticVariables::launchAdPlayed);
  }
};

TEST_F(Launch, TheMenuIsCoveredForSixSecondsThenTheLaunchAdPlaysWhenSwitchedOn) {
  for (bool launchAd : {true, false}) {
    SCOPED_TRACE(launchAd);
    start();
    analytics::setSink(&sink_);
    sink_.properties.clear();
    // The remote fetch a second into the menu sets the switch again: it is published too.
    run(std::string("remote set Play_Launch_Ad ") + (launchAd ? "true" : "false"));
    launchToMenu();
    ASSERT_NE(SplashAd::instance, nullptr);
    splash()._playLaunchAd = launchAd;
    EXPECT_TRUE(shown("/Canvas/LaunchScreen"));
    seconds(1.5f);
    ASSERT_EQ(ads().readyCount("interstitial"), 1) << "loaded while the screen is up";
    seconds(4.3f);
    EXPECT_TRUE(shown("/Canvas/LaunchScreen")) << "still covered just before 6 s";
    EXPECT_FALSE(StaticVariables::launchAdPlayed);
    seconds(0.3f);
    EXPECT_FALSE(shown("/Canvas/LaunchScreen"));
    EXPECT_TRUE(StaticVariables::launchAdPlayed);
    EXPECT_EQ(adsLogCount("show interstitial"), launchAd ? 1 : 0);
    EXPECT_EQ(sink_.propertyCount("Interstitial_Hit"), launchAd ? 1 : 0);
    EXPECT_FALSE(shown("/Canvas/CrossPromo")) << "the menu ad is off by default";
  }
}

TEST_F(Launch, ASecondMenuVisitIsNotCoveredAndTheSurvivorTakesTheNewMenusObjects) {
  launchToMenu();
  SplashAd* first = SplashAd::instance;
  untilUncovered();
  const int shownBefore = adsLogCount("show interstitial");
  enterLevel(1);
  run("scene Scn_Menu");
  EXPECT_FALSE(shown("/Canvas/LaunchScreen")) << "hidden on the menu's first frame";
  frames(1);
  EXPECT_EQ(SplashAd::instance, first);
  int copies = 0;
  for (SplashAd* s : sw::findObjectsOfType<SplashAd>(true)) copies += s != nullptr;
  EXPECT_EQ(copies, 1) << "the new menu's copy removed itself";
  seconds(7);
  EXPECT_EQ(adsLogCount("show interstitial"), shownBefore) << "no launch ad on a later visit";
  // The survivor's prompt is this menu's, not the one of the menu that is gone.
  EXPECT_EQ(splash()._rateUsPannel.get(), at("/Canvas/RateUsLaunch"));
  splash()._rateUsLaunchDisplay = true;
  StaticVariables::daysPassed_Launch = 5;
  splash().displayRateUs();
  EXPECT_TRUE(shown("/Canvas/RateUsLaunch"));
}

TEST_F(Launch, TheStoredSoundSettingAppliesAtLaunch) {
  const std::pair<const char*, float> cases[] = {{"Off", 0.0f}, {"On", 1.0f}, {"off", 1.0f}, {nullptr, 1.0f}};
  for (auto [stored, volume] : cases) {
    SCOPED_TRACE(stored ? stored : "(none)");
    start();
    if (stored) sw::Prefs::setString("MYSOUNDS", stored);
    else sw::Prefs::deleteKey("MYSOUNDS");
    sw::Audio::setListenerVolume(0.5f);
    launchToMenu();
    EXPECT_EQ(splash().Is_Sound, stored ? stored : "");
    EXPECT_EQ(sw::Audio::listenerVolume(), volume);
  }
}

TEST_F(Launch, TheCrossPromotionPageOpensAfterTheLaunchScreenWhenSwitchedOnAndNotAgainOnceClosed) {
  run("remote set MenuAd 1");  // what the remote fetch a second into the menu applies
  launchToMenu();
  manager().IsShowMenuAd = true;
  seconds(5.5f);
  EXPECT_FALSE(shown("/Canvas/CrossPromo"));
  untilUncovered();
  EXPECT_TRUE(shown("/Canvas/CrossPromo"));
  run("press /Canvas/CrossPromo/Close");
  EXPECT_TRUE(shown("/Canvas/CrossPromo")) << "its close button is not seen before it grows";
  seconds(1.0f);
  press("/Canvas/CrossPromo/Close");
  EXPECT_FALSE(shown("/Canvas/CrossPromo"));
  EXPECT_FALSE(manager().IsShowMenuAd);
  enterLevel(1);
  run("scene Scn_Menu");
  seconds(7);
  EXPECT_FALSE(shown("/Canvas/CrossPromo"));
}

TEST_F(Launch, TheMenuAsksForOneBannerPerProcessOnlyWhenSwitchedOnAndCanHideIt) {
  launchToMenu();
  ASSERT_NE(RequestBanner::_instance, nullptr);
  EXPECT_EQ(adsLogCount("create banner"), 0) << "none while the launch screen is up";
  untilUncovered();
  EXPECT_EQ(adsLogCount("create banner"), 1) << "asked for when the menu is uncovered";
  EXPECT_FALSE(StaticVariables::showBanner);
  RequestBanner::_instance->StartFunc();
  RequestBanner::_instance->StartFunc();
  EXPECT_EQ(adsLogCount("create banner"), 1);
  seconds(1.1f);
  EXPECT_EQ(ads().visibleBanners(), 1);
  RequestBanner::_instance->DeacBanner();
  EXPECT_EQ(ads().visibleBanners(), 0);

  // The remote switch off: no banner in the process. A launch sequence that ended while a
  // level was in front leaves the request to the next menu.
  start();
  run("remote set DisplayBannerAd 0");
  launchToMenu();
  RequestBanner::_instance->_showBanner = false;
  untilUncovered();
  EXPECT_EQ(adsLogCount("create banner"), 0);
  EXPECT_TRUE(StaticVariables::showBanner);

  start();
  run("remote set DisplayBannerAd 1");
  launchToMenu();
  enterLevel(1);
  untilUncovered();
  const int levelBanners = adsLogCount("create banner");
  run("scene Scn_Menu");
  frames(2);
  EXPECT_EQ(adsLogCount("create banner"), levelBanners + 1) << "the menu's one request";
  run("scene Scn_Menu");
  frames(2);
  EXPECT_EQ(adsLogCount("create banner"), levelBanners + 1);
}

// The remote switch off reaches the menus loaded after the pass that read it: a return from a
// level asks for no menu banner.
TEST_F(Launch, TheBannerSwitchOffHoldsForMenusLoadedAfterThePass) {
  run("remote set DisplayBannerAd 0");
  launchToMenu();
  run("wait 3\nremote wait\nframes 2");
  ASSERT_NE(RequestBanner::_instance, nullptr);
  ASSERT_FALSE(RequestBanner::_instance->_showBanner) << "the pass after the fetch switched it off";
  enterLevel(1);
  untilUncovered();
  const int levelBanners = adsLogCount("create banner");
  run("scene Scn_Menu");
  frames(2);
  ASSERT_NE(RequestBanner::_instance, nullptr);
  EXPECT_FALSE(RequestBanner::_instance->_showBanner);
  EXPECT_EQ(adsLogCount("create banner"), levelBanners) << "the menu asks for none";
  EXPECT_TRUE(StaticVariables::showBanner) << "the process's one request is still unmade";
}

TEST_F(Launch, TheLaunchRateUsPromptNeedsItsSwitchAndEnoughCountedDays) {
  launchToMenu();
  untilUncovered();
  struct Case {
    bool enabled;
    int days, threshold;
    bool shows;
  };
  const Case cases[] = {{false, 50, 5, false}, {true, 4, 5, false}, {true, 5, 5, true}, {true, 6, 5, true}, {true, 0, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.enabled << " " << c.days << "/" << c.threshold);
    at("/Canvas/RateUsLaunch")->setActive(false);
    splash()._rateUsLaunchDisplay = c.enabled;
    splash()._rateUsDaysCounter = c.threshold;
    StaticVariables::daysPassed_Launch = c.days;
    sw::Prefs::setInt("daysPassed_Launch", c.days);
    splash().displayRateUs();
    EXPECT_EQ(shown("/Canvas/RateUsLaunch"), c.shows);
    EXPECT_EQ(StaticVariables::daysPassed_Launch, c.shows ? 0 : c.days);
    EXPECT_EQ(sw::Prefs::getInt("daysPassed_Launch", -1), c.shows ? 0 : c.days);
  }
  // Its buttons: Later hides it; Rate opens the store page and hides it.
  press("/Canvas/RateUsLaunch/Panel/Later");
  EXPECT_FALSE(shown("/Canvas/RateUsLaunch"));
  at("/Canvas/RateUsLaunch")->setActive(true);
  press("/Canvas/RateUsLaunch/Panel/Rate");
  EXPECT_FALSE(shown("/Canvas/RateUsLaunch"));
  ASSERT_FALSE(engine().app().openedUrls().empty());
  EXPECT_EQ(engine().app().openedUrls().back(), "market://details?id=" + sw::App::identifier());
}

// End to end with the daily bonus: its popup counts a day while the prompt is switched on, and
// its collect asks for the prompt, which appears on the fifth counted day.
TEST_F(Launch, ADailyBonusCollectOnTheFifthCountedDayBringsUpThePrompt) {
  for (auto [countedBefore, shows] : {std::pair{3, false}, {4, true}}) {
    SCOPED_TRACE(countedBefore);
    start();
    sw::Prefs::deleteAll();  // each pass on a fresh install: a day's bonus pays once
    sw::Prefs::setInt("daysPassed_Launch", countedBefore);
    sw::Prefs::setString("BonusTakenB", "false");
    launchToMenu();
    splash()._rateUsLaunchDisplay = true;  // as the remote switch sets it
    for (int i = 0; i < 600 && !shown("/Canvas/DailyReward"); ++i) frames(1);
    ASSERT_TRUE(shown("/Canvas/DailyReward"));
    EXPECT_EQ(sw::Prefs::getInt("daysPassed_Launch", -1), countedBefore + 1);
    seconds(1);
    press("/Canvas/DailyReward/Days/Day_1/Claim");
    EXPECT_EQ(shown("/Canvas/RateUsLaunch"), shows);
    EXPECT_EQ(sw::Prefs::getInt("daysPassed_Launch", -1), shows ? 0 : countedBefore + 1);
  }
}

}  // namespace
}  // namespace ads_test
