/*
 * Keeps the moment at which the special vehicle unlocks and applies it to the garage. awake either
 * loads the stored moment or, on the first start, creates and stores it. update then compares it
 * with the clock each frame and passes the result to the countdown text, the button and
 * UpgradeVechicle.
 */
#include "rewards/time_manager.h"

#include <cmath>

#include <fmt/format.h>

#include "frontend/upgrade_vechicle.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "state/pref_keys.h"
#include "state/stored_time.h"

void TimeManager::awake() {
  if (_instance && _instance != this) sw::Component::destroy(this);
  else _instance = this;
  if (Keys::FirstTimerSet.get() != 0) {
    const std::string stored = sw::Prefs::getString(Keys::TimeCounter.key, "");
    _added = storedtime::parseLocal(stored);
    if (!_added) sw::log::warning("special vehicle: stored unlock moment \"{}\" is unreadable; it counts as passed", stored.substr(0, 40));
    return;
  }
  _added = sw::App::now().addHours(kUnlockAfterHours);
  // Flag and moment are written in one batch because they depend on each other: once the flag is
  // set, later starts read the stored moment and no longer create one.
  sw::Prefs::Batch batch;
  Keys::FirstTimerSet.set(1);
  Keys::TimeCounter.set(storedtime::formatLocal(*_added));
}

void TimeManager::onDestroy() {
  if (_instance == this) _instance = nullptr;
}

void TimeManager::update() {
  // A missing moment becomes -1 and so counts as passed. At exactly 0 the vehicle is still locked.
  const double remaining = _added ? sw::secondsBetween(sw::App::now(), *_added) : -1;
  unlocked_ = remaining < 0;
  if (unlocked_) {
    if (_timeText_garage) _timeText_garage->setEnabled(false);
  } else if (_timeText_garage && _timeText_garage->enabled()) {
    // The time-of-day parts of what remains: hours past a whole day are not shown.
    const auto s = static_cast<long long>(remaining);
    char text[32];
    // With 3725.9 seconds left, s is 3725 and the text ends in 01:02:05.
    const auto n = fmt::format_to_n(text, sizeof text - 1, "UNLOCK TIME: {:02}:{:02}:{:02}", s / 3600 % 24, s / 60 % 60, s % 60);
    *n.out = '\0';
    if (_timeText_garage->text() != text) _timeText_garage->setText(text);
  }
  if (_specialCarButton_garage) _specialCarButton_garage->setInteractable(unlocked_);
  if (UpgradeVechicle* garage = UpgradeVechicle::Instance) garage->setSpecialCarUnlocked(unlocked_);
}

void TimeManager::describe(sw::TypeBuilder<TimeManager>& t) {
  using T = TimeManager;
  t.field("_timeText_garage", &T::_timeText_garage);
  t.field("_specialCarButton_garage", &T::_specialCarButton_garage);
  t.property<bool>("unlocked", [](T& m) { return m.unlocked_; });
  // The unlock moment as stored; empty when it counts as passed.
  t.property<std::string>("_added", [](T& m) { return m._added ? storedtime::formatLocal(*m._added) : std::string(); });
}
