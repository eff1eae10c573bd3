// `stuntway play --report-html --report-shots S`: each level's 3D picture in the page, and the
// option's errors.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "pictures/image.h"
#include "program_run.h"
#include "render3d/scene_view.h"
#include "support/runtime_fixture.h"

namespace {

std::string decodeBase64(const std::string& text) {
  static const std::string abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  unsigned value = 0;
  int bits = 0;
  for (char c : text) {
    const auto at = abc.find(c);
    if (at == std::string::npos) break;  // '=' padding ends it
    value = (value << 6) | unsigned(at);
    if ((bits += 6) >= 8) out.push_back(char((value >> (bits -= 8)) & 0xff));
  }
  return out;
}

TEST(ReportShots, EachLevelOfThePageHasItsPictureIn3D) {
  sw::test::TempDir dir;
  auto r = sw::test::runStuntwayStreams("play --levels 1-2 --quiet --profile " + dir.file("p") + " --report-html " +
                                            dir.file("r.html") + " --report-shots 4",
                                        dir.path());
  ASSERT_EQ(r.code, 0) << r.all();
  if (r.err.find("goes without some 3D pictures") != std::string::npos) GTEST_SKIP() << r.err;
  std::stringstream html;
  html << std::ifstream(dir.file("r.html")).rdbuf();
  const std::string page = html.str();
  const std::regex shot(R"re(<img class="shot" alt="level (\d+) in 3D" width="640" height="360" src="data:image/png;base64,([^"]+)")re");
  std::vector<int> levels;
  for (auto it = std::sregex_iterator(page.begin(), page.end(), shot); it != std::sregex_iterator(); ++it) {
    levels.push_back(std::stoi((*it)[1]));
    std::ofstream(dir.file("shot.png"), std::ios::binary) << decodeBase64((*it)[2]);
    auto img = sw::pic::Image::loadPng(dir.file("shot.png"));
    ASSERT_TRUE(img) << "level " << levels.back();
    EXPECT_EQ(img->width(), 640);
    EXPECT_EQ(img->height(), 360);
  }
  EXPECT_EQ(levels, (std::vector<int>{1, 2}));
  // Each picture says what it shows.
  for (int level : {1, 2})
    EXPECT_NE(page.find("<figcaption>Level " + std::to_string(level) + " in 3D: vehicle 0, 4.0 s into an autopilot drive"),
              std::string::npos)
        << level;
  EXPECT_EQ(r.out.find(" at 4.00 s: "), std::string::npos) << "the picture program's own lines stay out of the play's";
}

TEST(ReportShots, GoWithAnHtmlReportAndAMomentOfADrive) {
  sw::test::TempDir dir;
  auto r = sw::test::runStuntway("play --level 1 --profile " + dir.file("p") + " --report-shots 4");
  EXPECT_EQ(r.code, 2) << r.out;
  EXPECT_NE(r.out.find("--report-shots goes with --report-html"), std::string::npos) << r.out;
  r = sw::test::runStuntway("play --level 1 --profile " + dir.file("p") + " --report-html " + dir.file("r.html") +
                            " --report-shots 601");
  EXPECT_EQ(r.code, 2) << r.out;
}

}  // namespace
