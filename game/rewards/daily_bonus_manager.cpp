/*
 * Runs a daily coin calendar kept in stored preferences. awakeFunction fills in a missing or
 * unreadable time and a missing flag, then calls CheckDailyBonus, which settles the day on offer
 * in BonusAt_Day and schedules ShowBonus unless that bonus is taken. The popup lights one claim
 * button; CollecctBonus pays, stamps the time and opens a single doubling for
 * VideoSuccess2XDailyBonus. These steps share the BonusTaken gate: the text "false" means still to
 * collect, and anything else blocks the popup and the collect. Days are numbered from 1, while the
 * lists are indexed from 0.
 */
#include "rewards/daily_bonus_manager.h"

#include <algorithm>
#include <cmath>

#include "ads/splash_ad.h"
#include "frontend/menu_ui_manager.h"
#include "platform/app.h"
#include "platform/game_events.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/tween.h"
#include "rewards/daily_bonus_menu_manager.h"
#include "state/coin_ledger.h"
#include "state/game_bounds.h"
#include "state/static_variables.h"
#include "state/stored_time.h"
#include "ui_anim/page.h"

namespace {

constexpr double kSecondsPerDay = 86400.0;

void show(const sw::Ref<sw::GameObject>& o, bool on) {
  if (o) o->setActive(on);
}

template <class T>
const T* entry(const std::vector<T>& list, int i) {
  return i >= 0 && i < static_cast<int>(list.size()) ? &list[static_cast<std::size_t>(i)] : nullptr;
}

// An index outside the list is logged; an empty reference inside it is passed over silently.
void showEntry(const std::vector<sw::Ref<sw::GameObject>>& list, int i, bool on, const char* what) {
  if (const auto* o = entry(list, i)) show(*o, on);
  else sw::log::warning("daily bonus: no {} {} in the calendar", what, i);
}

}  // namespace

void DailyBonusManager::awake() {
  myScript = this;
  gameObject()->setActive(false);
  awakeFunction();
}

void DailyBonusManager::onDestroy() {
  if (myScript == this) myScript = nullptr;
}

// Empty both for a missing key and for text that cannot be read; awakeFunction tells the two apart
// with present().
std::optional<sw::DateTime> DailyBonusManager::lastStep() {
  if (!Keys::LastDayTime.present()) return std::nullopt;
  return storedtime::unpackLocal(sw::Prefs::getString(Keys::LastDayTime.key, ""));
}

void DailyBonusManager::awakeFunction() {
  if (!lastStep()) {
    if (Keys::LastDayTime.present())
      sw::log::warning("daily bonus: stored {} \"{}\" is damaged; counting from now", Keys::LastDayTime.key,
                       sw::Prefs::getString(Keys::LastDayTime.key, "").substr(0, 40));
    // Counting from now gives zero whole days in the check below, so a damaged time cannot bring
    // the next day forward.
    Keys::LastDayTime.set(storedtime::packNow());
  }
  if (!Keys::BonusTaken.present()) Keys::BonusTaken.set("false");
  for (auto& b : BtnCollect) show(b, false);
  StaticVariables::daysPassed = Keys::DaysPassed.get();
  CheckDailyBonus();
}

// Announces the page as due ahead of the delay. ShowBonus withdraws the notice before it tries to
// show, so it also ends when the popup stays closed.
void DailyBonusManager::scheduleShow() {
  invoke("ShowBonus", DelayForShowBonus);
  tellPageDue(sw::PageKind::DailyReward, true, gameObject());
}

void DailyBonusManager::ShowBonus() {
  tellPageDue(sw::PageKind::DailyReward, false, gameObject());
  showBonusFunction();
}

bool DailyBonusManager::CheckDailyBonus() {
  const sw::DateTime now = sw::App::now();
  const std::optional<sw::DateTime> last = lastStep();
  // Whole days, truncated toward zero: negative when the clock was set back.
  const double days = last ? std::trunc(sw::secondsBetween(*last, now) / kSecondsPerDay) : 0.0;

  if (!Keys::PreviousBonus.present()) {
    // The calendar starts: day 1, stamped with the start-up's moment.
    BonusAt_Day = 1;
    Keys::PreviousBonus.set(BonusAt_Day);
    scheduleShow();
    return true;
  }
  BonusAt_PreviousDay = Keys::PreviousBonus.get();
  // A day is 24 hours since LastDayTime, not a change of date: 23 hours truncate to 0, 24 give 1.
  // An absence of three days still moves the calendar by a single nextNumber.
  if (days >= 1) {
    // A new day, whether or not the last one was collected.
    BonusAt_Day = nextNumber(BonusAt_PreviousDay);
    // Number, flag and time belong together: a new number stored with the old time would count
    // another day at the next check.
    sw::Prefs::Batch batch;
    Keys::PreviousBonus.set(BonusAt_Day);
    Keys::BonusTaken.set("false");
    scheduleShow();
    Keys::LastDayTime.set(storedtime::packNow());
    return true;
  }
  if (Keys::BonusTaken.get() != "false") {
    StaticVariables::_dailyBonusDiplayed = false;
    return false;
  }
  // Still waiting: the same day again. A stored 0 (an edited or damaged store) is day 1.
  BonusAt_Day = std::max(BonusAt_PreviousDay, 1);
  sw::Prefs::Batch batch;
  Keys::PreviousBonus.set(BonusAt_Day);
  Keys::BonusTaken.set("false");
  scheduleShow();
  return true;
}

// With 7 buttons day 1 gives slot 0 and day 9 gives slot 6. std::max keeps the clamp's bounds in
// order when the list is empty.
int DailyBonusManager::slotOf(int day) const {
  const int n = static_cast<int>(BtnCollect.size());
  return std::clamp(day, 1, std::max(n, 1)) - 1;
}

void DailyBonusManager::showBonusFunction() {
  // A second check in the scene schedules a second showing: a collect (or the free-coins video)
  // in between has taken the bonus, and the button must not light up again for it.
  if (Keys::BonusTaken.get() != "false") {
    sw::log::info("daily bonus: taken before it was shown");
    return;
  }
  Keys::DailyBonusButton.set(1);
  // A repeated showing still writes DailyBonusButton above, but the counters below do not advance
  // again while this flag stands.
  if (StaticVariables::_dailyBonusShown) return;
  StaticVariables::_dailyBonusShown = true;
  StaticVariables::_dailyBonusDiplayed = true;
  show(DailyBonusObj, true);

  StaticVariables::daysPassed = nextNumber(Keys::DaysPassed.get());
  Keys::DaysPassed.set(StaticVariables::daysPassed);
  if (SplashAd* splash = SplashAd::instance; splash && splash->_rateUsLaunchDisplay) {
    StaticVariables::daysPassed_Launch = nextNumber(Keys::DaysPassedLaunch.get());
    Keys::DaysPassedLaunch.set(StaticVariables::daysPassed_Launch);
  }
  // Wraps the count: with displayDate_Counter at 3, a count that reaches 4 starts again at 1.
  if (StaticVariables::displayDate_Counter < StaticVariables::daysPassed) {
    StaticVariables::daysPassed = 1;
    Keys::DaysPassed.set(1);
  }
  if (DailyBonusObj) sw::Tween::scaleTo(*DailyBonusObj, 1.f, 1.f, kPopupInSeconds, {.ease = sw::Ease::Linear});

  if (BonusAt_Day < 1) sw::log::warning("daily bonus: the popup opened with no day on offer; it shows day 1");
  const int n = static_cast<int>(BtnCollect.size());
  // Follows whichever button takes the claim, so that tellOffer can name it: with 7 buttons day 8
  // uses sevenPlusButton and day 3 uses slot 2. It becomes null if the slot has no entry.
  const sw::Ref<sw::GameObject>* claim = &sevenPlusButton;
  if (BonusAt_Day > n) show(sevenPlusButton, true);
  else {
    showEntry(BtnCollect, slotOf(BonusAt_Day), true, "claim button");
    // The page may have shown this button as tomorrow's, not to be pressed.
    claim = entry(BtnCollect, slotOf(BonusAt_Day));
    if (claim && *claim)
      if (auto* b = (*claim)->getComponent<sw::Button>()) b->setInteractable(true);
  }
  tellOffer(claim ? claim->get() : nullptr);
  Set_BonuseText(BonusAt_Day > n ? n - 1 : slotOf(BonusAt_Day));
}

// The span views the local button, so it is valid only until this method returns. Without a claim
// object the offer is still published, with no buttons.
void DailyBonusManager::tellOffer(sw::GameObject* claim) {
  const sw::PageButton button{.action = sw::PageAction::Claim, .object = claim, .ready = true};
  sw::GameEvents::publish({.kind = sw::GameEvent::Kind::BonusOffered,
                           .object = gameObject(),
                           .buttons = claim ? std::span<const sw::PageButton>(&button, 1) : std::span<const sw::PageButton>(),
                           .number = BonusAt_Day});
}

// Takes a slot counted from 0, not a day number. For slot 2 of 7, label 3 is shown and the others
// hidden, tick 1 is shown, tick 0 is left alone and ticks 2 to 6 are hidden. Slot 6 has no next
// label, so all labels are hidden.
void DailyBonusManager::Set_BonuseText(int day) {
  const int slots = static_cast<int>(Text_Bonus.size());
  for (int i = 0; i < slots; ++i) {
    if (i == day + 1) showEntry(TomorrowBanner, day + 1, true, "next-day label");
    else showEntry(TomorrowBanner, i, false, "next-day label");
    // The tick of the slot before the offered one; earlier ticks keep the state they have.
    if (day >= 1 && i <= day - 1) showEntry(TickMark, day - 1, true, "tick mark");
    else showEntry(TickMark, i, false, "tick mark");
    sw::Text* text = Text_Bonus[static_cast<std::size_t>(i)].get();
    const int* coins = entry(Rewards1, i);
    if (text && coins) text->setText(std::to_string(*coins) + " COINS");
    else sw::log::warning("daily bonus: slot {} has no {}", i, text ? "amount" : "text");
  }
}

// Days beyond the list earn its last amount: with 7 amounts day 9 reads index 6. Days below 1 must
// be turned away before the unsigned cast, where a negative one would become huge and earn the
// last amount.
int DailyBonusManager::dayAmount(int day) const {
  if (Rewards1.empty() || day < 1) {
    sw::log::warning("daily bonus: no amount for day {} ({} amounts)", day, Rewards1.size());
    return 0;
  }
  return Rewards1[static_cast<std::size_t>(std::min<std::size_t>(static_cast<std::size_t>(day), Rewards1.size()) - 1)];
}

void DailyBonusManager::CollecctBonus() {
  if (DailyBonusObj) sw::Tween::scaleTo(*DailyBonusObj, 0.f, 0.f, kPopupOutSeconds, {.ease = sw::Ease::Linear});
  // Only a bonus on offer and not yet taken is paid; a claim button pressed in any other state
  // (the page opened after today's collect, a second press) pays nothing and stamps nothing.
  if (BonusAt_Day < 1 || Keys::BonusTaken.get() != "false") {
    sw::log::info("daily bonus: nothing to collect (day {}, taken {})", BonusAt_Day, Keys::BonusTaken.get());
    return;
  }
  const int amount = dayAmount(BonusAt_Day);
  {
    sw::Prefs::Batch batch(sw::PrefDurability::Synced);  // the payout and the stamps: together, on the disk
    Keys::DayNumber.set(std::min(nextNumber(Keys::DayNumber.get()), kDayNumberCap));
    Keys::BonusTaken.set("true");
    // Restarts the count at the collect: a bonus offered at 09:00 and collected at 21:00 puts the
    // next one at 21:00 the day after.
    Keys::LastDayTime.set(storedtime::packNow());
    // A day's bonus is one offer; its doubling answers the same one.
    collectOffer_ = "daily bonus " + sw::App::now().toString().substr(0, 10);
    // Has to be alive while addCoins runs; declared after the batch, it also ends before the batch
    // does.
    coinledger::Paying paying(coinledger::dailyBonus(BonusAt_Day, collectOffer_));
    MenuUIManager::addCoins(amount);
    Keys::DailyBonusButton.set(0);
  }
  doubleOpen_ = true;
  StaticVariables::_onClaimButtonClick = true;
  // The claim flag falls after this delay, or earlier if the doubling arrives first.
  invoke("FalsingTheClaimClick", kClaimPanelSeconds);
  if (DailyBonusMenuManager* page = DailyBonusMenuManager::_instance) page->ButtonActivation(0);
  if (SplashAd* splash = SplashAd::instance) splash->displayRateUs();
}

// Pays the collected day's amount once more, under the offer text that CollecctBonus kept. The
// flags and the button are reset even when there was nothing to double.
void DailyBonusManager::VideoSuccess2XDailyBonus() {
  // One doubling per collect: a second reward of the same kind pays nothing.
  if (doubleOpen_) {
    doubleOpen_ = false;
    const int amount = dayAmount(BonusAt_Day);
    coinledger::Paying paying(coinledger::doubling(collectOffer_));
    MenuUIManager::addCoins(amount);
  } else {
    sw::log::info("daily bonus: no collect to double");
  }
  StaticVariables::_dailyBonusDiplayed = false;
  StaticVariables::_onClaimButtonClick = false;
  show(Btn_2XDailyBonus, false);
}

void DailyBonusManager::FalsingTheClaimClick() { StaticVariables::_onClaimButtonClick = false; }

void DailyBonusManager::describe(sw::TypeBuilder<DailyBonusManager>& t) {
  using D = DailyBonusManager;
  t.field("sevenPlusButton", &D::sevenPlusButton);
  t.field("DailyBonusObj", &D::DailyBonusObj);
  t.field("DelayForShowBonus", &D::DelayForShowBonus);
  t.field("BtnCollect", &D::BtnCollect);
  t.field("BonusAt_PreviousDay", &D::BonusAt_PreviousDay);
  t.field("BonusAt_Day", &D::BonusAt_Day);
  t.field("Rewards1", &D::Rewards1);
  t.field("TomorrowBanner", &D::TomorrowBanner);
  t.field("TickMark", &D::TickMark);
  t.field("Text_Bonus", &D::Text_Bonus);
  t.field("Btn_2XDailyBonus", &D::Btn_2XDailyBonus);
  t.staticField("LastDayTime", &D::LastDayTime);
  t.staticField("BonusTaken", &D::BonusTaken);
  t.staticField("PreviousBonusC", &D::PreviousBonusC);
  t.op("awakeFunction", &D::awakeFunction);
  t.op("CheckDailyBonus", &D::CheckDailyBonus);
  // ShowBonus and FalsingTheClaimClick are also named in invoke calls, so these strings and those
  // have to change together.
  t.op("ShowBonus", &D::ShowBonus);
  t.op("showBonusFunction", &D::showBonusFunction);
  t.op("Set_BonuseText", &D::Set_BonuseText);
  t.op("CollecctBonus", &D::CollecctBonus);
  t.op("VideoSuccess2XDailyBonus", &D::VideoSuccess2XDailyBonus);
  t.op("FalsingTheClaimClick", &D::FalsingTheClaimClick);
  t.op("BtnAct_Share", &D::BtnAct_Share);
}
