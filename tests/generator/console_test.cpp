/*
 * Runs console command lines against a live world with a vehicle on a short track, and checks both
 * the result codes and what happens to the vehicle. The fixture registers the types and commands,
 * builds a level with two save points, and attaches a log of the volumes entered. Tests send text
 * through run() or get(), step the world where an effect needs time, then compare the console's
 * answer with the vehicle's own state.
 */
#include <algorithm>

#include "runtime/core/console.h"
#include "runtime/physics/physics_module.h"
#include "runtime/vehicle/autopilot/autopilot.h"
#include "track/track_builder.h"
#include "runtime/vehicle/vehicle_module.h"
#include "vehicle_fixture.h"

namespace sw::test {
namespace {

// Records the volumes its vehicle enters.
class EntryLog final : public Component {
 public:
  // Names are kept in order of entry and with repeats, so a test can look at the latest one and
  // also count double entries.
  std::vector<std::string> entered;
  void onTriggerEnter(Collider& other) override { entered.push_back(other.gameObject()->name()); }
};

class VehicleConsoleTest : public VehicleTest {
 protected:
  VehicleConsoleTest() {
    rt::registerPhysicsTypes();
    rt::registerVehicleTypes();
    rt::registerPhysicsConsole();
    rt::registerVehicleConsole();
    GameObject* level = GameObject::create("Level");
    track::TrackBuilder b(level);
    b.straight(30);
    b.savePoint();
    b.straight(30);
    // Renamed so that the log can tell the two save points apart.
    b.savePoint()->setName("SecondSave");
    b.straight(30);
    b.finish();
    b.failVolume();
    b.attachPath();
    car = vehicle(b.startPosition());
    log = car->gameObject()->addComponent<EntryLog>();
    world.runSeconds(0.5f);
  }
  rt::CommandResult run(const std::string& line) { return console.execute(line); }
  // Drops the result code, so a failed read shows up as text that does not match.
  std::string get(const std::string& address) { return run("get " + address).output; }

  rt::Console console{world};
  VehicleController* car;
  EntryLog* log;
};

TEST_F(VehicleConsoleTest, ToPlacesTheVehicleInsideAVolumeThatFiresOnTheNextStep) {
  struct Case {
    const char* command;
    const char* entered;
  };
  // The index counts from 0 and defaults to the first: "SavePoint 1" is the second one laid. The
  // word is not simply the object's name, as SavePoint 1 leads to "SecondSave" and CameraTrigger 0
  // to "FinishCameraVolume".
  for (Case c : {Case{"vehicle to SavePoint 1", "SecondSave"}, Case{"vehicle to SavePoint", "SavePoint"},
                 Case{"vehicle to LC_Trigger", "LC_Trigger"}, Case{"vehicle to CameraTrigger 0", "FinishCameraVolume"},
                 Case{"vehicle to LF_Trigger", "LF_Trigger"}}) {
    // Without this, an entry left by the previous command could satisfy the checks.
    log->entered.clear();
    ASSERT_EQ(run(c.command).code, rt::CommandResult::Ok) << c.command;
    world.step(rt::World::kFixedStep);
    ASSERT_FALSE(log->entered.empty()) << c.command;
    EXPECT_EQ(log->entered.back(), c.entered) << c.command;
    // Exactly one entry: being placed inside must not fire the volume twice.
    EXPECT_EQ(std::count(log->entered.begin(), log->entered.end(), c.entered), 1) << c.command;
  }
}

TEST_F(VehicleConsoleTest, ToReportsVolumesItCannotFind) {
  EXPECT_EQ(run("vehicle to Nowhere").code, rt::CommandResult::Unresolved);
  // With two save points the valid indices are 0 and 1, so 2 is the first one out of range, and
  // the message must say how many exist.
  rt::CommandResult r = run("vehicle to SavePoint 2");
  EXPECT_EQ(r.code, rt::CommandResult::Unresolved);
  EXPECT_NE(r.message.find("2 such volume"), std::string::npos) << r.message;
  // An index that is not a number is refused, not read as 0.
  EXPECT_EQ(run("vehicle to SavePoint x").code, rt::CommandResult::Unresolved);
}

TEST_F(VehicleConsoleTest, InputDrivesAndTheReadsFollow) {
  EXPECT_EQ(run("expect Vehicle.controllerEnabled true").code, rt::CommandResult::Ok);
  EXPECT_EQ(run("expect Vehicle.kinematic false").code, rt::CommandResult::Ok);
  // One command is enough for the whole 2 s: the input holds until another replaces it. Here the
  // first value drives the vehicle, and below the third brings it to rest.
  ASSERT_EQ(run("vehicle input 1 0 0").code, rt::CommandResult::Ok);
  world.runSeconds(2);
  EXPECT_GT(car->speed(), 5);
  // The expected text goes through the same Value formatting, and no step runs in between, so the
  // strings can be compared exactly.
  EXPECT_EQ(get("Vehicle.speed"), "Vehicle.speed = " + toString(Value(car->speed())));
  EXPECT_EQ(get("Vehicle.position"), "Vehicle.position = " + toString(Value(car->transform().position())));
  EXPECT_EQ(run("vehicle input 0 0 1").code, rt::CommandResult::Ok);
  world.runSeconds(3);
  EXPECT_LT(std::abs(car->speed()), 0.2f);
  car->gameObject()->getComponent<RigidBody>()->setKinematic(true);
  car->setEnabled(false);
  EXPECT_EQ(run("expect Vehicle.kinematic true").code, rt::CommandResult::Ok);
  EXPECT_EQ(run("expect Vehicle.controllerEnabled false").code, rt::CommandResult::Ok);
  // The same body state can be read through the vehicle and through the body's own address.
  EXPECT_EQ(run("expect Rigidbody.kinematic true").code, rt::CommandResult::Ok);
}

TEST_F(VehicleConsoleTest, InputChecksItsValues) {
  // In turn: a value above the range, one value too few, words instead of numbers, and an unknown
  // subcommand.
  for (const char* bad : {"vehicle input 2 0 0", "vehicle input 1 0", "vehicle input a b c", "vehicle steer 1"})
    EXPECT_EQ(run(bad).code, rt::CommandResult::Unresolved) << bad;
}

TEST_F(VehicleConsoleTest, AutopilotOnDrivesToTheFinishAndOffStops) {
  ASSERT_EQ(run("vehicle autopilot on").code, rt::CommandResult::Ok);
  EXPECT_EQ(run("expect Vehicle.autopilot \"driving\"").code, rt::CommandResult::Ok);
  world.runSeconds(3);
  ASSERT_EQ(run("vehicle autopilot off").code, rt::CommandResult::Ok);
  EXPECT_EQ(run("expect Vehicle.autopilot \"off\"").code, rt::CommandResult::Ok);
  EXPECT_FALSE(car->hasInput(DriveSource::Autopilot));
  // The second drive starts from wherever the first 3 s left the vehicle, so this also covers
  // engaging in the middle of the track.
  ASSERT_EQ(run("vehicle autopilot on").code, rt::CommandResult::Ok);
  ASSERT_TRUE(runUntil([&] { return car->gameObject()->getComponent<rt::Autopilot>()->state() != rt::Autopilot::State::Driving; }, 60));
  EXPECT_EQ(run("expect Vehicle.autopilot \"finished\"").code, rt::CommandResult::Ok);
  EXPECT_EQ(run("expect Vehicle.progress 1.0").code, rt::CommandResult::Ok);
  // The log confirms that the vehicle really passed through the volume, apart from what the status
  // says.
  EXPECT_NE(std::find(log->entered.begin(), log->entered.end(), "LC_Trigger"), log->entered.end());
}

TEST_F(VehicleConsoleTest, WithoutAnActiveVehicleTheCommandsSaySo) {
  // The vehicle still exists here, but an inactive one must not be picked up by commands or reads.
  car->gameObject()->setActive(false);
  EXPECT_EQ(run("vehicle input 1 0 0").code, rt::CommandResult::Unresolved);
  EXPECT_EQ(run("get Vehicle.speed").code, rt::CommandResult::Unresolved);
}

}  // namespace
}  // namespace sw::test
