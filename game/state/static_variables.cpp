/*
 * Holds the game's shared state: stored values behind getter and setter pairs, and plain statics
 * that last for the process. Coin changes go through coinledger, and a spend checks the balance
 * first. The completion record is loaded once into _levelsString, marked there, and written back
 * by markLevelCompleted. describe exposes the state by name, and resetProcessState returns the
 * in-memory part to its starting values.
 */
#include "state/static_variables.h"

#include "platform/log.h"
#include "state/coin_ledger.h"
#include "state/levels_stamp.h"
#include "state/pref_keys.h"

namespace {
// Levels 1 and 2 have their own amounts; from level 3 the value is 100 * (n + 2), so level 3 gives
// 500, level 4 gives 600 and level 10 gives 1200.
std::array<int, StaticVariables::kLevelCount> makeScores() {
  std::array<int, StaticVariables::kLevelCount> s{};
  s[0] = 100;
  s[1] = 300;
  for (int n = 3; n <= StaticVariables::kLevelCount; ++n) s[static_cast<std::size_t>(n - 1)] = 100 * (n + 2);
  return s;
}
}  // namespace

const std::array<int, StaticVariables::kLevelCount> StaticVariables::EachLevelScore = makeScores();

// The key name comes from the static field and the default from the Keys entry, so changing the
// field redirects this getter and its setter together.
int StaticVariables::_iSelectedLevel() { return Keys::SelectedLevel.readAt(_sSelectedLevel); }
void StaticVariables::_iSelectedLevel(int v) { sw::Prefs::setInt(_sSelectedLevel, v); }
int StaticVariables::_iTotalCoins() { return Keys::TotalCoins.readAt(_sTotalCoins); }
// Goes through the ledger, not straight to the store: a balance written past it would appear in
// coinledger::replay as coins changed without an entry.
void StaticVariables::_iTotalCoins(int v) { coinledger::set(v); }
int StaticVariables::_iSelectedVechicle() { return Keys::SelectedVehicle.readAt(_sSelectedVechicle); }
void StaticVariables::_iSelectedVechicle(int v) { sw::Prefs::setInt(_sSelectedVechicle, v); }
std::string StaticVariables::_iHomeOrGarage() {
  return Keys::HomeOrGarage.readAt(_sHomeOrGarage);
}
void StaticVariables::_iHomeOrGarage(const std::string& v) { sw::Prefs::setString(_sHomeOrGarage, v); }
int StaticVariables::_iTotalLevels() { return Keys::TotalLevels.readAt(_sTotalLevels); }
void StaticVariables::_iTotalLevels(int v) { sw::Prefs::setInt(_sTotalLevels, v); }
int StaticVariables::_iUnlockedLevels() { return Keys::UnlockedLevels.readAt(_sUnlockedLevels); }
void StaticVariables::_iUnlockedLevels(int v) { sw::Prefs::setInt(_sUnlockedLevels, v); }
int StaticVariables::_iHelp() { return Keys::Help.readAt(_sHelp); }
void StaticVariables::_iHelp(int v) { sw::Prefs::setInt(_sHelp, v); }
int StaticVariables::_isavepointHelp() { return Keys::SavePointHelp.readAt(_savepointHelp); }
void StaticVariables::_isavepointHelp(int v) { sw::Prefs::setInt(_savepointHelp, v); }

int StaticVariables::levelScore(int level) {
  if (level < 1 || level > kLevelCount) {
    sw::log::warning("no coin value for level {}", level);
    return 0;
  }
  return EachLevelScore[static_cast<std::size_t>(level - 1)];
}

void StaticVariables::addCoins(int amount) { coinledger::change(amount); }

// A negative price is refused because negating it would add coins. A price equal to the balance is
// accepted and leaves 0; when the balance is below zero, even a price of 0 is refused.
bool StaticVariables::spendCoins(int price) {
  const int balance = _iTotalCoins();
  if (price < 0 || balance < price) {
    sw::log::info("a price of {} coins is refused with a balance of {}", price, balance);
    return false;
  }
  coinledger::change(-static_cast<std::int64_t>(price));
  return true;
}

// Loads the record on first use and keeps it, so later changes to the store are not seen until the
// copy is reset. Callers get a reference to the shared copy and can change it in place.
std::string& StaticVariables::levelsString() {
  if (!_levelsString) _levelsString = levels_stamp::stored();
  return *_levelsString;
}

void StaticVariables::noteLevelCompleted(int level) {
  std::string& s = levelsString();
  if (level < 1 || level > kLevelCount) {
    sw::log::warning("level {} is outside the completion record; not marked", level);
    return;
  }
  // The in-memory copy can be set from outside (the console); it is written only in shape.
  if (!levels_stamp::isValid(s)) {
    sw::log::warning("completion record of {} bytes is not 9 then one 0/1 per level; repaired", s.size());
    s = levels_stamp::repaired(s);
  }
  // Position 0 holds the '9', so level n sits at index n, not n - 1. The shape check above ensures
  // that index exists.
  s[static_cast<std::size_t>(level)] = '1';
}

// Stores the whole record after marking it in memory. For a level out of range, noteLevelCompleted
// warns and nothing is written.
void StaticVariables::markLevelCompleted(int level) {
  noteLevelCompleted(level);
  if (level >= 1 && level <= kLevelCount) Keys::LevelsStamp.set(levelsString());
}

void StaticVariables::resetProcessState() {
  _dailyBonusDiplayed = false;
  _onClaimButtonClick = false;
  _extra2x = 0;
  playAdOnHomeButton = false;
  launchAdPlayed = false;
  rateus_levelCouter = 2;
  daysPassed = 0;
  displayDate_Counter = 1;
  daysPassed_Launch = 0;
  _dailyBonusShown = false;
  // Emptied, not blanked, so the next levelsString call reads the store again.
  _levelsString.reset();
  levels_stamp::forgetWarnings();
  showBanner = true;
  showGameEndBanner = true;
  resetPrefRangeWarnings();
  coinledger::resetProcessState();
}

void StaticVariables::describe(sw::TypeBuilder<StaticVariables>& t) {
  using S = StaticVariables;
  // Getter and setter share one name; the function pointer types here pick the right overload.
  auto intProp = [&t](const char* name, int (*get)(), void (*set)(int)) {
    t.staticField<int>(name, std::function<int()>(get), std::function<void(int)>(set));
  };
  intProp("_iSelectedLevel", &S::_iSelectedLevel, &S::_iSelectedLevel);
  // A balance set from outside the game (the console) is an edit in the coin ledger.
  t.staticField<int>("_iTotalCoins", [] { return S::_iTotalCoins(); }, [](int v) {
    // A named object, so the edit cause lasts until the setter below has returned.
    coinledger::Paying edit(coinledger::edit("console"));
    S::_iTotalCoins(v);
  });
  intProp("_iSelectedVechicle", &S::_iSelectedVechicle, &S::_iSelectedVechicle);
  intProp("_iTotalLevels", &S::_iTotalLevels, &S::_iTotalLevels);
  intProp("_iUnlockedLevels", &S::_iUnlockedLevels, &S::_iUnlockedLevels);
  intProp("_iHelp", &S::_iHelp, &S::_iHelp);
  intProp("_isavepointHelp", &S::_isavepointHelp, &S::_isavepointHelp);
  t.staticField<std::string>("_iHomeOrGarage", [] { return S::_iHomeOrGarage(); },
                             [](std::string v) { S::_iHomeOrGarage(v); });
  t.staticField("_dailyBonusDiplayed", &S::_dailyBonusDiplayed);
  t.staticField("_onClaimButtonClick", &S::_onClaimButtonClick);
  t.staticField("_extra2x", &S::_extra2x);
  t.staticField("playAdOnHomeButton", &S::playAdOnHomeButton);
  t.staticField("launchAdPlayed", &S::launchAdPlayed);
  t.staticField("rateus_levelCouter", &S::rateus_levelCouter);
  t.staticField("daysPassed", &S::daysPassed);
  t.staticField("displayDate_Counter", &S::displayDate_Counter);
  t.staticField("daysPassed_Launch", &S::daysPassed_Launch);
  t.staticField("_dailyBonusShown", &S::_dailyBonusShown);
  t.staticField("showBanner", &S::showBanner);
  t.staticField("showGameEndBanner", &S::showGameEndBanner);
  // Reads the copy without loading it, so the text is empty until something has filled it. A value
  // of any shape can be set; noteLevelCompleted repairs it before marking.
  t.staticField<std::string>("_levelsString", [] { return S::_levelsString.value_or(""); },
                             [](std::string v) { S::_levelsString = v; });
  t.staticField<std::vector<int>>("EachLevelScore",
                                  [] { return std::vector<int>(S::EachLevelScore.begin(), S::EachLevelScore.end()); });
}

void MyGamePrefs::describe(sw::TypeBuilder<MyGamePrefs>& t) { t.staticField("UnlockedCars", &MyGamePrefs::UnlockedCars); }
