#pragma once
// A level scene made of a few objects given as JSON, with a clock of the physics steps, so each
// hazard and traffic behaviour runs on the real runtime with its fields set by name.
#include <string>
#include <string_view>

#include "platform/behaviour.h"
#include "platform/physics.h"
#include "support/game_fixture.h"

namespace hazard_test {

// Counts the physics steps and keeps the game time the last one saw: the time that the
// time-driven hazards computed their pose from.
class StepClock final : public sw::Behaviour {
 public:
  int steps = 0;
  float lastStepTime = 0;
  void fixedUpdate() override {
    ++steps;
    lastStepTime = sw::Time::time();
  }
};

class HazardScene : public sw::test::EngineTest {
 protected:
  // Loads the level scene with these objects (the items of a JSON array), then runs no frame.
  void load(const std::string& objects);
  // "/Root/Child/..." among the scene's objects, active or not; fails the test when missing.
  sw::GameObject& at(std::string_view path);
  StepClock& clock() { return *clock_; }
  // A small kinematic box with this tag, far from everything; place() moves it, and its body
  // follows on the next physics step, so it enters or leaves trigger volumes.
  sw::GameObject& visitor(const std::string& tag);
  void place(sw::GameObject& o, sw::Vec3 p);
  // Runs frames until the game time has reached `t`.
  void runUntil(float t);

 private:
  StepClock* clock_ = nullptr;
};

// The angle in degrees between two rotations.
float degreesBetween(sw::Quat a, sw::Quat b);

}  // namespace hazard_test
