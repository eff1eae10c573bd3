#pragma once
// The controller of the menu scene: brings in the page a button names, switches the menu music,
// shows or hides the common background, keeps every coin counter equal to the stored balance,
// reports each page change to analytics, and decides whether the menu opens on the main menu or
// straight on the garage (after the player left a level through its garage button).
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/ui.h"

class MenuUIManager final : public sw::Behaviour {
 public:
  // The menu's pages (not the level run's GameState).
  enum class GameState : int { Menu = 0, Settings = 1, Garage = 4, LevelSelection = 5, Gift = 6 };
  static inline const std::vector<std::pair<std::string, int>> kGameStateNames = {
      {"Menu", 0}, {"Settings", 1}, {"Garage", 4}, {"LevelSelection", 5}, {"Gift", 6}};

  static constexpr float kBackgroundDelaySeconds = 0.1f;
  // Entry of the interface-animation handler's page list that holds the gift page.
  static constexpr int kGiftPage = 6;
  static constexpr int kAdOnEveryAction = 1;

  static inline MenuUIManager* Instance = nullptr;

  std::vector<sw::Ref<sw::Text>> TotalScoreTxts;  // every coin counter of the menu; empty entries skipped
  sw::Ref<sw::GameObject> BackGroundImage;
  sw::Ref<sw::GameObject> _dailyRewardPannel;
  bool playAdOnPlayButton = false;
  int playAdOnBackButton = 0;  // 1: every menu action asks for an interstitial
  GameState CurrentGameState = GameState::Menu;

  void awake() override;
  void onDestroy() override;
  void start() override;

  void UpdateText();
  void UpdateScore(int Score);
  // Adds coins through the live menu's counter, so its texts show the new total; without a
  // menu, straight to the stored total.
  static void addCoins(int coins);
  void Menu_Action(const std::string& actionname);
  void Playbtn();
  void DailyRewardCloseButton();

  static void describe(sw::TypeBuilder<MenuUIManager>& t);

 private:
  void background(bool active);
};
