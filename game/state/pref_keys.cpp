#include "state/pref_keys.h"

std::string emptyLevelsStamp() {
  std::string s(101, '0');
  s[0] = '9';
  return s;
}

const std::vector<PrefKeyInfo>& prefKeyRegister() {
  using T = sw::PrefType;
  static const std::vector<PrefKeyInfo> r = {
      {"SelectedLevel", T::Int, "level being played or about to be played (1-based)"},
      {"TotalCoins", T::Int, "coin balance, also the leaderboard score"},
      {"Vehcicle", T::Int, "vehicle to drive: index into the level scene's vehicle list"},
      {"HomeOrGarage", T::String, "page the menu opens on: Home or Garage"},
      {"TotalLevels", T::Int, "number of levels (never written)"},
      {"UnlockedLevels", T::Int, "highest level the player may start"},
      {"Help", T::Int, "1 once the first-play help was dismissed"},
      {"savepointHelp", T::Int, "1 once the save-point help was shown"},
      {"UnlockedCarsA", T::String, "vehicle unlock record, one 0/1 per garage vehicle"},
      {"CarVideosCountPrefA", T::String, "rewarded videos still to watch, one digit per garage vehicle"},
      {"LevelsStamp", T::String, "level completion record: 9 then one 0/1 per level"},
      {"FirstTimeOpening", T::Int, "1 once the completion record was first filled"},
      {"introdone", T::Int, "1 once the intro movie was played"},
      {"firstvisit", T::Int, "1 once the player pressed Play for the first time"},
      {"Rateus_levelsCompleted", T::Int, "rate-us opportunities since the prompt last showed"},
      {"daysPassed", T::Int, "days on which the daily bonus was shown"},
      {"daysPassed_Launch", T::Int, "days counted for the launch rate-us prompt"},
      {"LastDayTimeA", T::String, "time of the last daily-bonus step (packed date-time as text)"},
      {"BonusTakenB", T::String, "true once today's bonus is collected"},
      {"PreviousBonusCC", T::Int, "day number of the daily-bonus streak"},
      {"DayNumberG", T::Int, "daily bonuses collected, at most 8"},
      {"DailyBonusButton", T::Int, "1 while a daily bonus waits to be collected"},
      {"DisableNewCar", T::Int, "1 once the special vehicle was tried"},
      {"FirstTimerSet", T::Int, "1 once the special-vehicle timer was started"},
      {"TimeCounter", T::String, "date-time at which the special vehicle unlocks"},
      {"Is_WelComeRewardTakenA", T::String, "present once the welcome bonus was collected"},
      {"HScore", T::Int, "a positive value is submitted to the leaderboard at sign-in"},
      {"MYSOUNDS", T::String, "On or Off; Off mutes all audio at launch"},
  };
  return r;
}
