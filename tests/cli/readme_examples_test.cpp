// The README's examples, run as written: every command of its `console` blocks, one after the
// other on a fresh profile in an empty folder, must exit 0 and print what the README shows, in
// shape (numbers and runs of spaces aside; "..." stands for any lines), so the README stays true.
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "program_run.h"
#include "support/runtime_fixture.h"

namespace {

struct Example {
  std::string command;  // after "$ "
  std::vector<std::string> output;
};

std::vector<Example> readmeExamples() {
  std::ifstream in(STUNTWAY_README);
  std::vector<Example> examples;
  bool inBlock = false;
  for (std::string line; std::getline(in, line);) {
    if (!inBlock) {
      inBlock = line == "```console";
      continue;
    }
    if (line == "```") inBlock = false;
    else if (line.rfind("$ ", 0) == 0) examples.push_back({line.substr(2), {}});
    else if (!examples.empty()) examples.back().output.push_back(line);
  }
  return examples;
}

// A line's shape: every number one #, every run of spaces one space, no spaces at the ends.
std::string shape(const std::string& line) {
  std::string s = std::regex_replace(line, std::regex("[0-9]+([.][0-9]+)?"), "#");
  s = std::regex_replace(s, std::regex("\\s+"), " ");
  const auto first = s.find_first_not_of(' '), last = s.find_last_not_of(' ');
  return first == std::string::npos ? "" : s.substr(first, last - first + 1);
}

// Whether `got` matches `want` line by line, a "..." line of `want` standing for any lines.
bool matches(const std::vector<std::string>& want, std::size_t w, const std::vector<std::string>& got, std::size_t g) {
  if (w == want.size()) return g == got.size();
  if (want[w] == "...") {
    for (std::size_t skip = g; skip <= got.size(); ++skip)
      if (matches(want, w + 1, got, skip)) return true;
    return false;
  }
  return g < got.size() && shape(want[w]) == shape(got[g]) && matches(want, w + 1, got, g + 1);
}

std::vector<std::string> linesOf(std::string text, const std::string& profile) {
  // The paths as a reader of the README sees them: the default profile of an install in ~/.local.
  for (std::size_t at; (at = text.find(profile)) != std::string::npos;)
    text.replace(at, profile.size(), "~/.local/share/stuntway/default");
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(ReadmeExamples, EachCommandPrintsWhatTheReadmeShows) {
  const std::vector<Example> examples = readmeExamples();
  ASSERT_GE(examples.size(), 5u) << "the README's console blocks were not found";
  sw::test::TempDir dir;
  const std::string cwd = dir.file("here"), data = dir.file("data");
  std::filesystem::create_directories(cwd);
  for (const Example& e : examples) {
    ASSERT_EQ(e.command.rfind("stuntway ", 0), 0u) << e.command;
    const std::string cmd = "cd " + cwd + " && env -u STUNTWAY_CONTENT XDG_DATA_HOME=" + data + " " + STUNTWAY_EXE +
                            e.command.substr(8) + " 2>" + dir.file("err");
    FILE* p = ::popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    const int status = ::pclose(p);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << e.command << " exited " << status;
    const std::vector<std::string> got = linesOf(out, data + "/stuntway/default");
    std::string want;
    for (const auto& l : e.output) want += l + "\n";
    EXPECT_TRUE(matches(e.output, 0, got, 0)) << "$ " << e.command << "\nthe README shows:\n" << want << "it printed:\n"
                                              << out;
  }
}

}  // namespace
