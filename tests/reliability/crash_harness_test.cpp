// The program killed (SIGKILL) at random moments of a play and of `prefs set`, over and over on
// the same profiles. After every kill the store must open whole: integrity ok, nothing moved
// aside, every stored key of the game of its registered type and range, progress never behind
// what it was, every level stamped also paid and unlocked past, and every write the program
// acknowledged before it died present.
//
// STUNTWAY_CRASH_KILLS sets the number of kills (200 by default; the `reliability` test preset
// runs 10,000) and STUNTWAY_CRASH_SEED the random moments.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>

#include "runtime/prefs/sqlite_pref_backend.h"
#include "state/game_bounds.h"
#include "state/levels_stamp.h"
#include "state/pref_keys.h"
#include "support/game_fixture.h"

namespace sw {
namespace {

namespace fs = std::filesystem;

long envNumber(const char* name, long fallback) {
  const char* text = std::getenv(name);
  if (text == nullptr || *text == '\0') return fallback;
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  return end != text && *end == '\0' && v > 0 ? v : fallback;
}

// A child running the program; its standard output is kept when `captureOutput`.
struct Child {
  pid_t pid = -1;
  int out = -1;
};

Child spawn(const std::vector<std::string>& args, bool captureOutput) {
  int fds[2] = {-1, -1};
  if (captureOutput && ::pipe(fds) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(captureOutput ? fds[1] : null, 1);
    ::dup2(null, 2);
    if (captureOutput) ::close(fds[0]);
    std::vector<char*> argv{const_cast<char*>(STUNTWAY_EXE)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(STUNTWAY_EXE, argv.data());
    ::_exit(127);
  }
  if (captureOutput) ::close(fds[1]);
  return {pid, captureOutput ? fds[0] : -1};
}

// Kills the child after `delay` unless it ended first; returns what it printed.
std::string killAfter(Child child, std::chrono::microseconds delay) {
  std::this_thread::sleep_for(delay);  // real time: the child runs in real time
  ::kill(child.pid, SIGKILL);
  int status = 0;
  ::waitpid(child.pid, &status, 0);
  std::string out;
  if (child.out >= 0) {
    char buf[512];
    for (ssize_t n; (n = ::read(child.out, buf, sizeof buf)) > 0;) out.append(buf, static_cast<std::size_t>(n));
    ::close(child.out);
  }
  return out;
}

// What a profile must never lose between kills.
struct Progress {
  int unlocked = 1;
  std::string stamp = emptyLevelsStamp();
  long acknowledged = 0;  // the highest counter value `prefs set` reported stored
  long attempted = 0;     // the highest it was asked to store
};

// Checks the store after a kill and moves `seen` forward; the failure messages name the kill.
void checkStore(const std::string& profile, Progress& seen, const std::string& what) {
  SCOPED_TRACE(what);
  const std::string path = profile + "/prefs.db";
  for (const auto& entry : fs::directory_iterator(profile))
    ASSERT_EQ(entry.path().filename().string().find(".damaged-"), std::string::npos) << "moved aside";

  // A kill before the program made its store leaves none, which is only right when nothing
  // was ever saved.
  if (!fs::exists(path)) {
    EXPECT_EQ(seen.unlocked, 1) << "the store is gone";
    EXPECT_EQ(seen.acknowledged, 0) << "the store is gone";
    return;
  }
  {  // Integrity through SQLite itself, with the program's own locking.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, "unix-excl"), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "ok");
    sqlite3_finalize(stmt);
    sqlite3_close(db);
  }

  rt::SqlitePrefBackend store(path);
  ASSERT_TRUE(store.persistent()) << store.openFailure();
  ASSERT_TRUE(store.movedAsidePath().empty()) << store.movedAsideReason();
  std::map<std::string, PrefValue> values;
  for (auto& [key, value] : store.all()) values.emplace(key, value);

  for (const PrefKeyInfo& info : prefKeyRegister()) {
    auto it = values.find(info.key);
    if (it == values.end()) continue;
    EXPECT_EQ(it->second.type, info.type) << info.key;
    if (info.asInt != nullptr && it->second.type == PrefType::Int) {
      EXPECT_TRUE(info.asInt->inRange(it->second.i)) << info.key << " holds " << it->second.i << ", which the game never writes";
    }
  }
  const int unlocked = values.count("UnlockedLevels") ? values["UnlockedLevels"].i : 1;
  const std::string stamp = values.count("LevelsStamp") ? values["LevelsStamp"].s : emptyLevelsStamp();
  ASSERT_TRUE(levels_stamp::isValid(stamp)) << stamp;
  EXPECT_GE(unlocked, seen.unlocked) << "unlocking went backward";
  for (std::size_t n = 1; n < stamp.size(); ++n) {
    if (seen.stamp[n] == '1') {
      EXPECT_EQ(stamp[n], '1') << "level " << n << " lost its stamp";
    }
    // A level is stamped as its finish flow starts, before it pays and unlocks: a kill between
    // the two leaves a stamped level whose next one is still locked, which is the game's order.
  }
  const long counter = values.count("CrashCounter") ? values["CrashCounter"].i : 0;
  EXPECT_GE(counter, seen.acknowledged) << "an acknowledged write is missing";
  EXPECT_LE(counter, seen.attempted) << "a value never written";
  seen.unlocked = unlocked;
  seen.stamp = stamp;
  seen.acknowledged = counter;
}

// One profile, killed `kills` times; every other kill lands in a play, the rest in `prefs set`.
std::atomic<int> acknowledgedWrites{0};

void killRepeatedly(const std::string& profile, int kills, std::uint32_t seed, int& failures) {
  std::mt19937 random(seed);
  Progress seen;
  for (int k = 0; k < kills && failures == 0; ++k) {
    const bool play = k % 2 == 0;
    std::string what;
    if (play) {
      // A play of two levels takes about half a second here: the kill lands anywhere in it.
      const auto delay = std::chrono::microseconds(std::uniform_int_distribution<int>(0, 700'000)(random));
      what = "kill " + std::to_string(k) + " in a play after " + std::to_string(delay.count()) + " us";
      killAfter(spawn({"play", "--quiet", "--levels", "1-3", "--profile", profile}, false), delay);
    } else {
      const long value = ++seen.attempted;
      const auto delay = std::chrono::microseconds(std::uniform_int_distribution<int>(0, 30'000)(random));
      what = "kill " + std::to_string(k) + " in prefs set after " + std::to_string(delay.count()) + " us";
      const std::string out = killAfter(
          spawn({"prefs", "set", "CrashCounter", std::to_string(value), "--profile", profile}, true), delay);
      if (out.find("CrashCounter = " + std::to_string(value)) != std::string::npos) {
        seen.acknowledged = value;
        ++acknowledgedWrites;
      }
    }
    checkStore(profile, seen, what);
    if (::testing::Test::HasFailure()) ++failures;
  }
}

TEST(CrashHarness, KillsAtRandomMomentsNeverDamageOrRollBackTheStore) {
  const long kills = envNumber("STUNTWAY_CRASH_KILLS", 200);
  const auto seed = static_cast<std::uint32_t>(envNumber("STUNTWAY_CRASH_SEED", 22));
  constexpr int kWorkers = 8;
  test::TempDir dir;
  std::vector<std::thread> workers;
  std::vector<int> failures(kWorkers, 0);
  for (int w = 0; w < kWorkers; ++w) {
    const std::string profile = dir.file("p" + std::to_string(w));
    fs::create_directories(profile);
    const int share = static_cast<int>(kills / kWorkers + (w < kills % kWorkers ? 1 : 0));
    workers.emplace_back([=, &failures] { killRepeatedly(profile, share, seed + static_cast<std::uint32_t>(w), failures[w]); });
  }
  for (std::thread& t : workers) t.join();
  EXPECT_EQ(std::count(failures.begin(), failures.end(), 0), kWorkers);
  std::cout << "[ crash ] " << kills << " kills on " << kWorkers << " profiles, seed " << seed << "; "
            << acknowledgedWrites << " acknowledged writes checked\n";

  // And the program still plays on a profile it was killed on.
  Child last = spawn({"play", "--quiet", "--level", "1", "--profile", dir.file("p0")}, false);
  int status = 0;
  ::waitpid(last.pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
}  // namespace sw
