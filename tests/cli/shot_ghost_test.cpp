// `stuntway shot --ghost FILE --at S`: a drive recorded in process, its car's pose S seconds into
// the level taken from the replay runner, and the picture's pixels where that pose lands on the
// screen of the shot's own moment; a replay of another level or no replay at all is refused.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include <glm/gtc/matrix_transform.hpp>

#include "game_boot.h"
#include "moment.h"
#include "pictures/image.h"
#include "platform/game_events.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/vehicle.h"
#include "program_run.h"
#include "render3d/scene_view.h"
#include "replay/recorder.h"
#include "replay/replay_runner.h"
#include "runtime/core/world.h"
#include "support/runtime_fixture.h"

namespace {

using sw::test::runStuntwayStreams;

constexpr double kAt = 2.5;

// Level 2 driven by the autopilot with vehicle 1 (blue), recorded.
std::string recordDrive(const sw::test::TempDir& dir) {
  const std::string file = dir.file("drive.swr");
  sw::rt::EngineOptions eo;
  eo.profileDir = dir.file("recorded");
  std::string error;
  auto engine = bootGame(eo, &error);
  EXPECT_TRUE(engine) << error;
  if (!engine) return file;
  replay::Recorder recorder(*engine, {.mode = "test", .program = STUNTWAY_VERSION});
  recorder.begin();
  auto run = [&](const char* line) {
    auto r = engine->console().execute(line);
    EXPECT_EQ(r.code, sw::rt::CommandResult::Ok) << line << ": " << r.message;
  };
  run("prefs set introdone 1");
  run("prefs set Help 1");
  run("prefs set Vehcicle 1");
  recorder.launched();
  engine->launch();
  engine->world().runFrames(120);
  run("level 2");
  run("vehicle autopilot on");
  engine->world().runFrames(6 * 60);
  recorder.finish();
  EXPECT_TRUE(recorder.write(file, &error)) << error;
  return file;
}

struct Pose {
  bool found = false;
  // The middle of the car's back at half the body's height, in the world: what a camera behind
  // it sees of the car against the deck.
  sw::Vec3 back;
};

// The recorded car's body S seconds (of scaled game time) after its level started, as the
// replay runner re-simulates it.
Pose recordedPose(const std::string& file, double at) {
  std::string error;
  auto runner = replay::ReplayRunner::open(file, {.program = STUNTWAY_VERSION}, &error);
  EXPECT_TRUE(runner) << error;
  Pose pose;
  if (!runner) return pose;
  const sw::rt::World& world = runner->engine().world();
  double started = -1;
  sw::GameEvents::Subscription s([&](const sw::GameEvent& e) {
    if (e.kind == sw::GameEvent::Kind::LevelStarted) started = world.timePrecise();
  });
  double bestGap = 1e9;
  runner->onStep = [&](const replay::StepInfo&) {
    const sw::VehicleController* v = sw::VehicleController::driven();
    if (started < 0 || !v) return;
    const double gap = std::abs(world.timePrecise() - started - at);
    if (gap >= bestGap) return;
    bestGap = gap;
    const auto* box = v->gameObject()->getComponent<sw::BoxCollider>();
    if (!box) return;
    pose.found = true;
    // The body is the lower 60 % of the chassis box: its middle 20 % of the box below the centre.
    pose.back = v->transform().transformPoint(box->center() + sw::Vec3(0, -0.2f * box->size().y, -0.5f * box->size().z));
  };
  runner->runToEnd();
  EXPECT_TRUE(runner->verdict().same) << runner->verdict().what;
  EXPECT_LT(bestGap, 1.0 / 60) << "a step near the moment";
  return pose;
}

// Where a world point lands in a `width` x `height` picture of the shot's moment: level 2 with
// vehicle 3 at S, reached in process as the program reaches it.
sw::Vec2 onPicture(const sw::test::TempDir& dir, sw::Vec3 point, int width, int height) {
  sw::rt::EngineOptions eo;
  eo.profileDir = dir.file("moment");
  std::string error;
  auto engine = bootGame(eo, &error);
  EXPECT_TRUE(engine) << error;
  EXPECT_TRUE(driveToMoment(*engine, 2, 3, kAt, &error)) << error;
  // The camera the picture is drawn from, and the renderer's projection (the game's frame is
  // left-handed, z forward).
  sw::view::SceneView scene;
  sw::view::captureScene(engine->world(), scene);
  EXPECT_TRUE(scene.camera.found);
  const sw::view::CameraView& camera = scene.camera;
  const glm::mat4 view =
      glm::inverse(glm::translate(glm::mat4(1.0f), camera.position) * glm::mat4_cast(camera.rotation));
  const glm::mat4 proj = glm::perspective(glm::radians(camera.fieldOfView), float(width) / height, 0.3f, 2000.0f) *
                         glm::scale(glm::mat4(1.0f), sw::Vec3(1, 1, -1));
  const glm::vec4 clip = proj * view * glm::vec4(point, 1);
  return {(clip.x / clip.w + 1) / 2 * width, (1 - clip.y / clip.w) / 2 * height};
}

TEST(ShotGhost, TheGhostIsDrawnSeeThroughAtTheRecordedPose) {
  sw::test::TempDir dir;
  const std::string file = recordDrive(dir);
  const Pose pose = recordedPose(file, kAt);
  ASSERT_TRUE(pose.found);

  const std::string size = " --size 640x360 --vehicle 3 --at " + std::to_string(kAt);
  auto with = runStuntwayStreams("shot --ghost " + file + size + " --out " + dir.file("with.png"), dir.path());
  if (with.code == 1 && with.err.find("no offscreen OpenGL") != std::string::npos) GTEST_SKIP() << with.err;
  ASSERT_EQ(with.code, 0) << with.all();
  EXPECT_EQ(with.out, "level 2 at 2.50 s with the ghost of " + file + ": " + dir.file("with.png") + "\n");
  auto without = runStuntwayStreams("shot --level 2" + size + " --out " + dir.file("without.png"), dir.path());
  ASSERT_EQ(without.code, 0) << without.all();
  auto a = sw::pic::Image::loadPng(dir.file("with.png")), b = sw::pic::Image::loadPng(dir.file("without.png"));
  ASSERT_TRUE(a && b);

  const sw::Vec2 at = onPicture(dir, pose.back, 640, 360);
  ASSERT_TRUE(at.x > 10 && at.x < 630 && at.y > 10 && at.y < 350) << at.x << ", " << at.y;
  // Around the middle of its back the picture is the old one tinted towards the ghost's blue, the
  // grey deck still showing through (the solid car's red would be a tenth of its own).
  int tinted = 0, seeThrough = 0;
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) {
      const sw::pic::Rgb p = a->pixel(int(at.x) + dx, int(at.y) + dy), q = b->pixel(int(at.x) + dx, int(at.y) + dy);
      tinted += !(p == q) && (p.b - p.r) > (q.b - q.r) + 10;
      seeThrough += p.r > q.r / 3;
    }
  EXPECT_GE(tinted, 20) << "of the 25 pixels around the middle of the ghost's back";
  EXPECT_EQ(seeThrough, 25);
  // Far from it nothing changed: the sky and the HUD are the same.
  long changedFar = 0;
  for (int y = 0; y < 360; y += 2)
    for (int x = 0; x < 640; x += 2)
      if (std::hypot(x - at.x, y - at.y) > 120) changedFar += !(a->pixel(x, y) == b->pixel(x, y));
  EXPECT_EQ(changedFar, 0);
}

TEST(ShotGhost, AGhostOfAnotherLevelOrNoReplayIsRefused) {
  sw::test::TempDir dir;
  const std::string file = recordDrive(dir);
  std::ofstream(dir.file("not.swr")) << "not a replay";
  struct Case {
    std::string args;
    std::string says;
  };
  const Case cases[] = {
      {"--ghost " + file + " --level 5", file + " drives level 2, not level 5"},
      {"--ghost " + dir.file("not.swr"), dir.file("not.swr") + ": not a stuntway replay"},
      {"--ghost " + dir.file("missing.swr"), "cannot read " + dir.file("missing.swr")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    auto r = runStuntwayStreams("shot --at 2 --out " + dir.file("x.png") + " " + c.args, dir.path());
    EXPECT_EQ(r.code, 2) << r.all();
    EXPECT_NE(r.err.find("stuntway shot: " + c.says), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir.file("x.png"))) << "no picture left";
  }
  auto r = runStuntwayStreams("shot --ghost " + file + " --out " + dir.file("x.png"), dir.path());
  EXPECT_EQ(r.code, 2) << r.all();
  EXPECT_NE(r.err.find("--ghost goes with --at"), std::string::npos) << r.err;
}

// A level's file from `play --record` replays the play from its start: its ghost is the level it
// was cut for, not the first one it passes through; a whole session's is its first level's
// unless --level says which.
TEST(ShotGhost, ALevelsFileRacesItsOwnLevel) {
  sw::test::TempDir dir;
  auto r = runStuntwayStreams("play --levels 1-2 --quiet --profile " + dir.file("p") + " --record " + dir.file("rec"),
                              dir.path());
  ASSERT_EQ(r.code, 0) << r.all();
  struct Case {
    std::string args;
    int level;
  };
  for (const Case& c : {Case{"--ghost " + dir.file("rec/level_002.swr"), 2}, Case{"--ghost " + dir.file("rec/level_001.swr"), 1},
                        Case{"--ghost " + dir.file("rec/session.swr"), 1},
                        Case{"--ghost " + dir.file("rec/session.swr") + " --level 2", 2}}) {
    SCOPED_TRACE(c.args);
    r = runStuntwayStreams("shot --at 2 --size 64x36 --out " + dir.file("x.png") + " " + c.args, dir.path());
    if (r.code == 1 && r.err.find("no offscreen OpenGL") != std::string::npos) GTEST_SKIP() << r.err;
    EXPECT_EQ(r.code, 0) << r.all();
    EXPECT_EQ(r.out.rfind("level " + std::to_string(c.level) + " at 2.00 s with the ghost of", 0), 0u) << r.out;
  }
}

}  // namespace
