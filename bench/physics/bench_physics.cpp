// One physics step of one vehicle on a track of 1,000 static pieces with 100 trigger volumes,
// through the runtime (transform sync, vehicle input, write-back and trigger dispatch included)
// against its peer, the same track and vehicle built straight on Bullet as the runtime builds
// them (twin_world.h; after the run both vehicles are driven side by side to show they stand at
// the same place). For context: a simpler raw world with its own vehicle, pools and masks, with
// Bullet's rayTest or the runtime's exact box test (runtime/physics/ray_query.h) for its wheels,
// tuned and untuned; and a raycast through the runtime against Bullet's rayTest.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "platform/physics.h"
#include "platform/vehicle.h"
#include "raw_world.h"
#include "twin_world.h"
#include "support/goal_reporter.h"
#include "runtime/core/world.h"
#include "runtime/physics/physics_system.h"
#include "track_layout.h"

namespace sw::bench {
namespace {

class Counter final : public Component {
 public:
  static inline long calls = 0;
  void onTriggerEnter(Collider&) override { ++calls; }
  void onTriggerExit(Collider&) override { ++calls; }
};

class RuntimeTrack {
 public:
  RuntimeTrack() {
    world_.addSystem(&physics_);
    for (const BoxSpec& b : deckPieces()) box("Deck", b, false);
    for (const BoxSpec& b : triggerVolumes()) box("SavePoint", b, true)->addComponent<Counter>();
    GameObject* o = GameObject::create("Car");
    car_ = o->addComponent<VehicleController>();
    car_->setReadKeys(false);
    car_->setInput(DriveSource::Script, {1, 0, 0});
    restartVehicle();
  }

  void step() { physics_.physicsStep(rt::World::kFixedStep); }

  void restartVehicle() {
    Transform& t = car_->transform();
    t.setPosition({0, 0.3f, 5});
    t.setRotation(Quat(1, 0, 0, 0));
    auto* rb = car_->gameObject()->getComponent<RigidBody>();
    rb->setVelocity(Vec3(0));
    rb->setAngularVelocity(Vec3(0));
  }

  float vehicleZ() const { return car_->transform().position().z; }

 private:
  GameObject* box(const char* name, const BoxSpec& b, bool trigger) {
    GameObject* o = GameObject::create(name);
    o->transform().setPosition(b.centre);
    auto* c = o->addComponent<BoxCollider>();
    c->setSize(b.size);
    c->setIsTrigger(trigger);
    return o;
  }

  rt::World world_{[] {
    rt::WorldConfig c;
    c.contentDir = STUNTWAY_CONTENT_DIR;
    return c;
  }()};
  rt::PhysicsSystem physics_;
  VehicleController* car_ = nullptr;
};

template <class Track>
void driveSteps(benchmark::State& state, Track& track) {
  int n = 0;
  for (auto _ : state) {
    track.step();
    if (++n % kStepsPerLap == 0) {
      state.PauseTiming();
      track.restartVehicle();
      state.ResumeTiming();
    }
  }
  state.counters["z"] = track.vehicleZ();
}

void BM_RuntimeStep(benchmark::State& state) {
  RuntimeTrack track;
  Counter::calls = 0;
  driveSteps(state, track);
  state.counters["triggerCalls"] = double(Counter::calls);
}

void BM_RawStepTuned(benchmark::State& state) {
  RawWorld raw(true);
  driveSteps(state, raw);
}

void BM_RawStepTunedExactWheelRays(benchmark::State& state) {
  RawWorld raw(true, true);
  driveSteps(state, raw);
}

// The peer: the same track and the same vehicle on Bullet, built as the runtime builds them.
void BM_RawStepTwin(benchmark::State& state) {
  TwinWorld twin(rt::vehicleTunings(STUNTWAY_CONTENT_DIR).front());
  driveSteps(state, twin);
}

void BM_RawStepUntuned(benchmark::State& state) {
  RawWorld raw(false);
  driveSteps(state, raw);
}

constexpr int kRays = 4096;

void BM_RuntimeRaycast(benchmark::State& state) {
  RuntimeTrack track;
  std::vector<Vec3> origins = rayOrigins(kRays);
  std::size_t i = 0, hits = 0;
  RaycastHit hit;
  for (auto _ : state) {
    hits += Physics::raycast(origins[i], {0, -1, 0}, 20, hit);
    benchmark::DoNotOptimize(hit);
    i = (i + 1) % origins.size();
  }
  state.counters["hitRate"] = double(hits) / double(state.iterations());
}

void BM_RawRayTest(benchmark::State& state) {
  RawWorld raw(true);
  std::vector<Vec3> origins = rayOrigins(kRays);
  std::size_t i = 0, hits = 0;
  btVector3 point;
  for (auto _ : state) {
    const Vec3& o = origins[i];
    hits += raw.rayTest(btVector3(o.x, o.y, o.z), btVector3(o.x, o.y - 20, o.z), point);
    benchmark::DoNotOptimize(point);
    i = (i + 1) % origins.size();
  }
  state.counters["hitRate"] = double(hits) / double(state.iterations());
}

BENCHMARK(BM_RuntimeStep)->MinTime(2);
BENCHMARK(BM_RawStepTuned)->MinTime(2);
BENCHMARK(BM_RawStepTunedExactWheelRays)->MinTime(2);
BENCHMARK(BM_RawStepTwin)->MinTime(2);
BENCHMARK(BM_RawStepUntuned)->MinTime(2);
BENCHMARK(BM_RuntimeRaycast)->MinTime(1);
BENCHMARK(BM_RawRayTest)->MinTime(1);

}  // namespace
}  // namespace sw::bench

namespace sw::bench {
namespace {

// That the peer does the runtime's work: both vehicles, driven from the start for the same
// steps, stand at the same place.
void printSameDrive() {
  RuntimeTrack track;
  TwinWorld twin(rt::vehicleTunings(STUNTWAY_CONTENT_DIR).front());
  for (int steps : {100, 400, 1000}) {
    track.restartVehicle();
    twin.restartVehicle();
    for (int i = 0; i < steps; ++i) {
      track.step();
      twin.step();
    }
    std::printf("after %4d steps from the start: the runtime's vehicle at z = %.3f m, the peer's at z = %.3f m\n",
                steps, track.vehicleZ(), twin.vehicleZ());
  }
}

}  // namespace
}  // namespace sw::bench

int main(int argc, char** argv) {
  const int status = bench::runWithGoals(argc, argv,
                                         {{"physics step", "BM_RuntimeStep", "BM_RawStepTwin", "", 1e-3, "us", 1.0}});
  if (status == 0) sw::bench::printSameDrive();
  return status;
}
