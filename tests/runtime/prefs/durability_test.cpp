// Every write is on disk when it returns; checkpoints happen on the background thread.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "pref_test_files.h"
#include "runtime/prefs/sqlite_pref_backend.h"

namespace sw {
namespace {

namespace fs = std::filesystem;
using rt::SqlitePrefBackend;
using rt::SqlitePrefOptions;
using test::RawDb;
using test::readBytes;
using test::TempFolder;

const SqlitePrefOptions kNoCheckpoints{.checkpointAfterPages = 1 << 30, .checkpointInterval = {}, .maxLogBytes = 64u << 20};

class Durability : public ::testing::Test {
 protected:
  std::string file() const { return (folder_.path() / "prefs.db").string(); }
  std::string log() const { return file() + "-wal"; }
  TempFolder folder_;
};

TEST_F(Durability, AWriteIsVisibleToAnotherConnectionBeforeAnyCheckpoint) {
  SqlitePrefBackend store(file(), kNoCheckpoints);
  const std::string marker = "durable-marker-6f1c";
  store.set("LevelsStamp", PrefValue::ofString(marker));

  RawDb other(file());
  EXPECT_EQ(other.text("SELECT value FROM prefs WHERE key = 'LevelsStamp'"), marker);
  // It came from the log: the main file has not seen it yet.
  EXPECT_EQ(readBytes(file()).find(marker), std::string::npos);
  EXPECT_NE(readBytes(log()).find(marker), std::string::npos);
  EXPECT_EQ(store.completedCheckpoints(), 0u);
}

TEST_F(Durability, AWriteSurvivesTheProcessBeingKilledRightAfterIt) {
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    // No destructor runs: no checkpoint, no close.
    auto* store = new SqlitePrefBackend(file(), kNoCheckpoints);
    store->set("TotalCoins", PrefValue::ofInt(1600));
    store->set("LevelsStamp", PrefValue::ofString("91"));
    store->remove("LevelsStamp");
    kill(getpid(), SIGKILL);
    _exit(3);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_EQ(WTERMSIG(status), SIGKILL);
  ASSERT_TRUE(fs::exists(log()));

  SqlitePrefBackend reopened(file());
  EXPECT_TRUE(reopened.movedAsidePath().empty());
  EXPECT_EQ(reopened.get("TotalCoins"), PrefValue::ofInt(1600));
  EXPECT_FALSE(reopened.get("LevelsStamp").has_value());
}

TEST_F(Durability, TheGameConnectionNeverCheckpointsByItself) {
  SqlitePrefBackend store(file(), kNoCheckpoints);
  // Far past SQLite's own automatic checkpoint at 1000 pages.
  for (int i = 0; i < 3000; ++i) store.set("TotalCoins", PrefValue::ofInt(i));
  RawDb other(file());
  EXPECT_EQ(other.text("SELECT count(*) FROM prefs"), "1");
  const std::string before = readBytes(file());
  store.set("TotalCoins", PrefValue::ofInt(-1));
  EXPECT_EQ(readBytes(file()), before);
  EXPECT_GE(fs::file_size(log()), 3000u * 1024u);  // a page of 1 KiB or more per commit
  EXPECT_EQ(store.completedCheckpoints(), 0u);
}

// A writer that never pauses, with the background checkpoints as they are and with none at all:
// the log stays under its bound, and every value is there afterwards.
struct SustainedLoad {
  const char* name;
  SqlitePrefOptions options;
  bool reachesBound;  // without background checkpoints only the bound holds the log
};

class LogBound : public Durability, public ::testing::WithParamInterface<SustainedLoad> {};

TEST_P(LogBound, UnderSustainedWritesTheLogStaysUnderItsBound) {
  SqlitePrefOptions o = GetParam().options;
  o.maxLogBytes = 1u << 20;
  SqlitePrefBackend store(file(), o);
  std::uintmax_t largest = 0;
  for (int i = 0; i < 6000; ++i) {
    store.set(i % 2 ? "TotalCoins" : "LevelsStamp", i % 2 ? PrefValue::ofInt(i) : PrefValue::ofString(std::to_string(i)));
    if (i % 50 == 0) largest = std::max(largest, fs::file_size(log()));
  }
  largest = std::max(largest, fs::file_size(log()));
  EXPECT_LE(largest, o.maxLogBytes);
  if (GetParam().reachesBound) {
    EXPECT_GT(largest, o.maxLogBytes / 4) << "the log was held by its bound";
  }
  EXPECT_EQ(store.get("TotalCoins"), PrefValue::ofInt(5999));
  RawDb other(file());
  EXPECT_EQ(other.text("SELECT value FROM prefs WHERE key = 'LevelsStamp'"), "5998");
}

INSTANTIATE_TEST_SUITE_P(Each, LogBound,
                         ::testing::Values(SustainedLoad{"no_background_checkpoints", kNoCheckpoints, true},
                                           SustainedLoad{"background_checkpoints", SqlitePrefOptions{}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Reads the main file alone, as if the log were lost.
std::string valueInMainFileOnly(const TempFolder& folder, const std::string& file) {
  const fs::path copy = folder.path() / "main-only.db";
  fs::remove(copy);
  fs::copy_file(file, copy);
  RawDb db(copy);
  return db.text("SELECT value FROM prefs WHERE key = 'TotalCoins'");
}

TEST_F(Durability, TheBackgroundThreadCheckpointsWhenTheLogGrows) {
  SqlitePrefBackend store(file(), {.checkpointAfterPages = 8, .checkpointInterval = {}});
  for (int i = 0; i <= 50; ++i) store.set("TotalCoins", PrefValue::ofInt(i));
  EXPECT_TRUE(store.waitForCheckpoints(1));
  // Once asked, a checkpoint has copied everything written before the call into the main file.
  store.set("TotalCoins", PrefValue::ofInt(777));
  ASSERT_TRUE(store.checkpointNow());
  EXPECT_EQ(valueInMainFileOnly(folder_, file()), "777");
}

TEST_F(Durability, TheBackgroundThreadCheckpointsOnATimerAsWell) {
  SqlitePrefBackend store(file(), {.checkpointAfterPages = 1 << 30, .checkpointInterval = std::chrono::milliseconds(1)});
  // With nothing committed yet the timer finds nothing to do, so the first checkpoint there is
  // comes after this write.
  ASSERT_EQ(store.completedCheckpoints(), 0u);
  store.set("TotalCoins", PrefValue::ofInt(5));
  ASSERT_TRUE(store.waitForCheckpoints(1));
  EXPECT_EQ(valueInMainFileOnly(folder_, file()), "5");
}

TEST_F(Durability, ClosingCopiesTheLogBackAndRemovesIt) {
  {
    SqlitePrefBackend store(file(), kNoCheckpoints);
    for (int i = 0; i <= 100; ++i) store.set("TotalCoins", PrefValue::ofInt(i));
  }
  EXPECT_FALSE(fs::exists(log()));
  EXPECT_EQ(valueInMainFileOnly(folder_, file()), "100");
}

TEST_F(Durability, AStoreInMemoryHasNoBackgroundCheckpoints) {
  fs::create_directory(file());
  SqlitePrefBackend store(file());
  ASSERT_FALSE(store.persistent());
  store.set("a", PrefValue::ofInt(1));
  EXPECT_FALSE(store.checkpointNow());
  EXPECT_EQ(store.completedCheckpoints(), 0u);
}

}  // namespace
}  // namespace sw
