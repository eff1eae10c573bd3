#pragma once
// Makes the special vehicle playable 24 hours after the first start. The unlock moment is
// stored once, at the very first start, and never moves; every frame the garage counts down to
// it and the special vehicle's button and unlock flag follow the clock (a clock set back before
// the moment locks the vehicle again).
#include <optional>

#include "platform/app.h"
#include "platform/behaviour.h"
#include "platform/ui.h"

class TimeManager final : public sw::Behaviour {
 public:
  static constexpr double kUnlockAfterHours = 24;

  static inline TimeManager* _instance = nullptr;

  sw::Ref<sw::Text> _timeText_garage;
  sw::Ref<sw::Button> _specialCarButton_garage;
  // The unlock moment, local; none when the stored one could not be read (counts as passed).
  std::optional<sw::DateTime> _added;

  void awake() override;
  void onDestroy() override;
  void update() override;

  bool unlocked() const { return unlocked_; }

  static void describe(sw::TypeBuilder<TimeManager>& t);
  static void resetProcessState() { _instance = nullptr; }

 private:
  bool unlocked_ = false;
};
