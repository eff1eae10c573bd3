#pragma once
// A driver for the vehicle it sits on: follows an AutopilotPath to its end, steering by pure
// pursuit and holding the path's speed plan, braking ahead of slow waypoints. It reports its
// progress along the path and gives up, saying why, when the vehicle stands still too long,
// falls well below the path, or the time runs out. Registered type name: "Autopilot".
//
// It reads the lane hazards ahead through their forecasts (lane_forecast.h): when the drive it
// plans would meet one, it brakes to a spot before the hazard's reach and waits there until a
// drive from that spot would pass clear, then goes. Holding is not being stuck, and the time
// held adds to its time limit.
//
// It drives from its fixedUpdate, before the physics step; while it drives, its input
// overrides the other sources of the vehicle's controller.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/registry.h"
#include "platform/scene.h"
#include "platform/vehicle.h"
#include "runtime/vehicle/autopilot/autopilot_path.h"
#include "runtime/vehicle/autopilot/lane_forecast.h"

namespace sw::rt {

class Autopilot final : public Component {
 public:
  enum class State { Off, Driving, Finished, GaveUp };
  enum class Reason { None, Stuck, Fell, Timeout, NoPath, NoVehicle };

  // Starts from the spot of the path nearest the vehicle. Null: the first active AutopilotPath
  // of the scene.
  void engage(AutopilotPath* path = nullptr);
  void engageScenePath() { engage(nullptr); }
  // Stops driving and hands the vehicle back to its other inputs.
  void disengage();

  State state() const { return state_; }
  Reason reason() const { return reason_; }
  // "off", "driving", "finished", or "gave up: stuck" (fell, timeout, no path, no vehicle).
  std::string status() const;
  static const char* reasonName(Reason r);
  // 0 .. 1: the share of the path's length behind the vehicle.
  float progress() const { return progress_; }
  float elapsed() const { return elapsed_; }
  float plannedTime() const { return plannedTime_; }
  // Since the last engage: the times it waited for a hazard, and the game time spent waiting.
  int holds() const { return holds_; }
  float holdSeconds() const { return holdSeconds_; }
  bool holding() const { return holding_; }
  // The game time of the hold under way (0 when not holding), and the longest since the last
  // engage, the current one included.
  float currentHold() const { return holding_ ? holdSeconds_ - holdStart_ : 0; }
  float longestHold() const { return std::max(longestHold_, currentHold()); }
  // Holds ended only by running out of patience: with less margin than a drive wants, or by
  // going with no clear window at all. A level a careful driver proves needs none.
  int fallbacks() const { return fallbacks_; }
  // Where the hazard of the longest hold was to be met, m along the path (-1: no hold yet).
  float longestHoldMeet() const { return holding_ && currentHold() >= longestHold_ ? holdPast_ : longestHoldMeet_; }
  const LaneForecast& forecast() const { return forecast_; }

  float timeoutSeconds = 0;  // 0: twice the path's planned time, plus 20 s
  float stuckSeconds = 4;    // below 1 m/s this long on the ground is stuck
  float fallDepth = 5;       // m below the path is a fall
  float arriveDistance = 3;  // m from the end counts as there
  float deceleration = 5;    // m/s^2 it plans to brake at
  bool readHazards = true;   // whether it waits for the lane hazards' clear windows

  void fixedUpdate() override;
  void onDisable() override;

  static void describe(TypeBuilder<Autopilot>& t);

 private:
  void giveUp(Reason r);
  void drive(VehicleController& v, float dt);
  // The speed the hazards ahead allow at `along` now (the path's own limit when none is in the
  // way); starts and ends holds.
  float hazardLimit(float along, float speed, float limit, float dt);

  State state_ = State::Off;
  Reason reason_ = Reason::None;
  Ref<AutopilotPath> path_;
  PathLine line_;
  std::size_t segment_ = 0;
  float progress_ = 0;
  float elapsed_ = 0;
  float stuckFor_ = 0;
  float plannedTime_ = 0;
  LaneForecast forecast_;
  int planTick_ = 0;
  bool holding_ = false;
  float holdAlong_ = 0;
  float holdStart_ = 0;  // holdSeconds_ when the current hold began
  float goOnUntil_ = -1;  // m: gone from a hold, no new hold before this
  float holdPast_ = 0;    // m: where the hazard held for was to be met
  const GameObject* holdPart_ = nullptr;  // the moving part waited for (compared, never read)
  std::vector<const GameObject*> passing_;  // the parts one look drives through
  bool gapAhead_ = false;  // a jump's gap lies between the vehicle and its waiting spot
  int gapTick_ = 0;
  int holds_ = 0;
  float holdSeconds_ = 0;
  float longestHold_ = 0;
  float longestHoldMeet_ = -1;
  int fallbacks_ = 0;
};

}  // namespace sw::rt
