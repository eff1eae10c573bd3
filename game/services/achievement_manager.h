#pragma once
// The three progress achievements, reported by the number of the level just completed, and the
// achievements screen. The first instance serves the process.
#include "platform/behaviour.h"

class AchievementManager final : public sw::Behaviour {
 public:
  static inline AchievementManager* _instance = nullptr;

  void awake() override;
  void onDestroy() override;

  void CheckAchivements();
  void ShowAchivemnts();

  static void describe(sw::TypeBuilder<AchievementManager>& t);
  static void resetProcessState() { _instance = nullptr; }
};
