#pragma once
// The local stand-in for the mobile ads service. It behaves as the real service does where the
// game can see it: ads load after a delay and fill at a configurable rate (or fail on request),
// a shown interstitial or video "plays" for a while, a loaded banner is displayed until hidden,
// and every event reaches the game on the stand-in's own thread (or, when told, on the main
// thread). Time is the frames' real time, so a run is the same every time: each frame the events
// that fell due are delivered before the frame goes on, and what they post to the main-thread
// queue runs in the next frame.
//
// Everything it did is in its log (one line per call and per event, also written to the debug
// log as "ads: ..."), which tests and the console read.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads.h"
#include "runtime/ads/ads_settings.h"
#include "runtime/core/world.h"

namespace sw::rt {

class LocalAds final : public AdsService, public System {
 public:
  explicit LocalAds(AdsSettings settings = {});
  ~LocalAds() override;
  LocalAds(const LocalAds&) = delete;
  LocalAds& operator=(const LocalAds&) = delete;

  // The installed service when it is a LocalAds, else null.
  static LocalAds* installed();

  void initialize(std::function<void()> done) override;
  void setMediationValue(std::string_view network, std::string_view key, std::string_view value) override;
  std::shared_ptr<FullScreenAd> createInterstitial(std::string_view adUnitId, InterstitialEvents events) override;
  std::shared_ptr<FullScreenAd> createRewarded(std::string_view adUnitId, RewardedEvents events) override;
  std::shared_ptr<BannerView> createBanner(std::string_view adUnitId, int width, int height, AdPosition position,
                                           std::function<void()> loaded) override;

  // Steering (game thread). Out-of-range values are clamped.
  void setFillRate(double rate);
  void setLoadSeconds(float s);
  void setPlaySeconds(float s);
  void setOwnThread(bool own);
  // The next `count` loads fail whatever the fill rate.
  void failNext(int count);
  // The player closes the next shown video before its end: no reward is earned.
  void skipNext(int count);
  AdsSettings settings() const;

  // The log, from entry `from` on.
  std::vector<std::string> log(std::size_t from = 0) const;
  std::size_t logSize() const;
  // Loaded and unshown ads of a kind ("interstitial", "rewarded"), and banners on screen.
  int readyCount(const std::string& kind) const;
  int visibleBanners() const;
  // Interstitials and videos on screen now (shown and not yet closed).
  int showingCount() const;

  SystemSlot slot() const override { return SystemSlot::Ads; }
  // The frame's clock: delivers what fell due.
  void animate(float scaledDt, float unscaledDt) override;
  // Delivers everything still pending at once, as if `seconds` passed (tests, console).
  void advance(float seconds);

  struct Ad;  // one handle's state (local_ads.cpp)

 private:
  struct Pending {
    double due;
    std::uint64_t order;
    std::function<void()> deliver;
  };
  void record(std::string line);
  void schedule(double delay, std::function<void()> deliver);
  void startLoad(const std::shared_ptr<Ad>& ad);
  void show(const std::shared_ptr<Ad>& ad);
  bool decideFill();
  void deliver(std::vector<std::function<void()>>& batch);
  void workerLoop();

  friend class LocalFullScreenAd;
  friend class LocalBanner;

  mutable std::mutex mutex_;
  AdsSettings settings_;
  int failNext_ = 0, skipNext_ = 0;
  std::uint64_t loads_ = 0, nextId_ = 1, order_ = 0;
  double now_ = 0;
  std::vector<Pending> pending_;
  std::vector<Pending> due_;                      // advance()'s buffers, kept for the next frame
  std::vector<std::function<void()>> dueCalls_;
  std::vector<std::string> log_;
  std::vector<std::weak_ptr<Ad>> ads_;

  // The delivery thread: takes one batch, runs it, says so.
  std::mutex workerMutex_;
  std::condition_variable workerCv_;
  std::vector<std::function<void()>> batch_;
  bool batchReady_ = false, batchDone_ = false, stopping_ = false;
  std::thread worker_;
};

}  // namespace sw::rt
