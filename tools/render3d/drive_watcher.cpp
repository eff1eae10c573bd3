/*
 * Builds one Drive at a time from game events and frame ticks. LevelStarted opens it,
 * LevelComplete fixes its seconds, and LevelEnded, another start or finish() moves it to ended_,
 * where it waits for takeEnded().
 */
#include "render3d/drive_watcher.h"

#include "platform/vehicle.h"
#include "runtime/core/world.h"

namespace sw::view {

DriveWatcher::DriveWatcher(const rt::World& world, bool samplePoses)
    : world_(world),
      samplePoses_(samplePoses), subscription_([this](const GameEvent& e) { onEvent(e); }) {}

void DriveWatcher::onEvent(const GameEvent& e) {
  switch (e.kind) {
    case GameEvent::Kind::LevelStarted:
      finish();
      current_ = Drive{};
      current_->level = e.level;
      current_->vehicle = e.vehicle;
      vehicle_ = e.object;
      startedAt_ = world_.timePrecise();
      time_ = 0;
      break;
    case GameEvent::Kind::PlayStateChanged:
      // Only the first LevelComplete counts; a repeat would move the finish time.
      if (current_ && !current_->completed && e.state == "LevelComplete") {
        current_->completed = true;
        current_->seconds = time_ = world_.timePrecise() - startedAt_;
      }
      break;
    case GameEvent::Kind::LevelEnded: finish(); break;
    default: break;  // save points and the pages do not change a drive's record
  }
}

void DriveWatcher::afterFrame() {
  if (!current_) return;
  time_ = world_.timePrecise() - startedAt_;
  // After the finish the clock and the samples run on, but seconds stays put.
  if (!current_->completed) current_->seconds = time_;
  if (!samplePoses_) return;
  if (const GameObject* o = vehicle_.get())
    if (const auto* v = o->getComponent<VehicleController>()) current_->poses.add(time_, poseOf(*v));
}

void DriveWatcher::finish() {
  if (!current_) return;
  ended_.push_back(std::move(*current_));
  current_.reset();
  vehicle_ = nullptr;
  time_ = 0;
}

std::vector<Drive> DriveWatcher::takeEnded() {
  // The swap hands over the whole list and leaves ended_ empty.
  std::vector<Drive> out;
  out.swap(ended_);
  return out;
}

}  // namespace sw::view
