#pragma once
// The loading screen's bar: shows mf_Percentage (0..100, written by LoadingManager) as a
// caption and as the horizontal fill of an image. It draws after every update, so it shows the
// value of the frame whichever behaviour updates first.
#include "platform/behaviour.h"
#include "platform/ui.h"

class LoadingProgressBar final : public sw::Behaviour {
 public:
  float mf_Percentage = 0;
  sw::Ref<sw::Text> LoadingPer;
  sw::Ref<sw::Image> LoadingBar;

  void lateUpdate() override;

  static void describe(sw::TypeBuilder<LoadingProgressBar>& t);
};
