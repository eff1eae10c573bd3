/*
 * Acts as an ads service inside the process: it makes ad handles, decides whether a load fills,
 * and sends events after set delays. Handles pass load and show to LocalAds, which changes the
 * ad's state, logs a line and queues a call with schedule(). animate() and advance() move the
 * clock and run the due calls through deliver(), on the worker thread or the caller's. mutex_
 * guards ads, settings, queue and log, workerMutex_ the hand-over of a batch; handlers run with
 * neither held, so they can load or show again.
 */
#include "runtime/ads/local_ads.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/log.h"
#include "platform/services.h"

namespace sw::rt {

// State and handlers of one ad, shared by its handle and the calls queued for it, so an event
// still arrives after the game drops the handle. A load leads to Loading, then Loaded or Failed;
// show() leads from Loaded to Showing, and the closed event to Done. Read and change state,
// visible and hidden under mutex_.
struct LocalAds::Ad {
  enum class Kind { Interstitial, Rewarded, Banner } kind;
  enum class State { Created, Loading, Loaded, Showing, Done, Failed } state = State::Created;
  std::uint64_t id = 0;
  std::string unit;
  InterstitialEvents interstitial;
  RewardedEvents rewarded;
  std::function<void()> bannerLoaded;
  bool visible = false;  // banners
  bool hidden = false;   // a banner hidden while it loads stays hidden once loaded

  // readyCount() matches the start of this text, so the kind word and the space after it must
  // stay.
  std::string name() const {
    const char* k = kind == Kind::Interstitial ? "interstitial" : kind == Kind::Rewarded ? "rewarded" : "banner";
    return fmt::format("{} #{}", k, id);
  }
};

namespace {

// Runs an event handler the game may have left empty.
template <class F, class... A>
void fire(const F& f, A&&... a) {
  if (f) f(std::forward<A>(a)...);
}

}  // namespace

// Serves interstitials and rewarded videos alike. It keeps a plain reference to its LocalAds, so
// it must not be used once that is destroyed.
class LocalFullScreenAd final : public FullScreenAd {
 public:
  LocalFullScreenAd(LocalAds& owner, std::shared_ptr<LocalAds::Ad> ad) : owner_(owner), ad_(std::move(ad)) {}
  void load() override { owner_.startLoad(ad_); }
  bool isLoaded() override {
    std::lock_guard lock(owner_.mutex_);
    return ad_->state == LocalAds::Ad::State::Loaded;
  }
  void show() override { owner_.show(ad_); }

 private:
  LocalAds& owner_;
  std::shared_ptr<LocalAds::Ad> ad_;
};

class LocalBanner final : public BannerView {
 public:
  LocalBanner(LocalAds& owner, std::shared_ptr<LocalAds::Ad> ad) : owner_(owner), ad_(std::move(ad)) {}
  void load() override { owner_.startLoad(ad_); }
  // Nothing clears hidden again, so a load that fills later, even a new one, leaves the banner off
  // screen.
  void hide() override {
    std::lock_guard lock(owner_.mutex_);
    ad_->visible = false;
    ad_->hidden = true;
    owner_.record("hide " + ad_->name());
  }

 private:
  LocalAds& owner_;
  std::shared_ptr<LocalAds::Ad> ad_;
};

// worker_ is declared last in the class, so the thread starts only after the mutexes, the
// condition variable and the flags it waits on exist. One bad value makes the whole set fall back
// to the defaults, not just that value.
LocalAds::LocalAds(AdsSettings settings) : settings_(settings), worker_([this] { workerLoop(); }) {
  if (std::string problem = validateAdsSettings(settings, "AdsSettings."); !problem.empty()) {
    log::warning("ads: {}; the defaults are used", problem);
    settings_ = AdsSettings{};
  }
}

// Lists every bad value, one per line, instead of stopping at the first. Both ends of each range
// are allowed, so a delay of 0 s is valid.
std::string validateAdsSettings(const AdsSettings& s, const std::string& prefix) {
  std::string problems;
  auto bad = [&](const std::string& what) { problems += (problems.empty() ? "" : "\n") + prefix + what; };
  if (!(std::isfinite(s.fillRate) && s.fillRate >= 0 && s.fillRate <= 1))
    bad(fmt::format("fillRate must be in 0..1, got {}", s.fillRate));
  if (!(std::isfinite(s.loadSeconds) && s.loadSeconds >= 0 && s.loadSeconds <= 3600))
    bad(fmt::format("loadSeconds must be in 0..3600 s, got {}", s.loadSeconds));
  if (!(std::isfinite(s.playSeconds) && s.playSeconds >= 0 && s.playSeconds <= 3600))
    bad(fmt::format("playSeconds must be in 0..3600 s, got {}", s.playSeconds));
  return problems;
}

// Stops the worker and joins it before the members it uses go away. Calls still in pending_ are
// dropped, so their handlers never run.
LocalAds::~LocalAds() {
  {
    std::lock_guard lock(workerMutex_);
    stopping_ = true;
  }
  workerCv_.notify_all();
  worker_.join();
}

LocalAds* LocalAds::installed() { return dynamic_cast<LocalAds*>(Services::ads()); }

// Call with mutex_ held; it is not recursive, so taking it again here would deadlock.
void LocalAds::record(std::string line) {
  log::info("ads: {}", line);
  log_.push_back(std::move(line));
}

// Call with mutex_ held. Nothing runs here, even for a delay of 0: the call waits for the next
// advance(). order_ numbers the calls so that those due at the same moment keep the order they
// were scheduled in.
void LocalAds::schedule(double delay, std::function<void()> deliver) {
  pending_.push_back({now_ + std::max(0.0, delay), order_++, std::move(deliver)});
}

void LocalAds::initialize(std::function<void()> done) {
  std::lock_guard lock(mutex_);
  record("initialize");
  schedule(0, [this, done = std::move(done)] {
    {
      std::lock_guard l(mutex_);
      record("initialized");
    }
    // Outside the inner lock, because done may call straight back into LocalAds, which locks
    // mutex_ again.
    fire(done);
  });
}

void LocalAds::setMediationValue(std::string_view network, std::string_view key, std::string_view value) {
  std::lock_guard lock(mutex_);
  record(fmt::format("mediation {} {}={}", network, key, value));
}

std::shared_ptr<FullScreenAd> LocalAds::createInterstitial(std::string_view adUnitId, InterstitialEvents events) {
  auto ad = std::make_shared<Ad>();
  ad->kind = Ad::Kind::Interstitial;
  ad->unit = adUnitId;
  ad->interstitial = std::move(events);
  std::lock_guard lock(mutex_);
  ad->id = nextId_++;
  ads_.push_back(ad);
  record(fmt::format("create {} for {}", ad->name(), ad->unit));
  return std::make_shared<LocalFullScreenAd>(*this, ad);
}

std::shared_ptr<FullScreenAd> LocalAds::createRewarded(std::string_view adUnitId, RewardedEvents events) {
  auto ad = std::make_shared<Ad>();
  ad->kind = Ad::Kind::Rewarded;
  ad->unit = adUnitId;
  ad->rewarded = std::move(events);
  std::lock_guard lock(mutex_);
  ad->id = nextId_++;
  ads_.push_back(ad);
  record(fmt::format("create {} for {}", ad->name(), ad->unit));
  return std::make_shared<LocalFullScreenAd>(*this, ad);
}

std::shared_ptr<BannerView> LocalAds::createBanner(std::string_view adUnitId, int width, int height,
                                                   AdPosition position, std::function<void()> loaded) {
  auto ad = std::make_shared<Ad>();
  ad->kind = Ad::Kind::Banner;
  ad->unit = adUnitId;
  ad->bannerLoaded = std::move(loaded);
  std::lock_guard lock(mutex_);
  ad->id = nextId_++;
  ads_.push_back(ad);
  record(fmt::format("create {} for {} ({}x{} at the {})", ad->name(), ad->unit, width, height,
                     position == AdPosition::Top ? "top" : "bottom"));
  return std::make_shared<LocalBanner>(*this, ad);
}

// Call with mutex_ held, once per accepted load. A forced failure returns before loads_ moves, so
// it does not disturb the even spread.
bool LocalAds::decideFill() {
  if (failNext_ > 0) {
    --failNext_;
    return false;
  }
  // An even spread: after n loads, ceil(n * rate) of them have filled.
  const double r = settings_.fillRate;
  // A load fills when it lifts the rounded-up total. At rate 0.5: ceil(0.5)=1 > 0 fills,
  // ceil(1.0)=1 > 1 does not, ceil(1.5)=2 > 1 fills again. A rate above 0 fills the very first
  // load, and rate 0 fills none.
  const bool fill = std::ceil(static_cast<double>(loads_ + 1) * r) > std::ceil(static_cast<double>(loads_) * r);
  ++loads_;
  return fill;
}

void LocalAds::startLoad(const std::shared_ptr<Ad>& ad) {
  std::lock_guard lock(mutex_);
  // Keeps a second outcome from being queued while one is under way. A loaded ad may be loaded
  // again, and then counts as not loaded until the new outcome arrives.
  if (ad->state == Ad::State::Loading || ad->state == Ad::State::Showing) {
    record("load " + ad->name() + ": ignored, it is " + (ad->state == Ad::State::Loading ? "loading" : "showing"));
    return;
  }
  ad->state = Ad::State::Loading;
  record("load " + ad->name());
  // Decided at the call, not when the outcome falls due, so a rate changed meanwhile does not
  // affect loads under way.
  const bool fill = decideFill();
  schedule(settings_.loadSeconds, [this, ad, fill] {
    {
      std::lock_guard l(mutex_);
      ad->state = fill ? Ad::State::Loaded : Ad::State::Failed;
      if (ad->kind == Ad::Kind::Banner && fill) ad->visible = !ad->hidden;
      record(fill ? "loaded " + ad->name() + (ad->kind != Ad::Kind::Banner ? "" : ad->visible ? ", shown" : ", kept hidden")
                  : "failed to load " + ad->name() + ": no fill");
    }
    switch (ad->kind) {
      case Ad::Kind::Interstitial:
        fill ? fire(ad->interstitial.loaded) : fire(ad->interstitial.failedToLoad, std::string("No fill"));
        break;
      case Ad::Kind::Rewarded:
        fill ? fire(ad->rewarded.loaded) : fire(ad->rewarded.failedToLoad, std::string("No fill"));
        break;
      case Ad::Kind::Banner:
        if (fill) fire(ad->bannerLoaded);
        break;
    }
  });
}

void LocalAds::show(const std::shared_ptr<Ad>& ad) {
  std::lock_guard lock(mutex_);
  const bool rewarded = ad->kind == Ad::Kind::Rewarded;
  if (ad->state != Ad::State::Loaded) {
    record("show " + ad->name() + ": not loaded");
    // Only rewarded videos report this to the game, and on the next delivery rather than inside
    // show(); an interstitial just logs it.
    if (rewarded)
      schedule(0, [this, ad] {
        {
          std::lock_guard l(mutex_);
          record("failed to show " + ad->name());
        }
        fire(ad->rewarded.failedToShow, std::string("Ad not loaded"));
      });
    return;
  }
  ad->state = Ad::State::Showing;
  record("show " + ad->name());
  const bool skipped = rewarded && skipNext_ > 0;
  if (skipped) --skipNext_;
  // Builds a queued call that logs the event and then runs the handler without the lock. For
  // closed, Done is set first, so a handler that loads the same ad again at once is not refused as
  // showing.
  auto step = [this, ad](std::string what, std::function<void()> event) {
    return [this, ad, what = std::move(what), event = std::move(event)] {
      {
        std::lock_guard l(mutex_);
        if (what == "closed") ad->state = Ad::State::Done;
        record(what + " " + ad->name());
      }
      event();
    };
  };
  if (rewarded) {
    schedule(0, step("opening", [ad] { fire(ad->rewarded.opening); }));
    if (!skipped)
      schedule(settings_.playSeconds, step("earned reward", [ad] { fire(ad->rewarded.earnedReward, std::string("coins"), 1.0); }));
    // Due at the same time as the reward but queued after it, so the reward arrives first: shown
    // at 10 s with 5 s of play, opening is due at 10, then the reward and closed at 15.
    schedule(settings_.playSeconds, step("closed", [ad] { fire(ad->rewarded.closed); }));
  } else {
    schedule(0, step("opened", [ad] { fire(ad->interstitial.opened); }));
    schedule(settings_.playSeconds, step("closed", [ad] { fire(ad->interstitial.closed); }));
  }
}

void LocalAds::setFillRate(double rate) {
  std::lock_guard lock(mutex_);
  // The finite test comes first because std::clamp passes NaN through.
  settings_.fillRate = std::isfinite(rate) ? std::clamp(rate, 0.0, 1.0) : 1.0;
  record(fmt::format("fill rate {}", settings_.fillRate));
}

void LocalAds::setLoadSeconds(float s) {
  std::lock_guard lock(mutex_);
  settings_.loadSeconds = std::isfinite(s) ? std::clamp(s, 0.0f, 3600.0f) : 1.0f;
  record(fmt::format("load delay {} s", settings_.loadSeconds));
}

void LocalAds::setPlaySeconds(float s) {
  std::lock_guard lock(mutex_);
  settings_.playSeconds = std::isfinite(s) ? std::clamp(s, 0.0f, 3600.0f) : 5.0f;
  record(fmt::format("play time {} s", settings_.playSeconds));
}

void LocalAds::setOwnThread(bool own) {
  std::lock_guard lock(mutex_);
  settings_.ownThread = own;
  record(own ? "events on the ads thread" : "events on the main thread");
}

void LocalAds::failNext(int count) {
  std::lock_guard lock(mutex_);
  // Replaces a count left over rather than adding to it; a negative one becomes 0.
  failNext_ = std::max(0, count);
  record(fmt::format("fail next {}", failNext_));
}

void LocalAds::skipNext(int count) {
  std::lock_guard lock(mutex_);
  skipNext_ = std::max(0, count);
  record(fmt::format("skip next {}", skipNext_));
}

AdsSettings LocalAds::settings() const {
  std::lock_guard lock(mutex_);
  return settings_;
}

std::vector<std::string> LocalAds::log(std::size_t from) const {
  std::lock_guard lock(mutex_);
  if (from >= log_.size()) return {};
  return {log_.begin() + static_cast<std::ptrdiff_t>(from), log_.end()};
}

std::size_t LocalAds::logSize() const {
  std::lock_guard lock(mutex_);
  return log_.size();
}

int LocalAds::readyCount(const std::string& kind) const {
  std::lock_guard lock(mutex_);
  int n = 0;
  for (const auto& w : ads_)
    if (auto ad = w.lock(); ad && ad->state == Ad::State::Loaded && ad->name().starts_with(kind + " ")) ++n;
  return n;
}

int LocalAds::showingCount() const {
  std::lock_guard lock(mutex_);
  int n = 0;
  for (const auto& w : ads_)
    if (auto ad = w.lock(); ad && ad->state == Ad::State::Showing) ++n;
  return n;
}

int LocalAds::visibleBanners() const {
  std::lock_guard lock(mutex_);
  int n = 0;
  for (const auto& w : ads_)
    if (auto ad = w.lock(); ad && ad->kind == Ad::Kind::Banner && ad->visible) ++n;
  return n;
}

void LocalAds::animate(float, float unscaledDt) { advance(unscaledDt); }

// Negative or NaN seconds leave the clock where it is, but calls already due still run. What the
// handlers schedule waits for a later call, even with no delay.
void LocalAds::advance(float seconds) {
  // What falls due goes through buffers kept from frame to frame: a frame that delivers nothing,
  // or what fitted before, asks the heap for nothing. The batch is taken out while it runs, so
  // that a delivery that advances the clock again cannot touch it.
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    now_ += std::max(0.0f, seconds);
    // Those due leave the list in the order they came; the others keep theirs.
    due_.clear();
    auto kept = pending_.begin();
    for (auto it = pending_.begin(); it != pending_.end(); ++it) {
      // The slack lets a call go out in the frame whose summed time falls just short of its due
      // time through rounding.
      if (it->due > now_ + 1e-9) {
        if (kept != it) *kept = std::move(*it);
        ++kept;
      } else {
        due_.push_back(std::move(*it));
      }
    }
    pending_.erase(kept, pending_.end());
    // std::sort is not stable, so order must settle equal due times.
    std::sort(due_.begin(), due_.end(), [](const Pending& a, const Pending& b) {
      return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    batch.swap(dueCalls_);
    for (auto& p : due_) batch.push_back(std::move(p.deliver));
    due_.clear();
    // Dead handles are forgotten.
    std::erase_if(ads_, [](const std::weak_ptr<Ad>& w) { return w.expired(); });
  }
  // mutex_ is free here: handlers lock it, and on the worker thread they would wait forever while
  // this thread waits for them.
  if (!batch.empty()) deliver(batch);
  batch.clear();
  std::lock_guard lock(mutex_);
  if (dueCalls_.capacity() < batch.capacity()) dueCalls_.swap(batch);
}

void LocalAds::deliver(std::vector<std::function<void()>>& batch) {
  bool own;
  {
    std::lock_guard lock(mutex_);
    own = settings_.ownThread;
  }
  if (!own) {
    for (auto& f : batch) f();
    return;
  }
  // The events run on the ads thread; the frame waits for them, so a run is reproducible.
  std::unique_lock lock(workerMutex_);
  batch_.swap(batch);
  batchReady_ = true;
  batchDone_ = false;
  workerCv_.notify_all();
  // Releases workerMutex_ while waiting, which lets the worker in. Both sides share one condition
  // variable, so each checks its own flag.
  workerCv_.wait(lock, [this] { return batchDone_; });
  batch_.swap(batch);
}

void LocalAds::workerLoop() {
  std::unique_lock lock(workerMutex_);
  for (;;) {
    workerCv_.wait(lock, [this] { return batchReady_ || stopping_; });
    if (stopping_) return;
    batchReady_ = false;
    lock.unlock();
    // The frame that handed the batch over waits for it and touches it only when it is done.
    for (auto& f : batch_) f();
    lock.lock();
    batchDone_ = true;
    workerCv_.notify_all();
  }
}

}  // namespace sw::rt
