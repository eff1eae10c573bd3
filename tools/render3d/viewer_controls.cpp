/*
 * Turns keys and mouse drags into a replay's pace and a free camera's flight. key() and the
 * pointer methods only change state; framesFor() then turns real time, or the steps asked for
 * while paused, into game frames, and camera() moves the free camera by the keys still held. Both
 * take the real time passed since their last call, and the camera goes on flying while the replay
 * is paused.
 */
#include "render3d/viewer_controls.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

namespace sw::view {

namespace {

constexpr double kSpeeds[] = {0.125, 0.25, 0.5, 1, 2, 4};
// The index of speed 1 in kSpeeds; speedStep_ starts at the same index in the header, so a change
// to the table touches both.
constexpr int kNormalSpeed = 3;
constexpr float kMetresPerSecond = 12, kFastFactor = 4;
constexpr float kRadiansPerPixel = 0.004f;
constexpr float kMaxPitch = 1.48f;  // about 85 degrees: never straight up or down, where yaw is lost

Vec3 forwardOf(float yaw, float pitch) {
  return {std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch)};
}

}  // namespace

bool ViewerControls::held(std::string_view name) const { return heldKeys_.count(std::string(name)) > 0; }

void ViewerControls::key(std::string_view name, bool down) {
  if (!down) {
    heldKeys_.erase(std::string(name));
    return;
  }
  heldKeys_.insert(std::string(name));
  if (name == "space") {
    paused_ = !paused_;
    owed_ = 0;  // a pause starts the pace anew
  }
  else if (name == "." && paused_) ++stepsAsked_;
  else if (name == "-") speedStep_ = std::max(0, speedStep_ - 1);
  else if (name == "=" || name == "+") speedStep_ = std::min(int(std::size(kSpeeds)) - 1, speedStep_ + 1);
  else if (name == "1") speedStep_ = kNormalSpeed;
  else if (name == "c") {
    free_ = !free_;
    freePlaced_ = false;  // each time it is turned on it starts from the game's camera
  }
}

void ViewerControls::pointerDown(Vec2 screen) {
  dragging_ = true;
  dragAt_ = screen;
}

void ViewerControls::pointerMove(Vec2 screen) {
  if (!dragging_) return;
  const Vec2 d = screen - dragAt_;
  // Followed even with the free camera off, so turning it on in the middle of a drag causes no
  // jump.
  dragAt_ = screen;
  if (!free_) return;
  turned_ = true;
  yaw_ += d.x * kRadiansPerPixel;
  pitch_ = std::clamp(pitch_ + d.y * kRadiansPerPixel, -kMaxPitch, kMaxPitch);
}

void ViewerControls::pointerUp(Vec2 screen) {
  pointerMove(screen);
  dragging_ = false;
}

double ViewerControls::speed() const { return kSpeeds[speedStep_]; }

int ViewerControls::framesFor(double wallSeconds, double frameSeconds) {
  if (paused_) {
    owed_ = 0;
    const int steps = stepsAsked_;
    stepsAsked_ = 0;
    return steps;
  }
  stepsAsked_ = 0;
  // Written as negations so that a NaN also gives no frames.
  if (!(frameSeconds > 0) || !(wallSeconds > 0)) return 0;
  // At speed 0.25, calls of one frame's time each add 0.25, so every fourth call returns a frame.
  owed_ += wallSeconds * speed() / frameSeconds;
  // A whole frame within a millionth counts: sixty calls of 1/60 s are sixty frames.
  const double whole = std::floor(owed_ + 1e-6);
  // The millionth can round up past what is owed, so the rest is kept from going below zero.
  owed_ = std::max(0.0, owed_ - whole);
  return int(whole);
}

CameraView ViewerControls::camera(const CameraView& game, double wallSeconds) {
  if (!free_) return game;
  if (!freePlaced_) {
    freePlaced_ = true;
    turned_ = false;
    free_camera_ = game;
    free_camera_.found = true;
    const Vec3 f = game.rotation * Vec3(0, 0, 1);
    // The inverse of forwardOf(), so the first drag goes on from the game camera's direction.
    // Rounding can take f.y just past 1, where asin would give NaN.
    yaw_ = std::atan2(f.x, f.z);
    pitch_ = std::clamp(std::asin(std::clamp(f.y, -1.0f, 1.0f)), -kMaxPitch, kMaxPitch);
  }
  // The game camera's own turn (its roll included) until the mouse turns it.
  if (turned_) free_camera_.rotation = glm::quatLookAtLH(forwardOf(yaw_, pitch_), Vec3(0, 1, 0));
  const Vec3 forward = glm::normalize(free_camera_.rotation * Vec3(0, 0, 1));
  Vec3 right = glm::cross(Vec3(0, 1, 0), forward);
  // Looking straight up or down, the cross product vanishes, and the side direction comes from the
  // yaw instead: yaw 0 gives +x.
  right = glm::length(right) > 1e-4f ? glm::normalize(right) : Vec3(std::cos(yaw_), 0, -std::sin(yaw_));
  Vec3 move{0, 0, 0};
  if (held("w") || held("up")) move += forward;
  if (held("s") || held("down")) move -= forward;
  if (held("d") || held("right")) move += right;
  if (held("a") || held("left")) move -= right;
  if (held("e")) move.y += 1;
  if (held("q")) move.y -= 1;
  // Opposite keys cancel to zero, which cannot be normalized. Normalizing keeps two keys together
  // no faster than one.
  if (glm::length(move) > 0) {
    const float metres = kMetresPerSecond * (held("shift") ? kFastFactor : 1) * float(std::max(0.0, wallSeconds));
    free_camera_.position += glm::normalize(move) * metres;
  }
  return free_camera_;
}

std::string ViewerControls::status() const {
  const double s = speed();
  std::string text = "replay";
  if (paused_) text += " paused";
  // Slow speeds read as fractions: 0.25 gives x1/4.
  text += s >= 1 ? fmt::format(" x{:g}", s) : fmt::format(" x1/{:g}", 1 / s);
  if (free_) text += " free camera";
  return text;
}

}  // namespace sw::view
