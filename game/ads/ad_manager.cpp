/*
 * Runs the ad cycle of the game: an ad is created with its event handlers, loaded ahead of need,
 * shown on request, then replaced by a freshly requested one. Service events pass through the
 * main-thread queue and reach whichever manager holds Instance by then, while the earned reward
 * goes through shared atomics instead. An interstitial is replaced once it closes, a rewarded
 * video as soon as it opens. Failed rewarded loads are retried with a growing delay while online,
 * or held until update sees the network again. Without an ads service the requests return early
 * and the show calls find no ad.
 */
#include "ads/ad_manager.h"

#include <algorithm>
#include <cmath>

#include "ads/btn_act_ads_related.h"
#include "level/game_manager.h"
#include "platform/app.h"
#include "platform/log.h"
#include "platform/main_thread.h"
#include "platform/services.h"
#include "services/analytics_events.h"
#include "state/coin_ledger.h"
#include "state/scene_survivor.h"

namespace {

// The level's "ad loading" overlay, shown while a rewarded video is not ready yet.
sw::GameObject* adLoadingOverlay() {
  // Null outside a level or when the level has no overlay set, so callers test the result.
  GameManager* gm = GameManager::Instance;
  return gm ? gm->_adLoading.get() : nullptr;
}

// Hands an event to the main thread, where the manager of that moment (if any) handles it.
template <class F>
std::function<void()> onMain(F handle) {
  // Instance is read when the queued task runs, not when the event fires. An event that arrives
  // after the manager is gone is therefore dropped.
  return [handle] {
    sw::MainThread::post([handle] {
      if (AdManager* m = AdManager::Instance) handle(*m);
    });
  };
}
template <class F>
std::function<void(const std::string&)> onMainWithError(F handle) {
  // The error text is captured by value, because the service's string may no longer exist when the
  // queued task runs.
  return [handle](const std::string& error) {
    sw::MainThread::post([handle, error] {
      if (AdManager* m = AdManager::Instance) handle(*m, error);
    });
  };
}

// One property is overwritten each time, so it holds just the latest ad event and not a history.
void setUserPropertyAds(const char* value) { analytics::setUserProperty("Ads", value); }

}  // namespace

void AdManager::awake() {
  if (_yesRewardedPannel) _yesRewardedPannel->setActive(false);
  surviveSceneLoadsOnce(*this, Instance);
}

// Only the holder clears the pointer. If a later copy cleared it while being removed, queued ad
// events would find no manager and be lost.
void AdManager::onDestroy() {
  if (Instance == this) Instance = nullptr;
}

void AdManager::start() {
  if (Instance != this) return;  // a later copy, removed at the end of its first frame
  sw::AdsService* ads = sw::Services::ads();
  if (!ads) {
    sw::log::warning("AdManager: no ads service; no ads in this process");
    return;
  }
  // The callback is empty, so nothing here waits for initialization: the mediation values and the
  // first two requests follow at once.
  ads->initialize([] {});
  for (const std::string& entry : _mediationValues) {
    const auto dot = entry.find('.');
    // The search for '=' starts at the dot, so "a=b.c" is rejected. For "AppLovin.initialize=true"
    // the dot is at 8 and '=' at 19, which gives "AppLovin", "initialize" and "true". Any further
    // '=' stays in the value.
    const auto eq = entry.find('=', dot == std::string::npos ? 0 : dot);
    if (dot == std::string::npos || eq == std::string::npos) {
      sw::log::warning("AdManager: mediation value \"{}\" is not Network.key=value; not sent", entry);
      continue;
    }
    ads->setMediationValue(entry.substr(0, dot), entry.substr(dot + 1, eq - dot - 1), entry.substr(eq + 1));
  }
  RequestInterstitial();
  RequestRewardBasedVideo();
}

void AdManager::update() {
  if (Instance != this) return;
  updateOfflinePanel();
  if (rewardWaitsForNetwork && sw::App::isNetworkReachable()) {
    // Cleared before the request, so one return of the network starts one load; a new offline
    // failure sets it again.
    rewardWaitsForNetwork = false;
    sw::log::info("AdManager: the network is back; loading a rewarded video");
    RequestRewardBasedVideo();
  }
}

void AdManager::updateOfflinePanel() {
  BtnAct_AdsRelated* buttons = BtnAct_AdsRelated::myScript;
  if (!buttons) return;
  // The manager's own panel takes precedence over the one of the buttons, but neither is touched
  // while no buttons object exists.
  sw::GameObject* panel = _checkYourInternet ? _checkYourInternet.get() : buttons->noInternetPannel.get();
  if (!panel) return;
  const bool offline = !sw::App::isNetworkReachable();
  // This runs every frame, so the panel is switched only when its state differs.
  if (panel->activeSelf() != offline) panel->setActive(offline);
}

// --- interstitials ---

void AdManager::NormalIntertitialAd() { ShowInterstitial(); }

// Does not request a load: when no ad is ready nothing appears, and the property is set either
// way.
void AdManager::ShowInterstitial() {
  if (interstitialAd && interstitialAd->isLoaded()) interstitialAd->show();
  setUserPropertyAds("Interstitial_Hit");
}

void AdManager::IncreaseWinCounter() {
  if (!_playWinAds) return;
  // Counts first, then compares strictly: with a frequency of 3, wins one to three only count and
  // the fourth asks for the ad and resets to 0. The reset happens even if no ad was ready.
  if (++winCounter > interstitialWinFrequency) {
    ShowInterstitial();
    winCounter = 0;
  }
}

void AdManager::IncreaseLoseCounter() {
  if (!_playLoseAds) return;
  // Kept apart from the wins, so the two never add up. A frequency of 0 asks for an ad at every
  // loss, since 1 > 0.
  if (++LoseCounter > interstitialLoseFrequency) {
    ShowInterstitial();
    LoseCounter = 0;
  }
}

void AdManager::RequestInterstitial() {
  sw::AdsService* ads = sw::Services::ads();
  if (!ads) return;
  sw::InterstitialEvents e;
  e.loaded = onMain([](AdManager& m) { m.HandleOnAdLoaded(); });
  e.failedToLoad = onMainWithError([](AdManager& m, const std::string& err) { m.HandleOnAdFailedToLoad(err); });
  e.opened = onMain([](AdManager& m) { m.HandleOnAdOpened(); });
  e.closed = onMain([](AdManager& m) { m.HandleOnAdClosed(); });
  e.leavingApplication = onMain([](AdManager& m) { m.HandleOnAdLeavingApplication(); });
  interstitialAd = ads->createInterstitial(testMode ? sw::Ads::kTestInterstitialUnit : _interstitialID, std::move(e));
  interstitialAd->load();
}

void AdManager::HandleOnAdLoaded() { sw::log::info("AdManager: interstitial loaded"); }

void AdManager::HandleOnAdFailedToLoad(const std::string& error) {
  sw::log::info("AdManager: interstitial failed to load ({}); none is requested again", error);
}

void AdManager::HandleOnAdOpened() { setUserPropertyAds("Interstitial_Open"); }

void AdManager::HandleOnAdClosed() {
  // Requested only now because the request overwrites interstitialAd, the manager's reference to
  // the ad that was on screen.
  RequestInterstitial();
  setUserPropertyAds("Interstitial_Close");
}

// --- rewarded videos ---

void AdManager::RequestRewardBasedVideo() {
  sw::AdsService* ads = sw::Services::ads();
  if (!ads) return;
  // A request can also come from the network's return or an opening video. A retry still pending
  // would then replace the new ad with yet another one.
  cancelInvoke("RetryRewardBasedVideo");
  sw::RewardedEvents e;
  e.loaded = onMain([](AdManager& m) { m.HandleRewardedAdLoaded(); });
  e.failedToLoad = onMainWithError([](AdManager& m, const std::string& err) { m.HandleRewardedAdFailedToLoad(err); });
  e.opening = onMain([](AdManager& m) { m.HandleRewardedAdOpening(); });
  e.failedToShow = onMainWithError([](AdManager& m, const std::string& err) { m.HandleRewardedAdFailedToShow(err); });
  // The reward is only recorded here, on whatever thread the service uses.
  auto shownType = std::make_shared<std::atomic<int>>(rewardtype);
  // The type is stored before the flag, so whoever sees the flag set also finds the type. Each
  // request has its own shownType: if a video shown for type 2 is playing and the next one is
  // asked for with type 5, the first still earns 2.
  e.earnedReward = [flag = doreward, earned = earnedType, shownType](const std::string&, double) {
    earned->store(shownType->load());
    flag->store(true);
  };
  e.closed = onMain([](AdManager& m) { m.HandleRewardedAdClosed(); });
  rewardedAd = ads->createRewarded(testMode ? sw::Ads::kTestRewardedUnit : _rewardID, std::move(e));
  // Must change together with rewardedAd, since ShowRewardedVideo writes the type into this cell
  // for the ad it shows.
  rewardedAdType = std::move(shownType);
  rewardedAd->load();
}

void AdManager::HandleRewardedAdLoaded() { rewardLoadFailures = 0; }

int AdManager::takeRewardType() {
  // The exchange reads and clears in one step, so a reward earned meanwhile is not wiped unseen.
  // The empty marker lies outside the range of int, so 0 and negative types remain usable.
  const std::int64_t earned = earnedType->exchange(kNoEarnedType);
  return earned == kNoEarnedType ? rewardtype : static_cast<int>(earned);
}

float AdManager::rewardRetryDelay(int failures) const {
  const float base = std::max(0.1f, _rewardRetrySeconds);
  const float cap = std::max(base, _rewardRetryCapSeconds);
  // With a base of 2 and a cap of 64, failure 1 waits 2 s, failure 2 waits 4 s, failure 6 waits 64
  // s, and failure 7 would give 128 but stays at 64. The clamp treats 0 failures like 1 and bounds
  // the exponent in a long run of failures.
  const int doublings = std::clamp(failures - 1, 0, 30);
  return std::min(cap, base * std::ldexp(1.0f, doublings));
}

void AdManager::HandleRewardedAdFailedToLoad(const std::string& error) {
  if (!sw::App::isNetworkReachable()) {
    // Retried once the network is back (update), never while offline.
    rewardWaitsForNetwork = true;
    sw::log::info("AdManager: rewarded video failed to load offline ({}); waiting for the network", error);
    return;
  }
  // Counted before the delay is computed, so the first failure passes 1. Offline failures return
  // earlier and do not lengthen the delay.
  ++rewardLoadFailures;
  const float delay = rewardRetryDelay(rewardLoadFailures);
  sw::log::info("AdManager: rewarded video failed to load ({}); retry {} in {} s", error, rewardLoadFailures, delay);
  invoke("RetryRewardBasedVideo", delay);
}

void AdManager::RetryRewardBasedVideo() {
  // The network may have dropped during the delay; the retry is then handed over to update.
  if (!sw::App::isNetworkReachable()) {
    rewardWaitsForNetwork = true;
    return;
  }
  RequestRewardBasedVideo();
}

void AdManager::ShowRewardedVideo(int index) {
  // Set even when no video is ready, as takeRewardType falls back on it when no earned type is
  // recorded.
  rewardtype = index;
  if (rewardedAd && rewardedAd->isLoaded()) {
    // Must precede show, because the reward event reads the type from this cell.
    rewardedAdType->store(index);
    coinledger::noteVideoShown();
    rewardedAd->show();
    setAdLoadingOverlay(false);
    return;
  }
  sw::GameObject* overlay = adLoadingOverlay();
  if (!overlay) return;
  // No video is ready, so the overlay shows for three seconds. The video is not started later by
  // itself; the player has to ask again.
  overlay->setActive(true);
  invoke("InvokeClose", 3.0f);
}

void AdManager::InvokeClose() { setAdLoadingOverlay(false); }

void AdManager::setAdLoadingOverlay(bool shown) {
  if (sw::GameObject* overlay = adLoadingOverlay()) overlay->setActive(shown);
}

void AdManager::HandleRewardedAdOpening() {
  // Loads the next video while this one plays. The playing video's reward handler holds its own
  // shared pointers, so replacing rewardedAd and rewardedAdType does not change what it earns.
  RequestRewardBasedVideo();
  setUserPropertyAds("RewardVideo_Open");
}

void AdManager::HandleRewardedAdFailedToShow(const std::string& error) {
  sw::log::info("AdManager: rewarded video failed to show ({})", error);
}

void AdManager::HandleRewardedAdClosed() { setUserPropertyAds("RewardVideo_Close"); }

void AdManager::closeYesRewardPannel() {
  if (_yesRewardedPannel) _yesRewardedPannel->setActive(false);
}

// --- banner ---

void AdManager::RequestBanner() {
  sw::AdsService* ads = sw::Services::ads();
  if (!ads) return;
  bannerView_inGame = ads->createBanner(testMode ? sw::Ads::kTestBannerUnit : _bannerID, 320, 50, sw::AdPosition::Top,
                                        onMain([](AdManager& m) { m.BannerAdLoadedEvent_InGame(); }));
  bannerView_inGame->load();
}

void AdManager::DeactivateBannerInGame() {
  // Hides the banner but keeps the object, so repeated calls are harmless and a call before any
  // request does nothing.
  if (bannerView_inGame) bannerView_inGame->hide();
}

void AdManager::describe(sw::TypeBuilder<AdManager>& t) {
  using M = AdManager;
  t.field("_bannerID", &M::_bannerID);
  t.field("_interstitialID", &M::_interstitialID);
  t.field("_rewardID", &M::_rewardID);
  t.field("_checkYourInternet", &M::_checkYourInternet);
  t.field("testMode", &M::testMode);
  t.field("interstitialWinFrequency", &M::interstitialWinFrequency);
  t.field("interstitialLoseFrequency", &M::interstitialLoseFrequency);
  t.field("winCounter", &M::winCounter);
  t.field("LoseCounter", &M::LoseCounter);
  t.field("_playWinAds", &M::_playWinAds);
  t.field("_playLoseAds", &M::_playLoseAds);
  t.field("_yesRewardedPannel", &M::_yesRewardedPannel);
  t.field("IsShowMenuAd", &M::IsShowMenuAd);
  t.field("rewardtype", &M::rewardtype);
  // The flag is an atomic behind a shared pointer, so it is exposed through load and store instead
  // of as a plain field.
  t.property<bool>("doreward", [](M& m) { return m.doreward->load(); }, [](M& m, bool v) { m.doreward->store(v); });
  t.field("_mediationValues", &M::_mediationValues);
  t.field("_rewardRetrySeconds", &M::_rewardRetrySeconds);
  t.field("_rewardRetryCapSeconds", &M::_rewardRetryCapSeconds);
  t.field("rewardLoadFailures", &M::rewardLoadFailures);
  t.field("rewardWaitsForNetwork", &M::rewardWaitsForNetwork);
  // Given a getter only; having no ad yet reads as false.
  t.property<bool>("interstitialLoaded", [](M& m) { return m.interstitialAd && m.interstitialAd->isLoaded(); });
  t.property<bool>("rewardedLoaded", [](M& m) { return m.rewardedAd && m.rewardedAd->isLoaded(); });
  t.op("NormalIntertitialAd", &M::NormalIntertitialAd);
  t.op("ShowInterstitial", &M::ShowInterstitial);
  t.op("IncreaseWinCounter", &M::IncreaseWinCounter);
  t.op("IncreaseLoseCounter", &M::IncreaseLoseCounter);
  t.op("RequestInterstitial", &M::RequestInterstitial);
  t.op("RequestRewardBasedVideo", &M::RequestRewardBasedVideo);
  // The same name is passed as a string to invoke and cancelInvoke, so a rename has to cover all
  // of them.
  t.op("RetryRewardBasedVideo", &M::RetryRewardBasedVideo);
  t.op("ShowRewardedVideo", &M::ShowRewardedVideo);
  t.op("InvokeClose", &M::InvokeClose);
  t.op("RequestBanner", &M::RequestBanner);
  t.op("DeactivateBannerInGame", &M::DeactivateBannerInGame);
  t.op("RequestBannerInGame", &M::RequestBannerInGame);
  t.op("ActivateBanner", &M::ActivateBanner);
  t.op("DeactivateBanner", &M::DeactivateBanner);
  t.op("closeYesRewardPannel", &M::closeYesRewardPannel);
  t.op("HandleOnAdLoaded", &M::HandleOnAdLoaded);
  t.op("HandleOnAdFailedToLoad", &M::HandleOnAdFailedToLoad);
  t.op("HandleOnAdOpened", &M::HandleOnAdOpened);
  t.op("HandleOnAdClosed", &M::HandleOnAdClosed);
  t.op("HandleOnAdLeavingApplication", &M::HandleOnAdLeavingApplication);
  t.op("HandleRewardedAdLoaded", &M::HandleRewardedAdLoaded);
  t.op("HandleRewardedAdFailedToLoad", &M::HandleRewardedAdFailedToLoad);
  t.op("HandleRewardedAdOpening", &M::HandleRewardedAdOpening);
  t.op("HandleRewardedAdFailedToShow", &M::HandleRewardedAdFailedToShow);
  t.op("HandleRewardedAdClosed", &M::HandleRewardedAdClosed);
  t.op("BannerAdLoadedEvent_InGame", &M::BannerAdLoadedEvent_InGame);
}
