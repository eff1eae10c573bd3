#pragma once
// The scene objects of each kind of hazard, built in the frame of a site on the track: x across
// the deck (right), y up from the deck's top, z along the track. Moving parts carry kinematic
// bodies, so the poses their behaviours set push the vehicle.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "hazards.h"
#include "rng.h"
#include "runtime/vehicle/autopilot/autopilot_path.h"

namespace levelgen::hz {

enum class Kind {
  Turbines,
  Helix,
  Sign,
  Bullet,
  Propellers,
  Tanks,
  Cube,
  Turntable,
  Plane,
  Helicopter,
  Reveal,
  Doors,
  Gate,
  Crumble,
  Crossing,
  Flipper,
  Sweeper,
  Pendulum,
  Blade,
  Slider,
  LoopCar,
  Paddles,
  Crusher,
};
inline constexpr std::size_t kKindCount = std::size_t(Kind::Crusher) + 1;

// Where on the track a site is (a kind lists those it may stand on).
enum Where : unsigned { OnDeck = 1, OnNarrow = 2, OnCurve = 4, OnRamp = 8 };

// The hazards' stream of random numbers.
struct Rng : levelgen::Rng {
  explicit Rng(std::uint64_t seed) : levelgen::Rng(seed, 7) {}
};

struct Site {
  sw::Vec3 origin{0, 0, 0};  // on the deck's top surface, level frame
  float heading = 0;         // degrees about y
  float width = 10;          // m: deck width
  float halfLength = 10;     // m of deck usable before and after the origin
  float along = 0;           // m along the path at the origin
  int outer = 1;             // the side (+1 right, -1 left) away from a curve's centre
  float slope = 0;           // rise of the deck per metre along z (ramps)
};

// When the vehicle passes a place, for the hazards that must be clear of the lane then.
struct Timing {
  const HazardTuning* tuning = nullptr;
  const sw::rt::PathLine* path = nullptr;
  int nudge = 0;  // retimes asked for this hazard by the check
  float calm = 1;  // factor on the speed of a hazard that left the lane open too briefly
  bool known() const { return tuning && !tuning->timeline.empty(); }
  float passTime(float along) const { return known() ? tuning->timeline.timeAt(along) : 0; }
  // Seconds of frame-time motion done by then (frame-driven parts start with the level copy).
  float framesTime(float along) const {
    return known() ? std::max(0.0f, passTime(along) - tuning->timeline.copyTime) : 0;
  }
  // A shift for the nth retime: 0, +1, -1, +2, -2 ... in units of `step`.
  float shift(float step) const {
    if (nudge == 0) return 0;
    float k = float((nudge + 1) / 2);
    return (nudge % 2 ? k : -k) * step;
  }
};

struct Built {
  sw::GameObject* root = nullptr;
  sw::Vec3 centre{0, 0, 0};  // of the sweep, level frame
  float reach = 0;           // m
  bool blocking = false;
};

struct BuildContext {
  sw::GameObject* level = nullptr;  // the level root
  std::string name;                 // "Hazard_<id>_<Kind>"
  float difficulty = 0;             // 0 (level 1) .. 1 (level 100)
  Rng* rng = nullptr;
  Timing timing;
};

// Everything that varies from one kind of hazard to another.
struct KindRow {
  Kind kind;
  const char* name;
  Built (*build)(const Site& site, BuildContext& ctx);
  float halfLength;  // m of deck it needs before and after its site
  // How the placer draws it among the others; fromLevel 0: never drawn (the air hazards, which
  // the placer puts up by rules of its own).
  int fromLevel = 0;
  float weightFirst = 0, weightLast = 0;  // at level 1 and level 100
  unsigned where = 0;                     // Where flags
  bool timed = false;    // stands in the lane at times: needs a drive to be timed against
  bool scenery = false;  // a prop beside a curve: does not count towards a level's hazards
};

// The rows in the order the placer draws them, and the row of one kind.
std::span<const KindRow> kindRows();
const KindRow& kindRow(Kind kind);

}  // namespace levelgen::hz
