// A replay's viewer: pause, one frame at a time, slow motion and fast forward in game frames per
// real time, and the free camera flown from the game camera's place.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "render3d/viewer_controls.h"

namespace {

using sw::view::CameraView;
using sw::view::ViewerControls;

constexpr double kFrame = 1.0 / 60;

void tap(ViewerControls& c, const char* key) {
  c.key(key, true);
  c.key(key, false);
}

// Sixty calls of a sixtieth of a second each, as the window's loop makes them: the frames run.
int framesInASecond(ViewerControls& c) {
  int frames = 0;
  for (int i = 0; i < 60; ++i) frames += c.framesFor(kFrame, kFrame);
  return frames;
}

TEST(ViewerControls, KeysSetThePaceOfTheReplay) {
  struct Case {
    std::vector<const char*> keys;
    int frames;  // in one second of real time
    const char* status;
  };
  const Case cases[] = {
      {{}, 60, "replay x1"},
      {{"-"}, 30, "replay x1/2"},
      {{"-", "-", "-", "-", "-"}, 7, "replay x1/8"},  // 7.5: the half is carried on
      {{"="}, 120, "replay x2"},
      {{"=", "=", "=", "="}, 240, "replay x4"},
      {{"-", "-", "1"}, 60, "replay x1"},
      {{"space"}, 0, "replay paused x1"},
      {{"space", "space"}, 60, "replay x1"},
      {{"space", ".", ".", "."}, 3, "replay paused x1"},
      {{"."}, 60, "replay x1"},  // a frame on is for a paused replay
      {{"-", "c"}, 30, "replay x1/2 free camera"},
  };
  for (const Case& k : cases) {
    ViewerControls c;
    std::string trace;
    for (const char* key : k.keys) tap(c, key), trace += std::string(key) + " ";
    SCOPED_TRACE(trace);
    EXPECT_EQ(framesInASecond(c), k.frames);
    EXPECT_EQ(c.status(), k.status);
  }
}

TEST(ViewerControls, SlowMotionCarriesTheFramesPartsOverAndAPauseDropsThem) {
  ViewerControls c;
  for (int i = 0; i < 5; ++i) tap(c, "-");  // an eighth
  int frames = 0;
  for (int i = 0; i < 8 * 60; ++i) frames += c.framesFor(kFrame, kFrame);
  EXPECT_EQ(frames, 60) << "eight seconds of real time are one of the replay's";
  EXPECT_EQ(c.framesFor(kFrame * 7, kFrame), 0);
  tap(c, "space");
  tap(c, "space");
  EXPECT_EQ(c.framesFor(kFrame, kFrame), 0) << "the parts owed before the pause are gone";
  EXPECT_EQ(c.framesFor(kFrame * 0, kFrame), 0);
}

float angleBetween(sw::Vec3 a, sw::Vec3 b) { return std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)); }

TEST(ViewerControls, TheFreeCameraStartsAtTheGameCameraAndFliesWithTheKeysAndTheMouse) {
  CameraView game;
  game.found = true;
  game.position = {10, 5, -20};
  // Looking down +x, a little down.
  const sw::Vec3 look = glm::normalize(sw::Vec3(1, -0.2f, 0));
  game.rotation = glm::quatLookAtLH(look, sw::Vec3(0, 1, 0));
  game.fieldOfView = 55;

  ViewerControls c;
  EXPECT_EQ(c.camera(game, 1).position, game.position) << "off: the game's camera";
  tap(c, "c");
  CameraView v = c.camera(game, 0);
  EXPECT_LT(glm::distance(v.position, game.position), 1e-4f);
  EXPECT_EQ(v.rotation, game.rotation) << "its very turn, until the mouse turns it";
  EXPECT_FLOAT_EQ(v.fieldOfView, 55);

  c.key("w", true);
  v = c.camera(game, 0.5);  // 12 m a second: 6 m along the look
  EXPECT_LT(glm::distance(v.position, game.position + look * 6.0f), 1e-3f);
  c.key("shift", true);
  v = c.camera(game, 0.25);  // four times as fast
  EXPECT_LT(glm::distance(v.position, game.position + look * 18.0f), 1e-3f);
  c.key("w", false);
  c.key("shift", false);
  c.key("e", true);
  const sw::Vec3 before = c.camera(game, 0).position;
  v = c.camera(game, 1);
  EXPECT_LT(glm::distance(v.position, before + sw::Vec3(0, 12, 0)), 1e-3f) << "e goes up";
  c.key("e", false);

  // A drag to the left turns it left by the pixels dragged; the game camera does not move it back.
  c.pointerDown({500, 500});
  c.pointerMove({400, 500});
  c.pointerUp({300, 500});
  v = c.camera(game, 0);
  const sw::Vec3 f = v.rotation * sw::Vec3(0, 0, 1);
  EXPECT_NEAR(angleBetween({f.x, 0, f.z}, {1, 0, 0}), 200 * 0.004f, 1e-3f);
  EXPECT_GT(f.z, 0) << "to the left of +x is +z in the game's frame";

  // Off, the game's camera; on again, it starts anew from the game's camera.
  tap(c, "c");
  EXPECT_EQ(c.camera(game, 1).position, game.position);
  tap(c, "c");
  EXPECT_LT(glm::distance(c.camera(game, 0).position, game.position), 1e-4f);
}

}  // namespace
