// The level result pages of InGameUIHandler: the won level with its double-reward offer, coin
// count-up and vehicles won, and the lost level.
#include "ads/ad_manager.h"
#include "ingame_ui/in_game_ui_handler.h"
#include "ingame_ui/outside_calls.h"
#include "level/game_manager.h"
#include "platform/analytics.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/tween.h"
#include "services/achievement_manager.h"
#include "services/analytics_events.h"
#include "services/google_play_gamesmanager.h"
#include "services/leader_board_manager.h"
#include "state/coin_ledger.h"
#include "state/coin_math.h"
#include "state/pref_keys.h"
#include "state/static_variables.h"
#include "ui_anim/page_tweens.h"

namespace {

using State = GameManager::GameState;

constexpr int kFirstVehicleLevel = 5;   // wins garage vehicle 2
constexpr int kSecondVehicleLevel = 12;  // wins garage vehicle 4
constexpr float kCountUpSeconds = 0.5f, kCountUpDelay = 0.15f;
constexpr float kCountUpAfter = 0.5f;       // the count-up starts this long after the page opens
constexpr float kNewVehiclePageAfter = 1.0f;
constexpr int kWinsBeforeRatePage = 5;

// The ad manager's step, skipped while it is absent.
void adsDo(void (AdManager::*what)()) {
  if (AdManager* ads = AdManager::Instance) (ads->*what)();
}

bool isVehicleLevel(int level) { return level == kFirstVehicleLevel || level == kSecondVehicleLevel; }

// The achievement that the unlocked level count has earned, or null below 10.
const char* achievementFor(int unlockedLevels) {
  if (unlockedLevels >= 50) return "achievement_top_class_drive";
  if (unlockedLevels >= 30) return "achievement_freak_drive";
  if (unlockedLevels >= 10) return "achievement_crazy_drive";
  return nullptr;
}

}  // namespace

int InGameUIHandler::levelCoins() { return StaticVariables::levelScore(StaticVariables::_iSelectedLevel()); }

void InGameUIHandler::LC() {
  const int level = StaticVariables::_iSelectedLevel();
  // Stored at once, before the offer is answered: a player who leaves on the offer page keeps it,
  // and on the disk before the page shows it.
  {
    sw::Prefs::Batch milestone(sw::PrefDurability::Synced);
    StaticVariables::markLevelCompleted(level);
  }
  coinledger::completeLevel(level);
  ++LevelCompleteCount;
  VehicleSoundOff();
  LCEnable();
  if (TxtTotalScoreLC2) TxtTotalScoreLC2->setText(std::to_string(levelCoins()) + " COINS");
  if (isVehicleLevel(level)) LCPage();
  else tweenIn<Tween_2XLC>();
  analytics::setUserProperty("Level", std::to_string(level));
  // Other than on levels 5 and 12 this is the balance before the level's coins are paid.
  if (LeaderBoardManager* board = LeaderBoardManager::_instance) board->AddScoreToLeaderBoard();
  if (AchievementManager* achievements = AchievementManager::_instance) achievements->CheckAchivements();
}

void InGameUIHandler::LCEnable() {
  ingame::stopAllSounds();
  ingame::playSound(&SoundManager::Sound_Button);
  ingame::playSound(&SoundManager::Sound_LC);
  setActive(OurCanvas, true);
  setActive(RccCanvas, false);
  setActive(LevelFaild, false);
  setActive(Pause, false);
}

void InGameUIHandler::LCPage() {
  // The offer page's decline control and the doubling video both end here: the level pays once.
  if (levelPagePaid_) {
    sw::log::warning("the level-complete page has already paid level {}; not paying again",
                     StaticVariables::_iSelectedLevel());
    return;
  }
  levelPagePaid_ = true;
  // The level's payout, unlock and won vehicle are saved together or not at all: a crash or a
  // full disk never leaves a level paid but not unlocked, and they are on the disk before the
  // page shows them. (Its stamp was stored by LC.)
  sw::Prefs::Batch batch(sw::PrefDurability::Synced);
  const int level = StaticVariables::_iSelectedLevel();
  tweenIn<Tween_LC>();
  if (!ingame::rateUsShown()) adsDo(&AdManager::IncreaseWinCounter);
  {
    // The payout, then what the doubling adds to it: two entries, one transaction.
    const std::string offer = coinledger::levelCompletion(level);
    const int payout = levelCoins();
    {
      coinledger::Paying paying(coinledger::levelPayout(level, offer));
      StaticVariables::addCoins(payout);
    }
    if (const int extra = coins::times(payout, LC2Xcoins) - payout; extra != 0) {
      coinledger::Paying paying(coinledger::doubling(offer));
      StaticVariables::addCoins(extra);
    }
  }
  UpdateText();
  const int unlocked = StaticVariables::_iUnlockedLevels();
  if (level >= unlocked && unlocked < StaticVariables::_iTotalLevels()) StaticVariables::_iUnlockedLevels(unlocked + 1);
  if (const char* id = achievementFor(StaticVariables::_iUnlockedLevels()))
    if (GooglePlayGamesmanager* games = GooglePlayGamesmanager::_instance) games->OncallAchievement(id);
  invoke("LevelSucessDetails", kCountUpAfter);
  if (level == kFirstVehicleLevel) {
    announceVehicle(2, 2, Car2Sprite);
  } else if (level == kSecondVehicleLevel) {
    announceVehicle(4, 4, Car4Sprite);
  } else if (LevelCompleteCount >= kWinsBeforeRatePage) {
    LevelCompleteCount = 0;
    tweenIn<Tween_Rate>();
  } else if (StaticVariables::showGameEndBanner && !ingame::rateUsShown()) {
    adsDo(&AdManager::RequestBannerInGame);
  }
  ingame::logLevelEvent(sw::Analytics::kEventLevelEnd);
}

void InGameUIHandler::announceVehicle(int recordIndex, int vehicle, const std::string& sprite) {
  const std::string record = Keys::UnlockedCars.get();
  // A missing or too short record counts as the vehicle being locked.
  if (static_cast<int>(record.size()) > recordIndex && record[static_cast<std::size_t>(recordIndex)] == '1') return;
  if (Tween_UnlockSpclCar* page = Tween_UnlockSpclCar::instance) page->invoke("Call_TweenIn", kNewVehiclePageAfter);
  StaticVariables::_iSelectedVechicle(vehicle);
  if (_carUnlock) _carUnlock->setSprite(sprite);
}

void InGameUIHandler::LevelSucessDetails() {
  if (!TxtTotalScoreLC) {
    sw::log::warning("InGameUIHandler on {}: no count-up text", gameObject()->path());
  } else {
    sw::TweenParams p;
    p.delay = kCountUpDelay;
    p.ease = sw::Ease::Linear;
    p.onUpdate = "UpdateLevelSuccessScore";
    p.callbackTarget = gameObject();
    sw::Tween::value(*TxtTotalScoreLC->gameObject(), 0.f, static_cast<float>(levelCoins()), kCountUpSeconds, p);
  }
  if (Btn_LCNext)
    if (auto* animator = Btn_LCNext->getComponent<sw::Animator>()) animator->setEnabled(true);
}

void InGameUIHandler::UpdateLevelSuccessScore(int value) {
  if (TxtTotalScoreLC) TxtTotalScoreLC->setText(std::to_string(coins::times(value, LC2Xcoins)));
}

void InGameUIHandler::Success_2XLCCoins() {
  if (levelPagePaid_) {
    sw::log::warning("double reward for level {} arrived after the level was paid; ignored",
                     StaticVariables::_iSelectedLevel());
    return;
  }
  LC2Xcoins = 2;
  if (Tween_2XLC* page = Tween_2XLC::instance) page->Call_TweenOut();
  LCPage();
}

void InGameUIHandler::LevelDoubleReward() {
  if (DoubleReward != 0) return;
  DoubleReward = 1;
  if (TxtTotalScoreLC) TxtTotalScoreLC->setText(std::to_string(coins::times(levelCoins(), 2)));
  if (BTnDoubleReward)
    if (sw::GameObject* holder = BTnDoubleReward->gameObject()->parent()) holder->setActive(false);
}

void InGameUIHandler::LF() {
  VehicleSoundOff();
  GameManager* gm = GameManager::Instance;
  if (!gm) return;
  const State s = gm->CurrentGameState;
  if (s != State::GamePlay && s != State::LevelFaild && s != State::Revive) return;
  gm->setState(State::LevelFaild);
  LFEnable();
  tweenIn<Tween_LF>();
  if (StaticVariables::showGameEndBanner && !ingame::rateUsShown()) adsDo(&AdManager::RequestBannerInGame);
}

void InGameUIHandler::LFEnable() {
  ingame::stopAllSounds();
  ingame::playSound(&SoundManager::Sound_Button);
  ingame::playSound(&SoundManager::Sound_LF);
  setActive(OurCanvas, true);
  setActive(RccCanvas, false);
  setActive(LevelComplete, false);
  setActive(Revive, false);
  setActive(Pause, false);
  setActive(LevelFaild, true);
  adsDo(&AdManager::IncreaseLoseCounter);
  ingame::logLevelEvent("Level_failed");
}

void InGameUIHandler::UpdateLevelFaildScore(int value) {
  if (TxtTotalScoreLF) TxtTotalScoreLF->setText(std::to_string(value));
}
