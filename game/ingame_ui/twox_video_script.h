#pragma once
// Keeps the panel that offers to double the daily bonus by video on screen exactly while a
// just-collected bonus waits for that offer (StaticVariables::_onClaimButtonClick).
#include "platform/behaviour.h"

class TwoxVideoScript final : public sw::Behaviour {
 public:
  sw::Ref<sw::GameObject> _pannel;

  void update() override;
  static void describe(sw::TypeBuilder<TwoxVideoScript>& t);
};
