#pragma once
// Every preference key of the game, declared once with its type and the default its readers
// pass. Readers and writers go through these declarations, never a bare string.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/prefs.h"

struct IntPref {
  const char* key;
  std::int32_t fallback;
  std::int32_t get() const { return sw::Prefs::getInt(key, fallback); }
  void set(std::int32_t v) const { sw::Prefs::setInt(key, v); }
  bool present() const { return sw::Prefs::hasKey(key); }
};

struct StringPref {
  const char* key;
  const char* fallback;
  std::string get() const { return sw::Prefs::getString(key, fallback); }
  void set(std::string_view v) const { sw::Prefs::setString(key, v); }
  bool present() const { return sw::Prefs::hasKey(key); }
};

namespace Keys {
// Progress.
inline constexpr IntPref SelectedLevel{"SelectedLevel", 1};
inline constexpr IntPref TotalCoins{"TotalCoins", 0};
inline constexpr IntPref SelectedVehicle{"Vehcicle", 1};
inline constexpr StringPref HomeOrGarage{"HomeOrGarage", "Home"};
inline constexpr IntPref TotalLevels{"TotalLevels", 100};  // never written: the default governs
inline constexpr IntPref UnlockedLevels{"UnlockedLevels", 1};
inline constexpr IntPref Help{"Help", 0};
inline constexpr IntPref SavePointHelp{"savepointHelp", 0};
inline constexpr StringPref UnlockedCars{"UnlockedCarsA", ""};          // one '0'/'1' per garage vehicle
inline constexpr StringPref CarVideosCount{"CarVideosCountPrefA", ""};  // videos left per garage vehicle
inline constexpr StringPref LevelsStamp{"LevelsStamp", ""};             // default: see kEmptyLevelsStamp
inline constexpr IntPref FirstTimeOpening{"FirstTimeOpening", 0};
inline constexpr IntPref IntroDone{"introdone", 0};
inline constexpr IntPref FirstVisit{"firstvisit", 0};
// Rate-us and daily bonus.
inline constexpr IntPref RateUsLevelsCompleted{"Rateus_levelsCompleted", 0};
inline constexpr IntPref DaysPassed{"daysPassed", 0};
inline constexpr IntPref DaysPassedLaunch{"daysPassed_Launch", 0};
inline constexpr StringPref LastDayTime{"LastDayTimeA", ""};  // absent: the current time
inline constexpr StringPref BonusTaken{"BonusTakenB", "false"};
inline constexpr IntPref PreviousBonus{"PreviousBonusCC", 0};  // absence starts a new streak
inline constexpr IntPref DayNumber{"DayNumberG", 0};
inline constexpr IntPref DailyBonusButton{"DailyBonusButton", 0};
inline constexpr IntPref DisableNewCar{"DisableNewCar", 0};
// Special vehicle timer.
inline constexpr IntPref FirstTimerSet{"FirstTimerSet", 0};
inline constexpr StringPref TimeCounter{"TimeCounter", ""};
inline constexpr StringPref WelcomeRewardTaken{"Is_WelComeRewardTakenA", ""};  // presence alone counts
inline constexpr IntPref HighScore{"HScore", 0};  // never written by the game
inline constexpr StringPref Sounds{"MYSOUNDS", ""};  // "On" or "Off"; the toggle's key is set in its scene
}  // namespace Keys

// "9" followed by one '0' per level: the completion record of a fresh install.
std::string emptyLevelsStamp();

struct PrefKeyInfo {
  const char* key;
  sw::PrefType type;
  const char* meaning;
};
// The register, for tools: every key, its type and meaning.
const std::vector<PrefKeyInfo>& prefKeyRegister();
