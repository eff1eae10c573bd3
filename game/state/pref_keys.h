#pragma once
// Every preference key of the game, declared once in STUNTWAY_PREF_KEYS below: its literal (the
// stored format: never change one), type, default, the values the game itself writes and
// meaning. The constants in Keys:: and the register for tools are both generated from that one
// table. An int is read as it was written, whatever it is (an edited store may hold any): the
// readers guard where a value would index past a list, wrap, divide by zero or loop, without
// changing what is stored or shown.
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>

#include "platform/prefs.h"
#include "state/game_bounds.h"
#include "state/stored_time.h"

struct IntPref {
  const char* key;
  std::int32_t fallback;  // read when the key is absent (never written back)
  std::int32_t min;       // the values the game writes lie in min..max; a read is not bounded by them
  std::int32_t max;
  const char* meaning;

  std::int32_t get() const { return readAt(key); }
  // The stored value under another spelling of the key (the facade's settable key fields),
  // with this key's default.
  std::int32_t readAt(std::string_view storedKey) const;
  // Whether the game itself could have written `v`.
  constexpr bool inRange(std::int32_t v) const { return v >= min && v <= max; }
  void set(std::int32_t v) const { sw::Prefs::setInt(key, v); }
  bool present() const { return sw::Prefs::hasKey(key); }
};

// Whether a stored text is a value its readers understand; null accepts any text (its readers
// parse and repair it themselves).
using TextCheck = bool (*)(std::string_view);

struct StringPref {
  const char* key;
  const char* fallback;  // read when the key is absent or its text fails `valid`
  TextCheck valid;
  const char* meaning;

  std::string get() const { return readAt(key); }
  std::string readAt(std::string_view storedKey) const;
  void set(std::string_view v) const { sw::Prefs::setString(key, v); }
  bool present() const { return sw::Prefs::hasKey(key); }
};

inline constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();
inline constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();

// INT(constant, key, default, min, max, meaning)
// TEXT(constant, key, default, check, meaning)
// clang-format off
#define STUNTWAY_PREF_KEYS(INT, TEXT)                                                                             \
  /* Progress. */                                                                                                 \
  INT(SelectedLevel, "SelectedLevel", 1, 1, kLevelCount, "level being played or about to be played (1-based)") \
  INT(TotalCoins, "TotalCoins", 0, kIntMin, kIntMax, "coin balance, also the leaderboard score")               \
  INT(SelectedVehicle, "Vehcicle", 1, 0, kVehicleCount - 1,            \
      "vehicle to drive: index into the level scene's vehicle list")                                              \
  TEXT(HomeOrGarage, "HomeOrGarage", "Home", nullptr, "page the menu opens on: Home or Garage")    \
  INT(TotalLevels, "TotalLevels", kLevelCount, 1, kLevelCount,                                 \
      "number of levels (never written: the default governs)")                                                    \
  INT(UnlockedLevels, "UnlockedLevels", 1, 1, kLevelCount, "highest level the player may start")         \
  INT(Help, "Help", 0, 0, 1, "1 once the first-play help was dismissed")                                 \
  INT(SavePointHelp, "savepointHelp", 0, 0, 1, "1 once the save-point help was shown")                   \
  TEXT(UnlockedCars, "UnlockedCarsA", "", nullptr, "vehicle unlock record, one 0/1 per garage vehicle")           \
  TEXT(CarVideosCount, "CarVideosCountPrefA", "", nullptr, "rewarded videos still to watch, one digit per garage vehicle") \
  TEXT(LevelsStamp, "LevelsStamp", "", nullptr, "level completion record: 9 then one 0/1 per level (absent: see emptyLevelsStamp)") \
  INT(FirstTimeOpening, "FirstTimeOpening", 0, 0, 1, "1 once the completion record was first filled")    \
  INT(IntroDone, "introdone", 0, 0, 1, "1 once the intro movie was played")                              \
  INT(FirstVisit, "firstvisit", 0, 0, 1, "1 once the player pressed Play for the first time")            \
  /* Rate-us and daily bonus. */                                                                                  \
  INT(RateUsLevelsCompleted, "Rateus_levelsCompleted", 0, 0, kIntMax, "rate-us opportunities since the prompt last showed") \
  INT(DaysPassed, "daysPassed", 0, 0, kIntMax, "days on which the daily bonus was shown")                \
  INT(DaysPassedLaunch, "daysPassed_Launch", 0, 0, kIntMax, "days counted for the launch rate-us prompt") \
  TEXT(LastDayTime, "LastDayTimeA", "", storedtime::isPackedOrEmpty, "moment of the last daily-bonus step (packed UTC ticks as text, see state/stored_time.h; absent or damaged: now)") \
  TEXT(BonusTaken, "BonusTakenB", "false", nullptr, "\"true\" once the bonus on offer is collected; only \"false\" counts as waiting")                         \
  INT(PreviousBonus, "PreviousBonusCC", 0, 0, kIntMax, "day number of the daily-bonus streak (absent: a new streak)") \
  INT(DayNumber, "DayNumberG", 0, 0, 8, "daily bonuses collected, at most 8")                            \
  INT(DailyBonusButton, "DailyBonusButton", 0, 0, 1, "1 while a daily bonus waits to be collected")      \
  INT(DisableNewCar, "DisableNewCar", 0, 0, 1, "1 once the special vehicle was tried")                   \
  /* Special vehicle timer, welcome bonus, leaderboard, sound. */                                                 \
  INT(FirstTimerSet, "FirstTimerSet", 0, 0, 1, "1 once the special-vehicle timer was started")           \
  TEXT(TimeCounter, "TimeCounter", "", storedtime::isLocalTextOrEmpty, "local date-time at which the special vehicle unlocks, 2026-12-24T10:00:00 (unreadable: passed)")                  \
  TEXT(WelcomeRewardTaken, "Is_WelComeRewardTakenA", "", nullptr, "present once the welcome bonus was collected")  \
  INT(HighScore, "HScore", 0, 0, kIntMax, "a positive value is submitted to the leaderboard at sign-in (never written)") \
  TEXT(Sounds, "MYSOUNDS", "", nullptr, "On or Off; Off mutes all audio at launch")
// clang-format on

namespace Keys {
#define STUNTWAY_INT_KEY(name, key, def, lo, hi, meaning) inline constexpr IntPref name{key, def, lo, hi, meaning};
#define STUNTWAY_TEXT_KEY(name, key, def, check, meaning) inline constexpr StringPref name{key, def, check, meaning};
STUNTWAY_PREF_KEYS(STUNTWAY_INT_KEY, STUNTWAY_TEXT_KEY)
#undef STUNTWAY_INT_KEY
#undef STUNTWAY_TEXT_KEY
}  // namespace Keys

// "9" followed by one '0' per level: the completion record of a fresh install.
std::string emptyLevelsStamp();

// One row of the register: the declaration of an int key or of a text key.
struct PrefKeyInfo {
  const char* key;
  sw::PrefType type;
  const char* meaning;
  const IntPref* asInt;        // null for a text key
  const StringPref* asString;  // null for an int key
};
// The register, for tools: every key in table order.
std::span<const PrefKeyInfo> prefKeyRegister();

// Forgets which text keys were already reported unreadable (a new process).
void resetPrefRangeWarnings();
