// A golden run: level 17 driven by the autopilot on a fresh profile, its state after a fixed
// number of frames hashed bit for bit and compared with the hash committed in golden_run.hash.
// Any change to the simulation (physics, vehicle, hazards, triggers, the frame order, the level
// content) changes the hash: that must be on purpose.
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "level/game_manager.h"
#include "level_check.h"
#include "platform/physics.h"
#include "runtime/core/scene_manager_impl.h"
#include "runtime/physics/physics_system.h"
#include "runtime/vehicle/autopilot/autopilot.h"
#include "state/pref_keys.h"
#include "state/static_variables.h"
#include "support/game_fixture.h"

namespace {

constexpr int kLevel = 17;
constexpr int kFrames = 900;  // 15 s of driving: past most of the level's hazards, short of the finish

// FNV-1a over the bit patterns of the values fed in.
class Hash {
 public:
  template <class T>
  void add(const T& v) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &v, sizeof(T));
    for (unsigned char b : bytes) h_ = (h_ ^ b) * 0x100000001b3ull;
  }
  void add(sw::Vec3 v) { add(v.x), add(v.y), add(v.z); }
  void add(sw::Quat q) { add(q.w), add(q.x), add(q.y), add(q.z); }
  std::string hex() const { return fmt::format("{:016x}", h_); }

 private:
  std::uint64_t h_ = 0xcbf29ce484222325ull;
};

void eachObject(sw::GameObject& o, const std::function<void(sw::GameObject&)>& f) {
  f(o);
  for (sw::GameObject* c : o.children()) eachObject(*c, f);
}

struct RunHashes {
  std::string vehicle, triggers, hazards;
  std::string line() const { return vehicle + " " + triggers + " " + hazards; }
};

// The committed hashes of this build type, else those for any build type ("*").
std::string committedLine() {
  std::ifstream in(GOLDEN_HASH_FILE);
  std::string line, any;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string type, rest;
    words >> type;
    std::getline(words >> std::ws, rest);
    if (type == GOLDEN_BUILD_TYPE) return rest;
    if (type == "*") any = rest;
  }
  return any;
}

class GoldenRun : public sw::test::EngineTest {
 protected:
  RunHashes drive() {
    Keys::IntroDone.set(1);
    StaticVariables::_iSelectedLevel(kLevel);
    StaticVariables::_iSelectedVechicle(0);
    std::string error;
    EXPECT_TRUE(world().scenes().loadNow(2, &error)) << error;
    frames(2);  // the level manager builds the level copy and places the vehicle
    GameManager* gm = GameManager::Instance;
    if (!gm || !gm->CurrentVehile || !gm->CurrentLevelObj) {
      ADD_FAILURE() << "no level in play";
      return {};
    }
    auto* pilot = gm->CurrentVehile->getComponent<sw::rt::Autopilot>();
    if (!pilot) {
      ADD_FAILURE() << "the vehicle has no autopilot";
      return {};
    }
    pilot->engage();
    for (int i = 0; i < kFrames; ++i) {
      world().step();
      levelgen::answerHelp();
    }
    EXPECT_EQ(gm->CurrentGameState, GameManager::GameState::GamePlay) << "the drive should still be on";

    RunHashes out;
    Hash vehicle;
    sw::GameObject& car = *gm->CurrentVehile;
    vehicle.add(car.transform().position());
    vehicle.add(car.transform().rotation());
    if (auto* body = car.getComponent<sw::RigidBody>()) {
      vehicle.add(body->velocity());
      vehicle.add(body->angularVelocity());
    }
    vehicle.add(pilot->progress());
    out.vehicle = vehicle.hex();

    // Triggers: which volumes of the level and the vehicle are live, and what overlaps now.
    Hash triggers;
    auto addTriggers = [&](sw::GameObject& o) {
      for (const auto& c : o.components())
        if (auto* col = dynamic_cast<sw::Collider*>(c.get()); col && col->isTrigger()) {
          triggers.add(o.activeInHierarchy());
          triggers.add(col->enabled());
        }
    };
    eachObject(*gm->CurrentLevelObj, addTriggers);
    eachObject(car, addTriggers);
    if (auto* physics = sw::rt::PhysicsSystem::current()) triggers.add(physics->overlapCount());
    triggers.add(static_cast<int>(gm->CurrentGameState));
    out.triggers = triggers.hex();

    // Hazards, moving props and traffic: the pose of every object of the level copy.
    Hash hazards;
    eachObject(*gm->CurrentLevelObj, [&](sw::GameObject& o) {
      hazards.add(o.activeInHierarchy());
      hazards.add(o.transform().position());
      hazards.add(o.transform().rotation());
    });
    out.hazards = hazards.hex();
    return out;
  }
};

TEST_F(GoldenRun, LevelDriveMatchesTheCommittedHash) {
  const RunHashes got = drive();
  const std::string want = committedLine();
  EXPECT_EQ(got.line(), want)
      << "The golden run of level " << kLevel << " (" << kFrames << " frames, build type '" << GOLDEN_BUILD_TYPE
      << "') ended in another state: hashes of the vehicle, the triggers and the level's objects are\n    "
      << got.line() << "\nwhere " << GOLDEN_HASH_FILE << " has\n    " << want
      << "\nIf the simulation was changed on purpose (physics, vehicle, hazards, triggers, frame order, level "
         "content), put the new line in that file (\"* <hashes>\" for every build type) and say so in the "
         "commit message. Otherwise this is drift: find what changed the run.";
}

}  // namespace
