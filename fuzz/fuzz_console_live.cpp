// The console's set, get, call and expect lines executed against the live menu scene with every
// type of the game registered: any address, any value (enum names and numbers, lists, vectors,
// references), any operation with any words as its arguments, then a few frames so that the
// behaviours run on what was written. Other commands are skipped: they are not what this
// target explores (waiting, loading and steering services have targets and tests of their own).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include <unistd.h>

#include "game_boot.h"
#include "runtime/boot/engine.h"
#include "runtime/core/console.h"
#include "runtime/core/console/words.h"
#include "runtime/core/log_capture.h"
#include "runtime/core/world.h"

namespace {

constexpr int kFramesAfter = 3;
constexpr std::size_t kMaxLines = 64;  // an input is a short session, not a long script

struct Harness {
  std::string profile;
  std::unique_ptr<sw::rt::Engine> engine;

  Harness() {
    sw::rt::setLogEcho(false, false, false);
    profile = (std::filesystem::temp_directory_path() / ("stuntway-fuzz-live-" + std::to_string(::getpid()))).string();
    sw::rt::EngineOptions o;
    o.profileDir = profile;
    o.contentDir = STUNTWAY_CONTENT_DIR;
    engine = bootGame(o);
  }
  ~Harness() {
    engine.reset();
    std::error_code ec;
    std::filesystem::remove_all(profile, ec);
  }
};

bool explored(const std::string& line) {
  std::string error;
  auto words = sw::rt::console_words::split(line, error);
  if (!words || words->empty()) return false;
  const std::string& first = (*words)[0];
  return first == "set" || first == "get" || first == "call" || first == "expect";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Kept to the end of the process and never torn down: the engine outliving the statics it
  // uses at exit is no finding of the console.
  static Harness* harness = new Harness;
  if (!harness->engine) {
    std::fprintf(stderr, "fuzz_console_live: the game does not boot\n");
    std::abort();
  }
  sw::rt::Console& console = harness->engine->console();
  // Every input starts from the same menu scene, so a finding replays.
  if (auto r = console.execute("scene Scn_Menu"); r.code != sw::rt::CommandResult::Ok) {
    std::fprintf(stderr, "fuzz_console_live: no menu scene: %s\n", r.message.c_str());
    std::abort();  // a harness that explores nothing must not pass
  }
  std::istringstream script(std::string(reinterpret_cast<const char*>(data), size));
  std::size_t lines = 0;
  for (std::string line; lines < kMaxLines && std::getline(script, line); ++lines)
    if (explored(line)) console.execute(line);
  harness->engine->world().runFrames(kFramesAfter);
  console.execute("set Time.timeScale 1");
  sw::rt::clearLogRecords();
  return 0;
}
