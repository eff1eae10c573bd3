#pragma once
// Runtime test support: temp folders, log searches, and the runtime's engine (no game in it) on a
// temp profile. The game's tests use support/game_fixture.h, which boots the game on top.
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "runtime/boot/engine.h"
#include "runtime/core/console.h"
#include "runtime/core/log_capture.h"
#include "runtime/core/world.h"

namespace sw::test {

// A fresh folder under the system temp folder, removed with its contents at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Whether any debug-log line at `level` since record `from` contains `text`.
bool logged(LogLevel level, const std::string& text, std::size_t from = 0);

// The runtime's engine on a temp profile, the build's content and a settable clock. The service
// locator and the engine context are emptied before the engine starts and after it goes.
class RuntimeEngineTest : public ::testing::Test {
 protected:
  void SetUp() override { start(); }
  void TearDown() override;

  // (Re)starts the engine on the same profile, as a new process would.
  void start(std::uint64_t seed = 1);
  void stop() { engine_.reset(); }
  rt::Engine& engine() { return *engine_; }
  rt::World& world() { return engine_->world(); }
  void frames(int n) { world().runFrames(n); }
  void seconds(float s) { world().runSeconds(s); }
  // Runs console lines; fails the test (with the console's message) on the first failure.
  void run(const std::string& script);
  // Runs one console command and returns its result.
  rt::CommandResult command(const std::string& line) { return engine_->console().execute(line); }

  // How the engine is made: the runtime alone here; the game's fixture adds the game.
  virtual std::unique_ptr<rt::Engine> boot(rt::EngineOptions options, std::string* error);

  TempDir profile_;
  std::size_t logStart_ = 0;
  rt::SqlitePrefOptions prefsOptions_;  // how start() opens the profile's store

 private:
  std::unique_ptr<rt::Engine> engine_;
};

}  // namespace sw::test
