/*
 * Switches the level scene between driving, pause, revive and help, and carries out the buttons
 * that leave or restart the level. start() puts up the driving view; after that, buttons act
 * through InGameUIAction, which ties together the game state, the visible page, the time scale and
 * the sound. The time scale is global, so a path that sets it to 0 relies on a later action to set
 * it back to 1. The result pages call back into the engine mute, the page switch and the coin
 * texts here.
 */
#include "ingame_ui/in_game_ui_handler.h"

#include "ads/ad_manager.h"
#include "frontend/loading/scene_table.h"
#include "ingame_ui/outside_calls.h"
#include "level/game_manager.h"
#include "platform/analytics.h"
#include "platform/scene_manager.h"
#include "platform/time.h"
#include "platform/vehicle.h"
#include "services/analytics_events.h"
#include "state/game_bounds.h"
#include "state/static_variables.h"

using State = GameManager::GameState;

void InGameUIHandler::setActive(const sw::Ref<sw::GameObject>& page, bool on) {
  if (page) page->setActive(on);
}

// The delayed engine sound matters because setEngineSound does nothing until the level run has a
// vehicle.
void InGameUIHandler::start() {
  InGameEnable();
  setActive(Help, StaticVariables::_iHelp() == 0);
  // The level manager picks the vehicle in this same first frame.
  invoke("VehicleSoundOn", 1.0f);
  // Stopping comes first, since the other order would silence the music just started.
  ingame::stopAllSounds();
  ingame::playSound(&SoundManager::Sound_InGameBG);
  ingame::logLevelEvent(sw::Analytics::kEventLevelStart);
}

void InGameUIHandler::InGameEnable() {
  setActive(OurCanvas, true);
  setActive(RccCanvas, true);
  setActive(LevelComplete, false);
  setActive(LevelFaild, false);
  setActive(Pause, false);
  setActive(Revive, false);
  // Nothing else in the level scene refreshes the HUD's coins: show the balance the level
  // starts or resumes with (a paid revive changed it).
  UpdateText();
}

// Leaves the two help overlays' own flags alone; it switches only the canvases and the result,
// pause and revive pages.
void InGameUIHandler::InGameDisable() {
  for (auto* page : {&OurCanvas, &RccCanvas, &LevelComplete, &LevelFaild, &Pause, &Revive}) setActive(*page, false);
}

// Changes pages and mutes the engine only. Time, music and game state are handled by the "Pause"
// action, so calling this alone leaves the level running.
void InGameUIHandler::PauseEnable() {
  setActive(RccCanvas, false);
  setActive(LevelComplete, false);
  setActive(LevelFaild, false);
  setActive(Pause, true);
  VehicleSoundOff();
}

void InGameUIHandler::ResumeEnable() {
  setActive(Pause, false);
  setActive(LevelComplete, false);
  setActive(LevelFaild, false);
  setActive(RccCanvas, true);
  VehicleSoundOn();
}

void InGameUIHandler::ReviveEnable() {
  // The revive page sits on this canvas, so the canvas has to be active for the page to be seen.
  setActive(OurCanvas, true);
  setActive(RccCanvas, false);
  setActive(LevelComplete, false);
  setActive(LevelFaild, false);
  setActive(Pause, false);
  setActive(Revive, true);
}

// Declining a revive counts as losing. LF hides the revive page through LFEnable, but only when a
// GameManager exists and its state is GamePlay, LevelFaild or Revive.
void InGameUIHandler::ReviveClose() { LF(); }

// An unknown name changes nothing but is still logged at the end.
void InGameUIHandler::InGameUIAction(const std::string& name) {
  GameManager* gm = GameManager::Instance;
  if (name == "Retry") {
    // The level may be left from the pause page, where time stands still; without this the next
    // scene would start frozen.
    sw::Time::setTimeScale(1);
    SceneTable::goThroughLoading(SceneTable::kLevelScene);
  } else if (name == "Garage") {
    sw::Time::setTimeScale(1);
    // "Garage" and "Home" load the same scene, so this stored word is what tells them apart.
    StaticVariables::_iHomeOrGarage("Garage");
    SceneTable::goThroughLoading(SceneTable::kMenuScene);
  } else if (name == "Home") {
    sw::Time::setTimeScale(1);
    if (StaticVariables::playAdOnHomeButton)
      if (AdManager* ads = AdManager::Instance) ads->NormalIntertitialAd();
    StaticVariables::_iHomeOrGarage("Home");
    SceneTable::goThroughLoading(SceneTable::kMenuScene);
  } else if (name == "Pause") {
    // LF opens no page in the Pause state, so a loss reported meanwhile does not cover the pause
    // page.
    if (gm) gm->setState(State::Pause);
    PauseEnable();
    sw::Time::setTimeScale(0);
    ingame::stopAllSounds();
  } else if (name == "Resume") {
    if (gm) gm->setState(State::GamePlay);
    sw::Time::setTimeScale(1);
    ResumeEnable();
    // "Pause" stopped every sound, so the music has to be started again.
    ingame::playSound(&SoundManager::Sound_InGameBG);
  }
  analytics::logEvent("Funnel_" + name, "Scene" + std::to_string(sw::SceneManager::activeSceneBuildIndex()), name);
}

void InGameUIHandler::TimeScaleZero() { sw::Time::setTimeScale(0); }
void InGameUIHandler::TimeScaleOne() { sw::Time::setTimeScale(1); }

// Press applies the current scheme and release flips it for next time: from the initial 0, the
// first press applies 0, its release stores 2, and the second press applies 2.
void InGameUIHandler::ChangeControllsDown() {
  if (DefaultValue != 0 && DefaultValue != 2) return;
  sw::DrivingControls* controls = RccCanvas ? RccCanvas->getComponentInChildren<sw::DrivingControls>(true) : nullptr;
  if (!controls) controls = sw::findObjectOfType<sw::DrivingControls>(true);
  if (controls) controls->setControlScheme(DefaultValue);
}

void InGameUIHandler::ChangeControllsUp() { DefaultValue = DefaultValue == 0 ? 2 : 0; }

void InGameUIHandler::UpdateText() {
  const std::string coins = std::to_string(StaticVariables::_iTotalCoins());
  for (auto& t : TotalScoreTxts)
    if (t) t->setText(coins);
}

// Changes the balance without redrawing the coin texts; UpdateText does that.
void InGameUIHandler::UpdateScore(int Score) { StaticVariables::addCoins(Score); }

void InGameUIHandler::Help_Continue() {
  StaticVariables::_iHelp(1);
  setActive(Help, false);
}

void InGameUIHandler::Show_SavepointHelp() {
  if (StaticVariables::_isavepointHelp() != 0) return;
  setActive(SavepointHelp, true);
  // Marked as seen when shown, not when closed, so the overlay appears once even if the player
  // quits while it is open.
  StaticVariables::_isavepointHelp(1);
  sw::Time::setTimeScale(0);
}

void InGameUIHandler::Hide_SavepointHelp() {
  setActive(SavepointHelp, false);
  sw::Time::setTimeScale(1);
}

void InGameUIHandler::setEngineSound(float minPitch, float maxPitch, float minVolume, float maxVolume) {
  GameManager* gm = GameManager::Instance;
  if (!gm || !gm->CurrentVehile) return;
  if (auto* controller = gm->CurrentVehile->getComponent<sw::VehicleController>())
    controller->setEngineSound(minPitch, maxPitch, minVolume, maxVolume);
}

void InGameUIHandler::VehicleSoundOn() { setEngineSound(kEngineMinPitch, kEngineMaxPitch, kEngineMinVolume, kEngineMaxVolume); }
void InGameUIHandler::VehicleSoundOff() { setEngineSound(0, 0, 0, 0); }

void InGameUIHandler::BtnAct_ResetCar() {
  if (GameManager::Instance) GameManager::Instance->ResetCar();
}

// With 20 levels, winning level 5 with 5 unlocked makes LCPage raise the count to 6, so level 6 is
// selected and loaded. After level 20 the next number exceeds the total and the player goes home.
// The analytics event carries the name "Retry" or "Home" accordingly.
void InGameUIHandler::BtnAct_NextLevel() {
  const int next = nextNumber(StaticVariables::_iSelectedLevel());
  if (next > StaticVariables::_iTotalLevels() || next > StaticVariables::_iUnlockedLevels()) {
    InGameUIAction("Home");
    return;
  }
  StaticVariables::_iSelectedLevel(next);
  InGameUIAction("Retry");
}

// LevelCompleteCount is static so that wins add up across level scenes, each with its own handler;
// only a process start or the rate page clears it.
void InGameUIHandler::resetProcessState() {
  Instance = nullptr;
  LevelCompleteCount = 0;
}

void InGameUIHandler::describe(sw::TypeBuilder<InGameUIHandler>& t) {
  using H = InGameUIHandler;
  t.field("RccCanvas", &H::RccCanvas);
  t.field("OurCanvas", &H::OurCanvas);
  t.field("LevelComplete", &H::LevelComplete);
  t.field("LevelFaild", &H::LevelFaild);
  t.field("Pause", &H::Pause);
  t.field("TxtTotalScoreLC", &H::TxtTotalScoreLC);
  t.field("TxtTotalScoreLC2", &H::TxtTotalScoreLC2);
  t.field("TxtTotalScoreLF", &H::TxtTotalScoreLF);
  t.field("BTnDoubleReward", &H::BTnDoubleReward);
  t.field("Revive", &H::Revive);
  t.field("TotalScoreTxts", &H::TotalScoreTxts);
  t.field("Help", &H::Help);
  t.field("SavepointHelp", &H::SavepointHelp);
  t.field("Btn_LCNext", &H::Btn_LCNext);
  t.staticField("LevelCompleteCount", &H::LevelCompleteCount);
  t.field("DoubleReward", &H::DoubleReward);
  t.field("LC2Xcoins", &H::LC2Xcoins);
  t.field("_carUnlock", &H::_carUnlock);
  t.field("Car2Sprite", &H::Car2Sprite);
  t.field("Car4Sprite", &H::Car4Sprite);
  // Registered through a getter alone, so the scheme can be read by name but not set.
  t.property<int>("DefaultValue", [](H& h) { return h.DefaultValue; });

  // These texts are used for calls by name, such as "VehicleSoundOn" in start() and
  // "LevelSucessDetails" in LCPage, so a renamed method needs its text and those callers changed
  // together.
  t.op("InGameEnable", &H::InGameEnable);
  t.op("InGameDisable", &H::InGameDisable);
  t.op("PauseEnable", &H::PauseEnable);
  t.op("ResumeEnable", &H::ResumeEnable);
  t.op("ReviveEnable", &H::ReviveEnable);
  t.op("ReviveClose", &H::ReviveClose);
  t.op("InGameUIAction", &H::InGameUIAction);
  t.op("TimeScaleZero", &H::TimeScaleZero);
  t.op("TimeScaleOne", &H::TimeScaleOne);
  t.op("ChangeControllsDown", &H::ChangeControllsDown);
  t.op("ChangeControllsUp", &H::ChangeControllsUp);
  t.op("UpdateText", &H::UpdateText);
  t.op("UpdateScore", &H::UpdateScore);
  t.op("Help_Continue", &H::Help_Continue);
  t.op("Show_SavepointHelp", &H::Show_SavepointHelp);
  t.op("Hide_SavepointHelp", &H::Hide_SavepointHelp);
  t.op("VehicleSoundOn", &H::VehicleSoundOn);
  t.op("VehicleSoundOff", &H::VehicleSoundOff);
  t.op("BtnAct_ResetCar", &H::BtnAct_ResetCar);
  t.op("BtnAct_NextLevel", &H::BtnAct_NextLevel);
  t.op("LC", &H::LC);
  t.op("LCEnable", &H::LCEnable);
  t.op("LCPage", &H::LCPage);
  t.op("LevelSucessDetails", &H::LevelSucessDetails);
  t.op("UpdateLevelSuccessScore", &H::UpdateLevelSuccessScore);
  t.op("Success_2XLCCoins", &H::Success_2XLCCoins);
  t.op("LevelDoubleReward", &H::LevelDoubleReward);
  t.op("LF", &H::LF);
  t.op("LFEnable", &H::LFEnable);
  t.op("UpdateLevelFaildScore", &H::UpdateLevelFaildScore);
}
