// The boot path: invalid options are refused with a message naming the option (and nothing is
// created or installed); a valid engine installs its services and puts back what was there.
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>

#include <gtest/gtest.h>

#include "platform/app.h"
#include "platform/prefs.h"
#include "platform/services.h"
#include "runtime/boot/engine.h"
#include "runtime/core/app_services.h"
#include "runtime/core/world.h"
#include "support/runtime_fixture.h"

namespace sw::rt {
namespace {

struct BadOption {
  const char* name;
  // Gets options that are valid so far and breaks one of them. The temporary folder is there for
  // cases that need a file in the way.
  std::function<void(EngineOptions&, const std::string& tempDir)> spoil;
  const char* mentions;  // the option the message names
};

void PrintTo(const BadOption& c, std::ostream* os) { *os << c.name; }

class InvalidEngineOptions : public ::testing::TestWithParam<BadOption> {
 protected:
  // Clears what an earlier test may have installed, so a null prefs service below says something
  // about this boot.
  void SetUp() override { Services::reset(); }
  test::TempDir dir_;
};

TEST_P(InvalidEngineOptions, AreRefusedWithAMessageNamingTheOption) {
  const BadOption& c = GetParam();
  EngineOptions o;
  // A good profile folder comes first, so the option that spoil() breaks is the only one at fault.
  o.profileDir = dir_.file("profile");
  c.spoil(o, dir_.path());

  std::string error;
  auto engine = bootEngine(o, &error);
  EXPECT_EQ(engine, nullptr);
  EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
  EXPECT_EQ(Services::prefs(), nullptr) << "nothing is installed for a refused engine";
  // An empty profile folder put in front of "/prefs.db" would name a file at the root of the disk.
  EXPECT_FALSE(std::filesystem::exists("/prefs.db"));
}

// Each ordered comparison with NaN is false, so a check of the form "below 0 or above 1" lets it
// through. It needs cases of its own.
const float kNaN = std::numeric_limits<float>::quiet_NaN();
// Infinity passes a check for positive values, so only a test for finite numbers or an upper limit
// stops it.
const float kInf = std::numeric_limits<float>::infinity();

// The last argument turns each row's name into the test's name, so names must be unique and hold
// only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Boot, InvalidEngineOptions,
    ::testing::Values(
        BadOption{"EmptyProfile", [](EngineOptions& o, auto&) { o.profileDir.clear(); }, "EngineOptions.profileDir"},
        BadOption{"ProfileIsAFile",
                  [](EngineOptions& o, const std::string& d) {
                    o.profileDir = d + "/file";
                    // A plain file now stands where the profile folder should be.
                    std::ofstream(o.profileDir) << "x";
                  },
                  "EngineOptions.profileDir"},
        BadOption{"ProfileUnderAFile",
                  [](EngineOptions& o, const std::string& d) {
                    // Here the file stands in place of the parent, so the profile folder cannot be
                    // created under it.
                    std::ofstream(d + "/plain") << "x";
                    o.profileDir = d + "/plain/profile";
                  },
                  "EngineOptions.profileDir"},
        BadOption{"MissingContent", [](EngineOptions& o, const std::string& d) { o.contentDir = d + "/none"; },
                  "EngineOptions.contentDir"},
        BadOption{"EmptySceneName", [](EngineOptions& o, auto&) { o.buildList = {"LoadingScene", ""}; },
                  "EngineOptions.buildList[1]"},
        BadOption{"ZeroFrame", [](EngineOptions& o, auto&) { o.frameSeconds = 0; }, "EngineOptions.frameSeconds"},
        BadOption{"NegativeFrame", [](EngineOptions& o, auto&) { o.frameSeconds = -0.016f; },
                  "EngineOptions.frameSeconds"},
        BadOption{"NaNFrame", [](EngineOptions& o, auto&) { o.frameSeconds = kNaN; }, "EngineOptions.frameSeconds"},
        BadOption{"InfiniteFrame", [](EngineOptions& o, auto&) { o.frameSeconds = kInf; },
                  "EngineOptions.frameSeconds"},
        BadOption{"FrameOverASecond", [](EngineOptions& o, auto&) { o.frameSeconds = 2; },
                  "EngineOptions.frameSeconds"},
        BadOption{"AdFillOverOne", [](EngineOptions& o, auto&) { o.ads.fillRate = 1.5; }, "EngineOptions.ads.fillRate"},
        BadOption{"AdFillNaN", [](EngineOptions& o, auto&) { o.ads.fillRate = kNaN; }, "EngineOptions.ads.fillRate"},
        BadOption{"NegativeAdLoad", [](EngineOptions& o, auto&) { o.ads.loadSeconds = -1; },
                  "EngineOptions.ads.loadSeconds"},
        BadOption{"InfiniteAdPlay", [](EngineOptions& o, auto&) { o.ads.playSeconds = kInf; },
                  "EngineOptions.ads.playSeconds"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Boot, TwoInvalidOptionsAreBothNamed) {
  EngineOptions o;
  // profileDir is left empty, as it is by default, so together with the zero frame length two
  // options are wrong. Validation gathers both messages and does not stop at the first.
  o.frameSeconds = 0;
  std::string error;
  EXPECT_EQ(bootEngine(o, &error), nullptr);
  // The boot passes on the validator's text unchanged, so both can be checked as one string.
  EXPECT_EQ(validateEngineOptions(o), error);
  EXPECT_NE(error.find("EngineOptions.profileDir"), std::string::npos) << error;
  EXPECT_NE(error.find("EngineOptions.frameSeconds"), std::string::npos) << error;
}

TEST(Boot, AnEngineInstallsItsServicesAndPutsBackWhatWasThere) {
  // Declared before the engine and so destroyed after it: the engine must find this clock still
  // alive when it puts it back.
  ManualClock outer({2020, 2, 2, 2, 2, 2});
  Services::reset();
  // Only the clock is installed beforehand. After the engine is gone the clock must be this one
  // again, while prefs and analytics must be null again.
  Services::setClock(&outer);
  test::TempDir dir;
  EngineOptions o;
  o.profileDir = dir.file("new/profile");  // created
  // Differs from the default sixtieth of a second, so the time after one step shows which of the
  // two was used.
  o.frameSeconds = 0.02f;
  o.seed = 7;
  std::string error;
  {
    // The engine lives only in this block. Its destruction at the closing brace is what restores
    // the services checked after it.
    auto engine = bootEngine(o, &error);
    ASSERT_NE(engine, nullptr) << error;
    EXPECT_EQ(error, "");
    EXPECT_TRUE(std::filesystem::is_directory(o.profileDir));
    EXPECT_EQ(engine->options().contentDir, STUNTWAY_CONTENT_DIR) << "the default content folder";
    EXPECT_EQ(Services::clock(), &engine->clock());
    EXPECT_EQ(Services::device(), &engine->app());
    EXPECT_NE(Services::prefs(), nullptr);
    EXPECT_NE(Services::analytics(), nullptr);
    Prefs::setInt("k", 3);
    EXPECT_EQ(Prefs::getInt("k"), 3);
    engine->world().step();
    EXPECT_FLOAT_EQ(engine->world().time(), 0.02f) << "the frame length is the option's";
  }
  EXPECT_EQ(Services::clock(), &outer);
  EXPECT_EQ(Services::prefs(), nullptr);
  EXPECT_EQ(Services::analytics(), nullptr);
  // Drops the pointer to the local clock before the clock goes out of scope, so later tests do not
  // see it.
  Services::reset();
}

TEST(Boot, TheSeedFixesTheRandomStream) {
  // Each call boots an engine of its own on an empty profile and ends it on return, so the seed is
  // all that differs between two calls.
  auto draws = [](std::uint64_t seed) {
    test::TempDir dir;
    EngineOptions o;
    o.profileDir = dir.path();
    o.seed = seed;
    auto engine = bootEngine(o);
    std::vector<int> d;
    // The wide range makes it very unlikely that two different streams agree on five draws in a
    // row.
    for (int i = 0; i < 5; ++i) d.push_back(App::randomRange(0, 1 << 30));
    return d;
  };
  EXPECT_EQ(draws(3), draws(3));
  EXPECT_NE(draws(3), draws(4));
}

// Unlike bootEngine, which returns null, the World's constructor has no way to refuse: it logs an
// error and falls back to a sixtieth of a second.
TEST(Boot, AWorldWithAnInvalidFrameLengthUsesTheDefaultAndSaysSo) {
  std::size_t from = logRecordCount();
  WorldConfig c;
  c.frameSeconds = 0;
  EXPECT_NE(validateWorldConfig(c).find("WorldConfig.frameSeconds"), std::string::npos);
  World w(c);
  EXPECT_FLOAT_EQ(w.config().frameSeconds, 1.0f / 60.0f);
  w.runSeconds(1.0f);  // counted in frames: divides by the frame length
  // One second divided by the default frame length is 60 frames; the configured 0 would have been
  // the divisor otherwise.
  EXPECT_EQ(w.frameCount(), 60);
  EXPECT_TRUE(test::logged(LogLevel::Error, "WorldConfig.frameSeconds", from));
}

}  // namespace
}  // namespace sw::rt
