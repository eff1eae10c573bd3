// A won level counts towards the win interstitial only when the rate-us prompt did not show
// itself on the level-complete page; a lost level always counts towards the loss interstitial.
#include <gtest/gtest.h>

#include "ads_fixture.h"
#include "platform/prefs.h"
#include "ingame_ui/in_game_ui_handler.h"
#include "state/static_variables.h"

namespace ads_test {
namespace {

class ResultPageCounting : public AdsGame {
 protected:
  // Level 3 in play with the rate-us prompt's day condition met and its stored count at
  // `counted` of a threshold of 3 (both read when the level scene starts), set once the menu's
  // remote fetch has applied its values.
  void enterWithPrompt(int counted) {
    launchToMenu();
    seconds(3);
    InGameUIHandler::LevelCompleteCount = 0;
    StaticVariables::daysPassed = 5;
    StaticVariables::displayDate_Counter = 1;
    StaticVariables::rateus_levelCouter = 3;
    sw::Prefs::setInt("Rateus_levelsCompleted", counted);
    enterLevel(3);
    manager().winCounter = manager().LoseCounter = 0;
    manager().interstitialWinFrequency = manager().interstitialLoseFrequency = 10;
  }
};

TEST_F(ResultPageCounting, AWinCountsForTheInterstitialOnlyWhenTheRatePromptStayedHidden) {
  struct Case {
    const char* name;
    int counted;       // result pages counted by the prompt before this one
    bool promptShows;  // this page's question reaches the threshold
  };
  for (const Case& c : {Case{"prompt stays hidden", 0, false}, Case{"prompt shows", 2, true}}) {
    SCOPED_TRACE(c.name);
    enterWithPrompt(c.counted);
    run("vehicle to LC_Trigger\nframes 3\nwait 1.1");
    press("/OurCanvas/DoubleRewardOffer/Panel/NoThanks");
    frames(1);
    EXPECT_EQ(manager().winCounter, c.promptShows ? 0 : 1);
    // The page asks twice, for the win and for the end-of-level banner: a prompt that showed
    // restarted its count at 0 before the second question.
    EXPECT_EQ(sw::Prefs::getInt("Rateus_levelsCompleted", -1), c.promptShows ? 1 : c.counted + 2);
    stop();
    start();
  }
}

TEST_F(ResultPageCounting, ALossCountsForTheInterstitialWhateverThePromptDoes) {
  for (int counted : {0, 2}) {
    SCOPED_TRACE(counted);
    enterWithPrompt(counted);
    run("vehicle to LF_Trigger\nframes 3\nwait 0.5");
    EXPECT_TRUE(shown("/OurCanvas/LevelFailed"));
    EXPECT_EQ(manager().LoseCounter, 1);
    EXPECT_EQ(manager().winCounter, 0);
    stop();
    start();
  }
}

}  // namespace
}  // namespace ads_test
