#include "runtime/boot/engine.h"

#include <filesystem>

#include "platform/analytics.h"
#include "platform/log.h"
#include "platform/prefs.h"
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
#include "runtime/services/services_module.h"
#include "runtime/render/render_system.h"
#include "runtime/ui/movie_system.h"
#include "runtime/ui/ui_module.h"
#include "runtime/tween/tween_console.h"
#include "runtime/tween/tween_system.h"
#include "runtime/ui/ui_system.h"

#ifndef STUNTWAY_CONTENT_DIR
#define STUNTWAY_CONTENT_DIR "content"
#endif

namespace sw::rt {

namespace {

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

void registerRuntimeTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  registerUiTypes();
  registerAudioTypes();
  registerRenderTypes();
  registerPhysicsTypes();
  registerVehicleTypes();
}

Engine::Engine(EngineOptions options) : options_(std::move(options)) {
  if (options_.contentDir.empty()) options_.contentDir = STUNTWAY_CONTENT_DIR;
  if (options_.buildList.empty()) options_.buildList = buildListFrom(options_.contentDir);
  registerRuntimeTypes();
  if (options_.registerGameTypes) options_.registerGameTypes();
  if (options_.resetGameProcessState) options_.resetGameProcessState();

  clock_ = std::make_unique<ManualClock>();
  static SystemClock systemClock;
  app_ = std::make_unique<AppServicesImpl>(options_.realClock ? static_cast<Clock&>(systemClock)
                                                              : static_cast<Clock&>(*clock_),
                                           options_.seed, appSettingsFrom(options_.contentDir));
  std::error_code ec;
  std::filesystem::create_directories(options_.profileDir, ec);
  prefs_ = std::make_unique<SqlitePrefBackend>(options_.profileDir + "/prefs.db");
  Prefs::setBackend(prefs_.get());
  analytics_ = std::make_unique<LocalAnalytics>(options_.profileDir + "/analytics.jsonl");
  Analytics::setService(analytics_.get());

  WorldConfig wc;
  wc.buildList = options_.buildList;
  wc.contentDir = options_.contentDir;
  world_ = std::make_unique<World>(wc);
  console_ = std::make_unique<Console>(*world_);
  console_->onLaunch = [this] { launch(); };
  // Console words of the modules; after the first console, which sets up the core's own.
  registerUiConsole();
  registerServicesConsole();
  registerAudioConsole();
  registerInputConsole();
  registerRenderConsole();
  registerTweenConsole();
  registerPhysicsConsole();
  registerVehicleConsole();

  // Input first: the drag system and the movie read this frame's touches.
  systems_.push_back(std::make_unique<InputSystem>());
  systems_.push_back(std::make_unique<UiSystem>());
  systems_.push_back(std::make_unique<MovieSystem>(MovieSettings::load(options_.contentDir)));
  systems_.push_back(std::make_unique<AudioSystem>(options_.contentDir));
  systems_.push_back(std::make_unique<RenderSystem>());
  systems_.push_back(std::make_unique<TweenSystem>());
  systems_.push_back(std::make_unique<PhysicsSystem>());

  for (auto& s : systems_) world_->addSystem(s.get());
}

Engine::~Engine() {
  console_.reset();
  world_.reset();
  systems_.clear();
  analytics_.reset();  // uninstalls itself
  Prefs::setBackend(nullptr);
  prefs_.reset();
  app_.reset();
}

ManualClock& Engine::clock() { return *clock_; }

void Engine::launch() {
  std::string error;
  if (!world_->scenes().loadNow(0, &error)) log::error("launch failed: {}", error);
}

}  // namespace sw::rt
