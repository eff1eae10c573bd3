/*
 * Holds one process-wide pointer per platform service and hands it out through a getter and setter
 * for each. install() overwrites the whole set, installed() reads it back, and reset() installs a
 * default-built set. Nothing here deletes a service, so whoever installs one keeps it alive while
 * callers may use it.
 */
#include "platform/services.h"

#include <atomic>

namespace sw::Services {
namespace {

// Service threads read the slots, so each is an atomic pointer.
struct Slots {
  std::atomic<PrefBackend*> prefs{nullptr};
  std::atomic<AnalyticsService*> analytics{nullptr};
  std::atomic<Clock*> clock{nullptr};
  std::atomic<RandomSource*> random{nullptr};
  std::atomic<Device*> device{nullptr};
  std::atomic<AdsService*> ads{nullptr};
  std::atomic<RemoteConfigService*> remoteConfig{nullptr};
  std::atomic<GameServicesPlatform*> gameServices{nullptr};
};

// The atomics have constexpr constructors, so the slots are null before any dynamic initializer
// runs.
Slots g_slots;

}  // namespace

// Each getter returns null while its slot is empty. The default memory order also makes what a
// thread wrote before storing the pointer visible to the thread that loads it.
PrefBackend* prefs() { return g_slots.prefs.load(); }
AnalyticsService* analytics() { return g_slots.analytics.load(); }
Clock* clock() { return g_slots.clock.load(); }
RandomSource* random() { return g_slots.random.load(); }
Device* device() { return g_slots.device.load(); }
AdsService* ads() { return g_slots.ads.load(); }
RemoteConfigService* remoteConfig() { return g_slots.remoteConfig.load(); }
GameServicesPlatform* gameServices() { return g_slots.gameServices.load(); }

void setPrefs(PrefBackend* s) { g_slots.prefs.store(s); }
void setAnalytics(AnalyticsService* s) { g_slots.analytics.store(s); }
void setClock(Clock* s) { g_slots.clock.store(s); }
void setRandom(RandomSource* s) { g_slots.random.store(s); }
void setDevice(Device* s) { g_slots.device.store(s); }
void setAds(AdsService* s) { g_slots.ads.store(s); }
void setRemoteConfig(RemoteConfigService* s) { g_slots.remoteConfig.store(s); }
void setGameServices(GameServicesPlatform* s) { g_slots.gameServices.store(s); }

// A null field empties its slot instead of keeping the old service.
void install(const ServiceSet& set) {
  setPrefs(set.prefs);
  setAnalytics(set.analytics);
  setClock(set.clock);
  setRandom(set.random);
  setDevice(set.device);
  setAds(set.ads);
  setRemoteConfig(set.remoteConfig);
  setGameServices(set.gameServices);
}

// The values are matched by position, so their order must follow the fields of ServiceSet.
ServiceSet installed() {
  return {prefs(), analytics(), clock(), random(), device(), ads(), remoteConfig(), gameServices()};
}

void reset() { install({}); }

}  // namespace sw::Services
