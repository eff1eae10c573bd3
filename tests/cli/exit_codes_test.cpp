// The program's exit codes and what it says on standard error, command by command: 0 done,
// 1 a result that is not what was asked (a level not completed, a key not stored), 2 a command
// that could not run as given.
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "program_run.h"
#include "support/runtime_fixture.h"

namespace {

// One command line and what must come of it. The texts are string literals, so the pointers stay
// valid while GoogleTest holds the cases.
struct ExitCase {
  const char* args;     // @P: a fresh profile folder, @D: a scratch folder
  int code;
  const char* message;  // expected on standard error ("" for nothing in particular)
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in ExitCase's namespace. A
// failing case is then shown by its command line and not as raw bytes.
void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.args; }

// Puts real paths in place of the marks: with the folder /tmp/x, `run @D/none.sw --profile @P`
// becomes `run /tmp/x/none.sw --profile /tmp/x/p`. Each search starts again at the beginning of
// the text, so a mark may occur many times, but the folder's path must itself contain neither mark
// or the loop would not end.
std::string expand(std::string text, const std::string& dir) {
  for (auto [mark, value] : {std::pair{std::string("@P"), dir + "/p"}, std::pair{std::string("@D"), dir}})
    for (std::size_t at; (at = text.find(mark)) != std::string::npos;) text.replace(at, mark.size(), value);
  return text;
}

class ExitCodes : public ::testing::TestWithParam<ExitCase> {};

// Runs once per case, with folders made anew, so no case sees what another left in its profile.
// Arguments and expected message go through the same expand(), because the program's messages
// quote the real paths.
TEST_P(ExitCodes, AsDocumented) {
  sw::test::TempDir dir;
  // A content folder with a build list whose first scene is missing.
  std::filesystem::create_directories(dir.file("partial"));
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the program starts. With the list present and scenes/LoadingScene.json absent, the case for
  // @D/partial gets past the build list and fails at the scene.
  std::ofstream(dir.file("partial/build_list.json")) << R"({"scenes": ["LoadingScene"]})";
  sw::test::TempDir scratch;
  auto r = sw::test::runStuntwayStreams(expand(GetParam().args, dir.path()), scratch.path());
  EXPECT_EQ(r.code, GetParam().code) << r.all();
  // Looks for the message anywhere in standard error, so a case may give just the telling part; an
  // empty message is found at once and leaves the exit code to decide.
  EXPECT_NE(r.err.find(expand(GetParam().message, dir.path())), std::string::npos) << r.err;
}

// The case with both a missing script and `--seed -1` expects the complaint about the seed, so a
// bad option has to be reported even when the script cannot be read.
INSTANTIATE_TEST_SUITE_P(
    Program, ExitCodes,
    ::testing::Values(ExitCase{"bogus", 2, "'bogus' is not a command; the commands are play, run, prefs"},
                      ExitCase{"", 2, "stuntway: a command is required: play, run, prefs"}, ExitCase{"--version", 0, ""},
                      ExitCase{"levels --content @D/none", 2, "the content folder @D/none cannot be used"},
                      ExitCase{"run @D/none.sw --profile @P", 2, "cannot read @D/none.sw"},
                      ExitCase{"run @D/none.sw --seed -1 --profile @P", 2, "a seed is a whole number"},
                      ExitCase{"run - --content @D/none", 2, "stuntway run: the content folder @D/none cannot be used"},
                      ExitCase{"map 3 --content @D/none", 2, "stuntway map: the content folder @D/none cannot be used"},
                      ExitCase{"remote show --content @D --profile @P", 2,
                               "stuntway remote show: the content folder @D cannot be used: build_list.json is missing"}));

// A word that is no command or option is named with the nearest that is, at every level, by
// the command the user typed.
INSTANTIATE_TEST_SUITE_P(
    Typos, ExitCodes,
    ::testing::Values(
        ExitCase{"plya", 2, "stuntway: 'plya' is not a command (did you mean 'play'?); the commands are play, run"},
        ExitCase{"prefs lst --profile @P", 2,
                 "stuntway prefs: 'lst' is not a prefs command (did you mean 'list'?); the prefs commands are list, get, "
                 "set, reset"},
        ExitCase{"prefs", 2, "stuntway prefs: a prefs command is required: list, get, set, reset"},
        ExitCase{"play --levle 3 --profile @P", 2,
                 "stuntway play: --levle is not an option of play (did you mean '--level'?); see stuntway help play"},
        ExitCase{"remote show --jsno --profile @P", 2, "--jsno is not an option of remote show (did you mean '--json'?)"},
        ExitCase{"--bogus", 2, "stuntway: --bogus is not an option; see stuntway help"},
        ExitCase{"play --level x --profile @P", 2, "stuntway play: Could not convert: --level = x; see stuntway help play"},
        ExitCase{"prefs get --profile @P", 2, "stuntway prefs get: KEY is required; see stuntway help prefs get"},
        ExitCase{"help prefs lst", 2, "stuntway help: 'lst' is not a prefs command (did you mean 'list'?)"}));

// Numbers are tried just outside their range: levels 0 and 101 for 1 to 100, vehicles -1 and 11
// for 0 to 10. February 30 has the right form but is no real day, so checking the form is not
// enough. The three content folders fail one step later each time: no folder, no build list, no
// scene file.
INSTANTIATE_TEST_SUITE_P(
    Play, ExitCodes,
    ::testing::Values(ExitCase{"play --level 0 --profile @P", 2, "levels are 1 to 100"},
                      ExitCase{"play --level 101 --profile @P", 2, "levels are 1 to 100"},
                      ExitCase{"play --levels 5-2 --profile @P", 2, "needs A <= B"},
                      ExitCase{"play --levels one-two --profile @P", 2, "takes A-B"},
                      ExitCase{"play --vehicle 11 --profile @P", 2, "vehicles are 0 to 10"},
                      ExitCase{"play --vehicle -1 --profile @P", 2, "vehicles are 0 to 10"},
                      ExitCase{"play --level 2 --levels 1-3 --profile @P", 2, "not both"},
                      ExitCase{"play --profile /dev/null", 2, "is not a folder"},
                      ExitCase{"play --bogus --profile @P", 2, "bogus"},
                      ExitCase{"play --seed -5 --profile @P", 2, "a seed is a whole number, 0 or more, not -5"},
                      ExitCase{"play --seed 1.5 --profile @P", 2, "a seed is a whole number"},
                      ExitCase{"play --clock yesterday --profile @P", 2, "--clock takes real or a date and time"},
                      ExitCase{"play --clock 2026-02-30T09:00 --profile @P", 2, "--clock takes real"},
                      ExitCase{"play --content @D/none --profile @P", 2,
                               "the content folder @D/none cannot be used: no such folder"},
                      ExitCase{"play --content @D --profile @P", 2, "cannot be used: build_list.json is missing"},
                      ExitCase{"play --content @D/partial --profile @P", 2,
                               "cannot be used: scenes/LoadingScene.json is missing"},
                      ExitCase{"play --level 1 --report @D/no/such/r.json --profile @P", 2,
                               "cannot write the report @D/no/such/r.json: No such file or directory"},
                      ExitCase{"play --level 1 --report - --report-html - --profile @P", 2,
                               "only one of --report and --report-html can go to standard output"}));

// The command is well formed but has nothing to remove, hence 1 and not 2.
INSTANTIATE_TEST_SUITE_P(
    Remote, ExitCodes,
    ::testing::Values(ExitCase{"remote unset NoSuchKey --profile @P", 1,
                               "stuntway remote unset: NoSuchKey is not published in @P/remote_published.json; nothing "
                               "was changed"}));

// Reading a key that a new profile does not hold gives 1; the other cases cannot run as given and
// give 2. 99999999999 is beyond 2147483647, the largest 32-bit int, and must be refused rather
// than cut down to fit.
INSTANTIATE_TEST_SUITE_P(
    Prefs, ExitCodes,
    ::testing::Values(ExitCase{"prefs get TotalCoins --profile @P", 1, ""},
                      ExitCase{"prefs set TotalCoins 99999999999 --profile @P", 2, "does not fit a 32-bit int"},
                      ExitCase{"prefs set TotalCoins --profile @P", 2, "VALUE is required"},
                      ExitCase{"prefs set TotalCoins 5 --type bool --profile @P", 2, "bool"},
                      ExitCase{"prefs --profile @P", 2, ""}));

}  // namespace
