#pragma once
// The level drives of a running game, told apart by the game's own events: a drive begins when
// a level starts (its vehicle placed), is completed when the play state becomes LevelComplete,
// and ends when the level's play is gone (a retry, the menu) or the next level starts. Its time
// is scaled game time since it began (a pause stops it), and with poses on, the driven vehicle's
// pose is sampled after every frame: the track a ghost follows. The same watcher on a replay and
// on a live game gives the two drives the same clock.
#include <optional>
#include <vector>

#include "platform/game_events.h"
#include "platform/object.h"
#include "render3d/pose_track.h"

namespace sw {
class GameObject;
}
namespace sw::rt {
class World;
}

namespace sw::view {

struct Drive {
  int level = 0;
  int vehicle = -1;
  bool completed = false;
  double seconds = 0;  // from the start to the finish when completed, else as far as it went
  PoseTrack poses;     // empty unless poses are sampled
};

class DriveWatcher {
 public:
  // Subscribes to the game's events at once: make it after the game is booted.
  DriveWatcher(const rt::World& world, bool samplePoses);
  DriveWatcher(const DriveWatcher&) = delete;
  DriveWatcher& operator=(const DriveWatcher&) = delete;

  // Call after every frame of the world (frames it is not told of are only missing samples:
  // the clock runs from the level's start all the same).
  void afterFrame();
  // The drive in play, null between levels.
  const Drive* current() const { return current_ ? &*current_ : nullptr; }
  // Seconds of the current drive as of the last frame (0 between levels).
  double driveTime() const { return time_; }
  // The drives that ended, oldest first; taken, they are gone from here.
  std::vector<Drive> takeEnded();
  // Ends the drive in play (the session is over) so that takeEnded() has it too.
  void finish();

 private:
  void onEvent(const GameEvent& e);

  const rt::World& world_;
  bool samplePoses_;
  std::optional<Drive> current_;
  Ref<GameObject> vehicle_;
  double startedAt_ = 0, time_ = 0;
  std::vector<Drive> ended_;
  GameEvents::Subscription subscription_;
};

}  // namespace sw::view
