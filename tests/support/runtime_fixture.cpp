/*
 * Gives a test its own temp folder, log searches and an engine on that folder. start() empties the
 * process-wide state and boots through the virtual boot(); run() needs the engine it leaves.
 */
#include "support/runtime_fixture.h"

#include <atomic>
#include <random>

#include <unistd.h>

#include "platform/services.h"
#include "runtime/core/engine_context.h"

namespace sw::test {

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  auto base = std::filesystem::temp_directory_path();
  std::random_device rd;
  for (;;) {
    auto p = base / ("stuntway-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
                     std::to_string(rd() % 100000));
    std::error_code ec;
    // create_directory returns false for a name that already exists, so the loop tries the next
    // counter value and never adopts another run's folder.
    if (std::filesystem::create_directory(p, ec)) {
      path_ = p.string();
      return;
    }
  }
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

bool logged(LogLevel level, const std::string& text, std::size_t from) {
  for (auto& r : rt::logRecordsSince(from))
    if (r.level == level && r.message.find(text) != std::string::npos) return true;
  return false;
}

void RuntimeEngineTest::start(std::uint64_t seed) {
  // The old engine goes first, while the services and context it ran with are still in place.
  engine_.reset();
  Services::reset();
  rt::context().reset();
  rt::EngineOptions o;
  o.profileDir = profile_.path();
  o.contentDir = STUNTWAY_CONTENT_DIR;
  o.seed = seed;
  o.prefs = prefsOptions_;
  // Taken before boot, so searches from here include the boot's own lines.
  logStart_ = rt::logRecordCount();
  std::string error;
  engine_ = boot(o, &error);
  ASSERT_NE(engine_, nullptr) << error;
}

void RuntimeEngineTest::TearDown() {
  engine_.reset();
  Services::reset();
  rt::context().reset();
}

std::unique_ptr<rt::Engine> RuntimeEngineTest::boot(rt::EngineOptions options, std::string* error) {
  return rt::bootEngine(std::move(options), error);
}

void RuntimeEngineTest::run(const std::string& script) {
  std::string out;
  int code = engine_->console().runScript(script, "test", out);
  ASSERT_EQ(code, 0) << out;
}

}  // namespace sw::test
