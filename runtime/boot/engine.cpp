/*
 * Builds one running engine from its options and takes it down again. bootEngine() fills defaults,
 * checks the options and makes the profile folder, and only then constructs the Engine. The
 * constructor makes the local services, installs them in Services, then creates the world, the
 * console and the systems that the world runs. The destructor takes them down in an order that
 * follows who points at whom. The content's app_settings.json supplies some values that the
 * options leave unset.
 */
#include "runtime/boot/engine.h"

#include <cmath>
#include <filesystem>

#include "platform/analytics.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/services.h"
#include "runtime/ads/ads_module.h"
#include "runtime/ads/local_ads.h"
#include "runtime/core/app_services.h"
#include "runtime/core/console.h"
#include "runtime/core/scene_loader.h"
#include "runtime/core/scene_manager_impl.h"
#include "runtime/audio/audio_module.h"
#include "runtime/audio/audio_system.h"
#include "runtime/input/input_module.h"
#include "runtime/input/input_system.h"
#include "runtime/physics/physics_module.h"
#include "runtime/physics/physics_system.h"
#include "runtime/prefs/sqlite_pref_backend.h"
#include "runtime/vehicle/vehicle_module.h"
#include "runtime/render/render_module.h"
#include "runtime/services/local_analytics.h"
#include "runtime/services/local_game_services.h"
#include "runtime/services/local_remote_config.h"
#include "runtime/services/services_module.h"
#include "runtime/render/render_system.h"
#include "runtime/ui/movie_system.h"
#include "runtime/ui/ui_module.h"
#include "runtime/tween/tween_console.h"
#include "runtime/tween/tween_system.h"
#include "runtime/ui/ui_system.h"

#ifndef STUNTWAY_CONTENT_DIR
// Relative, so without a value from the build the content is looked up from the working directory.
#define STUNTWAY_CONTENT_DIR "content"
#endif

namespace sw::rt {

namespace {

// A missing or broken file, or one without "scenes", is logged and gives an empty list; the engine
// is still built.
std::vector<std::string> buildListFrom(const std::string& contentDir) {
  try {
    const auto& j = loadContentJson(contentDir + "/build_list.json");
    return j.at("scenes").get<std::vector<std::string>>();
  } catch (const std::exception& e) {
    log::error("no build list: {}", e.what());
    return {};
  }
}

// Application identity and URL handling from content/app_settings.json, when present.
AppSettings appSettingsFrom(const std::string& contentDir) {
  AppSettings a;
  const std::string path = contentDir + "/app_settings.json";
  // Having no settings file is normal and not logged; a key missing from the file keeps the
  // default of AppSettings.
  if (!std::filesystem::exists(path)) return a;
  try {
    const auto& j = loadContentJson(path);
    a.identifier = j.value("identifier", a.identifier);
    a.productName = j.value("productName", a.productName);
    a.deviceId = j.value("deviceId", a.deviceId);
    a.openUrlsWithDesktop = j.value("openUrlsWithDesktop", a.openUrlsWithDesktop);
  } catch (const std::exception& e) {
    log::warning("app settings not read, defaults used: {}", e.what());
  }
  return a;
}

}  // namespace

// Takes the option first, then the content's setting, then a file in the profile folder. A setting
// that cannot be read is logged and counts as unset.
std::string remoteConfigSourceFor(const EngineOptions& o) {
  if (!o.remoteConfigSource.empty()) return o.remoteConfigSource;
  const std::string path = o.contentDir + "/app_settings.json";
  std::string source;
  if (std::filesystem::exists(path)) {
    try {
      source = loadContentJson(path).value("remoteConfigSource", std::string());
    } catch (const std::exception& e) {
      log::warning("app settings: remoteConfigSource not read: {}", e.what());
    }
  }
  if (source.empty()) return o.profileDir + "/remote_published.json";
  // Web addresses and absolute paths are used as they stand; anything else is relative to the
  // profile folder: "live/a.json" with the profile folder "save" gives "save/live/a.json".
  if (source.starts_with("http://") || source.starts_with("https://") || source.starts_with("/")) return source;
  return o.profileDir + "/" + source;
}

// 0 in the options means not set, and the content decides. Its value must be above 0 and at most
// 3600: 20 is taken, while 0 or 4000 is logged and gives 15.
double serviceDeadlineFor(const EngineOptions& o) {
  constexpr double kDefault = 15;
  if (o.serviceDeadlineSeconds > 0) return o.serviceDeadlineSeconds;
  const std::string path = o.contentDir + "/app_settings.json";
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return kDefault;
  try {
    const double seconds = loadContentJson(path).value("serviceDeadlineSeconds", kDefault);
    if (std::isfinite(seconds) && seconds > 0 && seconds <= 3600) return seconds;
    log::warning("app settings: serviceDeadlineSeconds {} is not in (0, 3600]; taking {} s", seconds, kDefault);
  } catch (const std::exception& e) {
    log::warning("app settings: serviceDeadlineSeconds not read: {}", e.what());
  }
  return kDefault;
}

// Whether the game-services stand-in's sign-in succeeds: the content's "gameServicesSignIn".
static bool gameServicesSignInFrom(const std::string& contentDir) {
  const std::string path = contentDir + "/app_settings.json";
  if (!std::filesystem::exists(path)) return true;
  try {
    return loadContentJson(path).value("gameServicesSignIn", true);
  } catch (const std::exception& e) {
    log::warning("app settings: gameServicesSignIn not read, sign-in succeeds: {}", e.what());
    return true;
  }
}

// Handles an empty contentDir itself, since a caller may pass options that bootEngine() has not
// filled in.
std::string remoteConfigDefaultsFor(const EngineOptions& o) {
  return (o.contentDir.empty() ? std::string(STUNTWAY_CONTENT_DIR) : o.contentDir) + "/remote_published.json";
}

void registerRuntimeTypes() {
  // Types are registered once per process; an engine made later in the same process skips it.
  static bool done = false;
  if (done) return;
  done = true;
  registerUiTypes();
  registerAudioTypes();
  registerRenderTypes();
  registerPhysicsTypes();
  registerVehicleTypes();
}

namespace {

// The defaults that depend on the build and the content, filled in before the check.
void fillDefaults(EngineOptions& o) {
  if (o.contentDir.empty()) o.contentDir = STUNTWAY_CONTENT_DIR;
}

}  // namespace

// Gathers every problem, one per line, so that all can be put right in one go; empty text means
// usable. A profile folder that does not exist yet passes, since bootEngine() creates it. A
// content folder must exist, unless the name is empty and the default is still to come.
std::string validateEngineOptions(const EngineOptions& o) {
  namespace fs = std::filesystem;
  std::vector<std::string> problems;
  std::error_code ec;
  // An empty folder would put the store at /prefs.db.
  if (o.profileDir.empty())
    problems.push_back("EngineOptions.profileDir is empty: a profile folder is required");
  else if (fs::exists(o.profileDir, ec) && !fs::is_directory(o.profileDir, ec))
    problems.push_back("EngineOptions.profileDir " + o.profileDir + " is not a folder");
  if (!o.contentDir.empty() && !fs::is_directory(o.contentDir, ec))
    problems.push_back("EngineOptions.contentDir " + o.contentDir + " is not a folder");
  for (std::size_t i = 0; i < o.buildList.size(); ++i)
    if (o.buildList[i].empty())
      problems.push_back(fmt::format("EngineOptions.buildList[{}] is an empty scene name", i));
  // A zero, negative or non-finite frame length divides by zero when frames are counted.
  if (!(std::isfinite(o.serviceDeadlineSeconds) && o.serviceDeadlineSeconds >= 0 && o.serviceDeadlineSeconds <= 3600))
    problems.push_back(fmt::format("EngineOptions.serviceDeadlineSeconds must be in [0, 3600] seconds, got {}",
                                   o.serviceDeadlineSeconds));
  // A frame of 1/60 s passes; 0, NaN or 2 s do not.
  if (!(std::isfinite(o.frameSeconds) && o.frameSeconds > 0 && o.frameSeconds <= 1))
    problems.push_back(fmt::format("EngineOptions.frameSeconds must be in (0, 1] seconds, got {}", o.frameSeconds));
  if (std::string ads = validateAdsSettings(o.ads, "EngineOptions.ads."); !ads.empty()) problems.push_back(ads);
  std::string text;
  for (auto& p : problems) text += (text.empty() ? "" : "\n") + p;
  return text;
}

// Returns null when the options are unusable or the profile folder cannot be made, with the reason
// logged and put in error when given. Otherwise error is cleared, so old text is not taken for a
// failure.
std::unique_ptr<Engine> bootEngine(EngineOptions options, std::string* error) {
  // Before the check, so that the default content folder is tested as well.
  fillDefaults(options);
  std::string problem = validateEngineOptions(options);
  if (problem.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(options.profileDir, ec);
    if (ec) problem = "EngineOptions.profileDir " + options.profileDir + " cannot be created: " + ec.message();
  }
  if (!problem.empty()) {
    log::error("engine not started: {}", problem);
    if (error) *error = problem;
    return nullptr;
  }
  if (error) error->clear();
  return std::make_unique<Engine>(Engine::Key{}, std::move(options));
}

Engine::Engine(Key, EngineOptions options) : options_(std::move(options)) {
  // An explicit build list wins; the content's file is read only without one.
  if (options_.buildList.empty()) options_.buildList = buildListFrom(options_.contentDir);
  registerRuntimeTypes();
  if (options_.registerGameTypes) options_.registerGameTypes();
  if (options_.resetGameProcessState) options_.resetGameProcessState();

  clock_ = std::make_unique<ManualClock>();
  systemClock_ = std::make_unique<SystemClock>();
  random_ = std::make_unique<SeededRandom>(options_.seed);
  app_ = std::make_unique<AppServicesImpl>(appSettingsFrom(options_.contentDir));
  prefs_ = std::make_unique<SqlitePrefBackend>(options_.profileDir + "/prefs.db", options_.prefs);
  analytics_ = std::make_unique<LocalAnalytics>(options_.profileDir + "/analytics.jsonl");
  ads_ = std::make_unique<LocalAds>(options_.ads);
  remoteConfig_ = std::make_unique<LocalRemoteConfig>(options_.profileDir + "/remote_config.json",
                                                      remoteConfigSourceFor(options_), remoteConfigDefaultsFor(options_));
  remoteConfig_->setDeadlineSeconds(serviceDeadlineFor(options_));
  gameServices_ = std::make_unique<LocalGameServices>(options_.profileDir + "/game_services.json",
                                                     gameServicesSignInFrom(options_.contentDir));
  // The outside services and helpers, in the one locator; put back as they were when the
  // engine goes.
  previousServices_ = Services::installed();
  // The set holds plain pointers; the engine keeps ownership and must put the old set back before
  // the services are destroyed.
  ServiceSet services;
  services.prefs = prefs_.get();
  services.analytics = analytics_.get();
  services.remoteConfig = remoteConfig_.get();
  services.gameServices = gameServices_.get();
  // The cast gives both branches the type Clock*; pointers to the two clock classes do not convert
  // to each other.
  services.clock = options_.realClock ? static_cast<Clock*>(systemClock_.get()) : clock_.get();
  services.random = random_.get();
  services.device = app_.get();
  services.ads = ads_.get();
  Services::install(services);

  WorldConfig wc;
  wc.buildList = options_.buildList;
  wc.contentDir = options_.contentDir;
  wc.frameSeconds = options_.frameSeconds;
  world_ = std::make_unique<World>(wc);
  console_ = std::make_unique<Console>(*world_);
  // The console calls back into this engine, so it must not outlive it.
  console_->onLaunch = [this] { launch(); };
  // Console words of the modules; after the first console, which sets up the core's own.
  registerUiConsole();
  registerServicesConsole();
  registerAdsConsole();
  registerAudioConsole();
  registerInputConsole();
  registerRenderConsole();
  registerTweenConsole();
  registerPhysicsConsole();
  registerVehicleConsole();

  // The world runs them in the order of their slots (SystemSlot, world.h), not this one.
  systems_.push_back(std::make_unique<InputSystem>());
  systems_.push_back(std::make_unique<UiSystem>());
  systems_.push_back(std::make_unique<MovieSystem>(MovieSettings::load(options_.contentDir)));
  systems_.push_back(std::make_unique<AudioSystem>(options_.contentDir));
  systems_.push_back(std::make_unique<RenderSystem>());
  systems_.push_back(std::make_unique<TweenSystem>());
  systems_.push_back(std::make_unique<PhysicsSystem>());
  // The world gets plain pointers, so systems_ must outlive it.
  for (auto& s : systems_) world_->addSystem(s.get());
  // The ads stand-in is owned apart from the systems: it outlives the world and the ad handles
  // the game holds in it.
  world_->addSystem(ads_.get());
  // So are the remote configuration and analytics: their clocks answer requests in the frame.
  world_->addSystem(remoteConfig_.get());
  world_->addSystem(analytics_.get());
  world_->addSystem(gameServices_.get());
}

Engine::~Engine() {
  // A fetch still under way is dropped, never waited for: a server that does not answer must not
  // hold the program's exit. A dependency check is local and answers at once.
  if (remoteConfig_) remoteConfig_->abandonFetches();
  if (analytics_) analytics_->answerChecks();
  // The console refers to the world, and the world to the systems and services, so they go in that
  // order.
  console_.reset();
  world_.reset();
  systems_.clear();
  // Before the services are destroyed, so the locator does not point at dead ones.
  Services::install(previousServices_);
  remoteConfig_.reset();
  gameServices_.reset();
  analytics_.reset();
  // Joins the ads thread and drops events not yet delivered. It comes after the world because ad
  // handles in the game refer to LocalAds.
  ads_.reset();
  prefs_.reset();
  app_.reset();
}

// Exists even when options_.realClock is set; Services then holds the system clock, and moving
// this one does not affect it.
ManualClock& Engine::clock() { return *clock_; }

// Bound to the console's onLaunch. A scene that fails to load is logged and the engine stays up.
void Engine::launch() {
  std::string error;
  if (!world_->scenes().loadNow(0, &error)) log::error("launch failed: {}", error);
}

}  // namespace sw::rt
