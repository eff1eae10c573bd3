/*
 * Runs the menu scene's page changes and coin counters. Menu_Action takes a page name, records the
 * state, switches music and background, brings the page in and logs the change; start picks the
 * first page through it, and Playbtn uses it to open the garage. Coin changes go to the stored
 * total first and then to the texts, which are rewritten from that total. Other code reaches the
 * live menu through the static Instance, set in awake.
 */
#include "frontend/menu_ui_manager.h"

#include "frontend/level_selection_handler.h"
#include "frontend/menu_calls.h"
#include "platform/log.h"
#include "platform/scene_manager.h"
#include "services/analytics_events.h"
#include "ads/splash_ad.h"
#include "state/static_variables.h"
#include "state/utility.h"
#include "ui_anim/page_tweens.h"
#include "ui_anim/ui_animation_handler.h"

void MenuUIManager::awake() {
  Instance = this;
  UpdateText();
}

void MenuUIManager::onDestroy() {
  if (Instance == this) Instance = nullptr;
}

void MenuUIManager::start() {
  if (StaticVariables::_iHomeOrGarage() == "Home") {
    Menu_Action("Menu");
    return;
  }
  if (BackGroundImage) BackGroundImage->setActive(false);
  if (Tween_Menu::instance) Tween_Menu::instance->Call_TweenOut();
  // Back to "Home", so the next menu start shows the main menu unless the value is set again.
  StaticVariables::_iHomeOrGarage("Home");
  Menu_Action("Garage");
  frontend::stopAllSounds();
  frontend::playSound(&SoundManager::Sound_Garage);
}

void MenuUIManager::UpdateText() {
  const std::string coins = std::to_string(StaticVariables::_iTotalCoins());
  for (auto& t : TotalScoreTxts)
    if (t) t->setText(coins);
}

// Score is a change, not a new total: the garage passes minus the price to take coins away.
void MenuUIManager::UpdateScore(int Score) {
  StaticVariables::addCoins(Score);
  UpdateText();
}

void MenuUIManager::addCoins(int coins) {
  if (MenuUIManager* menu = Instance) menu->UpdateScore(coins);
  else StaticVariables::addCoins(coins);
}

// The switch comes 0.1 s after the call; without Utility or the image it is skipped with a
// warning.
void MenuUIManager::background(bool active) {
  Utility* utility = Utility::myScript();
  if (!utility || !BackGroundImage) {
    sw::log::warning("menu background not switched: {}", utility ? "no background" : "no Utility");
    return;
  }
  utility->SetActiveWithDelay(BackGroundImage.get(), active, kBackgroundDelaySeconds);
}

// An unknown name brings in no page and leaves CurrentGameState, but it still clicks, may ask for
// an ad and is logged.
void MenuUIManager::Menu_Action(const std::string& actionname) {
  frontend::click();
  if (playAdOnBackButton == kAdOnEveryAction) frontend::requestInterstitial();
  if (actionname == "Menu") {
    CurrentGameState = GameState::Menu;
    frontend::stopAllSounds();
    frontend::playSound(&SoundManager::Sound_Menu);
    background(true);
    tweenIn<Tween_Menu>();
  } else if (actionname == "Settings") {
    CurrentGameState = GameState::Settings;
    background(true);
    tweenIn<Tween_Settings>();
  } else if (actionname == "Garage") {
    CurrentGameState = GameState::Garage;
    background(false);
    tweenIn<Tween_Garage>();
    frontend::stopAllSounds();
    frontend::playSound(&SoundManager::Sound_Garage);
  } else if (actionname == "LevelSelection") {
    CurrentGameState = GameState::LevelSelection;
    frontend::stopAllSounds();
    frontend::click();
    frontend::playSound(&SoundManager::Sound_LS);
    background(true);
    tweenIn<Tween_LS>();
    // The map sets its Instance in awake and its page may have been hidden until now, so the
    // lookup follows tweenIn.
    if (LevelSelectionHandler* map = LevelSelectionHandler::Instance) {
      map->checkLocks();
      map->SetPosRecentLevel();
    }
  } else if (actionname == "Gift") {
    CurrentGameState = GameState::Gift;
    background(true);
    if (UIAnimationHandler* pages = UIAnimationHandler::Instance) startRoutine(pages->Enable_UIAnimation(kGiftPage));
  }
  // "Garage" in the menu scene, build index 1, logs Funnel_Garage with Scene1 and Garage.
  analytics::logEvent("Funnel_" + actionname, "Scene" + std::to_string(sw::SceneManager::activeSceneBuildIndex()),
                      actionname);
}

// The first press stores FirstVisit, picks vehicle 0 and starts level 1 directly; later presses
// find the 1 and open the garage.
void MenuUIManager::Playbtn() {
  if (Keys::FirstVisit.get() != 0) {
    Menu_Action("Garage");
  } else {
    Keys::FirstVisit.set(1);
    StaticVariables::_iSelectedVechicle(0);
    // The map sits on its page, which has not been shown yet on a first visit.
    LevelSelectionHandler* map = LevelSelectionHandler::Instance;
    if (!map) map = sw::findObjectOfType<LevelSelectionHandler>(true);
    if (map) map->LevelLoad(1);
    else sw::log::warning("Play: no level map in the scene");
  }
  if (playAdOnPlayButton) frontend::requestInterstitial();
}

void MenuUIManager::DailyRewardCloseButton() {
  if (_dailyRewardPannel) _dailyRewardPannel->setActive(false);
  if (SplashAd* splash = SplashAd::instance) splash->displayRateUs();
}

void MenuUIManager::describe(sw::TypeBuilder<MenuUIManager>& t) {
  using M = MenuUIManager;
  t.field("TotalScoreTxts", &M::TotalScoreTxts);
  t.field("BackGroundImage", &M::BackGroundImage);
  t.field("_dailyRewardPannel", &M::_dailyRewardPannel);
  t.field("playAdOnPlayButton", &M::playAdOnPlayButton);
  t.field("playAdOnBackButton", &M::playAdOnBackButton);
  t.field("CurrentGameState", &M::CurrentGameState, kGameStateNames);
  t.op("UpdateText", &M::UpdateText);
  t.op("UpdateScore", &M::UpdateScore);
  t.op("Menu_Action", &M::Menu_Action);
  t.op("Playbtn", &M::Playbtn);
  t.op("DailyRewardCloseButton", &M::DailyRewardCloseButton);
}
