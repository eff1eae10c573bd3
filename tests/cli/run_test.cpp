// `stuntway run` end to end: where a script comes from, what it prints where, and its exit codes.
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

#include <gtest/gtest.h>
#include <sys/wait.h>

#include "support/runtime_fixture.h"

namespace {

// Each test hands a script to the real program through the shell, with standard output and
// standard error sent to separate files in a temporary folder. The files are read into strings
// before the folder goes, and the tests compare the exit code and look for expected text in each
// stream. The table covers scripts on standard input, and the last test covers paths that cannot
// be read as a script.
struct RunCase {
  const char* name;
  const char* script;  // given on standard input as "-"
  int code;
  const char* out;     // expected on standard output ("" for nothing in particular)
  const char* err;     // expected on standard error ("" for nothing at all)
};
void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

// The code stays -1 unless the shell ended by a normal exit.
struct Streams {
  int code = -1;
  std::string out, err;
};

// A file that cannot be opened reads as an empty string.
std::string slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs `stuntway run ARGS` on a temp profile with `input` on standard input.
Streams runProgram(const std::string& args, const std::string& input) {
  sw::test::TempDir dir;
  std::ofstream(dir.file("in")) << input;
  std::string cmd = std::string(STUNTWAY_EXE) + " run " + args + " --temp-profile <" + dir.file("in") + " >" +
                    dir.file("out") + " 2>" + dir.file("err");
  Streams s;
  int status = std::system(cmd.c_str());
  // std::system gives a wait status, not an exit code, so the code has to be unpacked; a failed
  // call, -1, also ends up as -1 here.
  s.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  s.out = slurp(dir.file("out"));
  s.err = slurp(dir.file("err"));
  return s;
}

class RunFromStandardInput : public ::testing::TestWithParam<RunCase> {};

TEST_P(RunFromStandardInput, ExitCodeOutputAndTheFailingLineOnStandardError) {
  const RunCase& c = GetParam();
  Streams s = runProgram("-", c.script);
  EXPECT_EQ(s.code, c.code) << s.out << s.err;
  EXPECT_NE(s.out.find(c.out), std::string::npos) << s.out;
  if (*c.err) EXPECT_NE(s.err.find(c.err), std::string::npos) << s.err;
  else EXPECT_EQ(s.err, "");
  // Standard output is the script's own output: the verdict is status, on standard error.
  EXPECT_EQ(s.out.find("script <stdin>"), std::string::npos) << s.out;
  if (c.code != 0) {
    EXPECT_EQ(s.out.find("ok"), std::string::npos) << "a failed script does not say ok: " << s.out;
    EXPECT_EQ(s.out.find("<stdin>:"), std::string::npos) << "the failure goes to standard error only";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RunFromStandardInput,
    ::testing::Values(
        RunCase{"passes", "prefs set TotalCoins 7\nprefs get TotalCoins\n", 0, "TotalCoins = 7 (int)\n",
                "script <stdin>: ok\n"},
        RunCase{"unmet", "prefs get TotalCoins\nexpect pref TotalCoins 5\n", 1, "TotalCoins = none",
                "<stdin>:2: expect pref TotalCoins: expected 5, got none"},
        RunCase{"unclosedQuote", "prefs set Name \"Ann\nexpect pref Name \"Ann\"\n", 2, "",
                "<stdin>:1: a quote is not closed"},
        RunCase{"levelZero", "level 0\n", 2, "", "<stdin>:1: level 0: levels are 1 to 100"},
        RunCase{"levelAbove", "level 101\n", 2, "", "level 101: levels are 1 to 100"},
        RunCase{"waitTooLong", "wait 4e7\n", 2, "", "more than the 10000000 one line may run"}));

TEST(RunScriptFile, AFolderOrAMissingFileIsRefused) {
  sw::test::TempDir dir;
  for (const std::string& path : {dir.path(), dir.file("missing.sw")}) {
    Streams s = runProgram(path, "");
    EXPECT_EQ(s.code, 2) << path;
    EXPECT_NE(s.err.find("stuntway run: cannot read " + path), std::string::npos) << s.err;
    EXPECT_EQ(s.out.find("ok"), std::string::npos) << s.out;
  }
  // The loop checks the message both paths share; the folder has a reason of its own to check.
  Streams folder = runProgram(dir.path(), "");
  EXPECT_NE(folder.err.find("it is a folder"), std::string::npos) << folder.err;
}

// A script edits the profile it runs on: without --profile that is a scratch one, so a test
// script never touches the player's default profile; with --profile it is the one named.
TEST(RunProfile, AScratchProfileUnlessOneIsNamed) {
  sw::test::TempDir dir;
  std::ofstream(dir.file("set.sw")) << "prefs set TotalCoins 7\n";
  const std::string env = "env XDG_DATA_HOME=" + dir.file("data") + " ";
  const std::string run = env + STUNTWAY_EXE + " run " + dir.file("set.sw");
  ASSERT_EQ(std::system((run + " >/dev/null 2>&1").c_str()), 0);
  EXPECT_FALSE(std::filesystem::exists(dir.file("data/stuntway"))) << "the default profile was written";

  ASSERT_EQ(std::system((run + " --profile " + dir.file("p") + " >/dev/null 2>&1").c_str()), 0);
  const std::string get = std::string(STUNTWAY_EXE) + " prefs get TotalCoins --profile " + dir.file("p") + " >" + dir.file("out");
  ASSERT_EQ(std::system(get.c_str()), 0);
  EXPECT_EQ(slurp(dir.file("out")), "7\n");
}

}  // namespace
