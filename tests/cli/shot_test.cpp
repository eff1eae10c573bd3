// `stuntway shot`: one moment of a drive drawn in 3D offscreen, read back from its PNG at the
// pixels that matter, and its argument errors.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>

#include "pictures/image.h"
#include "program_run.h"
#include "render3d/scene_view.h"
#include "support/runtime_fixture.h"

namespace {

using sw::test::runStuntway;

bool near(sw::pic::Rgb p, sw::Color c, int tolerance = 3) {
  auto close = [&](int got, float want) { return std::abs(got - int(std::lround(want * 255))) <= tolerance; };
  return close(p.r, c.r) && close(p.g, c.g) && close(p.b, c.b);
}

std::string show(sw::pic::Rgb p) {
  return "(" + std::to_string(p.r) + ", " + std::to_string(p.g) + ", " + std::to_string(p.b) + ")";
}

// A machine with no usable GL says so; the picture tests are then skipped, not failed.
#define SKIP_WITHOUT_GL(run)                                                 \
  if ((run).code == 1 && (run).out.find("no offscreen OpenGL") != std::string::npos) \
  GTEST_SKIP() << (run).out

TEST(ShotCommand, DrawsTheSkyTheTrackUnderTheVehicleAndTheHud) {
  sw::test::TempDir dir;
  const std::string file = dir.file("level1.png");
  auto r = runStuntway("shot --level 1 --at 3 --size 960x540 --out " + file);
  SKIP_WITHOUT_GL(r);
  ASSERT_EQ(r.code, 0) << r.out;
  auto img = sw::pic::Image::loadPng(file);
  ASSERT_TRUE(img);
  ASSERT_EQ(img->width(), 960);
  ASSERT_EQ(img->height(), 540);

  // The top of the picture is the level's sky, one of the game's skies.
  const sw::pic::Rgb top = img->pixel(480, 4);
  bool sky = false;
  for (const char* name : {"Sky_Day", "Sky_Sunset", "Sky_Dusk", "Sky_Night"}) sky = sky || near(top, sw::view::skyColor(name));
  EXPECT_TRUE(sky) << "top centre " << show(top);

  // Below the chase camera's vehicle, at the bottom centre of the picture, lies the lit grey deck.
  const sw::pic::Rgb deck = img->pixel(480, 440);
  EXPECT_LT(std::abs(deck.r - deck.b), 16) << "grey " << show(deck);
  EXPECT_LT(std::abs(deck.r - deck.g), 16) << "grey " << show(deck);
  EXPECT_GT(deck.r, 90) << "lit " << show(deck);
  EXPECT_FALSE(near(deck, sw::view::skyColor("Sky_Day"), 30)) << show(deck);

  // The HUD's pause button: 110 px at (860, 460) from the centre of the 1920 x 1080 screen, drawn
  // at half size from the sprite sheet: a blue button with the pause icon's two white bars, the
  // left one 11.5 px left of its centre, the button's blue between them.
  const int cx = (960 + 860) / 2, cy = (1080 - 540 - 460) / 2;
  const sw::pic::Rgb bar = img->pixel(cx - 6, cy), gap = img->pixel(cx, cy), rim = img->pixel(cx - 20, cy);
  EXPECT_TRUE(bar.r > 220 && bar.g > 220 && bar.b > 220) << "the icon's bar " << show(bar);
  EXPECT_GT(gap.b, gap.r + 60) << "the button's blue between the bars " << show(gap);
  EXPECT_GT(rim.b, rim.r + 60) << "the button's blue beside the icon " << show(rim);
}

TEST(ShotCommand, TheSameMomentGivesTheSamePicture) {
  sw::test::TempDir dir;
  auto a = runStuntway("shot --level 12 --at 4.5 --vehicle 2 --size 320x180 --out " + dir.file("a.png"));
  SKIP_WITHOUT_GL(a);
  ASSERT_EQ(a.code, 0) << a.out;
  auto b = runStuntway("shot --level 12 --at 4.5 --vehicle 2 --size 320x180 --out " + dir.file("b.png"));
  ASSERT_EQ(b.code, 0) << b.out;
  auto c = runStuntway("shot --level 12 --at 6 --vehicle 2 --size 320x180 --out " + dir.file("c.png"));
  ASSERT_EQ(c.code, 0) << c.out;
  const std::string pa = sw::pic::Image::loadPng(dir.file("a.png"))->pngBytes();
  EXPECT_EQ(pa, sw::pic::Image::loadPng(dir.file("b.png"))->pngBytes());
  EXPECT_NE(pa, sw::pic::Image::loadPng(dir.file("c.png"))->pngBytes()) << "the drive moved on";
}

TEST(ShotCommand, WithoutAnOffscreenGlItSaysSoAndLeavesNoFile) {
  sw::test::TempDir dir;
  // No EGL vendor at all: what a machine without Mesa's EGL looks like to the program.
  auto r = sw::test::runStuntwayStreams("shot --level 2 --at 1 --out " + dir.file("s.png"), dir.path(),
                                        "__EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent.json");
  EXPECT_EQ(r.code, 1) << r.all();
  EXPECT_NE(r.err.find("stuntway shot: no offscreen OpenGL"), std::string::npos) << r.all();
  EXPECT_FALSE(std::filesystem::exists(dir.file("s.png")));
}

struct BadShot {
  const char* args;
  int code;
  const char* message;
};
void PrintTo(const BadShot& c, std::ostream* os) { *os << c.args; }

class ShotArguments : public ::testing::TestWithParam<BadShot> {};

TEST_P(ShotArguments, ExitWithAClearMessage) {
  sw::test::TempDir dir;
  std::string args = GetParam().args;
  if (args.find("--out") == std::string::npos) args += " --out " + dir.file("s.png");
  auto r = runStuntway("shot " + args);
  EXPECT_EQ(r.code, GetParam().code) << r.out;
  EXPECT_NE(r.out.find(GetParam().message), std::string::npos) << r.out;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShotArguments,
    ::testing::Values(BadShot{"--level 0 --at 1", 2, "levels are 1 to 100"},
                      BadShot{"--level 101 --at 1", 2, "levels are 1 to 100"},
                      BadShot{"--level 3 --at -1", 2, "--at is 0 to 600 seconds"},
                      BadShot{"--level 3 --at 1 --vehicle 11", 2, "vehicles are 0 to 10"},
                      BadShot{"--level 3 --at 1 --size 1280", 2, "--size takes WIDTHxHEIGHT"},
                      BadShot{"--level 3 --at 1 --size 8x8", 2, "--size takes WIDTHxHEIGHT"},
                      BadShot{"--level 3 --at 1 --size 640x480x2", 2, "--size takes WIDTHxHEIGHT"},
                      BadShot{"--level 3 --at 1 --content /nonexistent", 2, "the content folder /nonexistent"},
                      BadShot{"--level 3 --at 1 --out /nonexistent/dir/s.png", 1, "cannot write /nonexistent/dir/s.png"}));

}  // namespace
