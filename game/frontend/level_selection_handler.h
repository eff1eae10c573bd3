#pragma once
// The level map of the menu: 100 level buttons in 20 sets of five, one set shown at a time and
// paged with a previous and a next button; every level up to the unlocked count shows unlocked,
// every button its number and its coins; an unlocked level's button starts that level through
// the loading screen.
#include <vector>

#include "platform/behaviour.h"
#include "platform/game_events.h"
#include "platform/ui.h"

class LevelSelectionHandler final : public sw::Behaviour {
 public:
  static constexpr int kLevelsPerSet = 5;
  static constexpr int kSetCount = 20;
  static constexpr float kSetScaleSeconds = 0.25f;
  static constexpr float kDimmedAlpha = 0.5f;
  static constexpr float kNextLevelDelaySeconds = 0.4f;
  // Children of a level button.
  static constexpr int kLabelChild = 0, kPictureChild = 1, kRewardChild = 3, kLockChild = 5;

  static inline LevelSelectionHandler* Instance = nullptr;

  std::vector<sw::Ref<sw::GameObject>> Level_Sets;    // set k holds the buttons of levels 5k+1 .. 5k+5
  std::vector<sw::Ref<sw::GameObject>> ListOfLevels;  // entry j: the button of level j+1
  std::vector<sw::Ref<sw::GameObject>> LockIcons;     // shown when the map starts
  std::vector<sw::Ref<sw::GameObject>> UnlockIcons;   // hidden when the map starts
  sw::Color UnlockedColor{1, 1, 1, 1};
  bool LevelSelectionAd = false;
  sw::Ref<sw::Image> Btn_Prev;
  sw::Ref<sw::Image> Btn_Next;

  // Built on the first frame from the buttons' children, one entry per button in level order.
  std::vector<sw::Ref<sw::Text>> ListOfTexts;
  std::vector<sw::Ref<sw::Image>> ListOfLevelImages;
  std::vector<sw::Ref<sw::Text>> Rewards;
  std::vector<sw::Ref<sw::GameObject>> Locks;

  int SetOfLevelsInd = 0;

  void awake() override { Instance = this; }
  void onDestroy() override {
    if (Instance == this) Instance = nullptr;
  }
  void start() override;

  void InitialProperties();
  void checkLocks();
  void SetLevelsPos();
  void BtnAct_NextSet(int step);
  void BtnAct_PrevSet(int step);
  void SetPosRecentLevel();
  void customFunction();
  void customFunction2();
  void LevelLoad(int levelValue);
  void LoadScene();

  // The set that holds level `level` (1-based); -1 outside the levels.
  static int setOf(int level);

  static void describe(sw::TypeBuilder<LevelSelectionHandler>& t);

 private:
  int lastSet() const;
  // Tells the event feed the set shown and its levels' buttons.
  void tellShown();
  std::vector<sw::PageButton> shownButtons_;
};
