/*
 * Copies mf_Percentage to the caption and the image in late update, skipping either one that is
 * not set.
 */
#include "frontend/loading/loading_progress_bar.h"

#include <string>

void LoadingProgressBar::lateUpdate() {
  if (LoadingPer) LoadingPer->setText("LOADING... " + std::to_string(static_cast<int>(mf_Percentage)) + "%");
  // The fill is a fraction, so 85 becomes 0.85.
  if (LoadingBar) LoadingBar->setFillAmount(mf_Percentage / 100.0f);
}

void LoadingProgressBar::describe(sw::TypeBuilder<LoadingProgressBar>& t) {
  t.field("mf_Percentage", &LoadingProgressBar::mf_Percentage);
  t.field("LoadingPer", &LoadingProgressBar::LoadingPer);
  t.field("LoadingBar", &LoadingProgressBar::LoadingBar);
}
