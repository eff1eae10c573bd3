// The store on a full disk or a failing device: a write that did not commit is reported, the
// file keeps its last whole state, the run goes on in memory, and a batch is all or nothing.
#include <gtest/gtest.h>

#include <ostream>
#include <sqlite3.h>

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

// No background checkpoint runs during a test: every write the VFS sees is the test's own.
SqlitePrefOptions throughFaults() {
  SqlitePrefOptions o;
  o.vfs = FaultVfs::kName;
  o.checkpointInterval = std::chrono::milliseconds(0);
  o.checkpointAfterPages = 1 << 30;
  return o;
}

// What the file holds, read by a store of its own after the faulty one is gone.
std::vector<std::pair<std::string, PrefValue>> onDisk(const std::string& path) {
  SqlitePrefBackend store(path);
  EXPECT_TRUE(store.persistent()) << store.openFailure();
  return store.all();
}

struct Fault {
  FaultKind kind;
  const char* reason;  // what writeFailure() says
};
void PrintTo(const Fault& f, std::ostream* os) { *os << f.reason; }

class StoreFaults : public ::testing::TestWithParam<Fault> {
 protected:
  test::TempDir dir_;
  std::string path_ = dir_.file("prefs.db");
  FaultVfs vfs_;
};

TEST_P(StoreFaults, AFailedWriteIsReportedKeptInMemoryAndLeavesTheFileAsItWas) {
  {
    SqlitePrefBackend store(path_, throughFaults());
    ASSERT_TRUE(store.set("TotalCoins", PrefValue::ofInt(100)));
    vfs_.arm(FaultOp::Write, 1, GetParam().kind);
    EXPECT_FALSE(store.set("TotalCoins", PrefValue::ofInt(400)));
    EXPECT_TRUE(vfs_.fired());
    EXPECT_NE(store.writeFailure().find(GetParam().reason), std::string::npos) << store.writeFailure();
    EXPECT_NE(store.writeFailure().find("TotalCoins"), std::string::npos) << store.writeFailure();
    EXPECT_EQ(store.get("TotalCoins"), PrefValue::ofInt(400)) << "the run goes on with the value";

    // The device works again: still nothing more is written, so the file never mixes states.
    vfs_.disarm();
    EXPECT_FALSE(store.set("UnlockedLevels", PrefValue::ofInt(2)));
    EXPECT_FALSE(store.remove("TotalCoins"));
    EXPECT_FALSE(store.get("TotalCoins"));
    EXPECT_EQ(store.all().size(), 1u);
  }
  EXPECT_EQ(onDisk(path_), (std::vector<std::pair<std::string, PrefValue>>{{"TotalCoins", PrefValue::ofInt(100)}}));
}

TEST_P(StoreFaults, ABatchFailingAtAnyWriteKeepsNoneOfIt) {
  const std::vector<std::pair<std::string, PrefValue>> before = {
      {"LevelsStamp", PrefValue::ofString("9" + std::string(100, '0'))},
      {"TotalCoins", PrefValue::ofInt(100)},
      {"UnlockedLevels", PrefValue::ofInt(1)}};
  auto event = [](SqlitePrefBackend& store) {
    store.beginBatch();
    store.set("LevelsStamp", PrefValue::ofString("91" + std::string(99, '0')));
    store.set("TotalCoins", PrefValue::ofInt(400));
    store.set("UnlockedLevels", PrefValue::ofInt(2));
    return store.commitBatch();
  };
  auto seed = [&] {
    std::filesystem::remove_all(dir_.path());
    std::filesystem::create_directories(dir_.path());
    SqlitePrefBackend store(path_, throughFaults());
    for (auto& [k, v] : before) store.set(k, v);
  };

  // How many writes the event makes when nothing fails.
  seed();
  int writes = 0;
  {
    SqlitePrefBackend store(path_, throughFaults());
    vfs_.resetCounts();
    ASSERT_TRUE(event(store));
    writes = vfs_.count(FaultOp::Write);
  }
  ASSERT_GT(writes, 0);

  for (int n = 1; n <= writes; ++n) {
    SCOPED_TRACE("failing write " + std::to_string(n) + " of " + std::to_string(writes));
    seed();
    {
      SqlitePrefBackend store(path_, throughFaults());
      vfs_.arm(FaultOp::Write, n, GetParam().kind);
      EXPECT_FALSE(event(store));
      vfs_.disarm();
      EXPECT_TRUE(vfs_.fired());
      EXPECT_FALSE(store.writeFailure().empty());
      EXPECT_EQ(store.get("TotalCoins"), PrefValue::ofInt(400)) << "in memory the event happened";
      EXPECT_EQ(store.get("UnlockedLevels"), PrefValue::ofInt(2));
    }
    EXPECT_EQ(onDisk(path_), before);
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, StoreFaults,
                         ::testing::Values(Fault{FaultKind::NoSpace, "database or disk is full"},
                                           Fault{FaultKind::IoError, "disk I/O error"}));

TEST(StoreOpenFault, AnOpenThatFailsIsReportedAsSuch) {
  FaultVfs vfs;
  test::TempDir dir;
  vfs.arm(FaultOp::Open, 1, FaultKind::IoError);
  SqlitePrefBackend store(dir.file("prefs.db"), throughFaults());
  vfs.disarm();
  EXPECT_FALSE(store.persistent());
  EXPECT_NE(store.openFailure().find("disk I/O error"), std::string::npos) << store.openFailure();
  EXPECT_FALSE(store.heldByAnotherProcess());
}

}  // namespace
}  // namespace sw
