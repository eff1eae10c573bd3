#pragma once
// Cycles an element's image and/or text through random opaque colours: a linear drift to a new
// colour every 0.2 s while Is_ColorChange is set and the element is active.
#include "platform/behaviour.h"
#include "platform/math.h"

class ColorChange final : public sw::Behaviour {
 public:
  static constexpr float kDriftSeconds = 0.2f;

  static inline ColorChange* myScript = nullptr;

  bool Is_ColorChange = false;
  float timeLeft = 0;
  sw::Color targetColor{0, 0, 0, 0};

  void awake() override { myScript = this; }
  void onDestroy() override {
    if (myScript == this) myScript = nullptr;
  }
  void update() override;

  static void describe(sw::TypeBuilder<ColorChange>& t);

 private:
  // False until the first colour is drawn: the creation value of targetColor is no colour to show.
  bool targetDrawn_ = false;
};
