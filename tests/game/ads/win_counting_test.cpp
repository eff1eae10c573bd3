// A won level counts towards the win interstitial only when the rate-us prompt did not show
// itself on the level-complete page; a lost level always counts towards the loss interstitial.
// Both pages ask the prompt once more for the end-of-level banner, and only while that banner is
// switched on: every question counts towards the prompt.
#include <gtest/gtest.h>

#include "ads_fixture.h"
#include "ingame_ui/in_game_ui_handler.h"
#include "platform/prefs.h"
#include "state/static_variables.h"

namespace ads_test {
namespace {

class ResultPageCounting : public AdsGame {
 protected:
  // Level 3 in play with the rate-us prompt's day condition met and its stored count at
  // `counted` of a threshold of 3 (both read when the level scene starts), set once the menu's
  // remote fetch has applied its values.
  void enterWithPrompt(int counted, bool endBanner) {
    launchToMenu();
    seconds(3);
    InGameUIHandler::LevelCompleteCount = 0;
    StaticVariables::daysPassed = 5;
    StaticVariables::displayDate_Counter = 1;
    StaticVariables::rateus_levelCouter = 3;
    StaticVariables::showGameEndBanner = endBanner;
    sw::Prefs::setInt("Rateus_levelsCompleted", counted);
    enterLevel(3);
    manager().winCounter = manager().LoseCounter = 0;
    manager().interstitialWinFrequency = manager().interstitialLoseFrequency = 10;
  }
  int promptCount() { return sw::Prefs::getInt("Rateus_levelsCompleted", -1); }
};

struct PageCase {
  const char* name;
  int counted;     // result pages counted by the prompt before this one
  bool endBanner;  // the end-of-level banner switched on
  int win;         // wins counted for the interstitial
  int countAfter;  // the prompt's stored count after the page
};

TEST_F(ResultPageCounting, AWinCountsForTheInterstitialOnlyWhenTheRatePromptStayedHidden) {
  const PageCase cases[] = {
      {"prompt stays hidden", 0, true, 1, 2},
      // The first question shows it and starts its count again; the banner's question counts 1.
      {"prompt shows", 2, true, 0, 1},
      {"banner off: asked once", 0, false, 1, 1},
      {"banner off, prompt shows", 2, false, 0, 0},
  };
  for (const PageCase& c : cases) {
    SCOPED_TRACE(c.name);
    enterWithPrompt(c.counted, c.endBanner);
    run("vehicle to LC_Trigger\nframes 3\nwait 1.1");
    press("/OurCanvas/DoubleRewardOffer/Panel/NoThanks");
    frames(1);
    EXPECT_EQ(manager().winCounter, c.win);
    EXPECT_EQ(promptCount(), c.countAfter);
    stop();
    start();
  }
}

TEST_F(ResultPageCounting, ALossCountsForTheInterstitialWhateverThePromptDoes) {
  const PageCase cases[] = {
      {"banner on: asked", 0, true, 0, 1},
      {"banner on, prompt shows", 2, true, 0, 0},
      {"banner off: not asked", 2, false, 0, 2},
  };
  for (const PageCase& c : cases) {
    SCOPED_TRACE(c.name);
    enterWithPrompt(c.counted, c.endBanner);
    run("vehicle to LF_Trigger\nframes 3\nwait 0.5");
    EXPECT_TRUE(shown("/OurCanvas/LevelFailed"));
    EXPECT_EQ(manager().LoseCounter, 1);
    EXPECT_EQ(manager().winCounter, 0);
    EXPECT_EQ(promptCount(), c.countAfter);
    stop();
    start();
  }
}

}  // namespace
}  // namespace ads_test
