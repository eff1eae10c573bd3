// The local remote-configuration service: fetching on its own thread, activation kept for the
// next run, the cache expiry, and active values that cannot be read.
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "runtime/services/local_remote_config.h"
#include "support/runtime_fixture.h"

namespace {

using sw::RemoteFetchOutcome;
using sw::RemoteFetchStatus;
using sw::rt::LocalRemoteConfig;

class LocalRemoteConfigTest : public ::testing::Test {
 protected:
  std::string active() const { return dir_.file("active.json"); }
  std::string published() const { return dir_.file("published.json"); }
  void publish(const std::string& text) { std::ofstream(published(), std::ios::trunc) << text; }
  // Fetches and waits for the answer; the thread it came on.
  std::thread::id fetch(LocalRemoteConfig& s, double expiry = 0) {
    std::thread::id answeredOn;
    RemoteFetchOutcome got = RemoteFetchOutcome::Cancelled;
    s.fetch(expiry, [&](RemoteFetchOutcome o) {
      got = o;
      answeredOn = std::this_thread::get_id();
    });
    s.joinFetches();
    outcome_ = got;
    return answeredOn;
  }
  sw::test::TempDir dir_;
  RemoteFetchOutcome outcome_ = RemoteFetchOutcome::Cancelled;
};

TEST_F(LocalRemoteConfigTest, FetchAnswersOnItsOwnThreadAndActivationLastsIntoTheNextRun) {
  publish(R"({"MenuAd": "true", "RateUs_LevelCounter": 4, "Nothing": null})");
  {
    LocalRemoteConfig s(active(), published());
    EXPECT_EQ(s.activeValue("MenuAd"), std::nullopt);
    EXPECT_NE(fetch(s), std::this_thread::get_id());
    EXPECT_EQ(outcome_, RemoteFetchOutcome::Completed);
    EXPECT_EQ(s.lastFetchStatus(), RemoteFetchStatus::Success);
    EXPECT_FALSE(s.lastFetchTime().empty());
    EXPECT_EQ(s.activeValue("MenuAd"), std::nullopt) << "fetched values are not active before activate()";
    EXPECT_TRUE(s.activate());
    EXPECT_FALSE(s.activate()) << "nothing new to activate";
  }
  LocalRemoteConfig next(active(), published());
  EXPECT_EQ(next.activeValue("MenuAd"), "true");
  EXPECT_EQ(next.activeValue("RateUs_LevelCounter"), "4");
  EXPECT_EQ(next.activeValue("Nothing"), "");
}

TEST_F(LocalRemoteConfigTest, AFreshCacheIsNotFetchedAgain) {
  publish(R"({"MenuAd": "1"})");
  LocalRemoteConfig s(active(), published());
  fetch(s);
  ASSERT_TRUE(s.activate());
  publish(R"({"MenuAd": "0"})");
  fetch(s, 3600);
  EXPECT_FALSE(s.activate()) << "the hour-old cache is still fresh: nothing was read";
  fetch(s, 0);
  ASSERT_TRUE(s.activate());
  EXPECT_EQ(s.activeValue("MenuAd"), "0");
}

TEST_F(LocalRemoteConfigTest, DamagedActiveValuesMeanNoneAreInForce) {
  for (const char* text : {"{broken", "[1, 2]", "\"text\""}) {
    std::ofstream(active(), std::ios::trunc) << text;
    LocalRemoteConfig s(active(), published());
    EXPECT_TRUE(s.activeValues().empty()) << text;
  }
}

}  // namespace
