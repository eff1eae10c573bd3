// The ad buttons: the reward poll and the dispatch of every video type in the menu and in the
// level, a reward earned across a scene load, the paid revive, the links and the share.
#include <gtest/gtest.h>

#include "ads_fixture.h"
#include "platform/app.h"
#include "platform/prefs.h"
#include "runtime/core/app_services.h"
#include "state/static_variables.h"

namespace ads_test {
namespace {

using AdRewardDispatch = AdsGame;

// A video of this type earned: the flag as the earned-reward event leaves it.
void earned(int videoType) {
  // The type is set along with the flag because the poll picks the reward by type once it finds
  // the flag raised. No video plays here, so the grant happens in the frame the caller runs next.
  AdManager::Instance->rewardtype = videoType;
  AdManager::Instance->doreward->store(true);
}

TEST_F(AdRewardDispatch, EachVideoTypeInTheMenuGrantsItsRewardAndClearsTheFlag) {
  launchToMenu();
  run("scene Scn_Menu");  // the menu without the loading screen in front
  struct Case {
    int type;
    int coins;            // added to the balance
    bool dailyStamp;      // "BonusTakenB" written
    const char* event;    // logged event, or null
  };
  // Types 0 and 8 both pay 500 coins, but only 0 writes the daily keys and logs an event, while 6
  // logs without paying. Types 12 and -1 must still have their flag cleared, with nothing granted.
  const Case cases[] = {{0, 500, true, "Added500C"}, {1, 0, false, nullptr}, {2, 0, false, nullptr},
                        {3, 0, false, nullptr},       {4, 0, false, nullptr}, {5, 0, false, nullptr},
                        {6, 0, false, "Success_2XLCCoins"}, {7, 0, false, nullptr},
                        {8, 500, false, nullptr},     {12, 0, false, nullptr}, {-1, 0, false, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE("video type " + std::to_string(c.type));
    // Each row starts from a clean state. Type 0 runs first and writes both keys, so without this
    // the type 1 row would find them and fail.
    sw::Prefs::deleteKey("BonusTakenB");
    sw::Prefs::deleteKey("LastDayTimeA");
    sink_.events.clear();
    // Nothing else in the loop closes the panel that type 0 opens, so it is hidden by hand before
    // every row.
    at("/AdManager/AdCanvas/YesRewarded")->setActive(false);
    // The balance carries over between rows, so each row is judged by the difference and not by
    // the total.
    const int before = StaticVariables::_iTotalCoins();
    earned(c.type);
    frames(1);
    EXPECT_FALSE(manager().doreward->load());
    EXPECT_EQ(StaticVariables::_iTotalCoins() - before, c.coins);
    EXPECT_EQ(sw::Prefs::hasKey("BonusTakenB"), c.dailyStamp);
    EXPECT_EQ(sw::Prefs::hasKey("LastDayTimeA"), c.dailyStamp);
    EXPECT_EQ(shown("/AdManager/AdCanvas/YesRewarded"), c.type == 0) << "the confirmation panel is type 0's";
    if (c.event) {
      // An assertion, because the next two checks index the first event and an empty list must
      // stop the test here.
      ASSERT_EQ(sink_.events.size(), 1u);
      EXPECT_EQ(sink_.events[0].first, c.event);
      EXPECT_EQ(sink_.events[0].second, "OnrewardSuccess=Level_" + std::to_string(StaticVariables::_iSelectedLevel()));
    } else {
      EXPECT_TRUE(sink_.events.empty());
    }
  }
  // The last row deleted the key and granted nothing, so the "true" read below can only come from
  // the type 0 reward that follows.
  EXPECT_EQ(sw::Prefs::getString("BonusTakenB", ""), "");
  earned(0);
  frames(1);
  EXPECT_EQ(sw::Prefs::getString("BonusTakenB", ""), "true");
  const std::string stamp = sw::Prefs::getString("LastDayTimeA", "");
  ASSERT_FALSE(stamp.empty());
  // The stamp is stored as signed decimal text, and a signed 64-bit number with its top bit set is
  // negative, hence the leading minus.
  EXPECT_EQ(stamp[0], '-') << "a packed local time has bit 63 set";
  press("/AdManager/AdCanvas/YesRewarded/Close");
  EXPECT_FALSE(shown("/AdManager/AdCanvas/YesRewarded"));
}

TEST_F(AdRewardDispatch, InTheLevelTheReviveAndTheDoubleRewardAreGrantedAndMenuRewardsAreNot) {
  launchToMenu();
  enterLevel(1);
  StaticVariables::_iTotalCoins(100);
  // The daily values are remembered, not deleted: the rule under test is that they stay unchanged,
  // whatever they held on entering the level.
  const std::string taken = sw::Prefs::getString("BonusTakenB", "");
  const std::string stamp = sw::Prefs::getString("LastDayTimeA", "");
  // Menu coins do nothing here; type 0 not even the daily stamp.
  for (int type : {0, 8}) {
    earned(type);
    frames(1);
    // A reward that does not apply in the level is still consumed. If the flag stayed up, the
    // reward could be paid later in the menu.
    EXPECT_FALSE(manager().doreward->load());
  }
  EXPECT_EQ(StaticVariables::_iTotalCoins(), 100);
  EXPECT_EQ(sw::Prefs::getString("BonusTakenB", ""), taken);
  EXPECT_EQ(sw::Prefs::getString("LastDayTimeA", ""), stamp);
  EXPECT_EQ(sink_.count("Added500C"), 0);

  // Type 2 on the revive page: play resumes at the last save point.
  run("call InGameUIHandler.ReviveEnable");
  // Without this check, the later one that the page is hidden would also pass if the page had
  // never opened.
  ASSERT_TRUE(shown("/OurCanvas/Revive"));
  earned(2);
  frames(1);
  EXPECT_FALSE(shown("/OurCanvas/Revive"));
  EXPECT_EQ(sink_.count("ReviveSuccess"), 1);
  // Where the player fell back to, for the level designers: no save point touched yet.
  ASSERT_EQ(sink_.count("lastfailedAt"), 1);
  // The events are searched by name because the revive logs others as well, and their order is not
  // part of the rule. The count asserted above guarantees that the comparison runs.
  for (const auto& [name, parameter] : sink_.events) {
    if (name == "lastfailedAt") {
      EXPECT_EQ(parameter, "checpoint=Level_1_pos_(none)");
    }
  }
}

TEST_F(AdRewardDispatch, TheWatchButtonsPlayAVideoWhoseRewardArrivesFromTheAdsThread) {
  launchToMenu();
  enterLevel(1);
  seconds(1.5f);
  ASSERT_EQ(ads().readyCount("rewarded"), 1);
  run("call InGameUIHandler.ReviveEnable");
  press("/OurCanvas/Revive/Panel/ReviveVideo");
  EXPECT_EQ(manager().rewardtype, 2);
  frames(2);
  EXPECT_EQ(sink_.propertyCount("RewardVideo_Open"), 1);
  EXPECT_TRUE(shown("/OurCanvas/Revive")) << "no reward before the video ends";
  // Long enough for the video to finish and for its reward to be polled.
  seconds(5.2f);
  EXPECT_FALSE(shown("/OurCanvas/Revive"));
  EXPECT_EQ(sink_.count("ReviveSuccess"), 1) << "granted once";
  EXPECT_EQ(sink_.propertyCount("RewardVideo_Close"), 1);
  seconds(1.5f);
  EXPECT_EQ(ads().readyCount("rewarded"), 1) << "the next video loaded while this one played";

  // A video closed early pays nothing.
  run("ads skip next\ncall InGameUIHandler.ReviveEnable");
  press("/OurCanvas/Revive/Panel/ReviveVideo");
  seconds(6);
  EXPECT_TRUE(shown("/OurCanvas/Revive"));
  // The sink is not cleared in between, so this 1 is still the first video's revive.
  EXPECT_EQ(sink_.count("ReviveSuccess"), 1);
}

// The reward belongs to the video that was shown: another watch button pressed while it plays
// does not change what it pays.
TEST_F(AdRewardDispatch, AVideoPaysItsOwnTypeWhateverButtonWasPressedWhileItPlayed) {
  launchToMenu();
  run("scene Scn_Menu");
  seconds(1.5f);
  ASSERT_EQ(ads().readyCount("rewarded"), 1);
  sw::Prefs::deleteKey("BonusTakenB");
  at("/AdManager/AdCanvas/YesRewarded")->setActive(false);
  const int before = StaticVariables::_iTotalCoins();
  // Type 8 starts the video; the type 0 press half a second later changes only the field.
  run("call BtnAct_AdsRelated.BtnAct_CallRewardVideo 8");
  seconds(0.5f);
  run("call BtnAct_AdsRelated.BtnAct_CallRewardVideo 0");  // no second video is ready yet
  EXPECT_EQ(manager().rewardtype, 0) << "the field keeps the last button's type";
  seconds(5.0f);
  // Type 0 would pay 500 coins too, so this amount alone cannot tell which type was paid. The
  // daily key and the panel below decide it.
  EXPECT_EQ(StaticVariables::_iTotalCoins() - before, 500) << "type 8's 500 coins";
  EXPECT_FALSE(sw::Prefs::hasKey("BonusTakenB")) << "type 0's daily stamp is not the shown video's";
  EXPECT_FALSE(shown("/AdManager/AdCanvas/YesRewarded")) << "nor its confirmation panel";
}

TEST_F(AdRewardDispatch, ARewardEarnedDuringASceneLoadIsGrantedInTheNextSceneWithItsTypeThen) {
  launchToMenu();
  enterLevel(1);
  run("call InGameUIHandler.InGameUIAction Home");
  // Frames run one at a time so that the reward is earned as soon as the loading scene appears,
  // before the menu replaces it. The limit keeps a failed load from looping forever.
  for (int i = 0; i < 60 && sceneName() != "LoadingScene"; ++i) frames(1);
  ASSERT_EQ(sceneName(), "LoadingScene");
  StaticVariables::_iTotalCoins(0);
  earned(8);
  frames(1);
  EXPECT_TRUE(manager().doreward->load()) << "no ad buttons in the loading screen: the reward waits";
  for (int i = 0; i < 600 && sceneName() != "Scn_Menu"; ++i) frames(1);
  ASSERT_EQ(sceneName(), "Scn_Menu");
  // The loop stops as soon as the scene name changes, so one more frame lets the menu's buttons
  // poll the waiting flag.
  frames(1);
  EXPECT_FALSE(manager().doreward->load());
  EXPECT_EQ(StaticVariables::_iTotalCoins(), 500);
}

// The two balances sit on either side of the price: 499 is refused and left untouched, while
// exactly 500 is accepted and leaves 0.
TEST_F(AdRewardDispatch, PaidReviveWith500And499Coins) {
  launchToMenu();
  enterLevel(1);
  run("call InGameUIHandler.ReviveEnable");
  StaticVariables::_iTotalCoins(499);
  press("/OurCanvas/Revive/Panel/ReviveCoins");
  EXPECT_EQ(StaticVariables::_iTotalCoins(), 499);
  EXPECT_TRUE(shown("/OurCanvas/Revive")) << "the revive page stays";
  run("expect BtnAct_AdsRelated._insufficientCoins.active true");
  press("/OurCanvas/Revive/Panel/InsufficientCoins/Ok");
  run("expect BtnAct_AdsRelated._insufficientCoins.active false");

  StaticVariables::_iTotalCoins(500);
  press("/OurCanvas/Revive/Panel/ReviveCoins");
  EXPECT_EQ(StaticVariables::_iTotalCoins(), 0);
  EXPECT_FALSE(shown("/OurCanvas/Revive"));
  // One event for both presses: the refused one logged no revive.
  EXPECT_EQ(sink_.count("ReviveSuccess"), 1);
}

TEST_F(AdRewardDispatch, LinksOpenTheirAddressesAndShareLogsOncePerPress) {
  launchToMenu();
  enterLevel(1);
  auto& b = *BtnAct_AdsRelated::myScript;
  b.NativeShareLink();
  b.Call_NativeShare();
  EXPECT_EQ(sink_.count("NativeShare"), 2);
  EXPECT_EQ(b.appUrl, b.storeDetailsUrl + sw::App::identifier());
  b.Call_YoutubeSubscribe();
  b.Call_RateGame();
  b.Call_Policy();
  const auto& opened = engine().app().openedUrls();
  // Guards the indexing below, where the unsigned size minus 3 would wrap round on a shorter list.
  // Counting from the end ignores addresses opened earlier.
  ASSERT_GE(opened.size(), 3u);
  EXPECT_EQ(opened[opened.size() - 3], b.youtubeUrl + "?sub_confirmation=1");
  EXPECT_EQ(opened[opened.size() - 2], "market://details?id=" + sw::App::identifier());
  EXPECT_EQ(opened.back(), b.policyUrl);
}

// The menu's own buttons: the two free-coin videos pass their types, the settings page's links
// open the addresses the scene sets.
TEST_F(AdRewardDispatch, TheMenuButtonsPassTheirVideoTypesAndOpenTheirLinks) {
  launchToMenu();
  run("scene Scn_Menu");
  seconds(2);  // the first video has loaded
  run("call MenuUIManager.Menu_Action Gift");
  // Pairs of tab and video type: tab 0 asks for type 0 and tab 5 for type 8. Both pay 500 coins,
  // so the daily key tells them apart.
  for (auto [tab, type] : {std::pair{0, 0}, {5, 8}}) {
    SCOPED_TRACE(type);
    run("call UIAnimationHandler.Enable_UIAnimation " + std::to_string(tab));
    seconds(1);
    ASSERT_EQ(ads().readyCount("rewarded"), 1);
    // The first pass writes this key, so it must be gone before the second pass checks that type 8
    // leaves it absent.
    sw::Prefs::deleteKey("BonusTakenB");
    const int before = StaticVariables::_iTotalCoins();
    press("/Canvas/Gift/Panels/Panel_" + std::to_string(tab) + "/Watch");
    EXPECT_EQ(manager().rewardtype, type);
    seconds(5.5f);
    EXPECT_EQ(StaticVariables::_iTotalCoins() - before, 500);
    EXPECT_EQ(sw::Prefs::hasKey("BonusTakenB"), type == 0);
    seconds(1.5f);  // the next video loads
  }

  run("call MenuUIManager.Menu_Action Settings");
  seconds(1);
  const auto& b = *BtnAct_AdsRelated::myScript;
  // Entries written out in full also pin the address the scene sets; those read from the script
  // check only that the button opens its own field.
  const std::pair<const char*, std::string> links[] = {
      {"Rate", "market://details?id=" + sw::App::identifier()},
      {"MoreGames", "market://search?q=pub:Stuntway%20Games"},
      {"Privacy", "https://stuntway.example/privacy"},
      {"Terms", "https://stuntway.example/terms"},
      {"Facebook", b.facebookUrl},
      {"Instagram", b.instagramUrl},
      {"Twitter", b.twitterUrl},
      {"YouTube", b.youtubeUrl + "?sub_confirmation=1"}};
  for (const auto& [button, url] : links) {
    SCOPED_TRACE(button);
    press(std::string("/Canvas/Settings/Panel/") + button);
    // Calling back() on an empty list is undefined, so a button that opened nothing must stop the
    // test first.
    ASSERT_FALSE(engine().app().openedUrls().empty());
    EXPECT_EQ(engine().app().openedUrls().back(), url);
  }
  press("/Canvas/Settings/Panel/Share");
  // Share is kept out of the table because it is checked by its logged event and not by an opened
  // address.
  EXPECT_EQ(sink_.count("NativeShare"), 1);
}

}  // namespace
}  // namespace ads_test
