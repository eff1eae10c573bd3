// What may cover the menu when the play reaches it: the launch screen of a process start (waited
// out; the launch interstitial follows it), the cross-promotion page (closed) and the
// launch-screen rate-us prompt (declined, as a player in a hurry would).
#include "ads/splash_ad.h"
#include "platform/scene.h"
#include "play/auto_player.h"
#include "runtime/ads/local_ads.h"
#include "runtime/boot/engine.h"

using Page = sw::PageKind;

void AutoPlayer::answerMenuCovers() {
  if (pageOpen(Page::LaunchScreen)) {
    waitUntil([this] { return !pageOpen(Page::LaunchScreen); }, SplashAd::kLaunchScreenSeconds + 1);
    timeline_.event(gameSeconds(), "launch screen over");
    if (engine_.ads().showingCount() > 0) timeline_.event(gameSeconds(), "launch interstitial on screen");
  }
  waitForAdsOffScreen();
  if (pageOpen(Page::CrossPromo)) {
    waitUntil([] { return false; }, 1.0f);  // its close button grows in first
    press(Page::CrossPromo, sw::PageAction::Close);
  }
  if (pageOpen(Page::RateUsLaunch)) {
    timeline_.event(gameSeconds(), "rate-us prompt declined");
    press(Page::RateUsLaunch, sw::PageAction::Later);
  }
}
