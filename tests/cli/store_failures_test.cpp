// The program on a store that fails or cannot be opened, run as a user runs it: it says what
// happened on standard error and exits non-zero, and never reports a lost write as saved.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include "support/program_runner.h"
#include "support/runtime_fixture.h"

namespace {

using sw::test::Account;
using sw::test::has;
using sw::test::ProgramRun;

// With `maxFileBytes` > 0 no file it writes may grow past that size, as on a disk that is full;
// with `as`, the program runs as that account.
ProgramRun stuntway(const std::vector<std::string>& args, rlim_t maxFileBytes = 0, const Account* as = nullptr) {
  return sw::test::runProgram(args, {.maxFileBytes = maxFileBytes, .as = as});
}

TEST(StoreFailures, AFullDiskFailsPrefsSetWithTheReasonAndKeepsTheOldValue) {
  sw::test::TempDir dir;
  const std::string profile = dir.file("p");
  ASSERT_EQ(stuntway({"prefs", "set", "Note", "short", "--profile", profile}).code, 0);
  ProgramRun r = stuntway({"prefs", "set", "Note", std::string(100000, 'x'), "--profile", profile}, 64 * 1024);
  EXPECT_EQ(r.code, 3) << r.out;
  EXPECT_TRUE(has(r, "was not saved")) << r.out;
  EXPECT_FALSE(has(r, "Note = \"xxx")) << "no value is shown as stored";
  ProgramRun get = stuntway({"prefs", "get", "Note", "--profile", profile});
  EXPECT_EQ(get.out, "short\n");
}

TEST(StoreFailures, AFullDiskDuringPlayIsReportedAndTheStoreKeepsAWholeState) {
  sw::test::TempDir dir;
  const std::string profile = dir.file("p"), report = dir.file("report.json");
  ASSERT_EQ(stuntway({"prefs", "set", "introdone", "1", "--profile", profile}).code, 0);
  // Room for the store as it is and a few commits, not for two levels' worth.
  ProgramRun r = stuntway({"play", "--levels", "1-3", "--profile", profile, "--report", report}, 6 * 1024);
  EXPECT_EQ(r.code, 3) << r.out;
  EXPECT_TRUE(has(r, "progress was not saved")) << r.out;
  EXPECT_TRUE(has(r, "WARNING progress not saved from here on")) << r.out;

  std::ifstream in(report);
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  ASSERT_TRUE(j.is_object()) << r.out;
  EXPECT_NE(j["saveFailure"], "");
  // Whatever was saved is a whole level: every stamped level is paid for and unlocked past.
  ProgramRun list = stuntway({"prefs", "list", "--profile", profile});
  ASSERT_EQ(list.code, 0) << list.out;
  const bool level1 = has(list, "LevelsStamp = \"91");
  EXPECT_EQ(has(list, "UnlockedLevels = 2") || has(list, "UnlockedLevels = 3") || has(list, "UnlockedLevels = 4"),
            level1)
      << list.out;
}

// A record with a two-byte character used to be split by the completion mark, and writing the
// report then aborted the program.
TEST(StoreFailures, ANonAsciiCompletionRecordIsRepairedAndThePlayReports) {
  sw::test::TempDir dir;
  const std::string profile = dir.file("p"), report = dir.file("report.json");
  ASSERT_EQ(stuntway({"prefs", "set", "LevelsStamp", "9\xc3\xa9" + std::string(98, '0'), "--profile", profile}).code, 0);
  ProgramRun r = stuntway({"play", "--level", "1", "--profile", profile, "--report", report});
  EXPECT_EQ(r.code, 0) << r.out;
  std::ifstream in(report);
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  ASSERT_TRUE(j.is_object()) << r.out;
  EXPECT_EQ(j["progress"]["levelsStamp"], "91" + std::string(99, '0'));
}

struct OpenFailure {
  const char* name;
  void (*make)(const std::string& profile);
  const char* message;
  bool needsNonRoot;
};
void PrintTo(const OpenFailure& c, std::ostream* os) { *os << c.name; }

class OpenFailures : public ::testing::TestWithParam<OpenFailure> {};

// Permissions do not bind root: as root, the cases that need them run the program as "nobody",
// on a profile that account owns. Nothing when there is no such account or it cannot run the
// program from where it was built.
std::optional<Account> unprivilegedAccount(std::string* why) {
  const passwd* pw = ::getpwnam("nobody");
  if (!pw) {
    *why = "no account \"nobody\" to run the program as";
    return std::nullopt;
  }
  Account a{pw->pw_uid, pw->pw_gid};
  if (stuntway({"--version"}, 0, &a).code != 0) {
    *why = std::string("\"nobody\" cannot run ") + STUNTWAY_EXE + " (a folder on its way is closed to others)";
    return std::nullopt;
  }
  return a;
}

void chownAll(const std::string& root, const Account& a) {
  ::lchown(root.c_str(), a.uid, a.gid);
  for (const auto& e : std::filesystem::recursive_directory_iterator(root))
    ::lchown(e.path().c_str(), a.uid, a.gid);
}

// Each is told as what it is, not as a store held by another program.
TEST_P(OpenFailures, PlayAndPrefsSayWhatIsWrong) {
  std::optional<Account> as;
  if (GetParam().needsNonRoot && ::geteuid() == 0) {
    std::string why;
    as = unprivilegedAccount(&why);
    if (!as) GTEST_SKIP() << "permissions do not bind root, and " << why;
  }
  sw::test::TempDir dir;
  const std::string profile = dir.file("p");
  std::filesystem::create_directories(profile);
  if (as) chownAll(dir.path(), *as);
  GetParam().make(profile);
  if (as) chownAll(dir.path(), *as);
  for (const char* command : {"play", "prefs"}) {
    ProgramRun r = command == std::string("play")
                       ? stuntway({"play", "--level", "1", "--profile", profile}, 0, as ? &*as : nullptr)
                       : stuntway({"prefs", "set", "a", "1", "--profile", profile}, 0, as ? &*as : nullptr);
    EXPECT_EQ(r.code, 2) << command << ": " << r.out;
    EXPECT_TRUE(has(r, GetParam().message)) << command << ": " << r.out;
    EXPECT_FALSE(has(r, "another stuntway")) << command << ": " << r.out;
  }
  std::filesystem::permissions(profile, std::filesystem::perms::owner_all);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OpenFailures,
    ::testing::Values(
        OpenFailure{"a folder", [](const std::string& p) { std::filesystem::create_directory(p + "/prefs.db"); },
                    "prefs.db is a folder, not a file", false},
        OpenFailure{"a FIFO", [](const std::string& p) { ::mkfifo((p + "/prefs.db").c_str(), 0600); },
                    "prefs.db is a named pipe (FIFO), not a file", false},
        OpenFailure{"a read-only file",
                    [](const std::string& p) {
                      std::ofstream(p + "/prefs.db").close();
                      ::chmod((p + "/prefs.db").c_str(), 0444);
                    },
                    "the file is read-only", true},
        OpenFailure{"a read-only folder", [](const std::string& p) { ::chmod(p.c_str(), 0555); },
                    "is read-only", true},
        // Told before the play, not found at its end.
        OpenFailure{"a read-only log",
                    [](const std::string& p) {
                      std::ofstream(p + "/prefs.db").close();
                      std::ofstream(p + "/prefs.db-wal").close();
                      ::chmod((p + "/prefs.db-wal").c_str(), 0444);
                    },
                    "prefs.db-wal is read-only", true}));

TEST(StoreFailures, ADamagedStoreMovedAsideDuringPlayIsToldWithItsNewPlace) {
  sw::test::TempDir dir;
  const std::string profile = dir.file("p");
  std::filesystem::create_directories(profile);
  std::ofstream(profile + "/prefs.db") << std::string(4096, 'z');
  ProgramRun r = stuntway({"play", "--level", "1", "--profile", profile});
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_TRUE(has(r, "was damaged (not a database); the old file is kept as " + profile + "/prefs.db.damaged-"))
      << r.out;
}

}  // namespace
