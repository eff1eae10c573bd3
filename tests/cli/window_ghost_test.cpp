// `stuntway window` keeps the best completed drive of a level in the profile and races it in
// the next session as a see-through car, unless this session or the profile's setting says not
// to; a slower or as fast drive leaves the best as it was.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "ghosts/best_drives.h"
#include "pictures/image.h"
#include "program_run.h"
#include "support/runtime_fixture.h"

namespace {

using sw::test::runStuntwayStreams;

std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class WindowGhost : public ::testing::Test {
 protected:
  sw::test::ProgramStreams window(const std::string& args) {
    return runStuntwayStreams("window --offscreen --mute --fixed-step --level 2 --profile " + dir.file("p") + " " + args,
                              dir.path(), "-u DISPLAY -u WAYLAND_DISPLAY");
  }
  // The window's picture at frame 80 of a session where nobody drives: the ghost, if raced, is
  // a little way ahead of the car.
  std::optional<sw::pic::Image> standingStill(const std::string& name, const std::string& args = "") {
    std::ofstream(dir.file(name + ".txt")) << "80 screenshot " << dir.file(name + ".png") << "\n";
    auto r = window("--frames 81 --size 640x360 --events " + dir.file(name + ".txt") + " " + args);
    EXPECT_EQ(r.code, 0) << r.all();
    EXPECT_EQ(r.out.find("best drive"), std::string::npos) << r.out;
    return sw::pic::Image::loadPng(dir.file(name + ".png"));
  }
  sw::test::TempDir dir;
};

TEST_F(WindowGhost, TheBestCompletedDriveIsKeptAndRacedInTheNextSession) {
  sw::ghosts::BestDrives best(dir.file("p"));
  auto r = window("--autopilot --frames 1500 --size 320x180");
  ASSERT_EQ(r.code, 0) << r.all();
  auto kept = best.best(2);
  ASSERT_TRUE(kept) << r.all();
  EXPECT_GT(kept->seconds, 8);
  EXPECT_LT(kept->seconds, 16);
  EXPECT_EQ(kept->vehicle, 1) << "a fresh profile's vehicle";
  EXPECT_NE(r.out.find(fmt::format("level 2: best drive {:.2f} s kept ({})\n", kept->seconds, best.replayPath(2))),
            std::string::npos)
      << r.out;
  EXPECT_FALSE(best.best(1)) << "only the level driven";
  const std::string replay = contents(kept->replay), poses = contents(kept->poses);
  EXPECT_LT(replay.size(), 8u * 1024) << "a drive of half a minute is a few kilobytes";

  // The same drive again is no faster: the best stays as it was.
  r = window("--autopilot --frames 1500 --size 320x180");
  ASSERT_EQ(r.code, 0) << r.all();
  EXPECT_EQ(r.out.find("best drive"), std::string::npos) << r.out;
  EXPECT_EQ(contents(kept->replay), replay);
  EXPECT_EQ(contents(kept->poses), poses);

  // Raced: a see-through car of the ghost's blue ahead of the standing car, and nothing else
  // of the picture changed.
  auto raced = standingStill("raced");
  auto alone = standingStill("alone", "--no-ghost");
  ASSERT_TRUE(raced && alone);
  long changed = 0, bluer = 0, outside = 0;
  for (int y = 0; y < 360; ++y)
    for (int x = 0; x < 640; ++x) {
      const sw::pic::Rgb a = raced->pixel(x, y), b = alone->pixel(x, y);
      if (a == b) continue;
      ++changed;
      bluer += (a.b - a.r) > (b.b - b.r);
      // Ahead of the car: above its roof, in the middle of the picture.
      outside += !(x > 200 && x < 440 && y > 100 && y < 190);
    }
  EXPECT_GT(changed, 300) << "the ghost's pixels";
  EXPECT_GT(bluer, changed * 9 / 10) << "the ghost is the blue of vehicle 1, see-through";
  EXPECT_EQ(outside, 0);

  // The profile's setting stops the racing as --no-ghost does.
  r = runStuntwayStreams("ghosts race off --profile " + dir.file("p"), dir.path());
  ASSERT_EQ(r.code, 0) << r.all();
  auto off = standingStill("off");
  ASSERT_TRUE(off);
  EXPECT_EQ(off->pngBytes(), alone->pngBytes());
}

// --ghost FILE races a recording's drive on a profile that has none: the window goes to the
// replay's level; another level asked for, or a file that is no replay, is refused before any
// window opens.
TEST_F(WindowGhost, AGivenReplayIsRacedOnItsLevelAndRefusedOnAnother) {
  const std::string recording = dir.file("drive.swr");
  auto r = window("--autopilot --frames 400 --size 320x180 --record " + recording);
  ASSERT_EQ(r.code, 0) << r.all();
  // A fresh profile whose intro movie was seen, so that the level shows at once.
  const std::string fresh = dir.file("fresh");
  r = runStuntwayStreams("prefs set introdone 1 --profile " + fresh, dir.path());
  ASSERT_EQ(r.code, 0) << r.all();

  auto shotOf = [&](const std::string& name, const std::string& args) {
    std::ofstream(dir.file(name + ".txt")) << "80 screenshot " << dir.file(name + ".png") << "\n";
    auto run = runStuntwayStreams("window --offscreen --mute --fixed-step --frames 81 --size 640x360 --profile " + fresh +
                                      " --events " + dir.file(name + ".txt") + " " + args,
                                  dir.path(), "-u DISPLAY -u WAYLAND_DISPLAY");
    EXPECT_EQ(run.code, 0) << run.all();
    return sw::pic::Image::loadPng(dir.file(name + ".png"));
  };
  auto raced = shotOf("given", "--ghost " + recording);
  auto alone = shotOf("plain", "--level 2 --no-ghost");
  ASSERT_TRUE(raced && alone);
  EXPECT_NE(raced->pngBytes(), alone->pngBytes()) << "the ghost drives level 2 beside the standing car";

  std::ofstream(dir.file("not.swr")) << "not a replay";
  struct Case {
    std::string args, says;
  };
  for (const Case& c : {Case{"--ghost " + recording + " --level 5", recording + " drives level 2, not level 5"},
                        Case{"--ghost " + dir.file("not.swr"), dir.file("not.swr")},
                        Case{"--ghost " + recording + " --no-ghost", "--ghost goes without --no-ghost"}}) {
    SCOPED_TRACE(c.args);
    r = runStuntwayStreams("window --offscreen --mute --frames 5 --profile " + fresh + " " + c.args, dir.path(),
                           "-u DISPLAY -u WAYLAND_DISPLAY");
    EXPECT_EQ(r.code, 2) << r.all();
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find("window closed"), std::string::npos) << r.out;
  }
}

// A level entered by the level-complete page's Next is a drive like one entered by --level: both
// levels' bests are kept, each replay cut at the end of its level re-simulates as recorded.
TEST_F(WindowGhost, EachLevelOfASessionKeepsItsBestAndItsReplayVerifies) {
  auto r = runStuntwayStreams("window --offscreen --mute --fixed-step --level 1 --autopilot --frames 3000 --size 320x180 "
                              "--profile " + dir.file("p"),
                              dir.path(), "-u DISPLAY -u WAYLAND_DISPLAY");
  ASSERT_EQ(r.code, 0) << r.all();
  sw::ghosts::BestDrives best(dir.file("p"));
  for (int level : {1, 2}) {
    SCOPED_TRACE(level);
    auto b = best.best(level);
    ASSERT_TRUE(b) << r.out;
    EXPECT_NE(r.out.find(fmt::format("level {}: best drive {:.2f} s kept", level, b->seconds)), std::string::npos) << r.out;
    auto v = runStuntwayStreams("replay --verify " + b->replay, dir.path());
    EXPECT_EQ(v.code, 0) << v.all();
  }
  EXPECT_LT(r.out.find("level 1: best drive"), r.out.find("level 2: best drive")) << "level 1's kept once level 2 began";
}

}  // namespace
