// What the garage and the level map tell the game's event feed, on the real menu scene: the
// vehicle shown with whether it can be played, bought or waited for, and the set of levels shown
// with its buttons, each told when it changes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "menu_fixture.h"
#include "platform/game_events.h"
#include "state/pref_keys.h"
#include "state/static_variables.h"

namespace frontend_test {
namespace {

class MenuEvents : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    subscription_ = std::make_unique<sw::GameEvents::Subscription>([this](const sw::GameEvent& e) { record(e); });
  }
  void TearDown() override {
    subscription_.reset();
    MenuTest::TearDown();
  }
  // "vehicle 1 for sale 500"; "levels 1: 6 7 8 9 10" with each button checked to be its level's.
  void record(const sw::GameEvent& e) {
    if (e.kind == sw::GameEvent::Kind::VehicleShown) {
      EXPECT_EQ(e.object, garage().gameObject());
      told.push_back(fmt::format("vehicle {} {} {}", e.vehicle, e.state, e.number));
    } else if (e.kind == sw::GameEvent::Kind::LevelsShown) {
      std::string levels;
      for (const sw::PageButton& b : e.buttons) {
        EXPECT_EQ(b.object->name(), "Level_" + std::to_string(b.level));
        EXPECT_EQ(b.action, sw::PageAction::Play);
        levels += " " + std::to_string(b.level);
      }
      told.push_back(fmt::format("levels {}:{}", e.number, levels));
    }
  }
  std::vector<std::string> take() { return std::exchange(told, {}); }
  void openGarage() {
    openMenu();
    menu().Menu_Action("Garage");
    frames(1);
  }

  std::vector<std::string> told;

 private:
  std::unique_ptr<sw::GameEvents::Subscription> subscription_;
};

TEST_F(MenuEvents, TheGarageTellsEachVehicleItShowsAndWhatItTakesToPlayIt) {
  openGarage();
  EXPECT_EQ(take().back(), "vehicle 1 for sale 500") << "the selected vehicle of a fresh install";
  garage().BtnAct_PrevVehicle();
  garage().BtnAct_NextVehicle();
  garage().BtnAct_NextVehicle();
  EXPECT_EQ(take(), (std::vector<std::string>{"vehicle 0 unlocked 0", "vehicle 1 for sale 500",
                                              fmt::format("vehicle 2 by progress {}", garage().CarPrices[2])}));

  // Bought: told unlocked at once.
  garage().BtnAct_PrevVehicle();
  menu().UpdateScore(500);
  take();
  ASSERT_TRUE(garage().Btn_BuyCar->getComponent<sw::Button>()->click());
  EXPECT_EQ(take(), (std::vector<std::string>{"vehicle 1 unlocked 500"}));
}

TEST_F(MenuEvents, TheSpecialVehicleIsToldOnItsTimerUntilTheTimerRunsOutWhileItIsShown) {
  openGarage();
  garage().setSpecialCarUnlocked(false);
  garage().CurrentCarIndex = 9;
  garage().CheckCurrent_Vehicle();
  take();
  garage().BtnAct_NextVehicle();
  EXPECT_EQ(take(), (std::vector<std::string>{fmt::format("vehicle 10 on a timer {}", garage().CarPrices[10])}));
  garage().setSpecialCarUnlocked(false);
  EXPECT_TRUE(take().empty()) << "no change, nothing told";
  garage().setSpecialCarUnlocked(true);
  EXPECT_EQ(take(), (std::vector<std::string>{fmt::format("vehicle 10 unlocked {}", garage().CarPrices[10])}));
  garage().BtnAct_PrevVehicle();
  take();
  garage().setSpecialCarUnlocked(false);
  EXPECT_TRUE(take().empty()) << "the timer of a vehicle not shown";
}

TEST_F(MenuEvents, TheLevelMapTellsTheSetItShowsWithItsButtonsAndNothingAtItsEnds) {
  StaticVariables::_iUnlockedLevels(6);
  openMenu();
  menu().Menu_Action("LevelSelection");
  frames(1);
  EXPECT_EQ(take().back(), "levels 1: 6 7 8 9 10") << "opened on the set of the highest unlocked level";
  map().BtnAct_PrevSet(1);
  map().BtnAct_PrevSet(1);  // at the first set: nothing changes, nothing is told
  map().BtnAct_NextSet(1);
  EXPECT_EQ(take(), (std::vector<std::string>{"levels 0: 1 2 3 4 5", "levels 1: 6 7 8 9 10"}));
  map().SetOfLevelsInd = LevelSelectionHandler::kSetCount - 1;
  map().BtnAct_NextSet(1);
  EXPECT_TRUE(take().empty());
}

}  // namespace
}  // namespace frontend_test
