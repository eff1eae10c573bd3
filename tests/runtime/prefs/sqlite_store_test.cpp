// The SQLite store itself: what survives a reopen, key names, rows edited from outside.
#include <ostream>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/prefs.h"
#include "platform/services.h"
#include "pref_test_files.h"
#include "runtime/prefs/sqlite_pref_backend.h"

namespace sw {
namespace {

using rt::SqlitePrefBackend;
using test::LogWatch;
using test::RawDb;
using test::TempFolder;
using Entries = std::vector<std::pair<std::string, PrefValue>>;

// file() gives the same path throughout a test, so a second store, or a raw connection, opens what
// the first one wrote.
class SqliteStore : public ::testing::Test {
 protected:
  std::string file() const { return (folder_.path() / "prefs.db").string(); }
  TempFolder folder_;
};

TEST_F(SqliteStore, ValuesSurviveAReopen) {
  // Listed in ascending key order, because the whole list is later compared with all(). The first
  // value is 101 digits long and must come back as text, not as a number.
  const Entries written = {
      {"LevelsStamp", PrefValue::ofString("91100" + std::string(96, '0'))},
      {"SelectedLevel", PrefValue::ofInt(6)},
      {"TotalCoins", PrefValue::ofInt(-500)},
      {"Volume", PrefValue::ofFloat(0.75f)},
  };
  {
    // The inner scope closes this store before the next one opens, so the values below can only
    // come from the file.
    SqlitePrefBackend store(file());
    EXPECT_TRUE(store.persistent());
    EXPECT_EQ(store.path(), file());
    for (const auto& [key, value] : written) store.set(key, value);
    // Written and removed before closing: the reopened store must not bring it back.
    store.set("Deleted", PrefValue::ofInt(1));
    store.remove("Deleted");
  }
  SqlitePrefBackend reopened(file());
  EXPECT_TRUE(reopened.movedAsidePath().empty());
  EXPECT_EQ(reopened.all(), written);  // sorted by key
  EXPECT_EQ(reopened.get("TotalCoins"), PrefValue::ofInt(-500));
  EXPECT_FALSE(reopened.get("Deleted").has_value());
}

TEST_F(SqliteStore, DeleteAllSurvivesAReopen) {
  {
    SqlitePrefBackend store(file());
    store.set("a", PrefValue::ofInt(1));
    store.set("b", PrefValue::ofString("x"));
    store.clear();
  }
  SqlitePrefBackend reopened(file());
  EXPECT_TRUE(reopened.all().empty());
}

TEST_F(SqliteStore, KeysAreDataNeverSql) {
  // The index of a key is also the value stored under it, so a mix-up shows which key was hit.
  // "a\0b" (6) and "a" (7) stand side by side because cutting the first at its NUL would make them
  // the same key.
  const std::vector<std::string> keys = {
      "",
      "it's \"quoted\"",
      "'); DROP TABLE prefs; --",
      "\" OR 1=1 --",
      "%_*?[]",
      "Schl\xC3\xBC" "ssel \xE8\xBB\x8A \xF0\x9F\x8F\x81",  // UTF-8
      std::string("a\0b", 3),
      "a",
      std::string(10000, 'k') + "end",
  };
  {
    SqlitePrefBackend store(file());
    // All keys are written before any is read. If two fell together, the later write would replace
    // the earlier one and the loop below would find the wrong number.
    for (std::size_t i = 0; i < keys.size(); ++i) store.set(keys[i], PrefValue::ofInt(static_cast<int>(i)));
    for (std::size_t i = 0; i < keys.size(); ++i) {
      EXPECT_EQ(store.get(keys[i]), PrefValue::ofInt(static_cast<int>(i))) << "key #" << i;
    }
    // Only the exact key matches: no pattern, prefix or truncation at a NUL.
    EXPECT_FALSE(store.get("%").has_value());
    // A prefix of the last key, which has "end" after its 10000 letters.
    EXPECT_FALSE(store.get(std::string(10000, 'k')).has_value());
    // Only the row with this text as its key may go; the table and the row "a" must survive.
    store.remove("'); DROP TABLE prefs; --");
    EXPECT_FALSE(store.get("'); DROP TABLE prefs; --").has_value());
    EXPECT_EQ(store.get("a"), PrefValue::ofInt(7));
  }
  SqlitePrefBackend reopened(file());
  // Nine keys were written and one was removed, which leaves eight.
  EXPECT_EQ(reopened.all().size(), keys.size() - 1);
  EXPECT_EQ(reopened.get(keys.back()), PrefValue::ofInt(static_cast<int>(keys.size() - 1)));
  EXPECT_EQ(reopened.get(std::string("a\0b", 3)), PrefValue::ofInt(6));
}

TEST_F(SqliteStore, ReadsSeeWhatAnotherConnectionWroteAtOnce) {
  SqlitePrefBackend store(file());
  store.set("TotalCoins", PrefValue::ofInt(100));
  // Read once before the outside edit, so that a value cached by the store would show up as a
  // stale 100 below.
  EXPECT_EQ(store.get("TotalCoins"), PrefValue::ofInt(100));
  RawDb tool(file());
  tool.exec("UPDATE prefs SET value = 2500 WHERE key = 'TotalCoins'");
  EXPECT_EQ(store.get("TotalCoins"), PrefValue::ofInt(2500));
}

// The type is placed inside quotes in the INSERT, while valueSql is pasted in as it stands. A text
// value therefore brings its own quotes, and NULL, 1.5 or a blob literal can be given too.
struct EditedRow {
  const char* name;
  const char* type;
  const char* valueSql;
};
// gtest finds this by argument-dependent lookup, so it must stay in the namespace of EditedRow.
// Without it, failures would print the struct's raw bytes, which are only pointers.
void PrintTo(const EditedRow& c, std::ostream* os) { *os << c.name; }


// SqliteStore already derives from Test, so only the parameter interface is added.
class EditedRows : public SqliteStore, public ::testing::WithParamInterface<EditedRow> {};

// Rows that do not hold what their type column says read as absent, with one warning per key.
TEST_P(EditedRows, ReadAsAbsentWithOneWarning) {
  const EditedRow& row = GetParam();
  SqlitePrefBackend store(file());
  store.set("good", PrefValue::ofInt(1));
  {
    // The scope closes the raw connection before the store reads the row.
    RawDb tool(file());
    tool.exec(std::string("INSERT INTO prefs(key, type, value) VALUES('bad', '") + row.type + "', " +
              row.valueSql + ")");
  }
  Services::setPrefs(&store);
  // Started after the store is open and the row is in, so only the reads below are counted.
  LogWatch log;
  EXPECT_FALSE(store.get("bad").has_value());
  EXPECT_EQ(Prefs::getInt("bad", 7), 7);
  EXPECT_EQ(Prefs::getFloat("bad", 7.5f), 7.5f);
  EXPECT_EQ(Prefs::getString("bad", "seven"), "seven");
  EXPECT_FALSE(Prefs::hasKey("bad"));
  EXPECT_EQ(store.all(), (Entries{{"good", PrefValue::ofInt(1)}}));
  // The bad row was met by get, by four Prefs calls and by all(), yet it is reported once.
  EXPECT_EQ(log.count(LogLevel::Warning, "'bad'"), 1u);

  // Writing the key again repairs it.
  Prefs::setInt("bad", 3);
  EXPECT_EQ(Prefs::getInt("bad", 7), 3);
  Services::setPrefs(nullptr);
}

// 1099511627776 is 2^40, beyond the 32-bit maximum of 2147483647, and 1e300 is beyond FLT_MAX,
// about 3.4e38. The lambda supplies the test name suffix, so the names may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Prefs, EditedRows,
    ::testing::Values(EditedRow{"IntHoldingText", "int", "'abc'"}, EditedRow{"IntHoldingReal", "int", "1.5"},
                      EditedRow{"IntBeyond32Bits", "int", "1099511627776"},
                      EditedRow{"IntHoldingNull", "int", "NULL"}, EditedRow{"FloatHoldingText", "float", "'x'"},
                      EditedRow{"FloatBeyondFloatRange", "float", "1e300"},
                      EditedRow{"StringHoldingInt", "string", "42"},
                      EditedRow{"StringHoldingBlob", "string", "x'00ff'"},
                      EditedRow{"UnknownType", "bool", "1"}),
    [](const ::testing::TestParamInfo<EditedRow>& info) { return std::string(info.param.name); });

TEST_F(SqliteStore, AFloatRowHoldingAWholeNumberReadsAsThatFloat) {
  SqlitePrefBackend store(file());
  {
    RawDb tool(file());
    // The value is an SQL integer under the type 'float'. Unlike the rows above it converts
    // without loss, so it counts as valid.
    tool.exec("INSERT INTO prefs(key, type, value) VALUES('f', 'float', 3)");
  }
  EXPECT_EQ(store.get("f"), PrefValue::ofFloat(3.0f));
}

}  // namespace
}  // namespace sw
