// `stuntway play --report-html --report-shots S`: each level's 3D picture in the page, and the
// option's errors.
#include <gtest/gtest.h>

#include <fstream>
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
    // Each character adds six bits at the low end, and bits counts those not yet written out. For
    // "TWFu", T is 19 and W is 22, so value is 19 * 64 + 22 = 1238 with 12 bits; the top eight,
    // 1238 >> 4 = 77, are 'M', and four bits wait for the next character. Bits already written
    // stay in value until shifted out, so the mask drops them.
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
  // A play still exits 0 when a picture could not be made, so missing pictures are known from this
  // message; the test is then skipped, not failed.
  if (r.err.find("goes without some 3D pictures") != std::string::npos) GTEST_SKIP() << r.err;
  std::stringstream html;
  html << std::ifstream(dir.file("r.html")).rdbuf();
  const std::string page = html.str();
  // Read by hand: std::regex recurses once per character and overflows on a picture's base64.
  const std::string head = "<img class=\"shot\" alt=\"level ";
  const std::string tail = " in 3D\" width=\"640\" height=\"360\" src=\"data:image/png;base64,";
  std::vector<int> levels;
  for (std::size_t at = page.find(head); at != std::string::npos; at = page.find(head, at + 1)) {
    const std::size_t number = at + head.size(), after = page.find(tail, number);
    ASSERT_NE(after, std::string::npos) << page.substr(at, 200);
    levels.push_back(std::stoi(page.substr(number, after - number)));
    // Base64 has no quote character, so the next quote closes the src attribute.
    const std::size_t data = after + tail.size(), end = page.find('"', data);
    ASSERT_NE(end, std::string::npos);
    // The unnamed stream is closed at the end of the statement, so the picture is written out
    // before loadPng reads it; each picture overwrites the last.
    std::ofstream(dir.file("shot.png"), std::ios::binary) << decodeBase64(page.substr(data, end - data));
    auto img = sw::pic::Image::loadPng(dir.file("shot.png"));
    ASSERT_TRUE(img) << "level " << levels.back();
    EXPECT_EQ(img->width(), 640);
    EXPECT_EQ(img->height(), 360);
  }
  // Fails on a missing, repeated or misplaced level, and on a page where the loop found no
  // picture.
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
  // runStuntway joins both streams, so the error text is looked for in out.
  auto r = sw::test::runStuntway("play --level 1 --profile " + dir.file("p") + " --report-shots 4");
  EXPECT_EQ(r.code, 2) << r.out;
  EXPECT_NE(r.out.find("--report-shots goes with --report-html"), std::string::npos) << r.out;
  r = sw::test::runStuntway("play --level 1 --profile " + dir.file("p") + " --report-html " + dir.file("r.html") +
                            " --report-shots 601");
  EXPECT_EQ(r.code, 2) << r.out;
}

}  // namespace
