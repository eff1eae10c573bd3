// The level interface through the console: pressing buttons, reading pages, texts and the
// result fields, and expecting analytics records.
#include <gtest/gtest.h>

#include "ingame_fixture.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "runtime/core/scene_manager_impl.h"

namespace ingame_test {
namespace {

// Loads the level by its scene name from console scripts instead of through enter(), so the scene
// text has to be registered beforehand.
class ConsoleOnTheLevel : public LevelUiScene {
 protected:
  // The base SetUp comes first because it starts the engine whose scene list is changed here.
  // Registering the source loads nothing; each test's own "scene" command does that.
  void SetUp() override {
    LevelUiScene::SetUp();
    world().scenes().setSource("Scn_Levels_New", levelSceneJson());
  }
};

// Goes from the first help page through pause, win and payout to the next level. The win is made
// by setting the state and calling LC directly, without driving to the finish. The result page
// stays hidden until the offer is declined; then level 10 pays 1200 and the unlocked level goes
// from 10 to 11. The later press on the closed offer shows that the coins are not paid twice.
TEST_F(ConsoleOnTheLevel, AWonLevelScriptedAsAPlayerWouldPlayIt) {
  run(R"(
prefs set SelectedLevel 10
prefs set UnlockedLevels 10
scene Scn_Levels_New
expect event level_start level_name "Level_10"
expect InGameUIHandler.Help.active true
press /OurCanvas/Help/Continue
expect InGameUIHandler.Help.active false
press /OurCanvas/HUD/PauseButton
expect GameManager.CurrentGameState Pause
expect InGameUIHandler.Pause.active true
expect Time.timeScale 0
expect event Funnel_Pause Scene2 Pause
press /OurCanvas/Pause/Panel/Resume
expect GameManager.CurrentGameState GamePlay
set GameManager.CurrentGameState LevelComplete
call InGameUIHandler.LC
expect InGameUIHandler.TxtTotalScoreLC2.text "1200 COINS"
expect InGameUIHandler.LevelCompleteCount 1
expect property Level 10
expect InGameUIHandler.LevelComplete.active false
press /OurCanvas/DoubleRewardOffer/Panel/NoThanks
expect InGameUIHandler.LevelComplete.active true
expect StaticVariables._iTotalCoins 1200
expect StaticVariables._iUnlockedLevels 11
expect InGameUIHandler.LC2Xcoins 1
expect InGameUIHandler.DoubleReward 0
wait 1.2
expect InGameUIHandler.TxtTotalScoreLC.text "1200"
expect event level_end level_name Level_10
# The offer page is closed: its buttons take no tap.
press /OurCanvas/DoubleRewardOffer/Panel/NoThanks
expect StaticVariables._iTotalCoins 1200
press InGameUIHandler.Btn_LCNext
expect StaticVariables._iSelectedLevel 11
expect event Funnel_Retry
)");
}

// Separates two outcomes: Unmet means the command was understood but the expectation did not hold,
// Unresolved means that its target or its arguments could not be made out.
TEST_F(ConsoleOnTheLevel, FailuresSayWhatWasExpectedAndWhatWasSeen) {
  run("scene Scn_Levels_New");
  auto missing = command("expect event level_end");
  EXPECT_EQ(missing.code, sw::rt::CommandResult::Unmet);
  // No level was selected, so level 1 is played, and the message has to list the event that was
  // really sent.
  EXPECT_NE(missing.message.find("level_start{level_name=Level_1}"), std::string::npos) << missing.message;
  auto wrongValue = command("expect event level_start level_name Level_2");
  EXPECT_EQ(wrongValue.code, sw::rt::CommandResult::Unmet) << wrongValue.message;
  // The Level property is sent on a win, so at this point there is none to list.
  auto property = command("expect property Level 1");
  EXPECT_EQ(property.code, sw::rt::CommandResult::Unmet);
  EXPECT_NE(property.message.find("properties: none"), std::string::npos) << property.message;
  EXPECT_EQ(command("press /OurCanvas/NoSuchButton").code, sw::rt::CommandResult::Unresolved);
  EXPECT_EQ(command("press /OurCanvas/HUD").code, sw::rt::CommandResult::Unresolved) << "no button there";
  EXPECT_EQ(command("expect event").code, sw::rt::CommandResult::Unresolved);
  EXPECT_EQ(command("expect event a b").code, sw::rt::CommandResult::Unresolved) << "a parameter needs its value";
}

TEST_F(ConsoleOnTheLevel, AbsenceOfAnEventNamesTheOneThatWasSent) {
  // The second line holds although a level_start was sent, because its level_name is Level_1 and
  // not Level_2.
  run("scene Scn_Levels_New\nexpect no event level_end\nexpect no event level_start level_name Level_2");
  auto sent = command("expect no event level_start");
  EXPECT_EQ(sent.code, sw::rt::CommandResult::Unmet);
  EXPECT_NE(sent.message.find("sent level_start{level_name=Level_1}"), std::string::npos) << sent.message;
  EXPECT_EQ(command("expect no event level_start level_name Level_1").code, sw::rt::CommandResult::Unmet);
  // A parameter name without a value is refused in the negated form too, instead of counting as an
  // absence.
  EXPECT_EQ(command("expect no event level_start level_name").code, sw::rt::CommandResult::Unresolved);
}

// A blocked press still returns Ok, so its code alone proves nothing; the game state after each
// press shows whether the button acted.
TEST_F(ConsoleOnTheLevel, PressIgnoresAButtonAPlayerCouldNotTap) {
  run("scene Scn_Levels_New");
  sw::GameObject* pause = at("/OurCanvas/HUD/PauseButton");
  auto* button = pause->getComponent<sw::Button>();
  button->setInteractable(false);
  EXPECT_EQ(command("press /OurCanvas/HUD/PauseButton").code, sw::rt::CommandResult::Ok);
  EXPECT_EQ(gm().CurrentGameState, GameManager::GameState::GamePlay);
  EXPECT_EQ(command("click /OurCanvas/HUD/PauseButton").code, sw::rt::CommandResult::Unmet) << "click is the strict form";
  // The button is made tappable again before its parent is hidden, so that each obstacle is tested
  // alone.
  button->setInteractable(true);
  at("/OurCanvas/HUD")->setActive(false);
  EXPECT_EQ(command("press /OurCanvas/HUD/PauseButton").code, sw::rt::CommandResult::Ok);
  EXPECT_EQ(gm().CurrentGameState, GameManager::GameState::GamePlay);
  at("/OurCanvas/HUD")->setActive(true);
  // With both obstacles gone the same press pauses the game, which shows that they were what held
  // the earlier ones back.
  EXPECT_EQ(command("press /OurCanvas/HUD/PauseButton").code, sw::rt::CommandResult::Ok);
  EXPECT_EQ(gm().CurrentGameState, GameManager::GameState::Pause);
}

TEST_F(ConsoleOnTheLevel, AnalyticsPrintsTheRecordsOfTheScript) {
  run("scene Scn_Levels_New");
  auto r = command("analytics");
  ASSERT_EQ(r.code, sw::rt::CommandResult::Ok);
  // Matches the JSON text literally, so the order of the keys and the spacing matter here.
  EXPECT_NE(r.output.find(R"("name":"level_start","parameters":{"level_name":"Level_1"})"), std::string::npos)
      << r.output;
}

// The first script sends and sees level_start. The second runs on the same engine and has to fail
// on its first line, because that record is older than the script.
TEST_F(ConsoleOnTheLevel, ExpectationsLookOnlyAtRecordsSinceTheScriptBegan) {
  run("scene Scn_Levels_New\nexpect event level_start");
  std::string out;
  EXPECT_EQ(engine().console().runScript("expect event level_start", "second", out), 1) << out;
  // The failure is reported with the script's name and line number.
  EXPECT_NE(out.find("second:1:"), std::string::npos) << out;
}

}  // namespace
}  // namespace ingame_test
