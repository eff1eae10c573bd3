// SQLite's memory from the store's pool: blocks that keep their bytes, and a store whose
// statements have run once reads and writes again without asking the heap.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <string>

#include "pref_test_files.h"
#include "runtime/prefs/sqlite_memory.h"
#include "runtime/prefs/sqlite_pref_backend.h"

namespace sw::rt {
namespace {

// Before any test of this program touches SQLite, as the store does before its first open.
const bool kInstalled = installSqliteMemory();

TEST(SqliteMemory, IsSqlitesAllocatorAndBlocksKeepTheirBytesWhenTheyGrowOrShrink) {
  ASSERT_TRUE(kInstalled);
  EXPECT_TRUE(installSqliteMemory()) << "a later call says what the first did";
  auto* p = static_cast<unsigned char*>(sqlite3_malloc(40));
  ASSERT_NE(p, nullptr);
  EXPECT_GE(sqlite3_msize(p), 40u);
  for (int i = 0; i < 40; ++i) p[i] = static_cast<unsigned char>(i);
  // Within its class, then into larger ones and the heap, and back down.
  for (int size : {44, 300, 3000, 9000, 100, 40}) {
    p = static_cast<unsigned char*>(sqlite3_realloc(p, size));
    ASSERT_NE(p, nullptr) << size;
    ASSERT_GE(sqlite3_msize(p), static_cast<sqlite3_uint64>(size));
    for (int i = 0; i < 40; ++i) ASSERT_EQ(p[i], i) << "byte " << i << " after growing to " << size;
    std::memset(p + 40, 0xee, static_cast<std::size_t>(size - 40));  // all of it usable (the sanitizer checks)
  }
  sqlite3_free(p);
  const std::size_t requests = sqliteHeapRequests();
  void* big = sqlite3_malloc(64 * 1024);
  EXPECT_EQ(sqliteHeapRequests(), requests + 1) << "a block past the classes comes from the heap";
  sqlite3_free(big);
}

TEST(SqliteMemory, AStoreReadsAndWritesAgainWithoutAskingTheHeap) {
  test::TempFolder folder;
  SqlitePrefBackend store((folder.path() / "prefs.db").string(), SqlitePrefOptions{.checkpointInterval = {}});
  ASSERT_TRUE(store.persistent());
  auto round = [&](int i) {
    ASSERT_TRUE(store.set("TotalCoins", PrefValue::ofInt(i)));
    ASSERT_TRUE(store.set("LevelsStamp", PrefValue::ofString(std::string(100, static_cast<char>('0' + i % 10)))));
    ASSERT_EQ(store.get("TotalCoins")->i, i);
    ASSERT_EQ(store.get("LevelsStamp")->s[99], static_cast<char>('0' + i % 10));
    ASSERT_FALSE(store.get("NoSuchKey"));
  };
  for (int i = 0; i < 20; ++i) round(i);
  const std::size_t requests = sqliteHeapRequests();
  for (int i = 20; i < 120; ++i) round(i);
  EXPECT_EQ(sqliteHeapRequests(), requests);
}

}  // namespace
}  // namespace sw::rt
