// Synced commits and failing syncs: a milestone reaches the disk before it is reported, and a
// sync that fails (the milestone's own or a background checkpoint's) is a write that failed.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "reliability/fault_vfs.h"
#include "runtime/prefs/sqlite_pref_backend.h"
#include "support/runtime_fixture.h"

namespace sw {
namespace {

using rt::SqlitePrefBackend;
using rt::SqlitePrefOptions;
using test::FaultKind;
using test::FaultOp;
using test::FaultVfs;
using Values = std::vector<std::pair<std::string, PrefValue>>;

SqlitePrefOptions throughFaults(std::chrono::milliseconds interval = std::chrono::milliseconds(0)) {
  SqlitePrefOptions o;
  o.vfs = FaultVfs::kName;
  o.checkpointInterval = interval;
  o.checkpointAfterPages = 1 << 30;
  return o;
}

Values onDisk(const std::string& path) {
  SqlitePrefBackend store(path);
  EXPECT_TRUE(store.persistent()) << store.openFailure();
  return store.all();
}

// A level's payout as the game saves it.
bool payLevel(SqlitePrefBackend& store, PrefDurability durability, int coins) {
  store.beginBatch(durability);
  store.set("TotalCoins", PrefValue::ofInt(coins));
  store.set("UnlockedLevels", PrefValue::ofInt(2));
  return store.commitBatch();
}

class StoreSync : public ::testing::Test {
 protected:
  test::TempDir dir_;
  std::string path_ = dir_.file("prefs.db");
  FaultVfs vfs_;
};

TEST_F(StoreSync, OnlyASyncedBatchSyncsAndANestedRequestSyncsTheOutermostCommit) {
  SqlitePrefBackend store(path_, throughFaults());
  ASSERT_TRUE(store.set("Help", PrefValue::ofInt(1)));
  vfs_.resetCounts();
  ASSERT_TRUE(payLevel(store, PrefDurability::Committed, 100));
  ASSERT_TRUE(store.set("introdone", PrefValue::ofInt(1)));
  EXPECT_EQ(vfs_.count(FaultOp::Sync), 0) << "lazy writes cost no sync";
  EXPECT_EQ(store.syncedCommits(), 0u);

  ASSERT_TRUE(payLevel(store, PrefDurability::Synced, 200));
  EXPECT_EQ(vfs_.count(FaultOp::Sync), 1);
  EXPECT_EQ(store.syncedCommits(), 1u);

  // An inner batch that asks for a sync makes the outer commit synced, once, at its end.
  vfs_.resetCounts();
  store.beginBatch(PrefDurability::Committed);
  ASSERT_TRUE(payLevel(store, PrefDurability::Synced, 300));
  EXPECT_EQ(vfs_.count(FaultOp::Sync), 0) << "nothing syncs before the outermost commit";
  ASSERT_TRUE(store.commitBatch());
  EXPECT_EQ(vfs_.count(FaultOp::Sync), 1);
  // The request ends with its batch: the next lazy batch does not sync.
  ASSERT_TRUE(payLevel(store, PrefDurability::Committed, 400));
  EXPECT_EQ(vfs_.count(FaultOp::Sync), 1);
}

TEST_F(StoreSync, AMilestoneWhoseSyncFailsIsNotSavedAndTheRunGoesOnInMemory) {
  for (FaultKind kind : {FaultKind::IoError, FaultKind::NoSpace}) {
    SCOPED_TRACE(kind == FaultKind::IoError ? "EIO" : "ENOSPC");
    std::filesystem::remove_all(dir_.path());
    std::filesystem::create_directories(dir_.path());
    {
      SqlitePrefBackend store(path_, throughFaults());
      ASSERT_TRUE(payLevel(store, PrefDurability::Synced, 100));
      vfs_.arm(FaultOp::Sync, 1, kind);
      EXPECT_FALSE(payLevel(store, PrefDurability::Synced, 500)) << "a failed sync is a failed write";
      vfs_.disarm();
      ASSERT_TRUE(vfs_.fired());
      EXPECT_NE(store.writeFailure().find("syncing a batch of 2 writes"), std::string::npos) << store.writeFailure();
      EXPECT_EQ(store.get("TotalCoins"), PrefValue::ofInt(500)) << "the game goes on with the payout";
      // Nothing more goes to the file, as after any failed write.
      EXPECT_FALSE(store.set("Help", PrefValue::ofInt(1)));
      EXPECT_EQ(store.get("Help"), PrefValue::ofInt(1));
      EXPECT_EQ(store.syncedCommits(), 1u);
    }
    // The commit itself was written before its sync failed; on a device that works again it
    // may or may not be there, but nothing written after the failure is.
    const Values after = onDisk(path_);
    for (const auto& [key, value] : after) EXPECT_NE(key, "Help");
  }
}

TEST_F(StoreSync, AFailedBackgroundCheckpointIsReportedAtTheNextWrite) {
  SqlitePrefBackend store(path_, throughFaults());
  ASSERT_TRUE(store.set("TotalCoins", PrefValue::ofInt(100)));
  // A checkpoint syncs the log before it copies it back: that sync fails.
  vfs_.arm(FaultOp::Sync, 1, FaultKind::IoError);
  ASSERT_TRUE(store.checkpointNow());
  vfs_.disarm();
  ASSERT_TRUE(vfs_.fired());
  EXPECT_NE(store.writeFailure().find("a background checkpoint failed"), std::string::npos) << store.writeFailure();
  EXPECT_FALSE(store.set("TotalCoins", PrefValue::ofInt(400))) << "the store writes no more";
  EXPECT_EQ(store.get("TotalCoins"), PrefValue::ofInt(400));
  EXPECT_TRUE(test::logged(LogLevel::Error, "progress could not be saved"));
}

}  // namespace
}  // namespace sw
