#pragma once
// A whole game engine on a throwaway profile with the shipped content, for benchmarks that run
// the game itself. The intro is marked as seen so that the level scene starts straight away.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "game_boot.h"
#include "platform/prefs.h"
#include "runtime/core/log_capture.h"
#include "state/pref_keys.h"

namespace sw::bench {

struct GameEngine {
  std::filesystem::path profile;
  std::unique_ptr<sw::rt::Engine> engine;

  explicit GameEngine(const std::string& name)
      : profile(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
    sw::rt::setLogEcho(false, false);
    sw::rt::EngineOptions o;
    o.profileDir = profile.string();
    o.contentDir = STUNTWAY_CONTENT_DIR;
    std::string error;
    engine = bootGame(o, &error);
    if (!engine) throw std::runtime_error("benchmark engine not started: " + error);
    Keys::IntroDone.set(1);
  }
  ~GameEngine() {
    engine.reset();
    std::error_code ec;
    std::filesystem::remove_all(profile, ec);
  }
  GameEngine(const GameEngine&) = delete;
  GameEngine& operator=(const GameEngine&) = delete;
};

}  // namespace sw::bench
