#pragma once
// The one place where the game and the runtime find the outside services and the process-wide
// helpers: the preference store, analytics, the wall clock, the random source, the device
// (URLs, reachability, identity), and the ads, remote-configuration and game-services clients.
//
// The boot path installs them when it wires an engine and takes them out when the engine goes;
// tests start from an empty set. An absent service reads as null: the caller skips the work and
// says so in the debug log, it never crashes. Slots may be read from any thread (the services
// answer on threads of their own); install and reset on the game thread.
namespace sw {

class PrefBackend;
class AnalyticsService;
class Clock;
class RandomSource;
class Device;
// Declared with the subsystems that use them; the slots are here so that those subsystems are
// installed and reset with the others.
class AdsService;
class RemoteConfigService;
class GameServicesPlatform;

struct ServiceSet {
  PrefBackend* prefs = nullptr;
  AnalyticsService* analytics = nullptr;
  Clock* clock = nullptr;
  RandomSource* random = nullptr;
  Device* device = nullptr;
  AdsService* ads = nullptr;
  RemoteConfigService* remoteConfig = nullptr;
  GameServicesPlatform* gameServices = nullptr;
};

namespace Services {

PrefBackend* prefs();
AnalyticsService* analytics();
Clock* clock();
RandomSource* random();
Device* device();
AdsService* ads();
RemoteConfigService* remoteConfig();
GameServicesPlatform* gameServices();

// Replaces every slot at once (null slots included).
void install(const ServiceSet& set);
// What is installed now.
ServiceSet installed();
// Empties every slot.
void reset();

// One slot at a time: for a test that swaps a single service.
void setPrefs(PrefBackend* s);
void setAnalytics(AnalyticsService* s);
void setClock(Clock* s);
void setRandom(RandomSource* s);
void setDevice(Device* s);
void setAds(AdsService* s);
void setRemoteConfig(RemoteConfigService* s);
void setGameServices(GameServicesPlatform* s);

}  // namespace Services
}  // namespace sw
