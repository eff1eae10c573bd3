#pragma once
// The main menu's daily-bonus button and the daily-bonus page it opens. Every frame the button
// follows "DailyBonusButton": lit, animated and clickable while a bonus waits, else a countdown
// text under it. Opening the page shows the calendar with the claim button of the day on
// offer. Beside it: the way to the special vehicle, the achievements and leaderboard buttons,
// and a routine that counts coins into the balance one a frame.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/ui.h"

class DailyBonusMenuManager final : public sw::Behaviour {
 public:
  static constexpr float kPageInSeconds = 0.25f;
  static constexpr float kCoinStepSeconds = 0.2f;
  static constexpr float kCountStepSeconds = 0.0001f;  // in effect one frame
  static constexpr int kCoinImages = 5;

  static inline DailyBonusMenuManager* _instance = nullptr;

  std::vector<sw::Ref<sw::GameObject>> _claimButtons;    // hidden in the countdown state
  std::vector<sw::Ref<sw::GameObject>> _tomorrowButton;  // hidden in the countdown state
  sw::Ref<sw::GameObject> _dailyBonusButton;
  sw::Ref<sw::GameObject> _dailyBonusPannel;
  sw::Ref<sw::GameObject> _spriteChange;  // the button's face: image, animator and button
  std::string _activate;                  // the face's picture while a bonus waits
  sw::Ref<sw::GameObject> _mainMenu;
  sw::Ref<sw::GameObject> _specialCarButton;
  sw::Ref<sw::GameObject> _specialCarTImerText;
  sw::Ref<sw::GameObject> _backButton;
  sw::Ref<sw::Text> _dailyBonusTime;
  int _scoreToUpdate = 0;
  // The five pictures of the coin animation played when the double-by-video panel is closed.
  std::vector<sw::Ref<sw::GameObject>> _coinImages;

  void awake() override;
  void onDestroy() override;
  void start() override;
  void update() override;

  void ButtonActivation(int state);
  void onBonusButtonClick();
  void PlayWithSpecialCar();
  void CloseClaimPannel();
  void AchivementButtonPressed();
  void LeaderBoardPressed();
  void AddingScoreEnCall();
  void AddCoinAddingAnimation() {}

  static void describe(sw::TypeBuilder<DailyBonusMenuManager>& t);
  static void resetProcessState() { _instance = nullptr; }

 private:
  sw::Routine addingScore(int coins);
  sw::Routine coinAnimation();

  std::uint64_t storeChanges_ = ~std::uint64_t{0};  // the store's change count when last read
  bool bonusWaiting_ = false;                        // "DailyBonusButton" as last read
};
