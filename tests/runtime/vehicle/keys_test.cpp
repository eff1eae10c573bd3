/*
 * Queues named key events on an input system added to the fixture's world, then checks the input
 * the vehicle holds under DriveSource::Keys and how it moves.
 */
#include "runtime/input/input_system.h"
#include "vehicle_fixture.h"

namespace sw::test {
namespace {

class KeysTest : public VehicleTest {
 protected:
  KeysTest() {
    world.addSystem(&input);
    deck(300);
    car = vehicle({0, 0.3f, 5});
    // The vehicle() helper switches key reading off, so these tests have to switch it on.
    car->setReadKeys(true);
  }
  // Steps the world once after queueing, so the event has been through a frame when the caller
  // checks its effect.
  void key(const char* name, bool down) {
    input.queueKey(name, down);
    world.step();
  }
  rt::InputSystem input;
  VehicleController* car;
};

TEST_F(KeysTest, ArrowsDriveAndSteerAndSpaceBrakes) {
  key("up", true);
  world.runSeconds(2);
  EXPECT_EQ(car->input(DriveSource::Keys).throttle, 1);
  EXPECT_GT(car->speed(), 5);
  key("right", true);
  EXPECT_EQ(car->input(DriveSource::Keys).steer, 1);
  key("right", false);
  key("up", false);
  // With both arrows up the source counts as having no input at all, not as an input of zeros.
  EXPECT_FALSE(car->hasInput(DriveSource::Keys));
  key("space", true);
  world.runSeconds(2);
  EXPECT_LT(car->speed(), 0.5f);
  key("space", false);
}

TEST_F(KeysTest, RResetsAndKeysAreIgnoredWhenSwitchedOff) {
  // A roll of 180 degrees lays the vehicle on its roof; after the reset its up vector must point
  // up again.
  car->transform().setEulerAngles({0, 0, 180});
  world.runSeconds(2);
  key("r", true);
  key("r", false);
  world.runSeconds(2);
  EXPECT_GT(car->transform().up().y, 0.99f);
  car->setReadKeys(false);
  key("up", true);
  world.runSeconds(1);
  EXPECT_FALSE(car->hasInput(DriveSource::Keys));
  EXPECT_LT(std::abs(car->speed()), 0.5f);
}

}  // namespace
}  // namespace sw::test
