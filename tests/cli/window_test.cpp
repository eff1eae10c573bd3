// `stuntway window` under a virtual display: a recorded session taps the help page away, drives
// with the arrow key, pauses with Escape, and the window's pictures are read at known pixels. No
// display at all is a clear failure, and a recorded session's faults name their line.
#include <gtest/gtest.h>

#include <csignal>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "pictures/image.h"
#include "program_run.h"
#include "render3d/scene_view.h"
#include "support/runtime_fixture.h"

namespace {

using sw::test::runStuntwayStreams;

// The main test writes a timed list of input events, runs the real window program on it under a
// virtual display, and loads the three pictures it saves: before driving, while driving and
// paused. Positions are given in the game's centred screen units and converted to window pixels,
// both for the clicks sent and for the pixels read. Colours are compared with a small tolerance
// against the program's own sky and sprite colours. The other tests need no virtual display, as
// they expect the program to stop with an error.
bool near(sw::pic::Rgb p, sw::Color c, int tolerance = 3) {
  // The wanted channel runs from 0 to 1 and is scaled to a byte first: 0.5 becomes 128, so the
  // default tolerance accepts 125 to 131.
  auto close = [&](int got, float want) { return std::abs(got - int(std::lround(want * 255))) <= tolerance; };
  return close(p.r, c.r) && close(p.g, c.g) && close(p.b, c.b);
}

std::string show(sw::pic::Rgb p) {
  return "(" + std::to_string(p.r) + ", " + std::to_string(p.g) + ", " + std::to_string(p.b) + ")";
}

// Window pixels (1280 x 720, top-left origin) of a point of the 1920 x 1080 screen given from its centre.
int wx(float x) { return int((960 + x) * 2 / 3); }
// The screen's y grows upwards and the window's downwards, hence the subtraction. For y = -420,
// 120 units above the bottom edge become 80 pixels, which is row 640.
int wy(float y) { return 720 - int((540 + y) * 2 / 3); }

// The shell's lookup exits with 0 only when the command is found.
bool haveXvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

TEST(WindowCommand, ASessionOfKeysAndClicksDrivesAndPausesTheLevel) {
  if (!haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (scripts/setup installs xvfb)";
  sw::test::TempDir dir;
  std::ofstream(dir.file("session.txt")) << "# the help page's Continue, then drive, then pause\n"
                                         << "10 mouse " << wx(0) << " " << wy(-420) << " down\n"
                                         << "12 mouse " << wx(0) << " " << wy(-420) << " up\n"
                                         << "20 screenshot " << dir.file("start.png") << "\n"
                                         << "21 key Up down\n"
                                         << "200 screenshot " << dir.file("drive.png") << "\n"
                                         << "200 key Up up\n"
                                         << "210 key Escape down\n"
                                         << "212 key Escape up\n"
                                         << "220 screenshot " << dir.file("paused.png") << "\n";
  // The intro movie was seen on an earlier start: the level comes at once.
  auto seen = runStuntwayStreams("prefs set introdone 1 --profile " + dir.file("profile"), dir.path());
  ASSERT_EQ(seen.code, 0) << seen.all();
  // The program runs under the virtual display.
  const std::string cmd = "LSAN_OPTIONS=suppressions=" STUNTWAY_LSAN_SUPPRESSIONS " xvfb-run -a -s '-screen 0 1280x720x24' " +
                          std::string(STUNTWAY_EXE) + " window --level 5 --profile " +
                          dir.file("profile") + " --frames 221 --fixed-step --events " + dir.file("session.txt") + " 2>" +
                          dir.file("err.txt");
  ASSERT_EQ(std::system(cmd.c_str()), 0) << std::ifstream(dir.file("err.txt")).rdbuf();
  auto start = sw::pic::Image::loadPng(dir.file("start.png"));
  auto drive = sw::pic::Image::loadPng(dir.file("drive.png"));
  auto paused = sw::pic::Image::loadPng(dir.file("paused.png"));
  ASSERT_TRUE(start && drive && paused);
  ASSERT_EQ(drive->width(), 1280);
  ASSERT_EQ(drive->height(), 720);

  const sw::pic::Rgb top = drive->pixel(640, 4);
  bool sky = false;
  for (const char* name : {"Sky_Day", "Sky_Sunset", "Sky_Dusk", "Sky_Night"}) sky = sky || near(top, sw::view::skyColor(name));
  EXPECT_TRUE(sky) << "top centre " << show(top);
  const sw::pic::Rgb deck = drive->pixel(640, 560);
  EXPECT_LT(std::abs(deck.r - deck.b), 16) << "the grey deck under the vehicle " << show(deck);
  EXPECT_GT(deck.r, 90) << show(deck);
  // The HUD's pause button from the sprite sheet: the icon's left bar white, blue between the bars.
  const sw::pic::Rgb bar = drive->pixel(wx(860 - 11.5f), wy(460)), gap = drive->pixel(wx(860), wy(460));
  EXPECT_TRUE(bar.r > 220 && bar.g > 220 && bar.b > 220) << "the pause icon's bar " << show(bar);
  EXPECT_GT(gap.b, gap.r + 60) << "the pause button's blue " << show(gap);

  // The arrow key drove: the world in the picture moved (the HUD alone stays).
  long changed = 0;
  for (int y = 100; y < 480; y += 4)
    for (int x = 300; x < 980; x += 4) changed += !(start->pixel(x, y) == drive->pixel(x, y));
  EXPECT_GT(changed, 500) << "pixels of the view that changed while driving";

  // Escape opened the pause page: its Resume button where the page puts it, the sky dimmed.
  // The Resume button: green, with the play icon's white triangle at its centre.
  const sw::pic::Rgb resume = paused->pixel(wx(-150), wy(80)), play = paused->pixel(wx(0), wy(80));
  EXPECT_GT(resume.g, resume.r + 60) << "the resume button's green " << show(resume);
  EXPECT_TRUE(play.r > 220 && play.g > 220 && play.b > 220) << "the play icon " << show(play);
  EXPECT_LT(paused->pixel(640, 4).b, top.b / 2) << "the page's dimmer";
}

struct NoDisplay {
  const char* env;
  const char* message;
};
void PrintTo(const NoDisplay& c, std::ostream* os) { *os << c.env; }

class WindowWithoutDisplay : public ::testing::TestWithParam<NoDisplay> {};

// Nothing of the profile is touched: the answer comes before the game boots.
TEST_P(WindowWithoutDisplay, SaysSoWithHowToGetOneAndExits) {
  sw::test::TempDir dir;
  auto r = runStuntwayStreams("window --frames 5 --profile " + dir.file("p"), dir.path(),
                              std::string("-u DISPLAY -u WAYLAND_DISPLAY ") + GetParam().env);
  EXPECT_EQ(r.code, 1) << r.all();
  EXPECT_NE(r.err.find(std::string("stuntway window: no display: ") + GetParam().message), std::string::npos) << r.all();
  EXPECT_NE(r.err.find("xvfb-run"), std::string::npos) << r.all();
  EXPECT_NE(r.err.find("--offscreen"), std::string::npos) << r.all();
  EXPECT_EQ(r.out.find("window closed"), std::string::npos) << r.all();
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowWithoutDisplay,
                         ::testing::Values(NoDisplay{"", "neither DISPLAY nor WAYLAND_DISPLAY is set"},
                                           // SDL's fallback that shows nothing is no display either.
                                           NoDisplay{"SDL_VIDEODRIVER=offscreen", "SDL could only draw unseen"},
                                           NoDisplay{"SDL_VIDEODRIVER=x11", ""}));

// The autopilot answers the pages as `play` does: the help page at the start, the double-reward
// offer and the level-complete page's Next, so two levels are won in a row; the progress the
// window closes on is printed.
TEST(WindowCommand, TheAutopilotAnswersThePagesAndPlaysOn) {
  sw::test::TempDir dir;
  auto r = runStuntwayStreams("window --offscreen --level 1 --autopilot --fixed-step --frames 3000 --size 320x180 --profile " +
                                  dir.file("p"),
                              dir.path(), "-u DISPLAY -u WAYLAND_DISPLAY");
  ASSERT_EQ(r.code, 0) << r.all();
  EXPECT_NE(r.out.find("-- window closed after 3000 frames"), std::string::npos) << r.all();
  EXPECT_NE(r.out.find("unlocked levels 3, completed [1, 2]"), std::string::npos) << r.all();
}

// A first start's level opens with the intro movie: a title card whose bar fills as it plays,
// until a click skips it and the level is drawn.
TEST(WindowCommand, TheIntroMovieIsATitleCardWithAFillingBarUntilSkipped) {
  sw::test::TempDir dir;
  // 640 x 360: a third of the game's screen. The bar spans screen x -480..480 at y -121 (from the
  // centre); at 1 s of the 12 s movie it is filled to x -400, at 5 s to x -80.
  auto px = [](float x, float y) { return std::pair<int, int>{int((960 + x) / 3), int((540 - y) / 3)}; };
  std::ofstream(dir.file("s.txt")) << "60 screenshot " << dir.file("early.png") << "\n"
                                   << "300 screenshot " << dir.file("later.png") << "\n"
                                   << "310 mouse 320 180 down\n312 mouse 320 180 up\n"
                                   << "400 screenshot " << dir.file("level.png") << "\n";
  auto r = runStuntwayStreams("window --offscreen --mute --level 3 --fixed-step --frames 401 --size 640x360 --events " +
                                  dir.file("s.txt") + " --profile " + dir.file("p"),
                              dir.path(), "-u DISPLAY -u WAYLAND_DISPLAY");
  ASSERT_EQ(r.code, 0) << r.all();
  auto early = sw::pic::Image::loadPng(dir.file("early.png"));
  auto later = sw::pic::Image::loadPng(dir.file("later.png"));
  auto level = sw::pic::Image::loadPng(dir.file("level.png"));
  ASSERT_TRUE(early && later && level);
  auto at = [&](const sw::pic::Image& img, float x, float y) {
    const auto [ix, iy] = px(x, y);
    return img.pixel(ix, iy);
  };
  const sw::Color card{0.06f, 0.08f, 0.14f, 1}, fill{0.98f, 0.76f, 0.12f, 1}, empty{0.12f, 0.14f, 0.2f, 1};
  for (const auto* img : {&*early, &*later}) {
    EXPECT_TRUE(near(at(*img, 0, 400), card, 4)) << "the card " << show(at(*img, 0, 400));
    EXPECT_TRUE(near(at(*img, -460, -121), fill, 4)) << "the bar's start " << show(at(*img, -460, -121));
    EXPECT_TRUE(near(at(*img, 460, -121), empty, 4)) << "the bar's end " << show(at(*img, 460, -121));
  }
  EXPECT_TRUE(near(at(*early, -200, -121), empty, 4)) << "a second in " << show(at(*early, -200, -121));
  EXPECT_TRUE(near(at(*later, -200, -121), fill, 4)) << "five seconds in " << show(at(*later, -200, -121));
  // Skipped: the level with its help page, whose Continue button is green.
  EXPECT_FALSE(near(at(*level, 0, 400), card, 4)) << show(at(*level, 0, 400));
  const sw::pic::Rgb button = at(*level, 0, -440);
  EXPECT_TRUE(button.g > button.r + 40 && button.g > button.b + 40) << "the help page's Continue " << show(button);
}

// Ctrl-C closes the window as its close box does, even when the shell started the program with
// the interrupt ignored: what the window closed on is printed and the exit is clean.
TEST(WindowCommand, AnInterruptClosesTheWindowAndSaysWhereThePlayerStands) {
  sw::test::TempDir dir;
  std::ofstream(dir.file("s.txt")) << "30 screenshot " << dir.file("ready.png") << "\n";
  const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY sh -c '" + std::string(STUNTWAY_EXE) +
                          " window --offscreen --size 320x180 --events " + dir.file("s.txt") + " --profile " +
                          dir.file("p") + " >" + dir.file("out.txt") + " 2>" + dir.file("err.txt") +
                          " & echo $!; wait $!; echo $?'";
  FILE* p = ::popen(cmd.c_str(), "r");
  ASSERT_TRUE(p);
  int pid = 0, code = -1;
  ASSERT_EQ(std::fscanf(p, "%d", &pid), 1);
  // The window is up once its first screenshot is written; the program's own time, not ours.
  for (int i = 0; i < 3000 && !std::filesystem::exists(dir.file("ready.png")); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(std::filesystem::exists(dir.file("ready.png"))) << std::ifstream(dir.file("err.txt")).rdbuf();
  ::kill(pid, SIGINT);
  EXPECT_EQ(std::fscanf(p, "%d", &code), 1);
  ::pclose(p);
  std::stringstream out, err;
  out << std::ifstream(dir.file("out.txt")).rdbuf();
  err << std::ifstream(dir.file("err.txt")).rdbuf();
  EXPECT_EQ(code, 130) << "128 + SIGINT: " << err.str();
  EXPECT_NE(err.str().find("stuntway window: interrupted; closing the window"), std::string::npos) << err.str();
  EXPECT_NE(out.str().find("-- window closed after"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("coins 0, unlocked levels 1"), std::string::npos) << out.str();
}

struct BadSession {
  const char* text;
  const char* message;
};
void PrintTo(const BadSession& c, std::ostream* os) { *os << c.text; }

class WindowSessions : public ::testing::TestWithParam<BadSession> {};

TEST_P(WindowSessions, AFaultyLineIsNamed) {
  sw::test::TempDir dir;
  // The faulty text is placed third, after a comment and a valid event. The expected ":3:"
  // therefore also checks that comment lines are counted.
  std::ofstream(dir.file("s.txt")) << "# fine\n0 key Up down\n" << GetParam().text << "\n";
  auto r = runStuntwayStreams("window --frames 1 --profile " + dir.file("p") + " --events " + dir.file("s.txt"), dir.path(), "");
  EXPECT_EQ(r.code, 2) << r.all();
  EXPECT_NE(r.err.find(dir.file("s.txt") + ":3: " + GetParam().message), std::string::npos) << r.all();
}

// The cases cover a frame that is not a number or is negative, a key state that is neither down
// nor up, a coordinate in words, and a screenshot without a file name.
INSTANTIATE_TEST_SUITE_P(Cases, WindowSessions,
                         ::testing::Values(BadSession{"x key Up down", "a line starts with a frame number"},
                                           BadSession{"-4 key Up down", "a line starts with a frame number"},
                                           BadSession{"5 key Up sideways", "expected FRAME key"},
                                           BadSession{"5 mouse 1 two down", "mouse X Y takes whole numbers"},
                                           BadSession{"5 screenshot", "expected FRAME key"}));

// The game's sounds reach the audio output (SDL's disk driver writes what is mixed to a file of
// 32-bit float stereo samples): sound while the sound is on, silence once the player switched it
// off (from the menu and straight into a level), and no output at all with --mute.
struct AudioCase {
  const char* name;
  const char* storedSound;  // the sound switch as stored ("" for never set)
  const char* flags;
  enum { Sound, Silence, NoOutput } want;
};
void PrintTo(const AudioCase& c, std::ostream* os) { *os << c.name; }

class WindowAudio : public ::testing::TestWithParam<AudioCase> {};

TEST_P(WindowAudio, TheMixedOutputIsSoundOnlyWhileTheSoundIsOn) {
  const AudioCase& c = GetParam();
  sw::test::TempDir dir;
  if (*c.storedSound) {
    auto set = runStuntwayStreams(std::string("prefs set MYSOUNDS ") + c.storedSound + " --profile " + dir.file("p"), dir.path());
    ASSERT_EQ(set.code, 0) << set.all();
  }
  // Not the first start: no intro movie holds a level's frames.
  auto seen = runStuntwayStreams("prefs set introdone 1 --profile " + dir.file("p"), dir.path());
  ASSERT_EQ(seen.code, 0) << seen.all();
  const std::string raw = dir.file("out.raw");
  // Five seconds at 60 frames a second from the start: the menu's music comes up behind the
  // launch screen, where the stored sound switch is applied.
  auto r = runStuntwayStreams(std::string("window --offscreen --size 320x180 --frames 300 ") + c.flags + " --profile " +
                                  dir.file("p"),
                              dir.path(), "-u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + raw);
  ASSERT_EQ(r.code, 0) << r.all();
  std::ifstream in(raw, std::ios::binary);
  std::vector<float> samples;
  for (float s; in.read(reinterpret_cast<char*>(&s), sizeof s);) samples.push_back(s);
  if (c.want == AudioCase::NoOutput) {
    EXPECT_TRUE(samples.empty()) << samples.size() << " samples";
    return;
  }
  ASSERT_GT(samples.size(), 2 * 44100u) << "a second or more of output\n" << r.all();
  double energy = 0, peak = 0;
  for (float s : samples) energy += double(s) * s, peak = std::max(peak, double(std::abs(s)));
  const double rms = std::sqrt(energy / samples.size());
  if (c.want == AudioCase::Sound) EXPECT_GT(rms, 0.003) << "peak " << peak;
  else EXPECT_EQ(peak, 0.0) << "rms " << rms;
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowAudio,
                         ::testing::Values(AudioCase{"on", "", "", AudioCase::Sound},
                                           AudioCase{"switched_off", "Off", "", AudioCase::Silence},
                                           // Straight into a level, past the menu: the switch holds.
                                           AudioCase{"level_on", "", "--level 5", AudioCase::Sound},
                                           AudioCase{"level_switched_off", "Off", "--level 5", AudioCase::Silence},
                                           AudioCase{"muted", "", "--mute", AudioCase::NoOutput}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
