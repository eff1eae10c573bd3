// Stored values outside their key's range (an edited or damaged store): each reads as its repair,
// warns once per key, and the store keeps what it holds. Also the key table's own consistency.
#include <algorithm>
#include <functional>
#include <limits>
#include <ostream>
#include <set>
#include <gtest/gtest.h>

#include "platform/prefs.h"
#include "platform/services.h"
#include "state/pref_keys.h"
#include "state/static_variables.h"
#include "support/game_fixture.h"

namespace {

using S = StaticVariables;
// Checks how stored values that break their key's rules are read. Each row of kCases is written
// straight into the store, read twice through the facade or the key itself, and compared with the
// expected repair, the number of warnings and the untouched entry; a restart then repeats the
// read. A separate test walks prefKeyRegister() without a profile and checks that the declarations
// agree with themselves and with the facade's key names.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// The reader returns text, so integer and string keys fit in one table and one comparison.
struct Tampered {
  const char* key;
  sw::PrefValue stored;
  std::function<std::string()> read;  // what the game reads
  std::string readAs;
  const char* warning;  // null: in range, nothing logged
};
void PrintTo(const Tampered& c, std::ostream* os) {
  *os << c.key << " = " << (c.stored.type == sw::PrefType::String ? c.stored.s : std::to_string(c.stored.i));
}

// The parameter type picks the getter: the facade uses the same name for getter and setter, and
// only the getter takes no argument and returns int.
std::function<std::string()> facade(int (*get)()) {
  return [get] { return std::to_string(get()); };
}
// Reads a key directly instead of through the facade. The key is captured by reference and must
// outlive the returned function.
std::function<std::string()> key(const IntPref& k) {
  return [&k] { return std::to_string(k.get()); };
}

// Two kinds of repair appear here. Some keys go to the nearest bound: UnlockedLevels -5 reads as 1
// and 1000000 as 100. Others go to a fixed value: TotalLevels 0 reads as 100 though 1 is nearer,
// and Vehcicle 11 reads as 0 though 10 is nearer. Rows that sit on a bound, such as 100 or 10,
// must pass without a warning.
const Tampered kCases[] = {
    {"UnlockedLevels", sw::PrefValue::ofInt(-5), facade(&S::_iUnlockedLevels), "1",
     "stored UnlockedLevels -5 is outside 1..100; read as 1"},
    {"UnlockedLevels", sw::PrefValue::ofInt(kMin), facade(&S::_iUnlockedLevels), "1",
     "stored UnlockedLevels -2147483648 is outside 1..100; read as 1"},
    {"UnlockedLevels", sw::PrefValue::ofInt(1'000'000), facade(&S::_iUnlockedLevels), "100",
     "stored UnlockedLevels 1000000 is outside 1..100; read as 100"},
    {"UnlockedLevels", sw::PrefValue::ofInt(100), facade(&S::_iUnlockedLevels), "100", nullptr},
    {"TotalCoins", sw::PrefValue::ofInt(-1'000'000), facade(&S::_iTotalCoins), "0",
     "stored TotalCoins -1000000 is outside 0..2147483647; read as 0"},
    {"TotalCoins", sw::PrefValue::ofInt(kMax), facade(&S::_iTotalCoins), "2147483647", nullptr},
    {"TotalLevels", sw::PrefValue::ofInt(0), facade(&S::_iTotalLevels), "100",
     "stored TotalLevels 0 is outside 1..100; read as 100"},
    {"SelectedLevel", sw::PrefValue::ofInt(101), facade(&S::_iSelectedLevel), "100",
     "stored SelectedLevel 101 is outside 1..100; read as 100"},
    {"SelectedLevel", sw::PrefValue::ofInt(0), facade(&S::_iSelectedLevel), "1",
     "stored SelectedLevel 0 is outside 1..100; read as 1"},
    {"Vehcicle", sw::PrefValue::ofInt(11), facade(&S::_iSelectedVechicle), "0",
     "stored Vehcicle 11 is outside 0..10; read as 0"},
    {"Vehcicle", sw::PrefValue::ofInt(-1), facade(&S::_iSelectedVechicle), "0",
     "stored Vehcicle -1 is outside 0..10; read as 0"},
    {"Vehcicle", sw::PrefValue::ofInt(10), facade(&S::_iSelectedVechicle), "10", nullptr},
    {"Help", sw::PrefValue::ofInt(7), facade(&S::_iHelp), "1", "stored Help 7 is outside 0..1; read as 1"},
    {"DayNumberG", sw::PrefValue::ofInt(9), key(Keys::DayNumber), "8", "stored DayNumberG 9 is outside 0..8; read as 8"},
    {"HomeOrGarage", sw::PrefValue::ofString("Neither"), [] { return S::_iHomeOrGarage(); }, "Home",
     "stored HomeOrGarage \"Neither\" is not a valid value; read as \"Home\""},
    {"HomeOrGarage", sw::PrefValue::ofString("Garage"), [] { return S::_iHomeOrGarage(); }, "Garage", nullptr},
};

// Counts the warnings for one key from a log position onward. The space after the key keeps a
// longer key with the same beginning from being counted.
std::size_t warningsAbout(const std::string& key, std::size_t from) {
  auto records = sw::rt::logRecordsSince(from);
  return static_cast<std::size_t>(std::count_if(records.begin(), records.end(), [&](const sw::rt::LogRecord& r) {
    return r.level == sw::LogLevel::Warning && r.message.starts_with("stored " + key + " ");
  }));
}

class TamperedValue : public sw::test::EngineTest, public ::testing::WithParamInterface<Tampered> {};

TEST_P(TamperedValue, ReadsAsItsRepairWarnsOnceAndKeepsTheStore) {
  const Tampered& c = GetParam();
  // Writing through the service bypasses the key's own range, which puts the bad value in the
  // store as it stands.
  sw::Services::prefs()->set(c.key, c.stored);
  // The log position is taken before the first read, since that read is the one expected to warn.
  const std::size_t from = sw::rt::logRecordCount();
  EXPECT_EQ(c.read(), c.readAs);
  // With a single read, one warning per key and one per read would look the same.
  EXPECT_EQ(c.read(), c.readAs) << "every read gives the same value";
  EXPECT_EQ(warningsAbout(c.key, from), c.warning ? 1u : 0u) << "one warning per key, not one per read";
  if (c.warning) {
    EXPECT_TRUE(sw::test::logged(sw::LogLevel::Warning, c.warning, from));
  }
  EXPECT_EQ(sw::Services::prefs()->get(c.key), c.stored) << "reading never rewrites the store";

  start();  // a new process warns again
  // A fresh position leaves out the first process's warning, so the count below belongs to the
  // restarted one.
  const std::size_t restarted = sw::rt::logRecordCount();
  EXPECT_EQ(c.read(), c.readAs);
  EXPECT_EQ(warningsAbout(c.key, restarted), c.warning ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, TamperedValue, ::testing::ValuesIn(kCases));

TEST(PrefKeyTable, EveryKeyOnceAndEveryDefaultInsideItsOwnRange) {
  std::set<std::string> seen;
  for (const PrefKeyInfo& k : prefKeyRegister()) {
    EXPECT_TRUE(seen.insert(k.key).second) << k.key << " declared twice";
    EXPECT_NE(std::string(k.meaning), "") << k.key;
    // Each pointer must be set exactly when the type says so. These are ASSERTs because the
    // branches below dereference the pointers.
    ASSERT_EQ(k.asInt != nullptr, k.type == sw::PrefType::Int) << k.key;
    ASSERT_EQ(k.asString != nullptr, k.type == sw::PrefType::String) << k.key;
    if (const IntPref* i = k.asInt) {
      EXPECT_STREQ(i->key, k.key);
      EXPECT_LE(i->min, i->max) << k.key;
      // inRange() hands back a value that is already in range, so a default that comes back
      // changed lies outside its own range.
      EXPECT_EQ(i->inRange(i->fallback), i->fallback) << k.key << ": its default is out of its range";
      // A key repaired to a fixed value needs that value in range too. A nearest bound needs no
      // such check once min <= max holds.
      if (!i->outOfRange.nearest) {
        EXPECT_EQ(i->inRange(i->outOfRange.value), i->outOfRange.value) << k.key;
      }
    } else {
      EXPECT_STREQ(k.asString->key, k.key);
      // A string key may have no validity check, in which case any text is accepted as its
      // default.
      if (k.asString->valid) {
        EXPECT_TRUE(k.asString->valid(k.asString->fallback)) << k.key << ": invalid default";
      }
    }
  }
  // The facade's key fields are the table's literals (they are the stored format).
  for (const std::string* field : {&S::_sSelectedLevel, &S::_sTotalCoins, &S::_sSelectedVechicle, &S::_sHomeOrGarage,
                                   &S::_sTotalLevels, &S::_sUnlockedLevels, &S::_sHelp, &S::_savepointHelp,
                                   &MyGamePrefs::UnlockedCars})
    EXPECT_TRUE(seen.count(*field)) << *field;
}

}  // namespace
