/*
 * Watches the live drive after each frame, looks up a recorded drive of the same level to draw
 * beside it, and offers completed drives to the profile's store. Ended drives pass from the
 * watcher to toKeep_ and wait there until the recorder can supply their level's replay. bestRead_
 * links the two halves: lookups fill it, and keeping a better drive clears that level's entry so
 * the next lookup reads the new one.
 */
#include "window_ghosts.h"

#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "render3d/car_pose.h"
#include "render3d/drive_file.h"
#include "replay/recorder.h"

WindowGhosts::WindowGhosts(Options options, const sw::rt::World& world, replay::Recorder* recorder, std::ostream& out,
                           std::ostream& err)
    : options_(std::move(options)),
      recorder_(recorder),
      out_(out),
      err_(err),
      best_(options_.profile),
      watcher_(world, true) {}

WindowGhosts::~WindowGhosts() = default;

const sw::view::Drive* WindowGhosts::ghostFor(int level) const {
  if (options_.given && options_.given->level == level) return &*options_.given;
  if (!options_.raceBest) return nullptr;
  auto it = bestRead_.find(level);
  if (it != bestRead_.end()) return it->second.get();
  std::unique_ptr<sw::view::Drive> drive;
  std::string problem;
  if (auto b = best_.best(level, &problem)) {
    std::ifstream in(b->poses, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    if (auto d = sw::view::decodeDrive(bytes.str(), &problem); d && d->level == level) drive = std::make_unique<sw::view::Drive>(std::move(*d));
    else if (d) problem = fmt::format("{} is a drive of level {}", b->poses, d->level);
  }
  if (!drive && !problem.empty()) err_ << "stuntway window: the best drive of level " << level << " is not raced: " << problem << "\n";
  // A null is stored too, so a missing or unreadable best drive is looked up and reported once,
  // not every frame, until keepEnded() erases the entry.
  return bestRead_.emplace(level, std::move(drive)).first->second.get();
}

const sw::view::Drive* WindowGhosts::raced() const {
  const sw::view::Drive* d = watcher_.current();
  return d ? ghostFor(d->level) : nullptr;
}

void WindowGhosts::afterFrame() {
  watcher_.afterFrame();
  for (sw::view::Drive& d : watcher_.takeEnded())
    if (d.completed) toKeep_.push_back(std::move(d));
  keepEnded();
}

void WindowGhosts::draw(sw::view::SceneView& view) const {
  const sw::view::Drive* ghost = raced();
  if (!ghost || ghost->poses.empty()) return;
  sw::view::carShapes(ghost->poses.at(watcher_.driveTime()), sw::view::kGhostAlpha, ghost, view.ghosts);
}

namespace {

// A ghost waits where its drive ended: the poses go on for a moment past the finish, no longer.
constexpr double kPosesPastTheFinish = 2.0;

sw::view::Drive trimmed(const sw::view::Drive& d) {
  sw::view::Drive out = d;
  out.poses = {};
  // A drive of 40 s keeps its samples up to and including 42 s.
  for (const auto& s : d.poses.samples())
    if (s.seconds <= d.seconds + kPosesPastTheFinish) out.poses.add(s.seconds, s.pose);
  return out;
}

}  // namespace

void WindowGhosts::keepEnded() {
  // Without a recorder no replay can be cut, so waiting drives are dropped rather than piling up.
  if (!recorder_) {
    toKeep_.clear();
    return;
  }
  for (auto it = toKeep_.begin(); it != toKeep_.end();) {
    // The level's replay is whole once its span is over.
    std::optional<replay::File> file = recorder_->levelFile(it->level);
    if (!file) {
      ++it;
      continue;
    }
    std::string error;
    const auto kept =
        best_.offer(it->level, it->seconds, it->vehicle, replay::encode(*file), sw::view::encodeDrive(trimmed(*it)), &error);
    using Offer = sw::ghosts::BestDrives::Offer;
    if (kept == Offer::Failed)
      err_ << fmt::format("stuntway window: the best drive of level {} could not be kept: {}\n", it->level, error);
    if (kept == Offer::First || kept == Offer::Faster) {
      out_ << fmt::format("level {}: best drive {:.2f} s kept ({})\n", it->level, it->seconds, best_.replayPath(it->level));
      // Frees the drive that an earlier raced() may have returned, so such a pointer must not be
      // held across afterFrame() or finish().
      bestRead_.erase(it->level);  // raced from now on
    }
    // Removed whatever the outcome: a slower drive goes silently and a failed offer is not
    // retried.
    it = toKeep_.erase(it);
  }
}

void WindowGhosts::finish() {
  watcher_.finish();
  for (sw::view::Drive& d : watcher_.takeEnded())
    if (d.completed) toKeep_.push_back(std::move(d));
  keepEnded();
}
