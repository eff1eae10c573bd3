#pragma once
// The window's ghosts: the see-through car of a recorded drive that races the player on the
// same level, and the keeping of the player's best drive of each level in the profile.
//
// The ghost of a level is the one given with --ghost when it drives that level, else (when the
// profile races them) the level's best drive from the profile. It is drawn at the pose its drive
// had at the live drive's time (scaled game time since the level started: a pause holds both).
// A completed drive faster than the level's best (or the first) is kept: its replay cut from the
// window's recording once its level's span is over (the next level, or the window's close),
// and the poses the window watched it drive.
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ghosts/best_drives.h"
#include "render3d/drive_watcher.h"
#include "render3d/scene_view.h"

namespace replay {
class Recorder;
}
namespace sw::rt {
class World;
}

class WindowGhosts {
 public:
  struct Options {
    std::string profile;
    bool raceBest = true;                    // the profile's setting and --no-ghost
    std::optional<sw::view::Drive> given;    // --ghost FILE's drive
  };
  // After the game is booted; `recorder` (may be null: nothing is kept) records the session.
  WindowGhosts(Options options, const sw::rt::World& world, replay::Recorder* recorder, std::ostream& out,
               std::ostream& err);
  ~WindowGhosts();

  // After every frame.
  void afterFrame();
  // The ghost for the drive in play, added to the view's see-through solids.
  void draw(sw::view::SceneView& view) const;
  // The window closes: the recorder has finished; the drives not yet kept are offered.
  void finish();

  // The ghost raced in the drive in play (null: none).
  const sw::view::Drive* raced() const;

 private:
  const sw::view::Drive* ghostFor(int level) const;
  void keepEnded();

  Options options_;
  replay::Recorder* recorder_;
  std::ostream &out_, &err_;
  sw::ghosts::BestDrives best_;
  sw::view::DriveWatcher watcher_;
  // The best drives read so far, by level (null: none that reads).
  mutable std::map<int, std::unique_ptr<sw::view::Drive>> bestRead_;
  std::vector<sw::view::Drive> toKeep_;  // completed drives waiting for their level's replay
};
