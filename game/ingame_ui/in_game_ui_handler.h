#pragma once
// The interface controller of the level scene: the driving HUD, the pause page and the buttons
// that leave the level, the revive page, the control-scheme switch, the two help overlays, the
// global time scale and the vehicle's engine sound (in_game_ui_handler.cpp), and the level
// result pages: won, lost, the double-reward offer, the coin count-up and the vehicles won
// (level_result_pages.cpp).
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/ui.h"

class InGameUIHandler final : public sw::Behaviour {
 public:
  sw::Ref<sw::GameObject> RccCanvas;  // on-screen driving controls
  sw::Ref<sw::GameObject> OurCanvas;  // HUD and every page
  sw::Ref<sw::GameObject> LevelComplete;
  sw::Ref<sw::GameObject> LevelFaild;
  sw::Ref<sw::GameObject> Pause;
  sw::Ref<sw::Text> TxtTotalScoreLC;   // coins won, on the level-complete page
  sw::Ref<sw::Text> TxtTotalScoreLC2;  // coins offered, on the double-reward offer page
  sw::Ref<sw::Text> TxtTotalScoreLF;
  sw::Ref<sw::Button> BTnDoubleReward;  // its parent is hidden once the popup doubled the reward
  sw::Ref<sw::GameObject> Revive;
  std::vector<sw::Ref<sw::Text>> TotalScoreTxts;  // HUD texts showing the coin balance
  sw::Ref<sw::GameObject> Help;
  sw::Ref<sw::GameObject> SavepointHelp;
  static inline InGameUIHandler* Instance = nullptr;
  sw::Ref<sw::GameObject> Btn_LCNext;  // its animator starts with the coin count-up
  static inline int LevelCompleteCount = 0;  // wins since the in-game rate page last opened
  int DoubleReward = 0;                      // 1 once the popup doubled the reward on this page
  int LC2Xcoins = 1;                         // 2 after the double-reward video
  sw::Ref<sw::Image> _carUnlock;             // picture on the new-vehicle page
  std::string Car2Sprite;
  std::string Car4Sprite;

  static constexpr float kEngineMinPitch = 0.5f, kEngineMaxPitch = 1.5f;
  static constexpr float kEngineMinVolume = 0.05f, kEngineMaxVolume = 0.2f;

  void awake() override { Instance = this; }
  void onDestroy() override {
    if (Instance == this) Instance = nullptr;
  }
  void start() override;

  void InGameEnable();
  void InGameDisable();
  void PauseEnable();
  void ResumeEnable();
  void ReviveEnable();
  void ReviveClose();
  void InGameUIAction(const std::string& name);
  void TimeScaleZero();
  void TimeScaleOne();
  void ChangeControllsDown();
  void ChangeControllsUp();
  void UpdateText();
  void UpdateScore(int Score);
  void Help_Continue();
  void Show_SavepointHelp();
  void Hide_SavepointHelp();
  void VehicleSoundOn();
  void VehicleSoundOff();
  // The HUD's reset control: GameManager.ResetCar of the level run, when there is one.
  void BtnAct_ResetCar();
  // The level-complete page's Next button: the next level through "Retry" once it is selected,
  // or "Home" after the last level.
  void BtnAct_NextLevel();

  void LC();
  void LCEnable();
  void LCPage();
  void LevelSucessDetails();
  void UpdateLevelSuccessScore(int value);
  void Success_2XLCCoins();
  void LevelDoubleReward();
  void LF();
  void LFEnable();
  void UpdateLevelFaildScore(int value);

  static void describe(sw::TypeBuilder<InGameUIHandler>& t);
  static void resetProcessState();

 private:
  void setActive(const sw::Ref<sw::GameObject>& page, bool on);
  void setEngineSound(float minPitch, float maxPitch, float minVolume, float maxVolume);
  // The level's coin value, from the coin table by the selected level.
  static int levelCoins();
  // Schedules the new-vehicle page and selects the vehicle when its unlock character is not '1'.
  void announceVehicle(int recordIndex, int vehicle, const std::string& sprite);

  int DefaultValue = 0;        // control scheme applied at the next press of the switch: 0 or 2
  bool levelPagePaid_ = false;  // the level-complete page paid this level's coins
};
