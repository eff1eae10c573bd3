// Recording with play, run and the HTML report, and `stuntway replay` end to end: the replay's
// timeline is the play's, --verify passes on an untouched file and names the first differing
// frame of a changed one, and a file for other content is refused.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "replay/replay_file.h"
#include "support/runtime_fixture.h"
#include "program_run.h"

namespace {

using sw::test::runStuntwayStreams;

// The timestamped lines: the timeline without the summary.
std::string eventLines(const std::string& out) {
  std::istringstream in(out);
  std::string line, events;
  // The text between the brackets is eight characters long: '[' is at 0 and the first "] " at 9. A
  // line with a longer or shorter bracket is dropped, and no matching line at all gives an empty
  // string, which the --quiet check below counts on.
  while (std::getline(in, line))
    if (!line.empty() && line[0] == '[' && line.find("] ") == 9) events += line + "\n";
  return events;
}

// Opened in binary so a recording's bytes reach the decoder unchanged. A file that cannot be
// opened gives an empty string and no error here, so what went wrong shows only in the caller's
// checks.
std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Three levels played once and recorded, shared by the tests below (a play takes a while).
class RecordedPlay : public ::testing::Test {
 protected:
  // GoogleTest calls this once, before the first test of the suite. The folder comes first because
  // the play's command is built from its paths. A failed play is not reported here: each test
  // asserts play_->code before it reads a recording.
  static void SetUpTestSuite() {
    dir_ = new sw::test::TempDir;
    play_ = new sw::test::ProgramStreams(runStuntwayStreams(
        "play --levels 1-3 --profile " + dir_->file("profile") + " --record " + dir_->file("rec"), dir_->path()));
  }
  static void TearDownTestSuite() {
    delete play_;
    delete dir_;
  }
  // The play's own files lie under rec; the tests write their altered copies directly in the
  // shared folder, so the recordings stay as the play left them whichever order the tests run in.
  static std::string file(const std::string& name) { return dir_->file("rec/" + name); }
  static sw::test::TempDir* dir_;
  static sw::test::ProgramStreams* play_;
};
sw::test::TempDir* RecordedPlay::dir_ = nullptr;
sw::test::ProgramStreams* RecordedPlay::play_ = nullptr;

TEST_F(RecordedPlay, TheSessionReplaysWithThePlaysTimelineAndVerifies) {
  ASSERT_EQ(play_->code, 0) << play_->all();
  for (const char* name : {"session.swr", "level_001.swr", "level_002.swr", "level_003.swr"}) {
    EXPECT_TRUE(std::filesystem::exists(file(name))) << name;
    EXPECT_NE(play_->out.find("replay: " + file(name)), std::string::npos) << "the summary names " << name;
  }
  const auto r = runStuntwayStreams("replay " + file("session.swr") + " --verify", dir_->path());
  EXPECT_EQ(r.code, 0) << r.all();
  EXPECT_NE(r.out.find("-- verified: every frame, the final state and the stored values are as recorded"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("coins 4000, unlocked levels 4, completed [1,2,3]"), std::string::npos) << r.out;
  const std::string played = eventLines(play_->out), replayed = eventLines(r.out);
  // Two empty timelines would be equal too, so the comparison below means something only once the
  // play is known to have printed a good deal: over 1000 characters, not lines.
  EXPECT_GT(played.size(), 1000u);
  EXPECT_EQ(replayed, played) << "the replay tells what the play told, line for line";
}

TEST_F(RecordedPlay, ALevelsFileReplaysToItsLevelsEndAndSaysWhereTheLevelIs) {
  ASSERT_EQ(play_->code, 0) << play_->all();
  const auto r = runStuntwayStreams("replay " + file("level_002.swr") + " --verify --quiet", dir_->path());
  EXPECT_EQ(r.code, 0) << r.all();
  EXPECT_NE(r.out.find("-- level 2's replay: the level is in play from frame "), std::string::npos) << r.out;
  // The file for level 2 starts where the play did, not at level 2: level 1 is completed again on
  // the way, hence [1,2] and not [2].
  EXPECT_NE(r.out.find("completed [1,2]"), std::string::npos) << r.out;
  EXPECT_EQ(eventLines(r.out), "") << "--quiet prints the summary alone";
}

// One input moved: --verify fails with exit 1 and names the frame before which it was recorded.
TEST_F(RecordedPlay, VerifyNamesTheFirstFrameAChangedInputChanges) {
  ASSERT_EQ(play_->code, 0) << play_->all();
  std::string error;
  auto f = replay::decode(slurp(file("session.swr")), &error);
  ASSERT_TRUE(f) << error;
  auto press = std::find_if(f->events.begin(), f->events.end(), [](const replay::Event& e) {
    return e.kind == replay::Event::Kind::Click && e.text == "/Canvas/DailyReward/Days/Day_1/Claim";
  });
  ASSERT_NE(press, f->events.end());
  // Kept before the move: press->step changes next, and after the sort the iterator may point at
  // another event.
  const long at = press->step;
  press->step += 30;
  // The events go back into step order, and stable sorting keeps those of one step in their
  // recorded order. With a claim at step 100 and others at 110 and 130, the claim moves to 130,
  // behind the one at 110 and still ahead of the one at 130.
  std::stable_sort(f->events.begin(), f->events.end(),
                   [](const replay::Event& a, const replay::Event& b) { return a.step < b.step; });
  ASSERT_TRUE(replay::write(*f, dir_->file("changed.swr"), &error)) << error;
  const auto r = runStuntwayStreams("replay " + dir_->file("changed.swr") + " --verify --quiet", dir_->path());
  EXPECT_EQ(r.code, 1) << r.all();
  // The colon ends the number: without it, frame 12 would also be found in frame 120.
  EXPECT_NE(r.out.find("-- differs from the recording from frame " + std::to_string(at) + ":"), std::string::npos)
      << "the claim came before frame " << at << "\n" << r.out;
}

TEST_F(RecordedPlay, AFileForOtherContentOrNoReplayIsRefusedWithExit2) {
  ASSERT_EQ(play_->code, 0) << play_->all();
  std::string error;
  auto f = replay::decode(slurp(file("level_001.swr")), &error);
  ASSERT_TRUE(f) << error;
  // Just this field is altered before the file is written again, so the refusal expected is about
  // content, not about the file's form, which text.swr covers.
  f->start.contentHash = "0000000000000000";
  ASSERT_TRUE(replay::write(*f, dir_->file("other.swr"), &error)) << error;
  auto r = runStuntwayStreams("replay " + dir_->file("other.swr"), dir_->path());
  EXPECT_EQ(r.code, 2) << r.all();
  EXPECT_NE(r.err.find("was recorded on other content (hash 0000000000000000"), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "") << "nothing is replayed";
  std::ofstream(dir_->file("text.swr")) << "hello\n";
  r = runStuntwayStreams("replay " + dir_->file("text.swr"), dir_->path());
  EXPECT_EQ(r.code, 2) << r.all();
  EXPECT_NE(r.err.find("not a stuntway replay"), std::string::npos) << r.err;
}

TEST(ReplayOfRun, AScriptsRecordingReplaysToTheSameEnd) {
  sw::test::TempDir dir;
  // The script mixes several things a recording has to carry: a level started by command, a touch
  // held for two frames, a button press and stored values. The last prefs line comes after the
  // last frames, so it is a change with no frame after it.
  std::ofstream(dir.file("s.sw")) << "prefs set introdone 1\nlaunch\nlevel 4\nvehicle autopilot on\nframes 400\n"
                                     "touch 0 500 300 began\nframes 2\ntouch 0 500 300 ended\n"
                                     "press /OurCanvas/HUD/PauseButton\nframes 30\nprefs set Custom 7\n";
  auto r = runStuntwayStreams("run " + dir.file("s.sw") + " --record " + dir.file("s.swr"), dir.path());
  ASSERT_EQ(r.code, 0) << r.all();
  r = runStuntwayStreams("replay " + dir.file("s.swr") + " --verify", dir.path());
  EXPECT_EQ(r.code, 0) << r.all();
  EXPECT_NE(r.out.find("-- verified"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("scene Scn_Levels_New"), std::string::npos) << "what the game did is told\n" << r.out;
}

// With an HTML report every level's replay is written beside the page, and the page links it;
// a JSON report alone gets none for completed levels.
TEST(ReplayOfPlay, TheHtmlReportLinksEachLevelsReplay) {
  sw::test::TempDir dir;
  std::filesystem::create_directories(dir.file("out"));
  std::filesystem::create_directories(dir.file("j"));
  // The two plays write their reports to separate folders and use separate profiles, so a replay
  // left by this one cannot be taken for one of the second's.
  auto r = runStuntwayStreams("play --level 1 --quiet --profile " + dir.file("p") + " --report-html " +
                                  dir.file("out/report.html") + " --report " + dir.file("out/report.json"),
                              dir.path());
  ASSERT_EQ(r.code, 0) << r.all();
  // The folder's name comes from the page's: out/report.html gives out/report_replays.
  EXPECT_TRUE(std::filesystem::exists(dir.file("out/report_replays/level_001.swr")));
  const std::string html = slurp(dir.file("out/report.html"));
  EXPECT_NE(html.find("<a href=\"report_replays/level_001.swr\">"), std::string::npos) << "links relative to the page";
  EXPECT_NE(slurp(dir.file("out/report.json")).find("\"replay\": \"report_replays/level_001.swr\""), std::string::npos);
  r = runStuntwayStreams("play --level 1 --quiet --profile " + dir.file("q") + " --report " + dir.file("j/r.json"),
                         dir.path());
  ASSERT_EQ(r.code, 0) << r.all();
  EXPECT_FALSE(std::filesystem::exists(dir.file("j/r_replays"))) << "a completed level leaves no replay";
  EXPECT_FALSE(std::filesystem::exists(dir.file("q/replays")));
}

// A window session of three levels, its input simulated (keys that pause and resume, a drag
// of the mouse), recorded: the replay ends in the same state and stored values, and with the
// pause moved, --verify names the frame it was first given before.
TEST(ReplayOfWindow, AThreeLevelSessionReplaysAndAMovedKeyIsFound) {
  sw::test::TempDir dir;
  std::ofstream(dir.file("ev.txt")) << "300 key Escape down\n302 key Escape up\n400 key Escape down\n402 key Escape up\n"
                                       "500 mouse 160 90 down\n504 mouse 165 90 move\n508 mouse 165 90 up\n";
  // The last argument makes the command start with "env -u DISPLAY -u WAYLAND_DISPLAY", so the
  // session runs without either display variable.
  auto r = runStuntwayStreams("window --offscreen --mute --fixed-step --autopilot --level 1 --frames 4800 --size 320x180 "
                              "--events " + dir.file("ev.txt") + " --profile " + dir.file("p") + " --record " +
                                  dir.file("w.swr"),
                              dir.path(), "-u DISPLAY -u WAYLAND_DISPLAY");
  ASSERT_EQ(r.code, 0) << r.all();
  // The closing bracket is left out so that a session reaching past level 3 passes too, as with
  // [1, 2, 3, 4]. The window puts spaces after its commas and the replay does not, so the two
  // searches differ.
  ASSERT_NE(r.out.find("completed [1, 2, 3"), std::string::npos) << "three levels played\n" << r.all();
  auto v = runStuntwayStreams("replay " + dir.file("w.swr") + " --verify --quiet", dir.path());
  EXPECT_EQ(v.code, 0) << v.all();
  EXPECT_NE(v.out.find("completed [1,2,3"), std::string::npos) << v.out;
  EXPECT_NE(v.out.find("-- verified"), std::string::npos) << v.out;

  std::string error;
  auto f = replay::decode(slurp(dir.file("w.swr")), &error);
  ASSERT_TRUE(f) << error;
  // The recording holds the Escape key as a click on the pause button, so that is what is searched
  // for; find_if stops at the first, the one to be moved.
  auto pause = std::find_if(f->events.begin(), f->events.end(), [](const replay::Event& e) {
    return e.kind == replay::Event::Kind::Click && e.text == "/OurCanvas/HUD/PauseButton";
  });
  ASSERT_NE(pause, f->events.end()) << "Escape pressed the pause button";
  const long at = pause->step;
  pause->step += 10;
  std::stable_sort(f->events.begin(), f->events.end(),
                   [](const replay::Event& a, const replay::Event& b) { return a.step < b.step; });
  ASSERT_TRUE(replay::write(*f, dir.file("changed.swr"), &error)) << error;
  v = runStuntwayStreams("replay " + dir.file("changed.swr") + " --verify --quiet", dir.path());
  EXPECT_EQ(v.code, 1) << v.all();
  EXPECT_NE(v.out.find("-- differs from the recording from frame " + std::to_string(at) + ":"), std::string::npos)
      << "the pause came before frame " << at << "\n" << v.out;
}

// Where a recording cannot be written, the command says so with exit 2: play before it plays
// (its folder is made with the other outputs), run once the script has run.
TEST(ReplayRecording, APlaceThatCannotBeWrittenIsExit2WithTheReason) {
  sw::test::TempDir dir;
  std::ofstream(dir.file("s.sw")) << "prefs set introdone 1\nlaunch\nframes 10\n";
  // /proc/version is a file on Linux, so no folder can be made beneath it, whoever runs the test.
  auto r = runStuntwayStreams("play --level 1 --quiet --profile " + dir.file("p") + " --record /proc/version/rec",
                              dir.path());
  EXPECT_EQ(r.code, 2) << r.all();
  EXPECT_NE(r.err.find("cannot create /proc/version/rec"), std::string::npos) << r.err;
  EXPECT_EQ(r.out.find("level 1 start"), std::string::npos) << "nothing was played";
  // The folder none is never made here, and run is expected not to make it for the recording, so
  // the file cannot be opened.
  r = runStuntwayStreams("run " + dir.file("s.sw") + " --record " + dir.file("none/s.swr"), dir.path());
  EXPECT_EQ(r.code, 2) << r.all();
  EXPECT_NE(r.err.find("cannot write " + dir.file("none/s.swr")), std::string::npos) << r.err;
}

}  // namespace
