#pragma once
// The one advertising manager of the process: interstitials (at once, or after a number of
// counted wins or losses), rewarded videos whose earned reward is a flag for the reward
// dispatch (BtnAct_AdsRelated) to grant on the main thread, the level banner, and the offline
// panel. It lives on an object of the first scene and survives every scene change.
//
// The ads service may deliver its events on a thread of its own. The earned-reward event only
// sets the atomic `doreward`; every other event is handed to the main-thread queue and handled
// in the next frame, so scene objects, analytics and new load requests are touched on the main
// thread only.
#include <atomic>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads.h"
#include "platform/behaviour.h"

class AdManager final : public sw::Behaviour {
 public:
  std::string _bannerID;
  std::string _interstitialID;
  std::string _rewardID;
  sw::Ref<sw::GameObject> _checkYourInternet;
  static inline AdManager* Instance = nullptr;
  bool testMode = false;
  int interstitialWinFrequency = 3;
  int interstitialLoseFrequency = 3;
  int winCounter = 0;
  int LoseCounter = 0;
  bool _playWinAds = true;
  bool _playLoseAds = true;
  sw::Ref<sw::GameObject> _yesRewardedPannel;
  std::shared_ptr<sw::BannerView> bannerView_inGame;
  std::shared_ptr<sw::FullScreenAd> interstitialAd;
  std::shared_ptr<sw::FullScreenAd> rewardedAd;
  // The video type the loaded `rewardedAd` is shown for; its reward carries this type.
  std::shared_ptr<std::atomic<int>> rewardedAdType = std::make_shared<std::atomic<int>>(0);
  bool IsShowMenuAd = false;
  int rewardtype = 0;
  // Set by the earned-reward event (any thread), consumed by the reward poll. Shared with the
  // event handlers so that a late event never touches a destroyed manager.
  std::shared_ptr<std::atomic<bool>> doreward = std::make_shared<std::atomic<bool>>(false);
  // The video type of the video whose reward was earned, written with `doreward` on the ads
  // thread: a second video asked for while the first plays does not take the first's reward.
  static constexpr std::int64_t kNoEarnedType = std::numeric_limits<std::int64_t>::min();
  std::shared_ptr<std::atomic<std::int64_t>> earnedType = std::make_shared<std::atomic<std::int64_t>>(kNoEarnedType);
  // The type of the reward just earned (taken once), else `rewardtype`.
  int takeRewardType();

  // The values sent to the mediation networks at start, in order: "Network.key=value".
  std::vector<std::string> _mediationValues = {
      "AdColony.user_id=myUser",          "AdColony.test_mode=true",
      "AdColony.gdpr_required=true",      "AdColony.gdpr_consent_string=1",
      "AppLovin.has_user_consent=true",   "AppLovin.initialize=true",
      "IronSource.consent=true",          "Fourth.gdpr_consent=true"};
  // A rewarded video that failed to load while online is requested again after this delay,
  // doubled after each further failure up to the cap (seconds of game time).
  float _rewardRetrySeconds = 2.0f;
  float _rewardRetryCapSeconds = 64.0f;
  int rewardLoadFailures = 0;  // in a row, since the last loaded video
  // The cycle stopped because a load failed offline; it starts again when the network returns.
  bool rewardWaitsForNetwork = false;

  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;

  void NormalIntertitialAd();
  void ShowInterstitial();
  void IncreaseWinCounter();
  void IncreaseLoseCounter();
  void RequestInterstitial();
  void RequestRewardBasedVideo();
  void ShowRewardedVideo(int index);
  void InvokeClose();
  void RequestBanner();
  void DeactivateBannerInGame();
  void RequestBannerInGame() {}
  void ActivateBanner() {}
  void DeactivateBanner() {}
  void closeYesRewardPannel();

  // Event handlers, run on the main thread.
  void HandleOnAdLoaded();
  void HandleOnAdFailedToLoad(const std::string& error);
  void HandleOnAdOpened();
  void HandleOnAdClosed();
  void HandleOnAdLeavingApplication() {}
  void HandleRewardedAdLoaded();
  void HandleRewardedAdFailedToLoad(const std::string& error);
  void HandleRewardedAdOpening();
  void HandleRewardedAdFailedToShow(const std::string& error);
  void HandleRewardedAdClosed();
  void BannerAdLoadedEvent_InGame() {}

  // The delay before the next retry after `failures` failed loads in a row (1 or more).
  float rewardRetryDelay(int failures) const;

  static void describe(sw::TypeBuilder<AdManager>& t);
  static void resetProcessState() { Instance = nullptr; }

 private:
  void RetryRewardBasedVideo();
  void updateOfflinePanel();
  void setAdLoadingOverlay(bool shown);
};
