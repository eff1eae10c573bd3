#pragma once
// The new-vehicle badge of the menu: mirrors the special vehicle's timer text until the player
// has tried that vehicle ("DisableNewCar"), then hides for good.
#include <string>

#include "platform/behaviour.h"
#include "platform/ui.h"

class SpecialCar final : public sw::Behaviour {
 public:
  sw::Ref<sw::GameObject> _text;  // carries the source text
  sw::Ref<sw::Text> _text2;
  std::string _timeString;
  static inline SpecialCar* _instace = nullptr;

  void awake() override;
  void onDestroy() override;
  void update() override;
  static void describe(sw::TypeBuilder<SpecialCar>& t);
};
