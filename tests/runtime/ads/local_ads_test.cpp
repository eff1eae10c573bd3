// The local ads stand-in: loads with their delay and fill, showing and its events, banners, the
// thread the events arrive on, and the console words that steer it.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "platform/ads.h"
#include "platform/services.h"
#include "runtime/ads/local_ads.h"
#include "support/runtime_fixture.h"

namespace {

using sw::rt::LocalAds;

// What a handle's events said, and on which threads.
struct Seen {
  // Guards both vectors: by default the service calls add() from its own thread while the test's
  // thread is in take().
  std::mutex m;
  std::vector<std::string> events;
  // Not cleared by take(), so a loop over it at the end of a test covers each event since the
  // start.
  std::vector<std::thread::id> threads;
  void add(std::string e) {
    std::lock_guard l(m);
    events.push_back(std::move(e));
    threads.push_back(std::this_thread::get_id());
  }
  // Copies and clears under one lock, so an event that arrives meanwhile is kept for the next
  // call. Each call returns only what came since the last one.
  std::vector<std::string> take() {
    std::lock_guard l(m);
    auto out = events;
    events.clear();
    return out;
  }
};

// The handlers hold s by reference, so the Seen must outlive the handle that gets them. The tests
// declare it first for that reason.
sw::RewardedEvents rewardedEvents(Seen& s) {
  sw::RewardedEvents e;
  e.loaded = [&s] { s.add("loaded"); };
  e.failedToLoad = [&s](const std::string& err) { s.add("failed to load: " + err); };
  e.opening = [&s] { s.add("opening"); };
  e.failedToShow = [&s](const std::string&) { s.add("failed to show"); };
  e.earnedReward = [&s](const std::string&, double) { s.add("earned"); };
  e.closed = [&s] { s.add("closed"); };
  return e;
}

class LocalAdsTest : public sw::test::RuntimeEngineTest {
 protected:
  LocalAds& ads() { return engine().ads(); }
};

using Events = std::vector<std::string>;

// With default settings: 0.9 s is short of the one-second load, 1.1 s is past it, and 5.1 s after
// the opening the video has both paid and closed.
TEST_F(LocalAdsTest, IsTheInstalledServiceAndAVideoLoadsPlaysAndPaysOnItsOwnThread) {
  ASSERT_EQ(sw::Services::ads(), &ads());
  Seen seen;
  auto video = ads().createRewarded(sw::Ads::kTestRewardedUnit, rewardedEvents(seen));
  video->load();
  seconds(0.9f);
  EXPECT_TRUE(seen.take().empty()) << "a load takes a second by default";
  EXPECT_FALSE(video->isLoaded());
  seconds(0.2f);
  EXPECT_EQ(seen.take(), Events{"loaded"});
  EXPECT_TRUE(video->isLoaded());
  video->show();
  frames(1);
  EXPECT_EQ(seen.take(), Events{"opening"});
  EXPECT_FALSE(video->isLoaded()) << "a shown video is used up";
  seconds(5.1f);
  EXPECT_EQ(seen.take(), (Events{"earned", "closed"}));
  // By now the list holds all four events, loaded, opening, earned and closed, and none may have
  // come on the test's thread.
  for (auto id : seen.threads) EXPECT_NE(id, std::this_thread::get_id());
  auto log = ads().log();
  EXPECT_NE(std::find(log.begin(), log.end(), std::string("create rewarded #1 for ") + sw::Ads::kTestRewardedUnit), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "earned reward rewarded #1"), log.end());
}

TEST_F(LocalAdsTest, FillRateFailNextSkipAndShowingWhatIsNotLoaded) {
  // Events now arrive on the test's own thread, and with no load delay a single frame is enough to
  // see each outcome.
  ads().setOwnThread(false);
  ads().setLoadSeconds(0);
  Seen seen;
  // Half the loads fill, spread evenly, starting with a fill.
  ads().setFillRate(0.5);
  Events outcomes;
  // Each pass makes a new handle, so the alternation is kept by the service and not by the handle:
  // four loads at 0.5 give two fills.
  for (int i = 0; i < 4; ++i) {
    auto v = ads().createRewarded("unit", rewardedEvents(seen));
    v->load();
    frames(1);
    auto e = seen.take();
    // Must be an ASSERT: the next line indexes e[0], which an empty list does not have.
    ASSERT_EQ(e.size(), 1u);
    outcomes.push_back(e[0]);
  }
  EXPECT_EQ(outcomes, (Events{"loaded", "failed to load: No fill", "loaded", "failed to load: No fill"}));

  ads().setFillRate(1);
  // At a fill rate of 1 nothing else can make this load fail. The count of one is used up by it,
  // which is why the second load on the same handle succeeds.
  ads().failNext(1);
  auto v = ads().createRewarded("unit", rewardedEvents(seen));
  v->load();
  frames(1);
  EXPECT_EQ(seen.take(), Events{"failed to load: No fill"});
  v->show();
  frames(1);
  EXPECT_EQ(seen.take(), Events{"failed to show"}) << "an unloaded video reports it was not shown";
  v->load();
  frames(1);
  EXPECT_EQ(seen.take(), Events{"loaded"}) << "a failed handle may load again";

  ads().skipNext(1);
  v->show();
  seconds(6);
  EXPECT_EQ(seen.take(), (Events{"opening", "closed"})) << "a skipped video earns nothing";
  for (auto id : seen.threads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(LocalAdsTest, InterstitialCycleAndBannersShownOnceLoadedUntilHidden) {
  Seen seen;
  sw::InterstitialEvents ie;
  ie.loaded = [&] { seen.add("loaded"); };
  ie.opened = [&] { seen.add("opened"); };
  ie.closed = [&] { seen.add("closed"); };
  auto inter = ads().createInterstitial("i", ie);
  inter->show();
  frames(1);
  EXPECT_TRUE(seen.take().empty()) << "an unloaded interstitial shows nothing and says nothing";
  inter->load();
  // A tenth past the default one-second load, so the interstitial is ready but not yet shown when
  // it is counted.
  seconds(1.1f);
  EXPECT_EQ(ads().readyCount("interstitial"), 1);
  inter->show();
  seconds(5.1f);
  // Nothing was taken since the load, so the list holds the whole cycle in order.
  EXPECT_EQ(seen.take(), (Events{"loaded", "opened", "closed"}));

  // Atomic because this test leaves the service on its own thread, where the banner's callback
  // adds to it.
  std::atomic<int> bannerLoaded{0};
  auto banner = ads().createBanner("b", 320, 50, sw::AdPosition::Top, [&] { ++bannerLoaded; });
  banner->load();
  EXPECT_EQ(ads().visibleBanners(), 0);
  seconds(1.1f);
  EXPECT_EQ(bannerLoaded.load(), 1);
  EXPECT_EQ(ads().visibleBanners(), 1);
  banner->hide();
  EXPECT_EQ(ads().visibleBanners(), 0);
  // One hidden while it loads (its screen was left at once) stays hidden when it arrives.
  auto late = ads().createBanner("b", 320, 50, sw::AdPosition::Top, [&] { ++bannerLoaded; });
  late->load();
  late->hide();
  seconds(1.1f);
  // The hidden banner still reports its load, so the count goes from 1 to 2 while nothing is
  // visible.
  EXPECT_EQ(bannerLoaded.load(), 2);
  EXPECT_EQ(ads().visibleBanners(), 0);
  // Both banners have loaded by now. Once their handles are released and a frame has run, neither
  // is counted as ready.
  banner.reset();
  late.reset();
  frames(1);
  EXPECT_EQ(ads().readyCount("banner"), 0);
}

TEST_F(LocalAdsTest, ConsoleWordsSteerTheServiceAndRefuseBadValues) {
  run("ads fill 0\nads delay 0\nads play 2\nads thread main\nads fail next 3\nads skip next");
  auto s = ads().settings();
  EXPECT_EQ(s.fillRate, 0.0);
  EXPECT_EQ(s.loadSeconds, 0.0f);
  EXPECT_EQ(s.playSeconds, 2.0f);
  EXPECT_FALSE(s.ownThread);
  // One value above the range, one that is no number, a negative delay, an unknown word and a
  // negative count.
  for (const char* bad : {"ads fill 1.5", "ads fill x", "ads delay -1", "ads thread both", "ads fail next -2"})
    EXPECT_EQ(command(bad).code, sw::rt::CommandResult::Unresolved) << bad;
  ads().setMediationValue("AdColony", "user_id", "myUser");
  auto log = command("ads log").output;
  EXPECT_NE(log.find("mediation AdColony user_id=myUser"), std::string::npos) << log;
  // Still the 3 set at the top: the refused "ads fail next -2" left the count as it was.
  EXPECT_NE(log.find("fail next 3"), std::string::npos);
  EXPECT_EQ(command("expect Ads.readyVideos 0").code, sw::rt::CommandResult::Ok);
}

}  // namespace

namespace {

// Loads that fall due at different times arrive in the order of their times, those due in the
// same frame in the order they were asked for, and those not yet due wait for their own frame:
// on both threads the events can be delivered on.
class LocalAdsDelivery : public LocalAdsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LocalAdsDelivery, KeepsTheOrderOfDueTimesAndRequestsAcrossFrames) {
  ads().setOwnThread(GetParam());
  Seen seen;
  auto make = [&](const std::string& name) {
    sw::RewardedEvents e;
    e.loaded = [&seen, name] { seen.add(name); };
    return ads().createRewarded("unit", std::move(e));
  };
  auto a = make("a"), b = make("b"), c = make("c"), d = make("d");
  ads().setLoadSeconds(1.0f);
  a->load();
  ads().setLoadSeconds(0.5f);
  b->load();  // due before a
  c->load();  // due with b, asked for after it
  ads().setLoadSeconds(3.0f);
  d->load();  // due in a later frame
  ads().advance(1.2f);
  EXPECT_EQ(seen.take(), (Events{"b", "c", "a"}));
  ads().setLoadSeconds(0.5f);
  a->load();  // due at 1.7, before d at 3.0
  ads().advance(0.3f);
  EXPECT_TRUE(seen.take().empty());
  ads().advance(0.3f);
  EXPECT_EQ(seen.take(), Events{"a"});
  ads().advance(2.0f);
  EXPECT_EQ(seen.take(), Events{"d"});
  ads().advance(5.0f);
  EXPECT_TRUE(seen.take().empty()) << "each event is delivered once";
}

INSTANTIATE_TEST_SUITE_P(OnEitherThread, LocalAdsDelivery, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "AdsThread" : "MainThread"; });

}  // namespace
