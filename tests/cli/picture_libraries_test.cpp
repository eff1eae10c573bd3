// The drawing libraries (cairo, pixman, fontconfig, freetype) come with the pictures module, which
// the program loads when it first draws a map: a play that draws nothing never maps them. The
// dynamic loader's own account of what it loads (LD_DEBUG=files) tells.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "program_run.h"
#include "support/runtime_fixture.h"

namespace {

struct Case {
  const char* name;
  const char* args;  // @D: a fresh folder
  bool draws;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class PictureLibraries : public ::testing::TestWithParam<Case> {};

bool loaded(const std::string& loaderLog, const std::string& library) {
  return loaderLog.find("file=" + library) != std::string::npos ||
         loaderLog.find("/" + library) != std::string::npos;
}

TEST_P(PictureLibraries, AreLoadedOnlyByARunThatDraws) {
  sw::test::TempDir dir;
  std::string args = GetParam().args;
  for (std::size_t at; (at = args.find("@D")) != std::string::npos;) args.replace(at, 2, dir.path());
  const auto r = sw::test::runStuntwayStreams(args, dir.path(), "LD_DEBUG=files");
  ASSERT_EQ(r.code, 0) << r.out << r.err.substr(r.err.size() > 2000 ? r.err.size() - 2000 : 0);
  for (const char* library : {"libstuntway-pictures.so", "libcairo.so", "libfontconfig.so", "libpixman-1.so"})
    EXPECT_EQ(loaded(r.err, library), GetParam().draws) << library;
}

INSTANTIATE_TEST_SUITE_P(
    Runs, PictureLibraries,
    ::testing::Values(Case{"PlayWithoutPictures", "play --level 1 --quiet --profile @D/p --report @D/r.json", false},
                      Case{"PlayWithTraces", "play --level 1 --quiet --profile @D/p --trace @D/t", true},
                      Case{"Map", "map 1 --out @D/m.png", true}),
    [](const auto& info) { return std::string(info.param.name); });

// A program whose pictures module is not where it looks (a copy outside the build tree with no
// module beside it) says so and fails, instead of writing no picture and reporting success.
TEST(PictureModule, MissingIsReportedByTheCommandsThatDraw) {
  sw::test::TempDir dir;
  const std::string copy = dir.file("stuntway");
  std::error_code ec;
  std::filesystem::create_hard_link(STUNTWAY_EXE, copy, ec);
  if (ec) std::filesystem::copy_file(STUNTWAY_EXE, copy, ec);
  ASSERT_FALSE(ec) << ec.message();
  auto run = [&](const std::string& args) {
    sw::test::ProgramRun r;
    FILE* p = ::popen((copy + " " + args + " --content " + STUNTWAY_CONTENT_DIR + " 2>&1").c_str(), "r");
    std::array<char, 4096> buf{};
    while (p && std::fgets(buf.data(), buf.size(), p)) r.out += buf.data();
    const int status = p ? ::pclose(p) : -1;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
  };
  auto map = run("map 1 --out " + dir.file("m.png"));
  EXPECT_EQ(map.code, 1) << map.out;
  EXPECT_NE(map.out.find("the pictures module is not installed"), std::string::npos) << map.out;
  EXPECT_FALSE(std::filesystem::exists(dir.file("m.png")));

  auto play = run("play --level 1 --quiet --profile " + dir.file("p") + " --trace " + dir.file("t"));
  EXPECT_EQ(play.code, 2) << play.out;
  EXPECT_NE(play.out.find("cannot draw " + dir.file("t") + "/level_001.png: the pictures module is not installed"),
            std::string::npos)
      << play.out;
}

}  // namespace
