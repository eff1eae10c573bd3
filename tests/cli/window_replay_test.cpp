// `stuntway window --replay FILE`: a recorded session shown in the window, paced by the viewer's
// keys (pause, a frame at a time, slower and faster) and seen through its free camera; a file
// that is no replay is refused.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "pictures/image.h"
#include "program_run.h"
#include "support/runtime_fixture.h"

namespace {

using sw::test::runStuntwayStreams;

class WindowReplay : public ::testing::Test {
 protected:
  void SetUp() override {
    auto r = runStuntwayStreams("window --offscreen --mute --fixed-step --level 2 --autopilot --frames 400 --size 320x180 "
                                "--profile " + dir.file("p") + " --record " + replay(),
                                dir.path(), "-u DISPLAY -u WAYLAND_DISPLAY");
    ASSERT_EQ(r.code, 0) << r.all();
  }
  std::string replay() const { return dir.file("drive.swr"); }
  // The step the replay stood at when the window closed after `frames` frames of `events`.
  long stepAfter(long frames, const std::string& events) {
    std::ofstream(dir.file("events.txt")) << events;
    auto r = runStuntwayStreams("window --offscreen --fixed-step --size 320x180 --replay " + replay() + " --frames " +
                                    std::to_string(frames) + " --events " + dir.file("events.txt"),
                                dir.path(), "-u DISPLAY -u WAYLAND_DISPLAY");
    EXPECT_EQ(r.code, 0) << r.all();
    std::smatch m;
    const std::regex closed("-- replay window closed after [0-9]+ frames at step ([0-9]+) of ([0-9]+)");
    if (!std::regex_search(r.out, m, closed)) {
      ADD_FAILURE() << r.all();
      return -1;
    }
    total = std::stol(m[2]);
    return std::stol(m[1]);
  }
  sw::test::TempDir dir;
  long total = 0;
};

std::string tap(int frame, const char* key) {
  return std::to_string(frame) + " key " + key + " down\n" + std::to_string(frame) + " key " + key + " up\n";
}

TEST_F(WindowReplay, TheViewersKeysSetHowManyStepsTheWindowsFramesRun) {
  // Each case runs as many of the replay's steps as the plain pace does in `same` frames.
  struct Case {
    const char* name;
    long frames;
    std::string events;
    long same;
  };
  const Case cases[] = {
      {"half speed", 120, tap(0, "-"), 60},
      {"an eighth", 160, tap(0, "-") + tap(0, "-") + tap(0, "-") + tap(0, "-") + tap(0, "-"), 20},
      {"four times", 30, tap(0, "=") + tap(0, "=") + tap(0, "="), 120},
      {"paused", 90, tap(0, "Space"), 0},
      {"paused, three frames on", 90, tap(0, "Space") + tap(10, ".") + tap(20, ".") + tap(30, "."), 3},
      {"paused a while, then on", 90, tap(0, "Space") + tap(40, "Space"), 50},
      {"slower then back to 1", 60, tap(0, "-") + tap(0, "-") + tap(0, "1"), 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const long steps = stepAfter(c.frames, c.events);
    // (--frames 0 would be a window left open: no frame at all is no step.)
    EXPECT_EQ(steps, c.same == 0 ? 0 : stepAfter(c.same, "")) << "the plain pace's steps in " << c.same << " frames";
  }
  EXPECT_GT(total, 400) << "the level's entry and the 400 frames recorded";
  // Past its end the replay stays at its last step.
  EXPECT_EQ(stepAfter(600, tap(0, "=") + tap(0, "=") + tap(0, "=")), total);
}

TEST_F(WindowReplay, TheFreeCameraFliesOffAndComesBackToTheGamesCamera) {
  const std::string shot = " screenshot " + dir.file("");
  // Paused in the level, the autopilot's car on the deck in front of the chase camera.
  std::ofstream(dir.file("events.txt")) << tap(100, "Space") << "105" << shot << "game.png\n"
                                        << tap(106, "C") << "107" << shot << "start.png\n"
                                        << "108 key W down\n130 key W up\n131" << shot << "flown.png\n"
                                        << tap(132, "C") << "133" << shot << "back.png\n";
  auto r = runStuntwayStreams("window --offscreen --fixed-step --size 320x180 --frames 134 --replay " + replay() +
                                  " --events " + dir.file("events.txt"),
                              dir.path(), "-u DISPLAY -u WAYLAND_DISPLAY");
  ASSERT_EQ(r.code, 0) << r.all();
  auto game = sw::pic::Image::loadPng(dir.file("game.png")), start = sw::pic::Image::loadPng(dir.file("start.png"));
  auto flown = sw::pic::Image::loadPng(dir.file("flown.png")), back = sw::pic::Image::loadPng(dir.file("back.png"));
  ASSERT_TRUE(game && start && flown && back);
  // The viewer's line at the top-left says what it does; the world below it is what counts.
  auto world = [](const sw::pic::Image& i) {
    std::string bytes;
    for (int y = 40; y < 180; ++y)
      for (int x = 0; x < 320; ++x) {
        const sw::pic::Rgb p = i.pixel(x, y);
        bytes += {char(p.r), char(p.g), char(p.b)};
      }
    return bytes;
  };
  EXPECT_EQ(world(*start), world(*game)) << "the free camera starts where the game's stands";
  EXPECT_NE(world(*flown), world(*game)) << "flown forward while the replay is paused";
  EXPECT_EQ(world(*back), world(*game)) << "off again: the game's camera";
}

TEST_F(WindowReplay, AFileThatIsNoReplayIsRefused) {
  std::ofstream(dir.file("not.swr")) << "not a replay";
  auto r = runStuntwayStreams("window --offscreen --frames 5 --replay " + dir.file("not.swr"), dir.path(),
                              "-u DISPLAY -u WAYLAND_DISPLAY");
  EXPECT_EQ(r.code, 2) << r.all();
  EXPECT_NE(r.err.find("stuntway window: "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("not.swr"), std::string::npos) << r.err;
  r = runStuntwayStreams("window --offscreen --replay " + replay() + " --level 3", dir.path(), "-u DISPLAY -u WAYLAND_DISPLAY");
  EXPECT_EQ(r.code, 2) << r.all();
  EXPECT_NE(r.err.find("--replay goes without --level"), std::string::npos) << r.err;
}

}  // namespace
