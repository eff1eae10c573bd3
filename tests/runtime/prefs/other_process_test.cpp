// A second process opening a profile that this process holds open. The second process is this
// test program run again: with SW_PREFS_CHILD set it does the one job named there and exits
// before any test runs.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "pref_test_files.h"
#include "runtime/prefs/sqlite_pref_backend.h"

namespace sw {
namespace {

using rt::SqlitePrefBackend;
using test::TempFolder;

constexpr int kChildOk = 0;
constexpr int kChildWrong = 1;

// Reads TotalCoins with a plain shared-locking connection; succeeds when it is SW_PREFS_EXPECT.
int readAsAnotherProcess(const char* file) {
  sqlite3* db = nullptr;
  int result = kChildWrong;
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_open_v2(file, &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'TotalCoins'", -1, &stmt, nullptr) == SQLITE_OK &&
      sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_int(stmt, 0) == std::atoi(std::getenv("SW_PREFS_EXPECT"))) {
    result = kChildOk;
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return result;
}

// Opens a store the way the game does; succeeds when it is refused and falls back to memory.
int openStoreAsAnotherProcess(const char* file) {
  SqlitePrefBackend store(file);
  return !store.persistent() && store.movedAsidePath().empty() ? kChildOk : kChildWrong;
}

const bool childJobDone = [] {
  const char* job = std::getenv("SW_PREFS_CHILD");
  const char* file = std::getenv("SW_PREFS_FILE");
  if (job == nullptr || file == nullptr) return false;
  const std::string name = job;
  std::_Exit(name == "read" ? readAsAnotherProcess(file) : name == "open" ? openStoreAsAnotherProcess(file) : 127);
}();

// Runs this program again with the job in its environment; returns its exit code.
int runChild(const std::string& job, const std::string& file, int expect = 0) {
  // Built before the fork: between fork and exec only async-signal-safe calls are allowed.
  std::string jobVar = "SW_PREFS_CHILD=" + job;
  std::string fileVar = "SW_PREFS_FILE=" + file;
  std::string expectVar = "SW_PREFS_EXPECT=" + std::to_string(expect);
  char* env[] = {jobVar.data(), fileVar.data(), expectVar.data(), nullptr};
  char exe[] = "/proc/self/exe";
  char* argv[] = {exe, nullptr};
  const pid_t child = fork();
  if (child == 0) {
    execve(exe, argv, env);
    _exit(126);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

TEST(OtherProcess, IsLockedOutOfAHeldProfileAndLeavesTheFileAlone) {
  ASSERT_FALSE(childJobDone);
  TempFolder folder;
  const std::string file = (folder.path() / "prefs.db").string();
  SqlitePrefBackend store(file);
  store.set("TotalCoins", PrefValue::ofInt(1200));

  EXPECT_EQ(runChild("open", file), kChildOk);
  EXPECT_EQ(runChild("read", file, 1200), kChildWrong);

  EXPECT_TRUE(test::filesStartingWith(folder.path(), "prefs.db.damaged").empty());
  store.set("TotalCoins", PrefValue::ofInt(1300));
  EXPECT_EQ(store.get("TotalCoins"), PrefValue::ofInt(1300));
}

TEST(OtherProcess, ReadsAWriteAtOnceWhenTheProfileIsShared) {
  TempFolder folder;
  const std::string file = (folder.path() / "prefs.db").string();
  SqlitePrefBackend store(file, {.checkpointAfterPages = 1 << 30, .checkpointInterval = {},
                                 .shareWithOtherProcesses = true});
  store.set("TotalCoins", PrefValue::ofInt(1600));
  EXPECT_EQ(runChild("read", file, 1600), kChildOk);
  store.set("TotalCoins", PrefValue::ofInt(1700));
  EXPECT_EQ(runChild("read", file, 1700), kChildOk);
  EXPECT_EQ(store.completedCheckpoints(), 0u);
}

}  // namespace
}  // namespace sw
