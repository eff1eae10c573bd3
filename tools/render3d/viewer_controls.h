#pragma once
// The keys and the mouse of a replay shown in the window, which take no part in the game (a
// replay's inputs are its own): pause, one frame at a time, slow motion and fast forward, and a
// free camera flown about the world.
//
//   space        pause / go on          .      one frame on, while paused
//   -  /  =      slower / faster: 1/8, 1/4, 1/2, 1, 2, 4 times             1   back to 1
//   c            the free camera on / off (it starts where the game's camera stands)
//   w a s d      the free camera forward, left, back, right (or the arrows); q / e down / up;
//                shift four times as fast; a drag with the mouse turns it
#include <set>
#include <string>
#include <string_view>

#include "platform/math.h"
#include "render3d/scene_view.h"

namespace sw::view {

class ViewerControls {
 public:
  // A key by the game's name, as gameKeyName() gives it ("space", "w", "-", "=", "shift"...).
  void key(std::string_view name, bool down);
  // The mouse, in the game's screen pixels: a drag turns the free camera.
  void pointerDown(Vec2 screen);
  void pointerMove(Vec2 screen);
  void pointerUp(Vec2 screen);

  // The game frames of `frameSeconds` each that `wallSeconds` of real time are worth at the
  // speed chosen (the part of a frame left over is carried to the next call); none while paused,
  // but for a frame asked with ".".
  int framesFor(double wallSeconds, double frameSeconds);
  bool paused() const { return paused_; }
  double speed() const;
  bool freeCamera() const { return free_; }

  // The camera to draw with: the free one flown for `wallSeconds` by the keys held, or the
  // game's. Turned on, the free camera starts where `game` stands, looking where it looks.
  CameraView camera(const CameraView& game, double wallSeconds);
  // One line on what the viewer does: "replay x1", "replay paused x0.25 free camera"...
  std::string status() const;

 private:
  bool held(std::string_view name) const;

  bool paused_ = false, free_ = false, freePlaced_ = false, turned_ = false;
  int speedStep_ = 3;  // into the speeds: 1/8 .. 4
  int stepsAsked_ = 0;
  double owed_ = 0;  // frames' worth of time not yet run
  std::set<std::string> heldKeys_;
  CameraView free_camera_;
  float yaw_ = 0, pitch_ = 0;  // radians: yaw 0 looks down +z, pitch up is positive
  bool dragging_ = false;
  Vec2 dragAt_{};
};

}  // namespace sw::view
