#pragma once
// The building blocks of level tracks: straight decks, curves, ramps, gaps to jump and narrow
// sections, each made of static box colliders under a root object, with the path the autopilot
// follows through it (waypoints on the deck surface with the speed to pass each one at); and
// placement helpers for the level's trigger volumes.
//
//   TrackBuilder b(levelRoot);
//   b.straight(40).savePoint();
//   b.ramp(25, 4).straight(20).gap(8).curve(30, 90).narrow(30, 3.5f).finish();
//   b.failVolume();
//   b.attachPath();
//
// Everything is placed in the root's own frame, starting at its origin heading along +z. A
// piece starts where the previous one ended, at the same height and heading.
#include <string>
#include <vector>

#include "platform/scene.h"

namespace sw::rt {
class AutopilotPath;
}

namespace sw::track {

struct PathPoint {
  Vec3 position;  // on the deck surface, in the root's frame
  float speed;    // m/s
};

struct TrackStyle {
  float width = 10;            // m: deck width
  float thickness = 1;         // m: deck slab thickness
  float cruiseSpeed = 22;      // m/s on straights
  float rampSpeed = 16;        // m/s on ramps
  float narrowSpeed = 11;      // m/s on narrow sections
  float cornerGrip = 6;        // m/s^2 of sideways acceleration planned in curves
  float waypointSpacing = 4;   // m between waypoints
  float kickerLength = 6;      // m: the take-off ramp of a gap
  float kickerRise = 1;        // m: its rise; the landing lies this much below the lip
  float landingLength = 34;    // m of deck after a gap
  float jumpMargin = 1.2f;     // launch speed over the speed that just carries the jump
  float jumpSpeedCap = 22;     // m/s: every vehicle reaches this
};

class TrackBuilder {
 public:
  explicit TrackBuilder(GameObject* root, TrackStyle style = {});

  // Pieces.
  TrackBuilder& straight(float length);
  // Turns by `degrees` (positive: right) on an arc of `radius` metres (to the deck's centre line).
  TrackBuilder& curve(float radius, float degrees);
  // A slope rising `rise` metres (negative: falling) over `length` metres.
  TrackBuilder& ramp(float length, float rise);
  // A kicker ramp, `length` metres of nothing, and a landing deck below the lip.
  TrackBuilder& gap(float length);
  TrackBuilder& narrow(float length, float width);

  // Trigger volumes at the current place, across the deck, facing along it.
  // Tagged "SavePoint"; its transform (on the deck) is where a revive puts the vehicle. Its
  // first child "Marker" is the object to colour.
  GameObject* savePoint();
  // Tagged "StartParticle" or "EndParticle".
  GameObject* particleZone(bool start);
  // Tagged "SavePointHelp".
  GameObject* savePointHelp();
  // Tagged "CameraTrigger".
  GameObject* finishCameraVolume();
  // Named "LC_Trigger".
  GameObject* finishVolume();
  // The finish: the finish-camera volume, `runIn` metres of deck, the finish volume, then a run-out
  // deck; the path ends 10 m past the finish volume. Also places two finish-camera waypoints
  // (finishCameraPoints()). Returns the finish volume.
  GameObject* finish(float runIn = 20, float runOut = 40);
  // Named "LF_Trigger": under the whole track built so far, `depth` metres below its lowest deck,
  // reaching `margin` metres beyond it on every side.
  GameObject* failVolume(float depth = 8, float margin = 40);

  // The path so far, and an AutopilotPath on the root that holds it.
  const std::vector<PathPoint>& path() const { return path_; }
  rt::AutopilotPath* attachPath();

  // Where a vehicle starts, in world space: on the first deck, a few metres in, heading along
  // the track.
  Vec3 startPosition() const;
  Quat startRotation() const;
  // The current end of the track (root frame): a point on the deck surface, and the heading in
  // degrees about y.
  Vec3 cursor() const { return cursor_; }
  float heading() const { return heading_; }
  const std::vector<GameObject*>& pieces() const { return pieces_; }
  const std::vector<GameObject*>& finishCameraPoints() const { return cameraPoints_; }
  const TrackStyle& style() const { return style_; }

 private:
  Vec3 forward() const;
  Vec3 right() const;
  GameObject* slab(const std::string& kind, Vec3 topCentre, Quat rotation, Vec3 size);
  GameObject* volume(const std::string& name, const std::string& tag, Vec3 size);
  void addPoint(Vec3 p, float speed);
  void addLine(Vec3 from, Vec3 to, float speed);
  void deck(float length, float width, float speed, bool record);

  GameObject* root_;
  TrackStyle style_;
  Vec3 cursor_{0, 0, 0};
  float heading_ = 0;
  Vec3 start_{0, 0, 0};
  float startHeading_ = 0;
  std::vector<PathPoint> path_;
  std::vector<GameObject*> pieces_;
  std::vector<GameObject*> cameraPoints_;
  Vec3 lo_{1e9f}, hi_{-1e9f};  // bounds of the decks' top surfaces
  int count_ = 0;
};

}  // namespace sw::track
