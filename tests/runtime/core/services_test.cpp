// The service locator and the application facade over it: what is installed is what the game
// reaches, and with nothing installed every call still answers.
#include <gtest/gtest.h>

#include "platform/app.h"
#include "platform/prefs.h"
#include "platform/services.h"
#include "runtime/core/app_services.h"
#include "runtime/core/log_capture.h"

namespace sw {
namespace {

// The installed set is static and shared by the whole test program. It is emptied before a test,
// so nothing carries over from an earlier one, and again after it, because the tests install
// pointers to their own locals, which are gone once the test body returns.
class ServiceLocator : public ::testing::Test {
 protected:
  void SetUp() override { Services::reset(); }
  void TearDown() override { Services::reset(); }
};

TEST_F(ServiceLocator, InstallReplacesEverySlotAndResetEmptiesThem) {
  rt::ManualClock clock;
  rt::SeededRandom random(5);
  rt::AppServicesImpl device;
  ServiceSet set;
  set.clock = &clock;
  set.random = &random;
  set.device = &device;
  Services::install(set);
  EXPECT_EQ(Services::clock(), &clock);
  EXPECT_EQ(Services::random(), &random);
  EXPECT_EQ(Services::device(), &device);
  // The set never named prefs, and a slot left out of a ServiceSet is null.
  EXPECT_EQ(Services::prefs(), nullptr);

  // A second install is the whole set: a slot it leaves null is emptied.
  Services::install({.clock = &clock});
  EXPECT_EQ(Services::device(), nullptr);
  EXPECT_EQ(Services::installed().clock, &clock);

  Services::reset();
  ServiceSet empty = Services::installed();
  EXPECT_EQ(empty.clock, nullptr);
  EXPECT_EQ(empty.random, nullptr);
  EXPECT_EQ(empty.analytics, nullptr);
  EXPECT_EQ(empty.ads, nullptr);
  EXPECT_EQ(empty.remoteConfig, nullptr);
  EXPECT_EQ(empty.gameServices, nullptr);
}

TEST_F(ServiceLocator, TheAppFacadeUsesTheInstalledClockRandomAndDevice) {
  // The 60 is the offset from UTC in minutes: 10:00 local time is 09:00 in utcNow below.
  rt::ManualClock clock({2026, 12, 23, 10, 0, 0}, 60);
  // Both streams have seed 42. The second stays undrawn until it is installed, so its first draw
  // can be compared with the first draw of the other.
  rt::SeededRandom random(42), replay(42);
  rt::AppSettings settings;
  settings.identifier = "com.example.test";
  rt::AppServicesImpl device(settings);
  Services::install({.clock = &clock, .random = &random, .device = &device});

  EXPECT_EQ(App::now(), (DateTime{2026, 12, 23, 10, 0, 0}));
  EXPECT_EQ(App::utcNow(), (DateTime{2026, 12, 23, 9, 0, 0}));
  clock.advanceHours(24);
  EXPECT_EQ(App::now().day, 24);

  // The draws come from the installed stream: the same seed gives the same draws.
  int first = App::randomRange(0, 1000000);
  // Swaps this one slot, where install would replace the whole set; the device installed above
  // still answers the calls below.
  Services::setRandom(&replay);
  EXPECT_EQ(App::randomRange(0, 1000000), first);

  App::openURL("https://example.com/a");
  EXPECT_EQ(device.openedUrls(), (std::vector<std::string>{"https://example.com/a"}));
  device.setNetworkReachable(false);
  EXPECT_FALSE(App::isNetworkReachable());
  EXPECT_EQ(App::identifier(), "com.example.test");
}

TEST_F(ServiceLocator, WithNothingInstalledEveryCallAnswersWithItsDefault) {
  // Marks the end of the log so far, so that the search below sees just the records of this test.
  std::size_t from = rt::logRecordCount();
  EXPECT_GE(App::now().year, 2024) << "the machine's clock";
  int r = App::randomRange(3, 7);
  EXPECT_GE(r, 3);
  // The upper bound is exclusive: the possible draws are 3, 4, 5 and 6.
  EXPECT_LT(r, 7);
  EXPECT_TRUE(App::isNetworkReachable());
  EXPECT_EQ(App::identifier(), "com.stuntway.game");
  EXPECT_EQ(App::deviceUniqueIdentifier(), "stuntway-desktop-0001");
  App::openURL("https://example.com/b");
  // Without a prefs service a read gives back the caller's fallback, and the write that follows is
  // dropped with an error record that names the key.
  EXPECT_EQ(Prefs::getInt("TotalCoins", 9), 9);
  Prefs::setInt("TotalCoins", 1);
  bool urlLogged = false, writeLogged = false;
  // The flags gather over all the records, so neither the order of the two messages nor other
  // records between them matter.
  for (auto& rec : rt::logRecordsSince(from)) {
    urlLogged |= rec.message.find("https://example.com/b") != std::string::npos;
    writeLogged |= rec.level == LogLevel::Error && rec.message.find("TotalCoins") != std::string::npos;
  }
  EXPECT_TRUE(urlLogged);
  EXPECT_TRUE(writeLogged);
}

}  // namespace
}  // namespace sw
