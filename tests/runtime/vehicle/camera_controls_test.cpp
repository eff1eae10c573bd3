/*
 * Tests the chase camera and the on-screen driving controls, each with a vehicle on a long deck.
 * The camera tests compare its position with the car's after stepping the world. The controls
 * tests press widgets by calling their handlers and look at the result on the vehicle, where
 * inputs from several sources are held side by side and merged into the one that is applied.
 */
#include "core_log_probe.h"
#include "vehicle_fixture.h"

namespace sw::test {
namespace {

class CameraTest : public VehicleTest {
 protected:
  CameraTest() {
    deck(600);
    car = vehicle({0, 0.3f, 5});
    GameObject* c = GameObject::create("Camera");
    // Far from the car on purpose: smooth following couldn't cover this distance in one step, so
    // arriving at once proves the jump.
    c->transform().setPosition({50, 50, 50});
    cam = c->addComponent<ChaseCamera>();
  }
  Vec3 camPos() const { return cam->transform().position(); }
  VehicleController* car;
  ChaseCamera* cam;
};

TEST_F(CameraTest, JumpsBehindANewTargetThenFollowsSmoothly) {
  cam->setTarget(car->gameObject());
  world.step();
  Vec3 carPos = car->transform().position();
  // Forward is +z, so behind the car means a smaller z, by exactly the camera's distance.
  EXPECT_NEAR(camPos().z, carPos.z - cam->distance, 0.01f);
  EXPECT_NEAR(camPos().y, carPos.y + cam->height, 0.01f);
  EXPECT_NEAR(camPos().x, carPos.x, 0.01f);
  // It looks at the car.
  Vec3 toCar = glm::normalize(carPos + Vec3(0, cam->lookHeight, 0) - camPos());
  // A dot product of 0.999 allows an angle of about 2.6 degrees.
  EXPECT_GT(glm::dot(cam->transform().forward(), toCar), 0.999f);
  car->setInput(DriveSource::Script, {1, 0, 0});
  float maxGap = 0;
  for (int i = 0; i < 300; ++i) {
    world.step();
    float gap = car->transform().position().z - camPos().z;
    // Keeps the largest gap over the whole run, because the lag may shrink again before the last
    // step.
    maxGap = std::max(maxGap, gap);
  }
  // It lags behind while the car pulls away, without losing it.
  EXPECT_GT(maxGap, cam->distance + 0.5f);
  EXPECT_LT(maxGap, cam->distance + 8);
}

TEST_F(CameraTest, AClearedTargetLeavesTheCameraWhereItIs) {
  cam->setTarget(car->gameObject());
  car->setInput(DriveSource::Script, {1, 0, 0});
  world.runSeconds(1);
  cam->clearTarget();
  EXPECT_EQ(cam->target(), nullptr);
  Vec3 held = camPos();
  world.runSeconds(2);
  EXPECT_EQ(camPos(), held);
}

TEST_F(CameraTest, ADestroyedTargetStopsItToo) {
  cam->setTarget(car->gameObject());
  world.runSeconds(0.5f);
  Component::destroy(car->gameObject());
  // A step is run after the destruction, and the resting place is read after it, so the comparison
  // covers just the second that follows.
  world.step();
  Vec3 held = camPos();
  world.runSeconds(1);
  EXPECT_EQ(cam->target(), nullptr);
  EXPECT_EQ(camPos(), held);
}

class ControlsTest : public VehicleTest {
 protected:
  ControlsTest() {
    deck(600);
    car = vehicle({0, 0.3f, 5});
    controls = GameObject::create("RccCanvas")->addComponent<DrivingControls>();
  }
  VehicleController* car;
  DrivingControls* controls;
};

TEST_F(ControlsTest, EachSchemeSteersFromItsOwnWidget) {
  struct Case {
    int scheme;
    float expectedSteer;
  };
  // All the steering widgets are held at once with different values, 1, -0.5 and 0.25, so the
  // steer that arrives tells which of them the scheme reads. Gas is held too and must count in
  // each scheme.
  controls->rightDown();
  controls->setSteeringWheel(-0.5f);
  controls->setTilt(0.25f);
  controls->gasDown();
  for (Case c : {Case{0, 1.0f}, Case{1, 0.25f}, Case{2, -0.5f}}) {
    controls->setControlScheme(c.scheme);
    world.step(rt::World::kFixedStep);
    EXPECT_EQ(controls->controlScheme(), c.scheme);
    EXPECT_EQ(car->input(DriveSource::Touch).steer, c.expectedSteer) << c.scheme;
    EXPECT_EQ(car->appliedInput().throttle, 1) << c.scheme;
  }
}

TEST_F(ControlsTest, AnUnknownSchemeIsLoggedAndIgnored) {
  // Starts from 2 so that a fall back to scheme 0 would be noticed.
  controls->setControlScheme(2);
  // The probe is made after the valid change, so it sees just what the bad call logs.
  LogProbe log;
  controls->setControlScheme(7);
  EXPECT_EQ(controls->controlScheme(), 2);
  EXPECT_TRUE(log.saw(LogLevel::Warning, "no control scheme 7"));
}

TEST_F(ControlsTest, GasDrivesTheVehicleAndTheBrakePedalReverses) {
  controls->gasDown();
  world.runSeconds(2);
  EXPECT_GT(car->speed(), 5);
  controls->gasUp();
  controls->brakeDown();
  // Long enough for the held brake pedal to stop the car from over 5 m/s and then push it
  // backwards.
  world.runSeconds(4);
  EXPECT_LT(car->speed(), -1);
}

TEST_F(ControlsTest, HidingTheCanvasLetsGo) {
  controls->gasDown();
  controls->leftDown();
  world.step(rt::World::kFixedStep);
  ASSERT_TRUE(car->hasInput(DriveSource::Touch));
  controls->gameObject()->setActive(false);
  // No step is run in between: the input must be gone as soon as the canvas is hidden, or the car
  // would drive on with a pedal nobody can release.
  EXPECT_FALSE(car->hasInput(DriveSource::Touch));
  EXPECT_EQ(car->appliedInput().throttle, 0);
  controls->gameObject()->setActive(true);
  world.step(rt::World::kFixedStep);
  // Gas and left were never released, but showing the canvas again must not bring them back.
  EXPECT_FALSE(car->hasInput(DriveSource::Touch));
}

TEST_F(ControlsTest, FeedsTheDrivenVehicleUnlessGivenOne) {
  GameObject* parked = GameObject::create("Parked");
  // Deactivated before it gets its controller, so the fixture's car remains the driven vehicle for
  // now.
  parked->setActive(false);
  auto* other = parked->addComponent<VehicleController>();
  other->setReadKeys(false);
  EXPECT_EQ(VehicleController::driven(), car);
  EXPECT_EQ(controls->target(), car);
  car->gameObject()->setActive(false);
  parked->setActive(true);
  EXPECT_EQ(VehicleController::driven(), other);
  controls->setTarget(car);
  // An explicit target wins even though that car is inactive and another vehicle is the driven
  // one.
  EXPECT_EQ(controls->target(), car);
}

TEST_F(ControlsTest, TheAutopilotOverridesTheOtherSources) {
  controls->gasDown();
  car->setInput(DriveSource::Script, {0, 0.5f, 0});
  world.step(rt::World::kFixedStep);
  EXPECT_EQ(car->appliedInput().throttle, 1);
  // Two sources are active: the throttle comes from the touch gas pedal and the steer from the
  // script, added together.
  EXPECT_EQ(car->appliedInput().steer, 0.5f);
  car->setInput(DriveSource::Autopilot, {0.2f, -0.3f, 0});
  EXPECT_EQ(car->appliedInput().throttle, 0.2f);
  EXPECT_EQ(car->appliedInput().steer, -0.3f);
  car->clearInput(DriveSource::Autopilot);
  // Throttle now adds up to 1 + 0 + 1 = 2 and steer to 0 + 0.5 + 1 = 1.5; both are cut to 1. The
  // autopilot has to be cleared first, since it would replace the sum.
  car->setInput(DriveSource::Keys, {1, 1, 0});
  // The others add up, each kept in its range.
  EXPECT_EQ(car->appliedInput().throttle, 1);
  EXPECT_EQ(car->appliedInput().steer, 1);
}

}  // namespace
}  // namespace sw::test
