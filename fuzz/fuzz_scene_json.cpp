// The scene and level loader on any text, with every type of the game and the runtime
// registered: the text is loaded as the only scene of the build list and runs two frames, so
// the behaviours it builds wake up with the field values it gives them.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "game_boot.h"
#include "runtime/boot/engine.h"
#include "runtime/core/log_capture.h"
#include "runtime/core/scene_manager_impl.h"
#include "runtime/core/world.h"

namespace {

struct Harness {
  std::string profile;
  std::unique_ptr<sw::rt::Engine> engine;

  Harness() {
    sw::rt::setLogEcho(false, false);
    profile = (std::filesystem::temp_directory_path() / ("stuntway-fuzz-scene-" + std::to_string(::getpid()))).string();
    sw::rt::EngineOptions o;
    o.profileDir = profile;
    o.contentDir = STUNTWAY_CONTENT_DIR;
    o.buildList = {"Fuzz"};
    engine = bootGame(o);
  }
  ~Harness() {
    engine.reset();
    std::error_code ec;
    std::filesystem::remove_all(profile, ec);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Kept to the end of the process and never torn down: the engine outliving the statics it
  // uses at exit is no finding of the loader.
  static Harness* harness = new Harness;
  if (!harness->engine) return 0;
  sw::rt::World& world = harness->engine->world();
  world.scenes().setSource("Fuzz", std::string(reinterpret_cast<const char*>(data), size));
  if (world.scenes().loadNow(0)) world.runFrames(2);
  sw::rt::clearLogRecords();
  return 0;
}
