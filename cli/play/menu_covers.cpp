// What may cover the menu when the play reaches it: the launch screen of a process start (waited
// out; the launch interstitial follows it), the cross-promotion page (closed) and the
// launch-screen rate-us prompt (declined, as a player in a hurry would).
#include "ads/splash_ad.h"
#include "platform/scene.h"
#include "play/auto_player.h"
#include "runtime/ads/local_ads.h"
#include "runtime/boot/engine.h"

namespace {

bool shown(const char* path) {
  sw::GameObject* o = sw::GameObject::findPath(path);
  return o && o->activeInHierarchy();
}

}  // namespace

void AutoPlayer::answerMenuCovers() {
  if (shown("/Canvas/LaunchScreen")) {
    waitUntil([] { return !shown("/Canvas/LaunchScreen"); }, SplashAd::kLaunchScreenSeconds + 1);
    timeline_.event(gameSeconds(), "launch screen over");
    if (engine_.ads().showingCount() > 0) timeline_.event(gameSeconds(), "launch interstitial on screen");
  }
  waitForAdsOffScreen();
  if (shown("/Canvas/CrossPromo")) {
    waitUntil([] { return false; }, 1.0f);  // its close button grows in first
    press("/Canvas/CrossPromo/Close");
  }
  if (shown("/Canvas/RateUsLaunch")) {
    timeline_.event(gameSeconds(), "rate-us prompt declined");
    press("/Canvas/RateUsLaunch/Panel/Later");
  }
}
