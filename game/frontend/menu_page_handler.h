#pragma once
// The cross-promotion page that may pop up over the menu once the launch sequence ends: its
// close button grows in after a moment, its call to action opens the promoted game's store page,
// and closing it switches the ad manager's menu-ad switch off.
#include <string>

#include "platform/behaviour.h"

class MenuPageHandler final : public sw::Behaviour {
 public:
  static constexpr float kCloseGrowDelaySeconds = 0.5f;
  static constexpr float kCloseGrowSeconds = 0.4f;
  static constexpr float kCloseSettleSeconds = 0.95f;

  static inline MenuPageHandler* Instance = nullptr;

  sw::Ref<sw::GameObject> CloseBtn;
  std::string PromotedGameUrl;  // the store address of the promoted game (a setting of the scene)

  void awake() override;
  void onDestroy() override;

  void Open();
  void activateclosebtn();
  void Close();
  void MenuAdClick();

  static void describe(sw::TypeBuilder<MenuPageHandler>& t);

 private:
  void settleCloseButton();
};
