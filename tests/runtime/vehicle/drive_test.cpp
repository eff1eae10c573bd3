/*
 * Tests how a vehicle drives on simple boxes: acceleration, rest height, steering, braking,
 * reversing, freezing, resetting and falling through a trigger. Most tests place a car, set a
 * script input that stays in force until replaced, step the world and compare position, speed and
 * wheel contact with loose bounds. The last one builds two worlds of its own and demands identical
 * results from identical inputs.
 */
#include <cmath>
#include <cstring>

#include "runtime/vehicle/vehicle_tuning.h"
#include "vehicle_fixture.h"

namespace sw::test {
namespace {

using DriveTest = VehicleTest;

TEST_F(DriveTest, DrivesAHundredMetresOnAFlatBox) {
  deck(300);
  VehicleController* v = vehicle({0, 0.3f, 5});
  world.runSeconds(1);
  EXPECT_EQ(v->wheelsOnGround(), 4);
  v->setInput(DriveSource::Script, {1, 0, 0});
  // The car starts at z 5, so passing 105 makes a hundred metres; 15 s is the limit for doing it.
  ASSERT_TRUE(runUntil([&] { return v->transform().position().z > 105; }, 15));
  Vec3 p = v->transform().position();
  EXPECT_NEAR(p.x, 0, 0.2f);
  EXPECT_NEAR(p.y, 0, 0.3f);
  EXPECT_GT(v->transform().up().y, 0.99f);
  EXPECT_EQ(v->wheelsOnGround(), 4);
  EXPECT_GT(v->speed(), 15);
}

TEST_F(DriveTest, EveryVehicleRestsWithItsOriginJustAboveTheGround) {
  // Ground probes are cast down from points on the vehicle: they must start above the deck.
  for (int tuning = 0; tuning < 11; ++tuning) {
    // Each tuning gets a deck of its own, 20 m further along x than the one before, with the car
    // placed at the same x.
    GameObject* d = deck(20, 10, {float(tuning) * 20, 0, 0});
    VehicleController* v = vehicle({float(tuning) * 20, 0.5f, 10}, tuning);
    world.runSeconds(3);
    // Accepts 0.02 to 0.08 above the deck. At zero or below, a ray cast down from the origin would
    // start inside the deck or under it.
    EXPECT_NEAR(v->transform().position().y, 0.05f, 0.03f) << v->tuningName();
    EXPECT_EQ(v->wheelsOnGround(), 4) << v->tuningName();
    RaycastHit hit;
    EXPECT_TRUE(Physics::raycast(v->transform().position(), {0, -1, 0}, 2, hit)) << v->tuningName();
    // The first thing hit must be the deck; the car's own collider would be the wrong answer for a
    // ground probe.
    EXPECT_EQ(hit.gameObject(), d) << v->tuningName();
    Component::destroy(d);
    Component::destroy(v->gameObject());
    world.step();
  }
}

TEST_F(DriveTest, SteersTheWayTheInputSays) {
  for (float steer : {1.0f, -1.0f}) {
    GameObject* pad = box("Pad", {0, -0.5f, 0}, {200, 1, 200});
    VehicleController* v = vehicle({0, 0.3f, 0});
    v->setInput(DriveSource::Script, {0.6f, steer, 0});
    world.runSeconds(3);
    // Multiplying by the steer folds both cases into one check: steering 1 has to end beyond x 5,
    // steering -1 beyond x -5.
    EXPECT_GT(v->transform().position().x * steer, 5) << steer;
    Component::destroy(pad);
    Component::destroy(v->gameObject());
    world.step();
  }
}

TEST_F(DriveTest, BrakesToAStopThenReversesOnNegativeThrottle) {
  deck(300, 10, {0, 0, -50});
  VehicleController* v = vehicle({0, 0.3f, 0});
  v->setInput(DriveSource::Script, {1, 0, 0});
  ASSERT_TRUE(runUntil([&] { return v->speed() > 20; }, 10));
  float z0 = v->transform().position().z;
  v->setInput(DriveSource::Script, {0, 0, 1});
  ASSERT_TRUE(runUntil([&] { return v->speed() < 0.1f; }, 10));
  // 20 m/s at about 10 m/s^2 of braking: some 20 m.
  EXPECT_NEAR(v->transform().position().z - z0, 20, 8);
  v->setInput(DriveSource::Script, {-1, 0, 0});
  world.runSeconds(3);
  EXPECT_LT(v->speed(), -3);
  // Reversing has a top speed of its own; half a metre per second is allowed above it.
  EXPECT_GE(v->speed(), -rt::vehicleTuning(0).reverseSpeed - 0.5f);
}

TEST_F(DriveTest, TuningsDifferInMassSpeedAndAcceleration) {
  const auto& table = rt::vehicleTunings(STUNTWAY_CONTENT_DIR);
  ASSERT_EQ(table.size(), 11u);
  // Time to 20 m/s and speed after 15 s, per tuning.
  auto run = [&](int tuning) {
    GameObject* d = deck(700, 10, {float(tuning) * 20, 0, 0});
    VehicleController* v = vehicle({float(tuning) * 20, 0.3f, 5}, tuning);
    world.runSeconds(0.5f);
    v->setInput(DriveSource::Script, {1, 0, 0});
    float start = world.time();
    runUntil([&] { return v->speed() > 20; }, 20);
    float to20 = world.time() - start;
    // Fills up to 15 s of full throttle in total: if 20 m/s took 6 s, 9 s remain. That makes the
    // final speeds of different tunings comparable.
    world.runSeconds(15 - to20);
    std::pair<float, float> r{to20, v->speed()};
    EXPECT_EQ(v->gameObject()->getComponent<RigidBody>()->mass(), table[std::size_t(tuning)].mass);
    Component::destroy(d);
    Component::destroy(v->gameObject());
    world.step();
    return r;
  };
  auto truck = run(9), special = run(10), runabout = run(0);
  // The pair holds the time to 20 m/s and then the speed at 15 s, so the special must be over 1 s
  // quicker and end over 5 m/s faster than the truck.
  EXPECT_LT(special.first, truck.first - 1);
  EXPECT_GT(special.second, truck.second + 5);
  EXPECT_LT(runabout.second, rt::vehicleTuning(0).topSpeed + 0.5f);
  EXPECT_GT(runabout.second, rt::vehicleTuning(0).topSpeed - 3);
}

TEST_F(DriveTest, DisabledControllerIgnoresInputButKeepsRolling) {
  deck(400);
  VehicleController* v = vehicle({0, 0.3f, 5});
  v->setInput(DriveSource::Script, {1, 0, 0});
  ASSERT_TRUE(runUntil([&] { return v->speed() > 15; }, 10));
  v->setEnabled(false);
  // The script input is still set on the car; being disabled makes the applied input read as zero.
  EXPECT_EQ(v->appliedInput().throttle, 0);
  float z0 = v->transform().position().z;
  world.runSeconds(1);
  // Coasting: still moving at nearly the same speed, not accelerating.
  EXPECT_GT(v->transform().position().z - z0, 12);
  EXPECT_LT(v->speed(), 15.5f);
  EXPECT_GT(v->speed(), 12);
  EXPECT_EQ(v->wheelsOnGround(), 4);
  v->setEnabled(true);
  world.runSeconds(1);
  // No new input was given, so speeding up again shows that the earlier script input survived the
  // time disabled.
  EXPECT_GT(v->speed(), 16);
}

TEST_F(DriveTest, FrozenVehicleHoldsStillAndDrivesOnWhenReleased) {
  deck(300);
  VehicleController* v = vehicle({0, 0.3f, 5});
  auto* body = v->gameObject()->getComponent<RigidBody>();
  v->setInput(DriveSource::Script, {1, 0, 0});
  world.runSeconds(2);
  body->setKinematic(true);
  Vec3 frozen = v->transform().position();
  world.runSeconds(2);
  // Compared exactly: full throttle is still set, and a frozen body may not creep at all.
  EXPECT_EQ(v->transform().position(), frozen);
  body->setKinematic(false);
  world.runSeconds(2);
  EXPECT_GT(v->transform().position().z, frozen.z + 5);
  EXPECT_EQ(v->wheelsOnGround(), 4);
}

TEST_F(DriveTest, ResetPutsTheVehicleBackOnItsWheels) {
  deck(100);
  VehicleController* v = vehicle({0, 2, 20});
  // A roll of 180 puts the car on its roof, and the heading of 30 degrees is there to be checked
  // after the reset.
  v->transform().setEulerAngles({0, 30, 180});
  world.runSeconds(2);
  // Confirms that the car really lies upside down; otherwise the reset would have nothing to
  // prove.
  ASSERT_LT(v->transform().up().y, 0);
  v->resetVehicle();
  world.runSeconds(2);
  EXPECT_GT(v->transform().up().y, 0.99f);
  EXPECT_EQ(v->wheelsOnGround(), 4);
  // The reset rights the car but must keep the way it was facing.
  EXPECT_NEAR(v->transform().eulerAngles().y, 30, 1);
}

// Records entries into the trigger volume it sits on.
class EntryCounter final : public Component {
 public:
  int entries = 0, exits = 0;
  std::string last;
  void onTriggerEnter(Collider& other) override {
    ++entries;
    last = other.gameObject()->name();
  }
  void onTriggerExit(Collider&) override { ++exits; }
};

TEST_F(DriveTest, DrivesOffAnEdgeIntoATriggerBelowExactlyOnce) {
  deck(60);
  // Centred at y -12 and 4 high, the volume reaches from -14 to -10, so the final check for a
  // height below -14 means the car has fallen out of the bottom.
  GameObject* fail = box("LF_Trigger", {0, -12, 60}, {100, 4, 200}, true);
  auto* counter = fail->addComponent<EntryCounter>();
  VehicleController* v = vehicle({0, 0.3f, 5});
  v->setInput(DriveSource::Script, {1, 0, 0});
  ASSERT_TRUE(runUntil([&] { return counter->entries > 0; }, 15));
  EXPECT_EQ(counter->last, "Car");
  // It falls on through the volume and below; it entered once and left once.
  world.runSeconds(3);
  EXPECT_EQ(counter->entries, 1);
  EXPECT_EQ(counter->exits, 1);
  EXPECT_LT(v->transform().position().y, -14);
}

// Builds a world, a deck and a car from nothing on each call, so no state carries over between two
// runs. Returns the car's position at regular intervals.
std::vector<Vec3> driveScript() {
  rt::World world{contentWorld()};
  rt::PhysicsSystem physics;
  world.addSystem(&physics);
  GameObject* d = GameObject::create("Deck");
  d->transform().setPosition({0, -0.5f, 150});
  d->addComponent<BoxCollider>()->setSize({40, 1, 300});
  GameObject* o = GameObject::create("Car");
  o->transform().setPosition({0, 0.3f, 5});
  auto* v = o->addComponent<VehicleController>();
  // Keeps the keyboard out of it, as a key held during the test would add to the script input.
  v->setReadKeys(false);
  std::vector<Vec3> trace;
  for (int frame = 0; frame < 600; ++frame) {
    float t = float(frame) / 60;
    // The 600 frames stand for 10 s: full throttle until 6, coasting until 8, then full brake,
    // with the steering following a sine throughout.
    v->setInput(DriveSource::Script, {t < 6 ? 1.0f : 0.0f, std::sin(t), t > 8 ? 1.0f : 0.0f});
    world.step();
    // One position in 30 frames, the first at frame 0 and the last at 570, gives 20 samples.
    if (frame % 30 == 0) trace.push_back(o->transform().position());
  }
  return trace;
}

TEST(VehicleDeterminism, SameInputsGiveTheSameDriveBitForBit) {
  std::vector<Vec3> a = driveScript(), b = driveScript();
  ASSERT_EQ(a.size(), b.size());
  // Compares raw bytes, so a difference in the last bit of one coordinate fails where a tolerance
  // would hide it.
  EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(Vec3)), 0);
  // Two cars that never moved would match as well, so the drive must also have covered over 50 m.
  EXPECT_GT(glm::length(a.back() - a.front()), 50);
}

}  // namespace
}  // namespace sw::test
