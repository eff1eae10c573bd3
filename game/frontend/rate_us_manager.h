#pragma once
// The level's rate-us panel: the result pages ask it each time they open; it counts the asks in
// the store and shows the panel each time the count reaches the threshold, once the player has
// played on enough days. The threshold is taken when the level scene starts, so a remote value
// that arrives later applies from the next level scene on.
#include "platform/behaviour.h"

class RateUsManager final : public sw::Behaviour {
 public:
  static inline RateUsManager* _instance = nullptr;

  sw::Ref<sw::GameObject> _rateUsPannel;
  int _levelCompleteCounter = 0;         // asks since the panel last showed; mirrors the store
  int _levelCompleteDisplayCounter = 2;  // the threshold, taken on the first frame
  int daysPassed = 0;                    // copies taken on the first frame; the decision reads
  int displayDate_counter = 1;           // the process-wide values

  void awake() override;
  void start() override;
  void onDestroy() override;

  // True when it has just shown the panel.
  bool DisplayRateUsPannel();
  void CloseButton_RateUs();

  static void describe(sw::TypeBuilder<RateUsManager>& t);
};
