/*
 * Answers each ask to show the rate-us panel from two gates: days played, then the number of asks.
 * The count lives in _levelCompleteCounter and is written to the store on each counted ask, so it
 * carries over between level scenes. start must load it before the first ask.
 */
#include "frontend/rate_us_manager.h"

#include <algorithm>

#include "platform/log.h"
#include "state/pref_keys.h"
#include "state/static_variables.h"

namespace {

void setActive(const sw::Ref<sw::GameObject>& o, bool on) {
  if (o) o->setActive(on);
}

}  // namespace

void RateUsManager::awake() {
  setActive(_rateUsPannel, false);
  // A second manager removes itself and leaves the first in _instance. The check in onDestroy
  // keeps the removed one from clearing that pointer.
  if (_instance && _instance != this) {
    sw::Component::destroy(this);
    return;
  }
  _instance = this;
}

void RateUsManager::onDestroy() {
  if (_instance == this) _instance = nullptr;
}

void RateUsManager::start() {
  _levelCompleteCounter = Keys::RateUsLevelsCompleted.get();
  _levelCompleteDisplayCounter = StaticVariables::rateus_levelCouter;
  daysPassed = StaticVariables::daysPassed;
  displayDate_counter = StaticVariables::displayDate_Counter;
}

bool RateUsManager::DisplayRateUsPannel() {
  // Asks made before enough days have passed are not counted at all.
  if (StaticVariables::daysPassed < StaticVariables::displayDate_Counter) return false;
  // Kept below the largest int: a counter that never reaches a huge threshold does not wrap.
  _levelCompleteCounter = std::min(_levelCompleteCounter, Keys::RateUsLevelsCompleted.max - 1) + 1;
  Keys::RateUsLevelsCompleted.set(_levelCompleteCounter);
  // With a threshold of 2, the first ask stores 1 and returns false; the second reaches 2, shows
  // the panel and puts the count back to 0.
  if (_levelCompleteCounter < _levelCompleteDisplayCounter) {
    setActive(_rateUsPannel, false);
    return false;
  }
  setActive(_rateUsPannel, true);
  _levelCompleteCounter = 0;
  Keys::RateUsLevelsCompleted.set(0);
  return true;
}

void RateUsManager::CloseButton_RateUs() { setActive(_rateUsPannel, false); }

void RateUsManager::describe(sw::TypeBuilder<RateUsManager>& t) {
  using R = RateUsManager;
  t.field("_rateUsPannel", &R::_rateUsPannel);
  t.field("_levelCompleteCounter", &R::_levelCompleteCounter);
  t.field("_levelCompleteDisplayCounter", &R::_levelCompleteDisplayCounter);
  t.field("daysPassed", &R::daysPassed);
  t.field("displayDate_counter", &R::displayDate_counter);
  t.op("DisplayRateUsPannel", &R::DisplayRateUsPannel);
  t.op("CloseButton_RateUs", &R::CloseButton_RateUs);
}
