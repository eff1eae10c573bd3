#pragma once
// The mobile ads service: initialisation, consent values for the mediation networks, and
// handles for interstitial, rewarded-video and banner ads of an ad-unit id.
//
// A handle's events are given when it is created. The service may deliver them on a thread of
// its own: a handler that touches game state must hand its work to the main thread
// (platform/main_thread.h) or keep to atomics. Calls into the service may come from the game
// thread only. Nothing here throws.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace sw {

struct InterstitialEvents {
  std::function<void()> loaded;
  std::function<void(const std::string& error)> failedToLoad;
  std::function<void()> opened;
  std::function<void()> closed;
  std::function<void()> leavingApplication;
};

struct RewardedEvents {
  std::function<void()> loaded;
  std::function<void(const std::string& error)> failedToLoad;
  std::function<void()> opening;
  std::function<void(const std::string& error)> failedToShow;
  std::function<void(const std::string& rewardType, double amount)> earnedReward;
  std::function<void()> closed;
};

// A full-screen ad: loaded once, shown at most once.
class FullScreenAd {
 public:
  virtual ~FullScreenAd() = default;
  // Loads with an empty ad request; the outcome arrives as an event.
  virtual void load() = 0;
  virtual bool isLoaded() = 0;
  // Shows it when loaded; otherwise a rewarded video reports failed to show, an interstitial
  // nothing.
  virtual void show() = 0;
};

enum class AdPosition { Top = 0, Bottom = 1 };

// A banner is displayed by the service as soon as it has loaded, until it is hidden.
class BannerView {
 public:
  virtual ~BannerView() = default;
  virtual void load() = 0;
  virtual void hide() = 0;
};

class AdsService {
 public:
  virtual ~AdsService() = default;
  // `done` may come on the service's thread.
  virtual void initialize(std::function<void()> done) = 0;
  // One consent or option value for a mediation network, sent as given.
  virtual void setMediationValue(std::string_view network, std::string_view key, std::string_view value) = 0;
  virtual std::shared_ptr<FullScreenAd> createInterstitial(std::string_view adUnitId, InterstitialEvents events) = 0;
  virtual std::shared_ptr<FullScreenAd> createRewarded(std::string_view adUnitId, RewardedEvents events) = 0;
  virtual std::shared_ptr<BannerView> createBanner(std::string_view adUnitId, int width, int height,
                                                   AdPosition position, std::function<void()> loaded) = 0;
};

namespace Ads {

// The service's published test ad units, used in test mode whatever the configured ids are.
inline constexpr const char* kTestInterstitialUnit = "ca-app-pub-3940256099942544/1033173712";
inline constexpr const char* kTestRewardedUnit = "ca-app-pub-3940256099942544/5224354917";
inline constexpr const char* kTestBannerUnit = "ca-app-pub-3940256099942544/6300978111";

// The service is the one in sw::Services (platform/services.h); null when none is installed.

}  // namespace Ads
}  // namespace sw
