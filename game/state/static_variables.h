#pragma once
// The facade of the persisted progress and the values that live for the whole process.
// Properties read the store every time (the default is not written back, a value outside the
// key's range is read as its repair) and write at once.
#include <array>
#include <optional>
#include <string>

#include "platform/registry.h"
#include "state/game_bounds.h"
#include "state/pref_keys.h"

class StaticVariables {
 public:
  // Key fields: the keys of the properties below (declared in state/pref_keys.h).
  static inline std::string _sSelectedLevel = Keys::SelectedLevel.key;
  static inline std::string _sTotalCoins = Keys::TotalCoins.key;
  static inline std::string _sSelectedVechicle = Keys::SelectedVehicle.key;
  static inline std::string _sHomeOrGarage = Keys::HomeOrGarage.key;
  static inline std::string _sTotalLevels = Keys::TotalLevels.key;
  static inline std::string _sUnlockedLevels = Keys::UnlockedLevels.key;
  static inline std::string _sHelp = Keys::Help.key;
  static inline std::string _savepointHelp = Keys::SavePointHelp.key;

  // Persisted properties: call without an argument to read, with one to write.
  static int _iSelectedLevel();
  static void _iSelectedLevel(int v);
  static int _iTotalCoins();
  // Sets the balance; a change is a coin ledger entry for the reason in force, else an edit.
  static void _iTotalCoins(int v);
  static int _iSelectedVechicle();
  static void _iSelectedVechicle(int v);
  static std::string _iHomeOrGarage();
  static void _iHomeOrGarage(const std::string& v);
  static int _iTotalLevels();
  static void _iTotalLevels(int v);
  static int _iUnlockedLevels();
  static void _iUnlockedLevels(int v);
  static int _iHelp();
  static void _iHelp(int v);
  static int _isavepointHelp();
  static void _isavepointHelp(int v);

  // Process-lifetime values.
  static inline bool _dailyBonusDiplayed = false;
  static inline bool _onClaimButtonClick = false;
  static inline int _extra2x = 0;
  static inline bool playAdOnHomeButton = false;
  static inline bool launchAdPlayed = false;
  static inline int rateus_levelCouter = 2;
  static inline int daysPassed = 0;
  static inline int displayDate_Counter = 1;
  static inline int daysPassed_Launch = 0;
  static inline bool _dailyBonusShown = false;
  static inline std::optional<std::string> _levelsString;  // in-memory copy of "LevelsStamp"
  static inline bool showBanner = true;
  static inline bool showGameEndBanner = true;

  static constexpr int kLevelCount = ::kLevelCount;
  // Coins paid for each level, indexed by level number - 1.
  static const std::array<int, kLevelCount> EachLevelScore;
  // The coins of a level number, 0 (with a warning) outside 1..100.
  static int levelScore(int level);

  // Adds a (possibly negative) amount to the coin balance: read, add, write, with its coin ledger
  // entry for the reason in force (state/coin_ledger.h). The balance stops at the bounds of a
  // 32-bit integer (with a warning) instead of wrapping.
  static void addCoins(int amount);
  // Takes `price` coins off the balance when the balance covers it; false (nothing written)
  // when it does not or the price is negative.
  static bool spendCoins(int price);
  // Marks level n completed in the record and writes the record back; loads it first when unset.
  // A level outside the record leaves it as it is (with a warning).
  static void markLevelCompleted(int level);
  // Marks level n completed in the in-memory record only; the next markLevelCompleted (or any
  // write of the record) stores it.
  static void noteLevelCompleted(int level);
  // The completion record, loaded from the store when unset.
  static std::string& levelsString();

  // Puts every process-lifetime value back to its initial value (a new process).
  static void resetProcessState();

  static void describe(sw::TypeBuilder<StaticVariables>& t);
};

// Holder of the vehicle unlock record's key name.
class MyGamePrefs {
 public:
  static inline std::string UnlockedCars = Keys::UnlockedCars.key;
  static void describe(sw::TypeBuilder<MyGamePrefs>& t);
};
