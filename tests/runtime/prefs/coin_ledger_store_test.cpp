// The coin ledger in the store's file: entries beside the values, saved with their batch, read
// back in order, emptied with the values, added to a store made before it existed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/coin_ledger.h"
#include "platform/services.h"
#include "pref_test_files.h"
#include "runtime/prefs/sqlite_pref_backend.h"

namespace sw {
namespace {

using rt::SqlitePrefBackend;
using test::RawDb;
using test::TempFolder;

// The id stays 0 because the store assigns it. Time, date and place are fixed, so a test can build
// the same entry again and compare it whole once it has filled in the id.
CoinEntry entry(std::int64_t amount, std::int64_t after, std::string cause, std::string offer = {}) {
  return {0, 12.5, "2026-12-24 09:00:00", amount, after, std::move(cause), "level 3", std::move(offer)};
}

// Each test gets a folder of its own, and `file()` gives the same path at every call, so a second
// backend in a test opens what the first one left.
class LedgerStore : public ::testing::Test {
 protected:
  std::string file() const { return (folder_.path() / "prefs.db").string(); }
  TempFolder folder_;
};

TEST_F(LedgerStore, EntriesSurviveAReopenInOrderWithEveryField) {
  {
    // The inner scope closes this store before the file is opened again, so what is read below
    // comes from disk.
    SqlitePrefBackend store(file());
    store.beginBatch();
    store.set("TotalCoins", PrefValue::ofInt(500));
    EXPECT_TRUE(store.appendCoinEntry(entry(500, 500, "level", "run 1: level 3 completion 1")));
    EXPECT_TRUE(store.commitBatch());
    // Appended after the commit, outside any batch, so it has to reach the file without a
    // `commitBatch()`.
    EXPECT_TRUE(store.appendCoinEntry(entry(-200, 300, "purchase")));
  }
  SqlitePrefBackend reopened(file());
  const std::vector<CoinEntry> entries = reopened.coinEntries(0);
  ASSERT_EQ(entries.size(), 2u);
  CoinEntry first = entry(500, 500, "level", "run 1: level 3 completion 1");
  first.id = 1;
  EXPECT_EQ(entries[0], first);
  EXPECT_EQ(entries[1].id, 2);
  EXPECT_EQ(entries[1].amount, -200);
  // The id given is excluded: of ids 1 and 2, `coinEntries(1)` returns only 2, and 0 returns both.
  EXPECT_EQ(reopened.coinEntries(1).size(), 1u) << "only those after the id given";
  ASSERT_TRUE(reopened.lastCoinEntry());
  EXPECT_EQ(reopened.lastCoinEntry()->balanceAfter, 300);
  EXPECT_EQ(reopened.all().size(), 1u) << "the ledger is no stored value";
}

TEST_F(LedgerStore, AnEntryOfABatchThatNeverCommitsIsNotInTheFile) {
  {
    SqlitePrefBackend store(file());
    // Outside the batch, so it is saved at once. This is the one row counted at the end.
    store.appendCoinEntry(entry(100, 100, "welcome bonus"));
    store.beginBatch();
    store.set("TotalCoins", PrefValue::ofInt(300));
    store.appendCoinEntry(entry(200, 300, "level"));
    // The process ends inside the batch: SQLite rolls the open transaction back at close.
  }
  // Counts the rows in the file itself, without the backend. The value is gone along with the
  // second entry, so neither half of a batch is kept alone.
  RawDb db(folder_.path() / "prefs.db");
  EXPECT_EQ(db.text("SELECT count(*) FROM coin_ledger"), "1");
  EXPECT_EQ(db.text("SELECT count(*) FROM prefs"), "0");
}

TEST_F(LedgerStore, ClearingTheStoreEmptiesTheLedgerToo) {
  SqlitePrefBackend store(file());
  store.set("TotalCoins", PrefValue::ofInt(100));
  store.appendCoinEntry(entry(100, 100, "welcome bonus", "welcome bonus"));
  EXPECT_TRUE(store.clear());
  EXPECT_TRUE(store.coinEntries(0).empty());
  EXPECT_FALSE(store.lastCoinEntry());
  store.appendCoinEntry(entry(100, 100, "welcome bonus", "welcome bonus"));
  // An id counter that outlived `clear()` would give 2 here.
  EXPECT_EQ(store.coinEntries(0).at(0).id, 1) << "a fresh install's ledger starts again";
}

TEST_F(LedgerStore, AStoreMadeBeforeTheLedgerGetsItAndKeepsItsValues) {
  {
    RawDb db(folder_.path() / "prefs.db");
    // Only the values table, with `user_version` 1 and no `coin_ledger`: the open has to add that
    // table and leave the row of 2500 alone.
    db.exec("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID;"
            "INSERT INTO prefs VALUES('TotalCoins', 'int', 2500);"
            "PRAGMA application_id = 1398231110; PRAGMA user_version = 1;");
  }
  SqlitePrefBackend store(file());
  EXPECT_TRUE(store.persistent());
  EXPECT_TRUE(store.movedAsidePath().empty()) << "an older store is no damaged one";
  EXPECT_EQ(store.get("TotalCoins"), PrefValue::ofInt(2500));
  EXPECT_TRUE(store.coinEntries(0).empty());
  EXPECT_TRUE(store.appendCoinEntry(entry(100, 2600, "level")));
  EXPECT_EQ(store.coinEntries(0).size(), 1u);
}

TEST_F(LedgerStore, TheLocatorReachesTheInstalledStoresLedgerAndDropsWithoutOne) {
  SqlitePrefBackend store(file());
  Services::setPrefs(&store);
  EXPECT_TRUE(CoinLedger::append(entry(100, 100, "level")));
  EXPECT_EQ(CoinLedger::entries().size(), 1u);
  EXPECT_EQ(CoinLedger::last()->balanceAfter, 100);
  // From here no store is installed, though `store` itself is still open and can be asked directly
  // at the end.
  Services::reset();
  test::LogWatch log;
  EXPECT_FALSE(CoinLedger::append(entry(100, 200, "level")));
  EXPECT_EQ(log.count(LogLevel::Error, "ledger entry of +100 (level) is dropped"), 1u);
  EXPECT_TRUE(CoinLedger::entries().empty());
  EXPECT_FALSE(CoinLedger::last());
  // Still the one entry from before the reset: the dropped one did not reach the store.
  EXPECT_EQ(store.coinEntries(0).size(), 1u);
}

}  // namespace
}  // namespace sw
