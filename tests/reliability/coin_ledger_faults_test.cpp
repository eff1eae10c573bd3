// The coin ledger on a full disk or a failing device: a balance and its entry are saved together
// or neither is, and a run that goes on in memory still reads its entries.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include "platform/coin_ledger.h"
#include "reliability/fault_vfs.h"
#include "runtime/prefs/sqlite_pref_backend.h"
#include "support/runtime_fixture.h"

namespace sw {
namespace {

using rt::SqlitePrefBackend;
using test::FaultKind;
using test::FaultOp;
using test::FaultVfs;

rt::SqlitePrefOptions throughFaults() {
  rt::SqlitePrefOptions o;
  o.vfs = FaultVfs::kName;
  o.checkpointInterval = std::chrono::milliseconds(0);
  // 2^30 pages is far more than these few payouts write, so the page count alone starts no
  // checkpoint among the counted writes.
  o.checkpointAfterPages = 1 << 30;
  return o;
}

// Entries differ only in the balance after them; the store numbers them itself, which is why the
// second one is expected to have id 2.
CoinEntry payout(std::int64_t after) { return {0, 1, "2026-12-24 09:00:00", 100, after, "level", "level 1", "o"}; }

// Both changes go into one batch, so the result is that of the single commit covering them.
bool payLevel(SqlitePrefBackend& store, int balance) {
  store.beginBatch();
  store.set("TotalCoins", PrefValue::ofInt(balance));
  store.appendCoinEntry(payout(balance));
  return store.commitBatch();
}

// A payout without faults is counted first, then repeated from a fresh store once per write, with
// that write failing.
TEST(CoinLedgerFaults, ABalanceAndItsEntryFailingAtAnyWriteKeepNeitherOnDisk) {
  test::TempDir dir;
  const std::string path = dir.file("prefs.db");
  FaultVfs vfs;
  auto seed = [&] {
    std::filesystem::remove_all(dir.path());
    std::filesystem::create_directories(dir.path());
    SqlitePrefBackend store(path, throughFaults());
    ASSERT_TRUE(payLevel(store, 100));
  };
  seed();
  int writes = 0;
  {
    SqlitePrefBackend store(path, throughFaults());
    // Reset after the store is open and read before it closes, so only the payout's own writes are
    // counted.
    vfs.resetCounts();
    ASSERT_TRUE(payLevel(store, 200));
    writes = vfs.count(FaultOp::Write);
  }
  ASSERT_GT(writes, 0);
  for (int n = 1; n <= writes; ++n) {
    SCOPED_TRACE("failing write " + std::to_string(n) + " of " + std::to_string(writes));
    seed();
    {
      SqlitePrefBackend store(path, throughFaults());
      // Arming restarts the count, so n = 1 is the payout's first write, not one made while
      // opening.
      vfs.arm(FaultOp::Write, n, FaultKind::NoSpace);
      EXPECT_FALSE(payLevel(store, 200));
      // From here the disk works again, so the append refused below is the store's own doing after
      // the failed commit.
      vfs.disarm();
      EXPECT_EQ(store.get("TotalCoins"), PrefValue::ofInt(200)) << "in memory the payout happened";
      ASSERT_EQ(store.coinEntries(0).size(), 2u) << "with its entry";
      EXPECT_EQ(store.lastCoinEntry()->balanceAfter, 200);
      EXPECT_EQ(store.lastCoinEntry()->id, 2);
      EXPECT_FALSE(store.appendCoinEntry(payout(300))) << "nothing more reaches the file";
      EXPECT_EQ(store.coinEntries(1).size(), 2u);
    }
    // Opened without the fault VFS once the failing store has closed, so this reads what the file
    // really holds.
    SqlitePrefBackend reopened(path);
    EXPECT_EQ(reopened.get("TotalCoins"), PrefValue::ofInt(100));
    ASSERT_EQ(reopened.coinEntries(0).size(), 1u);
    EXPECT_EQ(reopened.coinEntries(0)[0].balanceAfter, 100);
  }
}

}  // namespace
}  // namespace sw
