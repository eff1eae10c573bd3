#pragma once
// The managers of other subsystems that game code calls into, and what it calls: declared once
// in STUNTWAY_MANAGER_CALLS, where each name is written as the identifier that becomes both the
// constant and its registered name. Callers write managers::call(calls::InGameUIHandler::LC).
// A test checks that every declared type, operation and field is registered, except for the
// types whose subsystem is still to come.

namespace managers {

// A manager type by its registered name. `toCome` names the subsystem that will register it,
// while that subsystem is not part of the build: its calls are skipped without a warning.
struct Target {
  const char* type;
  const char* toCome;
};
// A registered operation of a manager.
struct Op {
  const Target* target;
  const char* name;
};
// A registered field of a manager.
struct Field {
  const Target* target;
  const char* name;
};

}  // namespace managers

// TYPE(type, subsystem still to come or nullptr), OP(type, operation), FIELD(type, field)
// clang-format off
#define STUNTWAY_MANAGER_CALLS(TYPE, OP, FIELD)                      \
  TYPE(InGameUIHandler, nullptr)                                     \
  OP(InGameUIHandler, InGameEnable)                                  \
  OP(InGameUIHandler, InGameDisable)                                 \
  OP(InGameUIHandler, VehicleSoundOn)                                \
  OP(InGameUIHandler, VehicleSoundOff)                               \
  OP(InGameUIHandler, Show_SavepointHelp)                            \
  OP(InGameUIHandler, LC)                                            \
  OP(InGameUIHandler, LF)                                            \
  OP(InGameUIHandler, ReviveEnable)                                  \
  OP(InGameUIHandler, Success_2XLCCoins)                             \
  OP(InGameUIHandler, LevelDoubleReward)                             \
  FIELD(InGameUIHandler, Revive)                                     \
  TYPE(GameManager, nullptr)                                         \
  OP(GameManager, Call_ResumeGameplay)                               \
  FIELD(GameManager, _adLoading)                                     \
  TYPE(MenuUIManager, nullptr)                                       \
  OP(MenuUIManager, UpdateScore)                                     \
  OP(MenuUIManager, Menu_Action)                                     \
  TYPE(UpgradeVechicle, nullptr)                                     \
  OP(UpgradeVechicle, VideoSuccess_CarUnlock)                        \
  TYPE(LevelCompleteCameraRotation, nullptr)                         \
  FIELD(LevelCompleteCameraRotation, _IsRccCameraRotate)             \
  TYPE(SoundManager, nullptr)                                        \
  OP(SoundManager, StopAll)                                          \
  OP(SoundManager, PlaySound)                                        \
  /* Page scripts of the level interface. */                         \
  TYPE(Tween_LC, nullptr)                                            \
  OP(Tween_LC, Call_TweenIn)                                         \
  TYPE(Tween_2XLC, nullptr)                                          \
  OP(Tween_2XLC, Call_TweenIn)                                       \
  OP(Tween_2XLC, Call_TweenOut)                                      \
  TYPE(Tween_LF, nullptr)                                            \
  OP(Tween_LF, Call_TweenIn)                                         \
  TYPE(Tween_Rate, nullptr)                                          \
  OP(Tween_Rate, Call_TweenIn)                                       \
  TYPE(Tween_UnlockSpclCar, nullptr)                                 \
  OP(Tween_UnlockSpclCar, Call_TweenIn)                              \
  TYPE(AdManager, nullptr)                                           \
  OP(AdManager, RequestBanner)                                       \
  OP(AdManager, RequestBannerInGame)                                 \
  OP(AdManager, DeactivateBannerInGame)                              \
  OP(AdManager, IncreaseWinCounter)                                  \
  OP(AdManager, IncreaseLoseCounter)                                 \
  OP(AdManager, NormalIntertitialAd)                                 \
  FIELD(AdManager, IsShowMenuAd)                                     \
  FIELD(AdManager, interstitialWinFrequency)                         \
  FIELD(AdManager, interstitialLoseFrequency)                        \
  FIELD(AdManager, _playWinAds)                                      \
  FIELD(AdManager, _playLoseAds)                                     \
  /* Rewards and popups. */                                          \
  TYPE(DailyBonusManager, nullptr)                                   \
  OP(DailyBonusManager, VideoSuccess2XDailyBonus)                    \
  TYPE(PopUpHandler, nullptr)                                        \
  OP(PopUpHandler, VideoSuccess2XLCReward)                           \
  OP(PopUpHandler, DoubleRewardSuccess2XWC)                          \
  TYPE(DailyBonusMenuManager, nullptr)                               \
  OP(DailyBonusMenuManager, AddCoinAddingAnimation)                  \
  /* The launch screen, banners and rate-us prompts. */              \
  TYPE(SplashAd, nullptr)                                            \
  OP(SplashAd, displayRateUs)                                        \
  FIELD(SplashAd, _playLaunchAd)                                     \
  FIELD(SplashAd, _rateUsLaunchDisplay)                              \
  FIELD(SplashAd, _rateUsDaysCounter)                                \
  TYPE(RequestBanner, nullptr)                                       \
  FIELD(RequestBanner, _showBanner)                                  \
  TYPE(RateUsManager, nullptr)                                       \
  OP(RateUsManager, DisplayRateUsPannel)                             \
  FIELD(RateUsManager, _rateUsPannel)                                \
  TYPE(MenuPageHandler, nullptr)                                     \
  OP(MenuPageHandler, Open)                                          \
  /* Online services. */                                             \
  TYPE(LeaderBoardManager, nullptr)                                  \
  OP(LeaderBoardManager, AddScoreToLeaderBoard)                      \
  OP(LeaderBoardManager, ShowleaderBoard)                            \
  FIELD(LeaderBoardManager, _displayLeaderBoardButton)               \
  TYPE(AchievementManager, nullptr)                                  \
  OP(AchievementManager, CheckAchivements)                           \
  OP(AchievementManager, ShowAchivemnts)                             \
  TYPE(GooglePlayGamesmanager, nullptr)                              \
  OP(GooglePlayGamesmanager, OncallAchievement)                      \
  OP(GooglePlayGamesmanager, LogIn)                                  \
  OP(GooglePlayGamesmanager, OnshowAchievements)
// clang-format on

namespace calls {
#define STUNTWAY_CALL_TYPE(type_, toCome) \
  namespace type_ {                       \
  inline constexpr managers::Target type{#type_, toCome}; \
  }
#define STUNTWAY_CALL_OP(type_, op) \
  namespace type_ {                 \
  inline constexpr managers::Op op{&type, #op}; \
  }
#define STUNTWAY_CALL_FIELD(type_, field) \
  namespace type_ {                       \
  inline constexpr managers::Field field{&type, #field}; \
  }
STUNTWAY_MANAGER_CALLS(STUNTWAY_CALL_TYPE, STUNTWAY_CALL_OP, STUNTWAY_CALL_FIELD)
#undef STUNTWAY_CALL_TYPE
#undef STUNTWAY_CALL_OP
#undef STUNTWAY_CALL_FIELD

// Every declared type, operation and field, for the test that they resolve.
struct Declared {
  const managers::Target* target;
  const char* member;  // null for the type itself
  bool isField;
};
#define STUNTWAY_CALL_TYPE(type_, toCome) Declared{&type_::type, nullptr, false},
#define STUNTWAY_CALL_OP(type_, op) Declared{type_::op.target, type_::op.name, false},
#define STUNTWAY_CALL_FIELD(type_, field) Declared{type_::field.target, type_::field.name, true},
inline constexpr Declared kDeclared[] = {
    STUNTWAY_MANAGER_CALLS(STUNTWAY_CALL_TYPE, STUNTWAY_CALL_OP, STUNTWAY_CALL_FIELD)};
#undef STUNTWAY_CALL_TYPE
#undef STUNTWAY_CALL_OP
#undef STUNTWAY_CALL_FIELD
}  // namespace calls
