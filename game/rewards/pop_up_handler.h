#pragma once
// Animates the reward popups in and out in front of one shared dimmed background: the welcome
// bonus of the first start and its double-by-video follow-up, the offer to double the daily
// bonus, and the offer to double the level-complete reward. A popup is hidden by its scale
// being zero; the background fades and switches itself off with it. Once the welcome bonus
// was collected, asking for the welcome popup runs the daily-bonus check instead.
#include <string>

#include "platform/behaviour.h"
#include "platform/ui.h"
#include "state/pref_keys.h"

class PopUpHandler final : public sw::Behaviour {
 public:
  static constexpr int kWelcomeBonus = 1000;
  static constexpr float kBackgroundAlpha = 0.95f;
  static constexpr float kBackgroundInSeconds = 0.2f, kBackgroundOutSeconds = 0.1f;
  static constexpr float kPopupInSeconds = 0.25f, kPopupOutSeconds = 0.1f;
  // The player can close a double-by-video popup only after this long.
  static constexpr float kCloseButtonDelay = 3.0f;

  static inline PopUpHandler* Instance = nullptr;
  static inline std::string Is_WelComeRewardTaken = Keys::WelcomeRewardTaken.key;

  sw::Ref<sw::GameObject> PopUp_AlphaBG;
  sw::Ref<sw::GameObject> PopUp_WelComeReward;
  sw::Ref<sw::GameObject> PopUp_WelComeReward2;
  sw::Ref<sw::GameObject> Btn_WC2XClose;
  sw::Ref<sw::Text> Text_Welcome;
  sw::Ref<sw::Text> Text_WelCome2x;
  sw::Ref<sw::GameObject> PopUp_2XLCReward;
  sw::Ref<sw::GameObject> Btn_2XLCRewardClose;
  sw::Ref<sw::GameObject> PopUp_2XDailyBonus;
  sw::Ref<sw::GameObject> Btn_2XDailyBonusClose;
  // Seconds after the first frame at which the scene asks for the welcome popup; below 0 never.
  float welcomeAfterSeconds = -1;

  void awake() override { Instance = this; }
  void onDestroy() override {
    if (Instance == this) Instance = nullptr;
  }
  void start() override;
  void update() override;

  void PopUpWelcome_In();
  void PopUpWelcome_Out();
  void BtnAct_WelComeRewardCollect();
  void PopUpWelcome2_In();
  void PopUpWelcome2_Out();
  void DoubleRewardSuccess2XWC();
  void BtnAct_2WelComeRewardCollect() {}
  void PopUp2XLCReward_In();
  void PopUp2XLCReward_Out();
  void VideoSuccess2XLCReward();
  void BtnAct_2XLCRewardCollect() {}
  void PopUp2XDailyBonus_In();
  void PopUp2XDailyBonus_Out();
  void BtnAct_2XDailyBonusCollect() {}

  static std::string welcomeText(const std::string& productName);

  static void describe(sw::TypeBuilder<PopUpHandler>& t);
  static void resetProcessState() { Instance = nullptr; }

 private:
  void popupIn(const sw::Ref<sw::GameObject>& popup, const sw::Ref<sw::GameObject>* close);
  void popupOut(const sw::Ref<sw::GameObject>& popup, const sw::Ref<sw::GameObject>* close);
  bool welcomeDoubleOpen_ = false;  // the welcome double popup is up and has not paid
  bool levelDoubleOpen_ = false;    // the level-complete double popup is up and has not paid
  bool dailyDoubleOpen_ = false;    // the daily-bonus double popup is up
};
