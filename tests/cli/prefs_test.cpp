// `stuntway prefs`: what it stores for a typed value, what it prints, and what it refuses.
#include <filesystem>
#include <fstream>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "program_run.h"
#include "runtime/prefs/sqlite_pref_backend.h"
#include "support/runtime_fixture.h"

namespace {

using ProgramRun = sw::test::ProgramStreams;

// Each run in a scratch folder of its own, so runs never share the standard-error file.
ProgramRun stuntway(const std::string& args) {
  // The folder may go when this function returns, because the error text has already been read
  // into the result.
  sw::test::TempDir scratch;
  return sw::test::runStuntwayStreams(args, scratch.path());
}

struct Typing {
  const char* args;    // after `prefs set K`
  int code;            // of the set
  const char* stored;  // `prefs get K --typed` afterwards; "" when nothing may be stored
};
void PrintTo(const Typing& c, std::ostream* os) { *os << c.args; }

class PrefsSetTyping : public ::testing::TestWithParam<Typing> {};

// Each case gets a new profile, so after a refused set the key cannot be left over from an earlier
// case. The value is read back by a second run of the program, which shows that it reached the
// profile.
TEST_P(PrefsSetTyping, StoresTheTypeTheTextHasOrRefusesIt) {
  sw::test::TempDir dir;
  const std::string profile = " --profile " + dir.file("p");
  // The arguments go through a shell, so the quotes in the table are shell quotes: ' 12' arrives
  // with its leading blank, and '"12"' arrives with the double quotes still on it.
  ProgramRun set = stuntway(std::string("prefs set K ") + GetParam().args + profile);
  EXPECT_EQ(set.code, GetParam().code) << set.all();
  ProgramRun get = stuntway("prefs get K --typed" + profile);
  // An empty expectation selects the refusal branch, where the get must fail and the set must have
  // named itself in its error.
  if (*GetParam().stored) {
    EXPECT_EQ(get.code, 0) << get.all();
    EXPECT_EQ(get.out, std::string(GetParam().stored) + "\n");
  } else {
    EXPECT_EQ(get.code, 1) << "a refused value stores nothing: " << get.out;
    EXPECT_NE(set.err.find("stuntway prefs set:"), std::string::npos) << set.err;
  }
}

// 2147483647 and -2147483648 are the limits of a 32-bit int; one above is refused rather than
// stored as a float or a string. Exponents count as numbers only when asked for: 1e5 alone is a
// string, but 1e3 with --type float is 1000. 1e39 is refused because a float ends near 3.4e38.
INSTANTIATE_TEST_SUITE_P(
    Values, PrefsSetTyping,
    ::testing::Values(Typing{"12", 0, "K = 12 (int)"}, Typing{"-7", 0, "K = -7 (int)"},
                      Typing{"2147483647", 0, "K = 2147483647 (int)"},
                      Typing{"-2147483648", 0, "K = -2147483648 (int)"},
                      Typing{"99999999999", 2, ""}, Typing{"2147483648", 2, ""},
                      Typing{"1.5", 0, "K = 1.5 (float)"}, Typing{"-0.25", 0, "K = -0.25 (float)"},
                      Typing{".5", 0, "K = 0.5 (float)"},
                      Typing{"nan", 0, "K = \"nan\" (string)"}, Typing{"inf", 0, "K = \"inf\" (string)"},
                      Typing{"0x10", 0, "K = \"0x10\" (string)"}, Typing{"' 12'", 0, "K = \" 12\" (string)"},
                      Typing{"1e5", 0, "K = \"1e5\" (string)"}, Typing{"+3", 0, "K = \"+3\" (string)"},
                      Typing{"'\"12\"'", 0, "K = \"12\" (string)"},
                      Typing{"12 --type string", 0, "K = \"12\" (string)"},
                      Typing{"1e3 --type float", 0, "K = 1000 (float)"},
                      Typing{"12 --type float", 0, "K = 12 (float)"},
                      Typing{"1.5 --type int", 2, ""}, Typing{"nan --type float", 2, ""},
                      Typing{"1e39 --type float", 2, ""}));

TEST(PrefsGet, PrintsOnlyTheValueAndNothingForAMissingKey) {
  sw::test::TempDir dir;
  const std::string profile = " --profile " + dir.file("p");
  ASSERT_EQ(stuntway("prefs set Coins 900" + profile).code, 0);
  // The single quotes carry a real line break and one backslash through the shell, the two
  // characters that the printed form has to escape.
  ASSERT_EQ(stuntway("prefs set Name 'two\nlines\\here'" + profile).code, 0);

  ProgramRun coins = stuntway("prefs get Coins" + profile);
  EXPECT_EQ(coins.code, 0);
  EXPECT_EQ(coins.out, "900\n");
  // The line break comes out as a backslash and an n, and the backslash is doubled, so a value
  // always fills exactly one line.
  EXPECT_EQ(stuntway("prefs get Name" + profile).out, "two\\nlines\\\\here\n") << "one line, escaped";
  EXPECT_EQ(stuntway("prefs get Name --typed" + profile).out, "Name = \"two\\nlines\\\\here\" (string)\n");

  ProgramRun missing = stuntway("prefs get Nothing" + profile);
  EXPECT_EQ(missing.code, 1);
  EXPECT_EQ(missing.out, "");

  ProgramRun list = stuntway("prefs list --json" + profile);
  ASSERT_EQ(list.code, 0) << list.all();
  nlohmann::json j = nlohmann::json::parse(list.out, nullptr, false);
  ASSERT_TRUE(j.is_object()) << list.out;
  EXPECT_EQ(j["Coins"], (nlohmann::json{{"type", "int"}, {"value", 900}}));
  EXPECT_EQ(j["Name"]["value"], "two\nlines\\here") << "JSON keeps the exact value";
  ProgramRun text = stuntway("prefs list" + profile);
  // The whole output is compared, so this also fixes the order of the keys: Coins before Name.
  EXPECT_EQ(text.out, "Coins = 900 (int)\nName = \"two\\nlines\\\\here\" (string)\n");
}

TEST(PrefsReads, OfAMissingProfileCreateNothing) {
  sw::test::TempDir dir;
  const std::string folder = dir.file("never");
  // Reset counts as a success when there is nothing to reset. Only the get fails, with the same
  // code 1 as for a key missing from an existing profile.
  for (const char* args : {"prefs list", "prefs list --json", "prefs get Coins", "prefs reset"}) {
    ProgramRun r = stuntway(std::string(args) + " --profile " + folder);
    EXPECT_EQ(r.code, std::string(args) == "prefs get Coins" ? 1 : 0) << args << ": " << r.all();
    // Checked after each command, so the failure message names the command that created the
    // folder.
    EXPECT_FALSE(std::filesystem::exists(folder)) << args;
  }
  EXPECT_EQ(stuntway("prefs list --json --profile " + folder).out, "{}\n");
}

// Another stuntway holding the profile: here this test program, with the store open.
TEST(HeldProfile, EveryCommandRefusesItAndNothingChanges) {
  sw::test::TempDir dir;
  const std::string profile = dir.file("p");
  // SQLite creates a missing database file but not its folder, so the folder has to exist first.
  std::filesystem::create_directories(profile);
  // The profile counts as held for as long as this object lives, so it must stay in scope until
  // the last command has run.
  sw::rt::SqlitePrefBackend held(profile + "/prefs.db");
  held.set("TotalCoins", sw::PrefValue::ofInt(1200));
  const std::string script = dir.file("set.sw");
  std::ofstream(script) << "prefs set TotalCoins 5\n";

  // Reads are refused as well as writes, and so are a play and a script. The script's own set
  // would leave 5 behind if it got through.
  for (const std::string& args : std::vector<std::string>{"prefs set TotalCoins 5", "prefs reset", "prefs get TotalCoins",
                                                          "prefs list", "play --level 1 --quiet", "run " + script}) {
    ProgramRun r = stuntway(args + " --profile " + profile);
    EXPECT_EQ(r.code, 2) << args << ": " << r.all();
    EXPECT_NE(r.err.find("another stuntway"), std::string::npos) << args << ": " << r.err;
    EXPECT_EQ(r.out.find(" reset"), std::string::npos) << args << ": no success reported";
  }
  // Read through the store that was open all along: still 1200, neither 5 nor reset.
  EXPECT_EQ(held.get("TotalCoins"), sw::PrefValue::ofInt(1200));
}

}  // namespace
