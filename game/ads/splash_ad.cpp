#include "ads/splash_ad.h"

#include "ads/ad_manager.h"
#include "ads/request_banner.h"
#include "audio/stored_sound.h"
#include "frontend/menu_page_handler.h"
#include "platform/app.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "rewards/daily_bonus_menu_manager.h"
#include "state/pref_keys.h"
#include "state/static_variables.h"

namespace {

void setActive(const sw::Ref<sw::GameObject>& o, bool on) {
  if (o) o->setActive(on);
}

}  // namespace

void SplashAd::awake() {
  Is_Sound = sound::applyStoredSwitch();
  const bool first = !instance || instance == this;
  if (first) {
    instance = this;
    gameObject()->dontDestroyOnLoad();
  } else {
    // The survivor's objects belonged to an earlier menu; this menu's take their place.
    if (_launchScreen) instance->_launchScreen = _launchScreen;
    if (_rateUsPannel) instance->_rateUsPannel = _rateUsPannel;
    sw::Component::destroy(this);
  }
  if (StaticVariables::launchAdPlayed) {
    setActive(_launchScreen, false);
    return;
  }
  setActive(_launchScreen, true);
  // A copy goes at the end of this frame, its delayed calls with it; the survivor's call
  // uncovers this menu.
  if (first && !isInvoking("playSplashScreenAd")) invoke("playSplashScreenAd", kLaunchScreenSeconds);
}

void SplashAd::onDestroy() {
  if (instance == this) instance = nullptr;
}

void SplashAd::playSplashScreenAd() {
  AdManager* ads = AdManager::Instance;
  if (_playLaunchAd && ads) ads->NormalIntertitialAd();
  setActive(_launchScreen, false);
  if (ads && ads->IsShowMenuAd)
    if (MenuPageHandler* pages = MenuPageHandler::Instance) pages->Open();
  StaticVariables::launchAdPlayed = true;
  // The menu's one banner of the process, asked for once the menu is uncovered.
  if (RequestBanner* banner = RequestBanner::_instance) banner->StartFunc();
}

void SplashAd::displayRateUs() {
  if (!_rateUsLaunchDisplay || StaticVariables::daysPassed_Launch < _rateUsDaysCounter) return;
  setActive(_rateUsPannel, true);
  StaticVariables::daysPassed_Launch = 0;
  Keys::DaysPassedLaunch.set(0);
}

void SplashAd::Call_RateGame() {
  sw::App::openURL(storeDetailsUrl + sw::App::identifier());
  setActive(_rateUsPannel, false);
}

void SplashAd::closeRateUs() { setActive(_rateUsPannel, false); }

void SplashAd::CloseClaimPannel() {
  // The daily bonus's double-by-video panel follows this flag and goes away with it.
  StaticVariables::_onClaimButtonClick = false;
  if (DailyBonusMenuManager* page = DailyBonusMenuManager::_instance) page->AddCoinAddingAnimation();
}

void SplashAd::describe(sw::TypeBuilder<SplashAd>& t) {
  using S = SplashAd;
  t.field("_rateUsPannel", &S::_rateUsPannel);
  t.field("_playLaunchAd", &S::_playLaunchAd);
  t.field("_launchScreen", &S::_launchScreen);
  t.field("Is_Sound", &S::Is_Sound);
  t.field("_rateUsLaunchDisplay", &S::_rateUsLaunchDisplay);
  t.field("_rateUsDaysCounter", &S::_rateUsDaysCounter);
  t.field("storeDetailsUrl", &S::storeDetailsUrl);
  t.op("playSplashScreenAd", &S::playSplashScreenAd);
  t.op("displayRateUs", &S::displayRateUs);
  t.op("Call_RateGame", &S::Call_RateGame);
  t.op("closeRateUs", &S::closeRateUs);
  t.op("CloseClaimPannel", &S::CloseClaimPannel);
}
