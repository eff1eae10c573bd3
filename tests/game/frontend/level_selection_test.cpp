// The level map on the real menu scene: the set it opens on for the unlocked count, the locks,
// the paging buttons and their dimming, the labels and rewards, and starting a level.
#include <gtest/gtest.h>

#include "ads/ad_manager.h"
#include "audio/sound_manager.h"
#include "frontend/loading/loading_manager.h"
#include "menu_fixture.h"
#include "platform/prefs.h"
#include "platform/scene_manager.h"
#include "state/static_variables.h"

namespace frontend_test {
namespace {

// The tests store an unlocked count, open the map through the menu, and then page it or start
// levels while reading its lists. Levels count from 1 but the lists from 0, so the helpers
// subtract one. Sets hold five levels each and are numbered from 0.
class LevelMap : public MenuTest {
 protected:
  // The level map as the garage's play opens it.
  void openLevelMap(int unlocked) {
    // The count is stored before the menu opens, since the opening set and the locks both depend
    // on it.
    StaticVariables::_iUnlockedLevels(unlocked);
    openMenu();
    menu().Menu_Action("LevelSelection");
    frames(1);
  }
  bool locked(int level) { return map().Locks[static_cast<std::size_t>(level - 1)]->activeSelf(); }
  bool pictureShown(int level) {
    return map().ListOfLevelImages[static_cast<std::size_t>(level - 1)]->gameObject()->activeSelf();
  }
  float prevAlpha() { return map().Btn_Prev->alpha(); }
  float nextAlpha() { return map().Btn_Next->alpha(); }
  // Whether the buttons of set k have grown to full size (the others shrink to nothing).
  bool setShown(int k) {
    // The growing and shrinking take time, so this call moves the clock on by 0.3 s. A check on
    // the other sets belongs after it, when they have finished shrinking.
    seconds(0.3f);
    for (sw::GameObject* b : map().Level_Sets[static_cast<std::size_t>(k)]->children())
      if (b->transform().localScale() != sw::Vec3{1, 1, 1}) return false;
    return true;
  }
};

TEST_F(LevelMap, OpensOnTheSetOfTheHighestUnlockedLevelWithItsLocksAndDimmedEnds) {
  struct Case {
    int unlocked, set;
    float prev, next;
  };
  // The set is (unlocked - 1) / 5 in whole numbers: 6 gives 1, 81 gives 16, 88 gives 17 and 100
  // gives 19. Only the first and the last set dim a button, to an alpha of 0.5.
  for (Case c : {Case{1, 0, 0.5f, 1.f}, {6, 1, 1.f, 1.f}, {81, 16, 1.f, 1.f}, {88, 17, 1.f, 1.f}, {100, 19, 1.f, 0.5f}}) {
    SCOPED_TRACE(c.unlocked);
    openLevelMap(c.unlocked);
    EXPECT_EQ(map().SetOfLevelsInd, c.set);
    EXPECT_TRUE(setShown(c.set));
    for (int k = 0; k < LevelSelectionHandler::kSetCount; ++k)
      if (k != c.set) {
        for (sw::GameObject* b : map().Level_Sets[static_cast<std::size_t>(k)]->children())
          ASSERT_EQ(b->transform().localScale(), (sw::Vec3{0, 0, 0})) << "set " << k;
      }
    EXPECT_FLOAT_EQ(prevAlpha(), c.prev);
    EXPECT_FLOAT_EQ(nextAlpha(), c.next);
    EXPECT_FALSE(locked(c.unlocked));
    EXPECT_TRUE(pictureShown(c.unlocked));
    EXPECT_FALSE(locked(1));
    // Level 100 has no successor, and looking one up would index past the end of the lists.
    if (c.unlocked < 100) {
      EXPECT_TRUE(locked(c.unlocked + 1));
      EXPECT_FALSE(pictureShown(c.unlocked + 1));
    }
    restart();
  }
}

TEST_F(LevelMap, PagingStopsAtBothEndsAndTheDimmedButtonsStayPressable) {
  openLevelMap(1);
  // The button component is fetched from the same object that carries the alpha, because dimming
  // is only visual: click has to succeed even where there is no further set.
  sw::Button* prev = map().Btn_Prev->gameObject()->getComponent<sw::Button>();
  sw::Button* next = map().Btn_Next->gameObject()->getComponent<sw::Button>();
  EXPECT_TRUE(prev->click());
  EXPECT_EQ(map().SetOfLevelsInd, 0) << "previous on set 0";
  for (int k = 1; k <= 19; ++k) {
    EXPECT_TRUE(next->click());
    EXPECT_EQ(map().SetOfLevelsInd, k);
  }
  EXPECT_FLOAT_EQ(nextAlpha(), 0.5f);
  EXPECT_TRUE(next->click());
  EXPECT_EQ(map().SetOfLevelsInd, 19) << "next on set 19";
  EXPECT_TRUE(setShown(19));
  // A step larger than one stops at the ends rather than showing no set.
  map().SetOfLevelsInd = 18;
  // Unbounded, this would give 18 + 5 = 23 and the call back below 1 - 5 = -4, neither of which is
  // a set.
  map().BtnAct_NextSet(5);
  EXPECT_EQ(map().SetOfLevelsInd, 19);
  map().SetOfLevelsInd = 1;
  map().BtnAct_PrevSet(5);
  EXPECT_EQ(map().SetOfLevelsInd, 0);
}

TEST_F(LevelMap, EveryButtonIsLabelledWithItsLevelAndItsOwnCoins) {
  openLevelMap(1);
  ASSERT_EQ(map().ListOfTexts.size(), 100u);
  EXPECT_EQ(map().ListOfTexts[0]->text(), "LEVEL 1");
  EXPECT_EQ(map().ListOfTexts[99]->text(), "LEVEL 100");
  EXPECT_EQ(map().Rewards[0]->text(), "100");
  EXPECT_EQ(map().Rewards[99]->text(), "10200");
  // The literals above fix the two ends independently; this loop ties each label to levelScore, so
  // the label and that function cannot drift apart.
  for (int level = 1; level <= 100; ++level)
    ASSERT_EQ(map().Rewards[static_cast<std::size_t>(level - 1)]->text(), std::to_string(StaticVariables::levelScore(level)));
}

TEST_F(LevelMap, AnUnlockedLevelGoesThroughTheLoadingScreenALockedOneStaysOnTheMap) {
  openLevelMap(6);
  // A selection of 3 makes a refused load visible: had level 7 been accepted, the stored value
  // would be 7.
  StaticVariables::_iSelectedLevel(3);
  map().LevelLoad(7);
  EXPECT_TRUE(warned("Somethign is wrong"));
  frames(2);
  EXPECT_EQ(scene(), "Scn_Menu");
  EXPECT_EQ(StaticVariables::_iSelectedLevel(), 3);
  EXPECT_TRUE(playing("Sound_InGameBG")) << "the music changes even for a locked level";

  // Index 5 is level 6, the highest one open. The press goes through the button, so its wiring to
  // the level is tested as well.
  sw::Button* level6 = map().ListOfLevels[5]->getComponent<sw::Button>();
  ASSERT_TRUE(level6->click());
  EXPECT_EQ(StaticVariables::_iSelectedLevel(), 6);
  // The level scene is only named as the pending target here. The scene that arrives two frames
  // later is the loading screen, which does the actual change.
  EXPECT_EQ(LoadingManager::SceneName, "Scn_Levels_New");
  frames(2);
  EXPECT_EQ(scene(), "LoadingScene");
}

TEST_F(LevelMap, PressingALevelAsksForAnInterstitialOnlyWhenTheMapSaysSo) {
  openLevelMap(6);
  ASSERT_NE(AdManager::Instance, nullptr);
  // The count is taken relative to this point, because opening the menu may already have made
  // requests.
  const int before = interstitialRequests();
  map().LevelSelectionAd = false;
  map().LevelLoad(6);
  EXPECT_EQ(interstitialRequests(), before);
  map().LevelSelectionAd = true;
  map().LevelLoad(7);  // refused, and still asks
  EXPECT_EQ(interstitialRequests(), before + 1);
}

TEST_F(LevelMap, TheNextLevelCallAdvancesTheSelectionAndStopsAtTheLastLevel) {
  openLevelMap(100);
  StaticVariables::_iSelectedLevel(5);
  map().customFunction();
  // The two waits straddle the delay: nothing has changed after 0.3 s, and at 0.5 s the selection
  // is 6, which lies in set (6 - 1) / 5 = 1.
  seconds(0.3f);
  EXPECT_EQ(StaticVariables::_iSelectedLevel(), 5) << "0.4 s later";
  seconds(0.2f);
  EXPECT_EQ(StaticVariables::_iSelectedLevel(), 6);
  EXPECT_EQ(map().SetOfLevelsInd, 1);
  StaticVariables::_iSelectedLevel(100);
  map().customFunction2();
  // Read by its key and not through the accessor, so the check sees the number as stored. No time
  // is run first: customFunction2 acts at once.
  EXPECT_EQ(sw::Prefs::getInt(StaticVariables::_sSelectedLevel, 0), 100) << "no level 101 is stored";
  EXPECT_EQ(map().SetOfLevelsInd, 19);
}

TEST_F(LevelMap, AStoredCountPastTheButtonsUnlocksEveryButtonAndNothingBeyond) {
  // One more than the 100 buttons. A loop bounded by the count alone would go on to index 100,
  // past the last entry.
  sw::Prefs::setInt(StaticVariables::_sUnlockedLevels, 101);
  openLevelMap(101);
  for (int level = 1; level <= 100; ++level) ASSERT_FALSE(locked(level)) << level;
  // A map with fewer buttons than unlocked levels: the lists bound the loop.
  map().ListOfLevels.resize(3);
  // Rebuilds the lists that belong to the buttons, so Locks shrinks to three along with
  // ListOfLevels. checkLocks then runs with 6 levels unlocked and has to stop after the third
  // lock.
  map().InitialProperties();
  StaticVariables::_iUnlockedLevels(6);
  map().checkLocks();
  EXPECT_EQ(map().Locks.size(), 3u);
}

// Starting a level stops the menu's sounds first, then clicks, then starts the level music: a
// click played before the stop is cut off at once.
TEST_F(LevelMap, StartingALevelStopsTheMenuSoundsThenClicksThenStartsTheLevelMusic) {
  for (int level : {6, 7}) {  // unlocked, and refused: the sounds change either way
    SCOPED_TRACE(level);
    restart();
    openLevelMap(6);
    ASSERT_NE(SoundManager::myScript, nullptr);
    SoundManager::myScript->Sound_Menu->play();
    SoundManager::myScript->Sound_Garage->play();
    map().LevelLoad(level);
    EXPECT_TRUE(playing("Sound_Button")) << "the click survives the stop";
    EXPECT_TRUE(playing("Sound_InGameBG"));
    EXPECT_FALSE(playing("Sound_Menu"));
    EXPECT_FALSE(playing("Sound_Garage"));
  }
}

}  // namespace
}  // namespace frontend_test
