// The Prefs:: functions the game calls, over a real store in a temp folder.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/prefs.h"
#include "platform/services.h"
#include "pref_test_files.h"
#include "runtime/prefs/sqlite_pref_backend.h"

namespace sw {
namespace {

using test::LogWatch;
using test::TempFolder;

// Runs the Prefs:: functions over a SQLite store in a temporary folder and checks both ends: what
// the caller reads back and which rows the store holds afterwards. SetUp registers the fixture's
// store with Services and TearDown clears it, so each fixture test works on a database of its own.
// Several tests reach past the facade through store_, either to plant a value of the wrong type or
// to see the stored type. The last test leaves the fixture out and clears the registration itself,
// to show what the calls do with no store.
class PrefsFacade : public ::testing::Test {
 protected:
  void SetUp() override { Services::setPrefs(&store_); }
  // Runs before the fixture's members are destroyed, so Services never keeps a pointer to a dead
  // store.
  void TearDown() override { Services::setPrefs(nullptr); }

  // Must stay above store_: members are built in order, and the store's path needs the folder.
  // Destruction runs in reverse, so the database is closed before its folder is deleted.
  TempFolder folder_;
  rt::SqlitePrefBackend store_{(folder_.path() / "prefs.db").string()};
};

TEST_F(PrefsFacade, AbsentKeysGiveTheDefaultAndAreNotWritten) {
  EXPECT_EQ(Prefs::getInt("SelectedLevel", 1), 1);
  EXPECT_EQ(Prefs::getFloat("Volume", 0.5f), 0.5f);
  EXPECT_EQ(Prefs::getString("HomeOrGarage", "Home"), "Home");
  EXPECT_EQ(Prefs::getInt("TotalCoins"), 0);
  EXPECT_EQ(Prefs::getString("UnlockedCarsA"), "");
  EXPECT_FALSE(Prefs::hasKey("SelectedLevel"));
  // A default is only handed back. If a read stored it, hasKey would turn true and a later call
  // with another default would get the old one.
  EXPECT_TRUE(store_.all().empty());
}

TEST_F(PrefsFacade, IntsRoundTrip) {
  for (std::int32_t v : {0, 1, -1, 500, std::numeric_limits<std::int32_t>::min(),
                         std::numeric_limits<std::int32_t>::max()}) {
    Prefs::setInt("TotalCoins", v);
    // The default is none of the values written, so a lost write cannot pass for a good read.
    EXPECT_EQ(Prefs::getInt("TotalCoins", 12345), v);
  }
}

TEST_F(PrefsFacade, FloatsRoundTripBitForBit) {
  const float values[] = {0.0f, -0.0f, 1.5f, -3.25f, 0.1f, FLT_MAX, -FLT_MAX, FLT_MIN,
                          std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity()};
  for (float v : values) {
    Prefs::setFloat("f", v);
    float back = Prefs::getFloat("f", 42.0f);
    EXPECT_EQ(back, v);
    // -0.0f == 0.0f is true, so the comparison above would miss a lost sign.
    EXPECT_EQ(std::signbit(back), std::signbit(v)) << v;
  }
  // NaN is unequal to itself and cannot go through the loop. SQLite also turns a NaN bound as a
  // double into NULL, so getting NaN back rather than 42 shows that the value was kept and not
  // taken for a missing one.
  Prefs::setFloat("f", std::numeric_limits<float>::quiet_NaN());
  EXPECT_TRUE(std::isnan(Prefs::getFloat("f", 42.0f)));
  EXPECT_TRUE(Prefs::hasKey("f"));
}

TEST_F(PrefsFacade, StringsRoundTrip) {
  // The length 10 (3 + 1 + 6) keeps the bytes after the embedded NUL. The UTF-8 literal is split
  // before its "e" because a hex escape would swallow that letter as one more digit.
  const std::string values[] = {
      "",
      "Home",
      "9" + std::string(100, '0'),
      "Gr\xC3\xB6\xC3\x9F" "e \xE2\x9C\x93 \xF0\x9F\x9A\x97",  // UTF-8: umlauts, check mark, car
      std::string("nul\0inside", 10),
      "'); DROP TABLE prefs; --",
      std::string(1 << 20, 'x'),
  };
  for (const std::string& v : values) {
    Prefs::setString("s", v);
    // The default is not empty, so the stored "" can be told from an absent key.
    EXPECT_EQ(Prefs::getString("s", "default"), v);
  }
  // An empty view may carry a null pointer; it must still store an empty string, not NULL.
  Prefs::setString("empty", std::string_view{});
  EXPECT_TRUE(Prefs::hasKey("empty"));
  EXPECT_EQ(Prefs::getString("empty", "default"), "");
}

// A value of another type is damaged data of its key: told once with its value, then deleted,
// so the key reads as its default from then on and a first-run fill writes it again.
TEST_F(PrefsFacade, AValueOfAnotherTypeIsLoggedWithItsValueThenReset) {
  // `stored` goes in under one type and `read` picks the getter of another. `logged` is matched as
  // a substring of the warning, so it has to follow the message's wording exactly.
  struct Case {
    const char* key;
    PrefValue stored;
    PrefType read;
    const char* logged;
  };
  const Case cases[] = {
      {"TotalCoins", PrefValue::ofString("5000"), PrefType::Int, "'TotalCoins' holds the string \"5000\" where a int"},
      {"UnlockedCarsA", PrefValue::ofInt(11), PrefType::String, "'UnlockedCarsA' holds the int 11 where a string"},
      {"Volume", PrefValue::ofInt(3), PrefType::Float, "'Volume' holds the int 3 where a float"},
      {"Speed", PrefValue::ofFloat(2.5f), PrefType::Int, "'Speed' holds the float 2.5 where a int"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    ASSERT_TRUE(store_.set(c.key, c.stored));
    LogWatch log;
    // Taken after the planting write, so a higher count below can only come from the read that
    // resets the key.
    const std::uint64_t changes = Prefs::changeCount();
    switch (c.read) {
      case PrefType::Int: EXPECT_EQ(Prefs::getInt(c.key, -1), -1); break;
      case PrefType::Float: EXPECT_EQ(Prefs::getFloat(c.key, -1.0f), -1.0f); break;
      case PrefType::String: EXPECT_EQ(Prefs::getString(c.key, "d"), "d"); break;
    }
    EXPECT_EQ(log.count(LogLevel::Warning, c.logged), 1u);
    EXPECT_FALSE(store_.get(c.key)) << "the damaged row is gone";
    EXPECT_GT(Prefs::changeCount(), changes) << "readers that keep values read again";
    EXPECT_FALSE(Prefs::hasKey(c.key));
  }
  // Told once per key: the same damage written again is reset without a second line.
  ASSERT_TRUE(store_.set("TotalCoins", PrefValue::ofString("7")));
  LogWatch again;
  EXPECT_EQ(Prefs::getInt("TotalCoins", 0), 0);
  EXPECT_EQ(again.count(LogLevel::Warning, "TotalCoins"), 0u);
  EXPECT_FALSE(store_.get("TotalCoins"));
}

TEST_F(PrefsFacade, AWriteReplacesTheTypeAsWellAsTheValue) {
  Prefs::setInt("k", 5);
  Prefs::setFloat("k", 5.0f);  // equal as numbers, but now a float
  EXPECT_EQ(store_.get("k"), PrefValue::ofFloat(5.0f));
  EXPECT_EQ(Prefs::getFloat("k", -1.0f), 5.0f);
  Prefs::setString("k", "text");
  EXPECT_EQ(store_.get("k"), PrefValue::ofString("text"));
  EXPECT_EQ(Prefs::getString("k"), "text");
  Prefs::setInt("k", 7);
  // Writing the same value twice must leave the key as it was.
  Prefs::setInt("k", 7);
  EXPECT_EQ(Prefs::getInt("k"), 7);
  // All five writes went to one key, so a change of type replaces the row and adds none.
  EXPECT_EQ(store_.all().size(), 1u);
}

TEST_F(PrefsFacade, HasKeyDeleteKeyAndDeleteAll) {
  Prefs::setInt("Help", 1);
  Prefs::setString("BonusTakenB", "false");
  Prefs::setFloat("f", 1.0f);
  EXPECT_TRUE(Prefs::hasKey("Help"));
  EXPECT_TRUE(Prefs::hasKey("BonusTakenB"));

  Prefs::deleteKey("Help");
  EXPECT_FALSE(Prefs::hasKey("Help"));
  EXPECT_EQ(Prefs::getInt("Help", 9), 9);
  EXPECT_TRUE(Prefs::hasKey("BonusTakenB"));
  // Deleting an absent key is allowed and needs no hasKey check first.
  Prefs::deleteKey("never-written");

  Prefs::deleteAll();
  EXPECT_FALSE(Prefs::hasKey("BonusTakenB"));
  EXPECT_FALSE(Prefs::hasKey("f"));
  EXPECT_TRUE(store_.all().empty());

  // deleteAll empties the store but leaves it usable: the same key can be written again.
  Prefs::setInt("Help", 1);
  EXPECT_EQ(Prefs::getInt("Help"), 1);
}

TEST(PrefsWithoutBackend, ReadsGiveDefaultsAndWritesAreDroppedWithAnError) {
  TempFolder folder;
  // Open but not registered yet. Registering it at the end shows that the dropped writes were not
  // held back and delivered later.
  rt::SqlitePrefBackend store((folder.path() / "prefs.db").string());
  Services::setPrefs(nullptr);
  ASSERT_EQ(Services::prefs(), nullptr);
  LogWatch log;

  EXPECT_EQ(Prefs::getInt("TotalCoins", 3), 3);
  EXPECT_EQ(Prefs::getFloat("f", 0.25f), 0.25f);
  EXPECT_EQ(Prefs::getString("HomeOrGarage", "Home"), "Home");
  EXPECT_FALSE(Prefs::hasKey("TotalCoins"));
  Prefs::setInt("TotalCoins", 500);
  Prefs::setFloat("f", 1.0f);
  Prefs::setString("HomeOrGarage", "Garage");
  Prefs::deleteKey("TotalCoins");
  Prefs::deleteAll();
  // Three sets, deleteKey and deleteAll make five; the four reads above give their defaults
  // without this error.
  EXPECT_EQ(log.count(LogLevel::Error, "no preference store"), 5u);
  // Only setInt and deleteKey were given this key, so the error names the key it concerns.
  EXPECT_EQ(log.count(LogLevel::Error, "TotalCoins"), 2u);

  Services::setPrefs(&store);
  EXPECT_EQ(Services::prefs(), &store);
  EXPECT_FALSE(Prefs::hasKey("TotalCoins"));
  EXPECT_TRUE(store.all().empty());
  // The store is a local, so it is unregistered before it goes out of scope.
  Services::setPrefs(nullptr);
}

}  // namespace
}  // namespace sw
