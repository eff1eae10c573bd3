/*
 * Folds the game's state into one 64-bit number so that two runs can be compared step by step. The
 * constructor notes where the running counts stand; addStep feeds clocks, scene, driven vehicle
 * and service state in a fixed order. Both step() and whole() begin with it, and whole() goes on
 * through the world's objects. The feeding order and the width of each value shape the result, so
 * changing either breaks comparison with hashes recorded earlier.
 */
#include "replay/state_hash.h"

#include <algorithm>
#include <cstring>

#include <fmt/format.h>

#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/scene_manager.h"
#include "platform/vehicle.h"
#include "runtime/ads/local_ads.h"
#include "runtime/services/local_remote_config.h"
#include "runtime/boot/engine.h"
#include "runtime/prefs/sqlite_pref_backend.h"
#include "runtime/services/local_analytics.h"

namespace replay {

namespace {

// FNV-1a over the bit patterns of the values fed in.
class Hash {
 public:
  // Takes the raw bytes, so 0.0 and -0.0 hash differently; a struct with padding has to be fed
  // field by field.
  template <class T>
  void add(const T& v) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &v, sizeof(T));
    for (unsigned char b : bytes) h_ = (h_ ^ b) * 0x100000001b3ull;
  }
  void add(const std::string& s) {
    for (unsigned char b : s) h_ = (h_ ^ b) * 0x100000001b3ull;
    // The length marks where a text ends: "ab" then "c" feeds a, b, 2, c, 1, while "a" then "bc"
    // feeds a, 1, b, c, 2.
    add(s.size());
  }
  void add(sw::Vec3 v) { add(v.x), add(v.y), add(v.z); }
  void add(sw::Quat q) { add(q.w), add(q.x), add(q.y), add(q.z); }
  std::uint64_t value() const { return h_; }

 private:
  std::uint64_t h_ = 0xcbf29ce484222325ull;
};

}  // namespace

StateHasher::StateHasher(sw::rt::Engine& engine) : engine_(engine) {
  changes_ = sw::Prefs::changeCount();
  adsLog_ = engine.ads().logSize();
  if (auto* log = sw::rt::LocalAnalytics::installed()) analytics_ = log->count();
}

namespace {

void addStep(Hash& h, sw::rt::Engine& engine, std::uint64_t changes, std::size_t adsLog, std::size_t analytics) {
  sw::rt::World& w = engine.world();
  h.add(w.timePrecise());
  h.add(w.unscaledTimePrecise());
  h.add(w.frameCount());
  h.add(w.timeScale());
  h.add(sw::SceneManager::activeSceneName());
  h.add(w.objects().size());
  // A count of 1005 that stood at 1000 at the start feeds 5, as does 5 from 0.
  h.add(sw::Prefs::changeCount() - changes);
  // Without a driven vehicle, or a body on it, those values are left out, not fed as zeros.
  if (sw::VehicleController* v = sw::VehicleController::driven()) {
    const sw::GameObject& car = *v->gameObject();
    h.add(car.transform().position());
    h.add(car.transform().rotation());
    if (auto* body = car.getComponent<sw::RigidBody>()) {
      h.add(body->velocity());
      h.add(body->angularVelocity());
    }
  }
  h.add(engine.ads().logSize() - adsLog);
  if (auto* log = sw::rt::LocalAnalytics::installed()) h.add(log->count() - analytics);
  // What the remote configuration answered: its last fetch's status, the values it brought and
  // those in force.
  const sw::rt::LocalRemoteConfig& remote = engine.remoteConfig();
  h.add(static_cast<int>(remote.lastFetchStatus()));
  h.add(remote.valuesDigest());
}

}  // namespace

std::uint64_t StateHasher::step() const {
  Hash h;
  addStep(h, engine_, changes_, adsLog_, analytics_);
  return h.value();
}

std::uint64_t StateHasher::whole() const {
  Hash h;
  addStep(h, engine_, changes_, adsLog_, analytics_);
  for (const auto& o : engine_.world().objects()) {
    h.add(o->activeInHierarchy());
    h.add(o->transform().position());
    h.add(o->transform().rotation());
    h.add(o->transform().localScale());
  }
  return h.value();
}

StoredValues storedValues(sw::rt::Engine& engine) {
  StoredValues out;
  for (auto& [key, value] : engine.prefs().all()) out.push_back({key, value});
  // Makes the list independent of the order all() gives.
  std::sort(out.begin(), out.end(), [](const StoredValue& a, const StoredValue& b) { return a.key < b.key; });
  return out;
}

std::string hex(std::uint64_t hash) { return fmt::format("{:016x}", hash); }

}  // namespace replay
