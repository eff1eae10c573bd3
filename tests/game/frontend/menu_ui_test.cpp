// The menu controller on the real menu scene: where the menu opens, the first and later Play,
// the page actions with their music, background and funnel events, the ad switch and the coin
// counters; the cross-promotion page.
#include <gtest/gtest.h>

#include "ads/ad_manager.h"
#include "audio/sound_manager.h"
#include "frontend/loading/loading_manager.h"
#include "frontend/menu_page_handler.h"
#include "menu_fixture.h"
#include "platform/prefs.h"
#include "platform/tween.h"
#include "state/pref_keys.h"
#include "state/static_variables.h"
#include "ui_anim/page_tweens.h"

namespace frontend_test {
namespace {

using Page = MenuUIManager::GameState;

class Menu : public MenuTest {
 protected:
  // Goes through the live menu on each call, so it needs openMenu() first and never holds an
  // object from before a restart().
  sw::GameObject& background() { return *menu().BackGroundImage; }
};

TEST_F(Menu, AFreshInstallOpensOnTheMainMenuWithItsMusic) {
  openMenu();
  EXPECT_EQ(menu().CurrentGameState, Page::Menu);
  EXPECT_TRUE(playing("Sound_Menu"));
  EXPECT_FALSE(playing("Sound_Garage"));
  EXPECT_TRUE(object("/Canvas/MainMenu")->activeSelf());
  EXPECT_FALSE(object("/Canvas/Garage")->activeSelf());
  EXPECT_TRUE(background().activeSelf());
}

// The flag is set before the launch because the opening menu picks its page from it. Finding
// "Home" there afterwards is what makes it once: the next opening no longer sees "Garage".
TEST_F(Menu, LeavingALevelThroughItsGarageButtonOpensTheGarageOnce) {
  StaticVariables::_iHomeOrGarage("Garage");
  openMenu();
  EXPECT_EQ(menu().CurrentGameState, Page::Garage);
  EXPECT_TRUE(playing("Sound_Garage"));
  EXPECT_FALSE(playing("Sound_Menu"));
  EXPECT_FALSE(background().activeSelf());
  EXPECT_TRUE(object("/Canvas/Garage")->activeSelf());
  EXPECT_FALSE(object("/Canvas/MainMenu")->activeSelf());
  EXPECT_EQ(StaticVariables::_iHomeOrGarage(), "Home");
}

TEST_F(Menu, TheFirstPlayStartsLevelOneWithVehicleZeroTheSecondOpensTheGarage) {
  openMenu();
  ASSERT_TRUE(object("/Canvas/MainMenu/Play")->getComponent<sw::Button>()->click());
  // These four are read before any frame runs, so the click itself has to set them; the scene
  // change shows only after the frames below.
  EXPECT_EQ(Keys::FirstVisit.get(), 1);
  EXPECT_EQ(StaticVariables::_iSelectedVechicle(), 0);
  EXPECT_EQ(StaticVariables::_iSelectedLevel(), 1);
  EXPECT_EQ(LoadingManager::SceneName, "Scn_Levels_New");
  frames(2);
  EXPECT_EQ(scene(), "LoadingScene");

  // Only the profile carries over to the new process, so the different answer to the same button
  // comes from what the first Play stored.
  restart();
  openMenu();
  ASSERT_TRUE(object("/Canvas/MainMenu/Play")->getComponent<sw::Button>()->click());
  frames(2);
  EXPECT_EQ(scene(), "Scn_Menu");
  EXPECT_EQ(menu().CurrentGameState, Page::Garage);
  EXPECT_FALSE(object("/Canvas/MainMenu")->activeSelf()) << "the play button takes the main menu out";
  EXPECT_TRUE(object("/Canvas/Garage")->activeSelf());
}

TEST_F(Menu, EachActionSetsItsPageMusicAndBackgroundAndIsReported) {
  openMenu();
  struct Case {
    const char* action;
    Page page;
    const char* music;  // playing afterwards; null: as it was (the garage music is left playing)
    bool background;
    const char* shown;  // the page brought in
  };
  const Case cases[] = {
      {"Menu", Page::Menu, "Sound_Menu", true, "/Canvas/MainMenu"},
      {"Settings", Page::Settings, nullptr, true, "/Canvas/Settings"},
      {"Garage", Page::Garage, "Sound_Garage", false, "/Canvas/Garage"},
      {"LevelSelection", Page::LevelSelection, "Sound_LS", true, "/Canvas/LevelSelection"},
      {"Gift", Page::Gift, nullptr, true, nullptr},
  };
  // Each case starts from the opposite of what it expects: another page, and the background
  // switched the other way. For "Settings" that is page Menu with the background off, so an action
  // that did nothing would fail.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    SoundManager::myScript->StopAll();
    SoundManager::myScript->PlaySound(SoundManager::myScript->Sound_Garage);
    menu().CurrentGameState = c.page == Page::Menu ? Page::Gift : Page::Menu;
    background().setActive(!c.background);
    menu().Menu_Action(c.action);
    EXPECT_EQ(menu().CurrentGameState, c.page);
    // A null music entry expects the garage track started above to be playing still, which shows
    // that the action neither stopped nor replaced it.
    EXPECT_TRUE(playing(c.music ? c.music : "Sound_Garage"));
    if (c.music && std::string(c.music) != "Sound_Garage") {
      EXPECT_FALSE(playing("Sound_Garage"));
    }
    // No frame has run since the action, so the background must still be in its starting state;
    // 0.12 s then takes it just past the delay.
    EXPECT_EQ(background().activeSelf(), !c.background) << "the background waits 0.1 s";
    seconds(0.12f);
    EXPECT_EQ(background().activeSelf(), c.background);
    if (c.shown) {
      EXPECT_TRUE(object(c.shown)->activeSelf());
    }
    EXPECT_TRUE(sent(std::string("Funnel_") + c.action, "Scene1", c.action));
  }
}

TEST_F(Menu, AnUnknownActionChangesNoPageButIsStillReported) {
  openMenu();
  menu().Menu_Action("Garage");
  // Differs from the page name only in its first letter. The event keeps the string as passed, so
  // it can't be confused with the "Funnel_Garage" of the call before.
  menu().Menu_Action("garage");
  EXPECT_EQ(menu().CurrentGameState, Page::Garage);
  EXPECT_TRUE(sent("Funnel_garage", "Scene1", "garage"));
}

TEST_F(Menu, OnlyTheAdSwitchValueOneAsksForAnInterstitialOnEveryAction) {
  openMenu();
  ASSERT_NE(AdManager::Instance, nullptr);
  // Pairs of switch value and expected requests. Two actions follow, one known and one not, so
  // value 1 gives 2 requests: an unknown action asks as well.
  for (auto [value, requests] : {std::pair{2, 0}, {0, 0}, {1, 2}}) {
    SCOPED_TRACE(value);
    // The sink's count runs on through the whole test, so each value is judged by the difference.
    const int before = interstitialRequests();
    menu().playAdOnBackButton = value;
    menu().Menu_Action("Settings");
    menu().Menu_Action("NoSuchPage");
    EXPECT_EQ(interstitialRequests() - before, requests);
  }
}

TEST_F(Menu, SpendingLeavesTheNewBalanceOnEveryCoinCounter) {
  StaticVariables::_iTotalCoins(1200);
  openMenu();
  // Without a minimum size the loops below would pass on an empty list.
  ASSERT_GE(menu().TotalScoreTxts.size(), 4u);
  for (auto& t : menu().TotalScoreTxts) EXPECT_EQ(t->text(), "1200");
  menu().TotalScoreTxts.emplace_back();  // an empty entry is skipped
  // The argument is a change, not a new balance: 1200 - 500 = 700.
  menu().UpdateScore(-500);
  EXPECT_EQ(StaticVariables::_iTotalCoins(), 700);
  for (auto& t : menu().TotalScoreTxts) {
    if (t) {
      EXPECT_EQ(t->text(), "700");
    }
  }
}

TEST_F(Menu, PaidCoinsReachTheCountersWithTheMenuAndTheStoreWithoutIt) {
  StaticVariables::_iTotalCoins(1000);
  // Static, so it can be called before a menu exists. The menu opened next starts from the stored
  // 1250, and the second payment brings it to 1500.
  MenuUIManager::addCoins(250);  // no menu yet: the stored total alone
  EXPECT_EQ(StaticVariables::_iTotalCoins(), 1250);

  openMenu();
  MenuUIManager::addCoins(250);
  EXPECT_EQ(StaticVariables::_iTotalCoins(), 1500);
  ASSERT_FALSE(menu().TotalScoreTxts.empty());
  for (auto& t : menu().TotalScoreTxts) EXPECT_EQ(t->text(), "1500");
}

TEST_F(Menu, TheCrossPromotionPageGrowsItsCloseButtonAndSettlesIt) {
  openMenu();
  MenuPageHandler* page = MenuPageHandler::Instance;
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(page->gameObject()->activeSelf()) << "hidden until opened";
  // Open() has to set the close button's scale to zero itself, as no frame runs before the check.
  page->Open();
  EXPECT_TRUE(page->gameObject()->activeSelf());
  EXPECT_EQ(page->CloseBtn->transform().localScale().x, 0.f) << "grows from nothing after 0.5 s";
  seconds(0.6f);
  EXPECT_GT(page->CloseBtn->transform().localScale().x, 0.f);
  // 1.0 s after opening, the growth must have ended on exactly one, with no tween left running on
  // the button.
  seconds(0.4f);
  EXPECT_EQ(page->CloseBtn->transform().localScale(), (sw::Vec3{1, 1, 1}));
  EXPECT_FALSE(sw::Tween::isTweening(*page->CloseBtn));
  ASSERT_TRUE(page->CloseBtn->getComponent<sw::Button>()->click());
  EXPECT_FALSE(page->gameObject()->activeSelf());
}

}  // namespace
}  // namespace frontend_test
