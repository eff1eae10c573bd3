#pragma once
// The daily bonus calendar of the menu scene. Each time the scene is built it decides whether a
// bonus is on offer and for which day, opens the calendar popup once per process, pays the
// day's coins at a collect and once more when the player doubles them by video. Days are whole
// 24-hour periods since the last daily-bonus step (an offer of a new day, a collect, or the
// menu's free-coins video), not calendar dates: a day not collected is lost and the day number
// still goes up. Opening the popup also counts the days of the rate-us prompts.
#include <optional>
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/ui.h"
#include "state/pref_keys.h"

class DailyBonusManager final : public sw::Behaviour {
 public:
  static constexpr float kPopupInSeconds = 0.25f;
  static constexpr float kPopupOutSeconds = 0.1f;
  // How long the double-by-video panel stays after a collect.
  static constexpr float kClaimPanelSeconds = 8.0f;
  static constexpr int kDayNumberCap = 8;

  static inline DailyBonusManager* myScript = nullptr;
  // The key names.
  static inline std::string LastDayTime = Keys::LastDayTime.key;
  static inline std::string BonusTaken = Keys::BonusTaken.key;
  static inline std::string PreviousBonusC = Keys::PreviousBonus.key;

  sw::Ref<sw::GameObject> sevenPlusButton;  // the claim button of every day past the calendar
  sw::Ref<sw::GameObject> DailyBonusObj;     // the calendar popup, shown and hidden by its scale
  float DelayForShowBonus = 1.0f;            // seconds from the check to the popup
  std::vector<sw::Ref<sw::GameObject>> BtnCollect;  // one claim button per calendar day
  int BonusAt_PreviousDay = 0;
  int BonusAt_Day = 0;  // day number on offer (1-based); 0 while none was offered in this scene
  std::vector<int> Rewards1;  // coins per calendar day, day 1 first
  std::vector<sw::Ref<sw::GameObject>> TomorrowBanner;
  std::vector<sw::Ref<sw::GameObject>> TickMark;
  std::vector<sw::Ref<sw::Text>> Text_Bonus;
  sw::Ref<sw::GameObject> Btn_2XDailyBonus;

  void awake() override;
  void onDestroy() override;

  void awakeFunction();
  // True when a bonus is on offer (the popup is scheduled), false when it was already taken.
  bool CheckDailyBonus();
  void ShowBonus();
  void showBonusFunction();
  // Fills the calendar around the 0-based slot `day` of the day on offer.
  void Set_BonuseText(int day);
  void CollecctBonus();
  void VideoSuccess2XDailyBonus();
  void FalsingTheClaimClick();
  void BtnAct_Share() {}

  // The coins of day number `day`: its calendar entry, the last entry past the end; 0 (logged)
  // for a day below 1 or an empty table.
  int dayAmount(int day) const;
  // The 0-based calendar slot that shows day number `day`: past the last button, the last.
  int slotOf(int day) const;

  static void describe(sw::TypeBuilder<DailyBonusManager>& t);
  static void resetProcessState() { myScript = nullptr; }

 private:
  // Tells the event feed the day on offer and the button that claims it.
  void tellOffer(sw::GameObject* claim);
  // The moment of the last daily-bonus step, local; none when absent or damaged.
  static std::optional<sw::DateTime> lastStep();
  void scheduleShow();
  bool doubleOpen_ = false;  // a collect in this scene may still be doubled
  std::string collectOffer_;  // the day's bonus that collect paid, which its doubling answers
};
