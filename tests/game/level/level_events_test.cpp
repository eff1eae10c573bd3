// What a level tells its listeners as it is played: its start with the vehicle placed, each save
// point reached, each change of the play state with the state before, and its end.
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "level_fixture.h"
#include "platform/game_events.h"
#include "state/static_variables.h"

namespace level_test {
namespace {

using State = GameManager::GameState;

// The events as lines, with the object each one carries checked where it is told.
class LevelEvents : public LevelScene {
 protected:
  void SetUp() override {
    LevelScene::SetUp();
    subscription_ = std::make_unique<sw::GameEvents::Subscription>([this](const sw::GameEvent& e) { record(e); });
  }
  void TearDown() override {
    subscription_.reset();
    LevelScene::TearDown();
  }
  void record(const sw::GameEvent& e) {
    using Kind = sw::GameEvent::Kind;
    switch (e.kind) {
      case Kind::LevelStarted:
        // Told once the vehicle is placed and driving is possible.
        EXPECT_TRUE(GameManager::Instance && e.object == GameManager::Instance->CurrentVehile.get());
        EXPECT_TRUE(e.object && e.object->activeSelf());
        lines.push_back(fmt::format("start level {} vehicle {} {}", e.level, e.vehicle, e.state));
        break;
      case Kind::LevelEnded: lines.push_back("end"); break;
      case Kind::PlayStateChanged: lines.push_back(fmt::format("{} -> {}", e.from, e.state)); break;
      case Kind::SavePointReached:
        EXPECT_TRUE(e.object && e.object->name() == e.name);
        lines.push_back(fmt::format("save point {}", e.name));
        break;
      default: break;  // the pages' events: their own tests tell them
    }
  }
  std::vector<std::string> lines;

 private:
  std::unique_ptr<sw::GameEvents::Subscription> subscription_;
};

TEST_F(LevelEvents, ALevelTellsItsStartWithTheVehicleDrivenAndItsEndWhenReloaded) {
  StaticVariables::_iSelectedLevel(3);
  StaticVariables::_iSelectedVechicle(2);
  enter();
  gm().setState(State::Pause);  // a reload starts in play again without a change being told
  StaticVariables::_iSelectedVechicle(99);  // outside the list: vehicle 0 is driven, and told
  enter();
  EXPECT_EQ(lines, (std::vector<std::string>{"start level 3 vehicle 2 GamePlay", "GamePlay -> Pause", "end",
                                             "start level 3 vehicle 0 GamePlay"}));
}

TEST_F(LevelEvents, AFallAfterASavePointAndTheReviveAreToldInOrder) {
  enter();
  lines.clear();
  driveInto("SavePoint1");
  driveInto("LF_Trigger");
  gm().Call_ResumeGameplay();
  frames(2);
  // Put back on the save point, the vehicle reaches it again: told again.
  EXPECT_EQ(lines, (std::vector<std::string>{"save point SavePoint1", "GamePlay -> Revive", "Revive -> GamePlay",
                                             "save point SavePoint1"}));
}

TEST_F(LevelEvents, OnlyAnActualChangeOfThePlayStateIsTold) {
  struct Case {
    State from;
    const char* volume;
    std::vector<std::string> told;
  };
  const Case cases[] = {
      {State::GamePlay, "LC_Trigger", {"GamePlay -> LevelComplete"}},
      {State::Pause, "LC_Trigger", {"GamePlay -> Pause"}},  // a finish out of play changes nothing
      {State::GamePlay, "LF_Trigger", {"GamePlay -> LevelFaild"}},
      {State::Revive, "LF_Trigger", {"GamePlay -> Revive"}},
  };
  for (const Case& c : cases) {
    enter();
    lines.clear();
    gm().setState(c.from);
    gm().setState(c.from);
    driveInto(c.volume);
    EXPECT_EQ(lines, c.told) << c.volume << " from " << GameManager::stateName(c.from);
  }
}

}  // namespace
}  // namespace level_test
