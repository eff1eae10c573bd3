// The level's rate-us panel on the real level scene: the day condition, the stored counter
// against the threshold, the threshold taken on the first frame, the close button, and a second
// manager removing itself.
#include <gtest/gtest.h>

#include "frontend/rate_us_manager.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "state/static_variables.h"
#include "support/game_fixture.h"

namespace {

class RateUs : public sw::test::EngineTest {
 protected:
  // The level scene of a process start, with these day counts and this threshold.
  void enterLevel(int days, int daysRequired, int threshold) {
    StaticVariables::daysPassed = days;
    StaticVariables::displayDate_Counter = daysRequired;
    StaticVariables::rateus_levelCouter = threshold;
    engine().launch();
    run("level 1");
    frames(2);
    ASSERT_NE(RateUsManager::_instance, nullptr);
  }
  RateUsManager& rate() { return *RateUsManager::_instance; }
  bool panelShown() { return sw::GameObject::findPath("/OurCanvas/RateUs")->activeSelf(); }
  int stored() { return sw::Prefs::getInt("Rateus_levelsCompleted", -1); }
};

TEST_F(RateUs, EachAskCountsOnceTheDaysAreMetAndTheThresholdShowsThePanel) {
  struct Case {
    const char* name;
    int days, required, threshold, storedBefore;
    std::vector<bool> answers;  // of successive asks
    int storedAfter;
  };
  const Case cases[] = {
      {"days below the requirement: nothing counts", 0, 1, 2, 0, {false, false, false}, 0},
      {"days at the requirement, threshold 2", 1, 1, 2, 0, {false, true, false}, 1},
      {"a threshold of 1 shows it every time", 3, 2, 1, 0, {true, true}, 0},
      {"the counter past the threshold shows it at once", 1, 1, 2, 7, {true, false}, 1},
      {"the counter one below the threshold", 5, 5, 4, 3, {true}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start();
    sw::Prefs::setInt("Rateus_levelsCompleted", c.storedBefore);
    enterLevel(c.days, c.required, c.threshold);
    EXPECT_FALSE(panelShown()) << "hidden when the scene starts";
    for (bool expected : c.answers) {
      const bool shownNow = rate().DisplayRateUsPannel();
      EXPECT_EQ(shownNow, expected);
      EXPECT_EQ(panelShown(), expected);
      rate().CloseButton_RateUs();
    }
    EXPECT_EQ(stored(), c.storedAfter);
  }
}

TEST_F(RateUs, TheThresholdIsTakenOnTheFirstFrameTheDaysAreReadAtEachAsk) {
  enterLevel(1, 1, 3);
  StaticVariables::rateus_levelCouter = 1;  // a remote value arriving during the level
  EXPECT_FALSE(rate().DisplayRateUsPannel());
  StaticVariables::daysPassed = 0;
  EXPECT_FALSE(rate().DisplayRateUsPannel());
  EXPECT_EQ(stored(), 1) << "the second ask did not count";
  StaticVariables::daysPassed = 1;
  EXPECT_FALSE(rate().DisplayRateUsPannel());
  EXPECT_TRUE(rate().DisplayRateUsPannel());
  // Its close button hides it.
  EXPECT_TRUE(panelShown());
  run("click /OurCanvas/RateUs/Panel/Close");
  EXPECT_FALSE(panelShown());
}

TEST_F(RateUs, ASecondManagerRemovesItselfAndHidesItsPanel) {
  enterLevel(1, 1, 2);
  RateUsManager* first = RateUsManager::_instance;
  sw::GameObject* panel = sw::GameObject::create("SecondPanel");
  sw::GameObject* holder = sw::GameObject::create("SecondRateUs");
  holder->setActive(false);
  auto* second = holder->addComponent<RateUsManager>();
  second->_rateUsPannel = panel;
  holder->setActive(true);  // awake now, with its panel set
  frames(1);
  EXPECT_EQ(RateUsManager::_instance, first);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(holder->getComponent<RateUsManager>(), nullptr);
}

}  // namespace
