#pragma once
// The moving things of a level: hazards, moving props and traffic, placed on the track that the
// level design just built, more of them and faster as the level number grows (the first levels
// keep to gentle ones that never stand in the vehicle's lane).
//
// Whatever can stand in the lane is timed against a drive of the level: the generator first drives
// the bare track and records when the vehicle passes each point, and each such hazard is then
// phased (its start angle, its speed or the place of its trigger) so that the lane is clear as the
// vehicle comes by. Poses follow game time, so the drive is the same every time. A hazard that
// still blocks the drive is retimed again or taken out by the generator's check.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/scene.h"

namespace sw::track {
class TrackBuilder;
}

namespace levelgen {

// When the vehicle passed each point of the path in a drive of the level.
struct PathTimeline {
  float copyTime = 0;        // game time of the frame in which the level copy was built
  std::vector<float> along;  // metres along the path, never falling
  std::vector<float> time;   // game time of each sample
  bool empty() const { return along.size() < 2; }
  // Game time at which the vehicle reached `metres` along the path; past the last sample, at the
  // last speed seen (at least 10 m/s).
  float timeAt(float metres) const;
  // This timeline up to its end, then `rest` beyond it, shifted to join on.
  PathTimeline joined(const PathTimeline& rest) const;
};

// What the generator's check asks of a layout.
struct HazardTuning {
  bool none = false;          // no hazards at all: the bare track, to time the path
  PathTimeline timeline;      // the drive the hazards are timed against
  std::map<int, int> nudges;  // hazard id -> times retimed after it blocked a drive
  std::set<int> removed;      // hazards left out
  std::map<int, int> calms;   // hazard id -> times slowed down to leave the lane open longer
  int variant = 0;            // another draw of the same level's hazards (0: the first)
};

// One placed hazard, as the check and its report see it.
struct PlacedHazard {
  int id = 0;
  std::string kind;
  sw::Vec3 centre{0, 0, 0};  // in the level's frame
  float reach = 0;           // m: how far its moving parts get from the centre
  float along = 0;           // m along the path where the vehicle passes it
  bool blocking = false;     // can stand in the vehicle's lane
};
using HazardLayout = std::vector<PlacedHazard>;

// Places the level's hazards under `root` along the track `track` built there. Save points (every
// volume whose tag contains "SavePoint") stay clear of every hazard's sweep.
HazardLayout placeHazards(int level, const HazardTuning& tuning, sw::GameObject* root,
                          const sw::track::TrackBuilder& track);

// The margin kept between a save point and the reach of any hazard, in metres.
inline constexpr float kSavePointClearance = 8;

}  // namespace levelgen
