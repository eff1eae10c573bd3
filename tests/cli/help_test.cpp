// `stuntway help`, the usage lines, the bash completion and the manual page: all from the
// command tables, each naming the program as the user types it.
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "program_run.h"
#include "support/runtime_fixture.h"

namespace {

using sw::test::runStuntwayStreams;

// Every command, by the words that reach it.
const char* const kCommands[] = {"play",        "run",         "prefs",       "prefs list",     "prefs get",
                                 "prefs set",   "prefs reset", "map",         "levels",         "shot",
                                 "window",      "remote",      "remote set",  "remote unset",   "remote show",
                                 "analytics",   "analytics tail", "services", "services show", "help"};

class HelpOfEachCommand : public ::testing::TestWithParam<const char*> {};

// `help X` is `X --help`, and both say "Usage: stuntway X": the 3D commands included, which
// another program beside this one runs.
TEST_P(HelpOfEachCommand, IsTheCommandsOwnHelpUnderTheNameTyped) {
  sw::test::TempDir dir;
  const std::string words = GetParam();
  auto help = runStuntwayStreams("help " + words, dir.path());
  auto flag = runStuntwayStreams(words + " --help", dir.path());
  EXPECT_EQ(help.code, 0) << help.all();
  EXPECT_EQ(flag.code, 0) << flag.all();
  EXPECT_NE(help.out.find("Usage: stuntway " + words + " "), std::string::npos) << help.out;
  EXPECT_EQ(help.out, flag.out);
  EXPECT_EQ(help.err, "");
}

INSTANTIATE_TEST_SUITE_P(Commands, HelpOfEachCommand, ::testing::ValuesIn(kCommands),
                         [](const auto& info) {
                           std::string name = info.param;
                           for (char& c : name) c = c == ' ' ? '_' : c;
                           return name;
                         });

TEST(Help, ThePrograms) {
  sw::test::TempDir dir;
  auto r = runStuntwayStreams("help", dir.path());
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out.rfind("stuntway: a 3D car-stunt driving game", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("Usage: stuntway [OPTIONS] SUBCOMMAND"), std::string::npos) << r.out;
  EXPECT_EQ(r.out, runStuntwayStreams("--help", dir.path()).out);
}

// The completion script, sourced by bash, completes commands at each level and options.
TEST(Help, BashCompletionCompletesCommandsAndOptions) {
  sw::test::TempDir dir;
  auto script = runStuntwayStreams("help --bash-completion", dir.path());
  ASSERT_EQ(script.code, 0) << script.err;
  std::ofstream(dir.file("completion.bash")) << script.out;
  struct Case {
    const char* words;  // the command line, the last word being completed
    const char* offered;
  };
  for (const Case& c : {Case{"stuntway pr", "prefs"}, Case{"stuntway prefs l", "list"},
                        Case{"stuntway play --all-", "--all-vehicles --all-levels"},
                        Case{"stuntway shot --le", "--level"}, Case{"stuntway remote show --j", "--json"},
                        Case{"stuntway analytics t", "tail"}}) {
    const std::string probe = dir.file("probe.sh");
    std::ofstream(probe) << "source " << dir.file("completion.bash") << "\nCOMP_WORDS=(" << c.words
                         << ")\nCOMP_CWORD=$((${#COMP_WORDS[@]} - 1))\n_stuntway\necho \"${COMPREPLY[*]}\"\n";
    const std::string out = dir.file("offered.txt");
    ASSERT_EQ(std::system(("bash " + probe + " >" + out).c_str()), 0) << c.words;
    std::ifstream in(out);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, c.offered) << c.words;
  }
}

// The manual page lists every command and formats without a warning.
TEST(Help, TheManualPageHasEveryCommand) {
  sw::test::TempDir dir;
  auto page = runStuntwayStreams("help --man", dir.path());
  ASSERT_EQ(page.code, 0) << page.err;
  for (const char* words : kCommands) EXPECT_NE(page.out.find(".SS \"stuntway " + std::string(words)), std::string::npos) << words;
  EXPECT_NE(page.out.find("\\-\\-all\\-levels"), std::string::npos);
  std::ofstream(dir.file("stuntway.1")) << page.out;
  const std::string cmd = "groff -man -Tutf8 -ww -z " + dir.file("stuntway.1") + " 2>" + dir.file("warnings");
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::ifstream in(dir.file("warnings"));
  std::string warnings((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(warnings, "");
}

}  // namespace
