/*
 * Drives the main menu's daily-bonus button and the page behind it. Each frame update turns the
 * stored DailyBonusButton value into either a lit button or a countdown through ButtonActivation.
 * A tap runs onBonusButtonClick, which takes the day on offer from the scene's DailyBonusManager,
 * shows one claim button and has that manager fill the calendar; the claim itself is not paid
 * here. Closing the double-by-video panel clears a flag in StaticVariables that PopUpHandler
 * watches.
 */
#include "rewards/daily_bonus_menu_manager.h"

#include <fmt/format.h>

#include "frontend/menu_ui_manager.h"
#include "frontend/upgrade_vechicle.h"
#include "platform/app.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/tween.h"
#include "rewards/daily_bonus_manager.h"
#include "services/achievement_manager.h"
#include "services/leader_board_manager.h"
#include "state/pref_keys.h"
#include "state/coin_ledger.h"
#include "state/static_variables.h"

namespace {

// Ignores an unset reference and an object already in the wanted state, so ButtonActivation can
// call it every frame without switching anything twice.
void show(const sw::Ref<sw::GameObject>& o, bool on) {
  if (o && o->activeSelf() != on) o->setActive(on);
}

template <class C>
C* part(const sw::Ref<sw::GameObject>& o) {
  return o ? o->getComponent<C>() : nullptr;
}

}  // namespace

// The first instance keeps _instance. A later one destroys just its own component, and the test in
// onDestroy stops it from clearing the pointer on its way out.
void DailyBonusMenuManager::awake() {
  if (_instance && _instance != this) {
    sw::Component::destroy(this);
    return;
  }
  _instance = this;
}

void DailyBonusMenuManager::onDestroy() {
  if (_instance == this) _instance = nullptr;
}

void DailyBonusMenuManager::start() {
  // The way to the special vehicle appears once the player has pressed Play for the first time.
  const bool visited = Keys::FirstVisit.get() == 1;
  show(_specialCarButton, visited);
  show(_specialCarTImerText, visited);
}

// ButtonActivation runs even when the store is unchanged, because the countdown follows the clock.
// storeChanges_ starts at the largest 64-bit value so that the first frame finds a difference and
// reads the store.
void DailyBonusMenuManager::update() {
  // The stored state is read again only when the store has changed since the last frame.
  if (const std::uint64_t changes = sw::Prefs::changeCount(); changes != storeChanges_) {
    storeChanges_ = changes;
    bonusWaiting_ = Keys::DailyBonusButton.get() != 0;
  }
  ButtonActivation(bonusWaiting_ ? 1 : 0);
}

void DailyBonusMenuManager::ButtonActivation(int state) {
  auto* animator = part<sw::Animator>(_spriteChange);
  if (state != 0) {
    show(_dailyBonusButton, true);
    if (auto* face = part<sw::Image>(_spriteChange); face && face->sprite() != _activate) face->setSprite(_activate);
    if (animator) animator->setEnabled(true);
    if (auto* button = part<sw::Button>(_spriteChange)) button->setInteractable(true);
    if (_dailyBonusTime) _dailyBonusTime->setEnabled(false);
    return;
  }
  if (animator) animator->setEnabled(false);
  for (auto& b : _claimButtons) show(b, false);
  for (auto& b : _tomorrowButton) show(b, false);
  if (!_dailyBonusTime) return;
  _dailyBonusTime->setEnabled(true);
  // The time left until midnight as 24 - hour, 60 - minute, 60 - second (midnight reads
  // 24:60:60), written only when it changes.
  const sw::DateTime now = sw::App::now();
  // format_to_n writes at most 15 characters, which leaves room for the terminator put at n.out.
  // At 21:15:30 the text is 03:45:30.
  char text[16];
  const auto n = fmt::format_to_n(text, sizeof text - 1, "{:02}:{:02}:{:02}", 24 - now.hour, 60 - now.minute,
                                  60 - now.second);
  *n.out = '\0';
  if (_dailyBonusTime->text() != text) _dailyBonusTime->setText(text);
}

void DailyBonusMenuManager::onBonusButtonClick() {
  StaticVariables::_dailyBonusDiplayed = false;
  show(_dailyBonusPannel, true);
  if (DailyBonusManager* bonus = DailyBonusManager::myScript) {
    const int n = static_cast<int>(bonus->BtnCollect.size());
    const int d = bonus->BonusAt_Day;
    // Today's claim takes the tap; after today's collect the next day's button is shown as
    // tomorrow's, not to be pressed: it would pay nothing.
    auto claim = [&](int slot, bool offered = true) {
      // A stored count below 0 (an edited store) has no button before the first.
      slot = std::max(slot, 0);
      if (slot < n) {
        const sw::Ref<sw::GameObject>& button = bonus->BtnCollect[static_cast<std::size_t>(slot)];
        show(button, true);
        if (auto* b = button ? button->getComponent<sw::Button>() : nullptr) b->setInteractable(offered);
      }
      else show(bonus->sevenPlusButton, true);
      return slot < n ? slot : n - 1;
    };
    // With seven buttons, day 3 uses slot 2. Day 8 lies past the calendar, so sevenPlusButton
    // appears and slot 6 is filled in. Day 0 with a stored DayNumber of 3 shows slot 3, the button
    // of day 4, not interactable.
    int slot;
    if (d > n) slot = claim(n);
    else if (d >= 1) slot = claim(d - 1);
    else slot = claim(Keys::DayNumber.get(), false);  // collected today: the button of the next day
    bonus->Set_BonuseText(slot);
  } else {
    sw::log::warning("daily-bonus page: no daily bonus manager in the scene");
  }
  if (_dailyBonusPannel) sw::Tween::scaleTo(*_dailyBonusPannel, 1.f, 1.f, kPageInSeconds, {.ease = sw::Ease::Linear});
}

void DailyBonusMenuManager::PlayWithSpecialCar() {
  StaticVariables::_iSelectedVechicle(UpgradeVechicle::kSpecialVehicle);
  if (MenuUIManager* menu = MenuUIManager::Instance) menu->Menu_Action("Garage");
  if (UpgradeVechicle* garage = UpgradeVechicle::Instance) {
    for (auto& car : garage->Cars) show(car, false);
    // Set one below the special vehicle's number before the next-vehicle action is called, so that
    // the action starts from the vehicle before it.
    garage->CurrentCarIndex = UpgradeVechicle::kSpecialVehicle - 1;
    garage->BtnAct_NextVehicle();
  } else {
    sw::log::warning("special vehicle: no garage in the scene");
  }
  if (auto* back = part<sw::Image>(_backButton)) back->setEnabled(true);
  show(_mainMenu, false);
  Keys::DisableNewCar.set(1);
}

// PopUpHandler::update sees the cleared flag and takes the double popup down. With fewer than five
// pictures the animation is skipped, since coinAnimation indexes 0 to 4 unchecked.
void DailyBonusMenuManager::CloseClaimPannel() {
  StaticVariables::_onClaimButtonClick = false;
  if (static_cast<int>(_coinImages.size()) >= kCoinImages) startRoutine(coinAnimation());
}

void DailyBonusMenuManager::AchivementButtonPressed() {
  if (AchievementManager* achievements = AchievementManager::_instance) achievements->ShowAchivemnts();
}
void DailyBonusMenuManager::LeaderBoardPressed() {
  if (LeaderBoardManager* board = LeaderBoardManager::_instance) board->ShowleaderBoard();
}

// The amount is copied into the routine, so changing _scoreToUpdate later does not affect a count
// already running.
void DailyBonusMenuManager::AddingScoreEnCall() {
  if (_scoreToUpdate > 0) startRoutine(addingScore(_scoreToUpdate));
}

sw::Routine DailyBonusMenuManager::addingScore(int coins) {
  for (int i = 0; i < coins; ++i) {
    co_await sw::waitSeconds(kCountStepSeconds);
    // Opened after the wait and closed with each pass, so the ledger scope does not span a
    // suspension in which other code may pay coins.
    coinledger::Paying paying({coinledger::kCountUp, {}, {}, {}});
    MenuUIManager::addCoins(1);
  }
}

// Picture 0 shows at once, 1 at 0.2 s, 2 at 0.4 s as 0 and 1 go, 3 at 0.6 s, 4 at 0.8 s, and all
// are hidden at 1.0 s. _coinImages must keep its five entries until then.
sw::Routine DailyBonusMenuManager::coinAnimation() {
  auto img = [this](int i) -> const sw::Ref<sw::GameObject>& { return _coinImages[static_cast<std::size_t>(i)]; };
  show(img(0), true);
  co_await sw::waitSeconds(kCoinStepSeconds);
  show(img(1), true);
  co_await sw::waitSeconds(kCoinStepSeconds);
  show(img(2), true);
  show(img(0), false);
  show(img(1), false);
  co_await sw::waitSeconds(kCoinStepSeconds);
  show(img(3), true);
  co_await sw::waitSeconds(kCoinStepSeconds);
  show(img(4), true);
  co_await sw::waitSeconds(kCoinStepSeconds);
  for (int i = 0; i < kCoinImages; ++i) show(img(i), false);
}

void DailyBonusMenuManager::describe(sw::TypeBuilder<DailyBonusMenuManager>& t) {
  using M = DailyBonusMenuManager;
  t.field("_claimButtons", &M::_claimButtons);
  t.field("_tomorrowButton", &M::_tomorrowButton);
  t.field("_dailyBonusButton", &M::_dailyBonusButton);
  t.field("_dailyBonusPannel", &M::_dailyBonusPannel);
  t.field("_spriteChange", &M::_spriteChange);
  t.field("_activate", &M::_activate);
  t.field("_mainMenu", &M::_mainMenu);
  t.field("_specialCarButton", &M::_specialCarButton);
  t.field("_specialCarTImerText", &M::_specialCarTImerText);
  t.field("_backButton", &M::_backButton);
  t.field("_dailyBonusTime", &M::_dailyBonusTime);
  t.field("_scoreToUpdate", &M::_scoreToUpdate);
  t.field("_coinImages", &M::_coinImages);
  t.op("ButtonActivation", &M::ButtonActivation);
  t.op("onBonusButtonClick", &M::onBonusButtonClick);
  t.op("PlayWithSpecialCar", &M::PlayWithSpecialCar);
  t.op("CloseClaimPannel", &M::CloseClaimPannel);
  t.op("AchivementButtonPressed", &M::AchivementButtonPressed);
  t.op("LeaderBoardPressed", &M::LeaderBoardPressed);
  t.op("AddingScoreEnCall", &M::AddingScoreEnCall);
  t.op("AddCoinAddingAnimation", &M::AddCoinAddingAnimation);
}
