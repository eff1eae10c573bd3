/*
 * Picks the content folder from the environment, the installed layout or the source tree, in that
 * order, and checks a folder by naming the first thing it lacks. The choice and the check are
 * separate: the folder returned may not exist.
 */
#include "content_dir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#ifndef STUNTWAY_CONTENT_DIR
#define STUNTWAY_CONTENT_DIR "content"
#endif
#ifndef STUNTWAY_CONTENT_FROM_BIN
#define STUNTWAY_CONTENT_FROM_BIN "../share/stuntway/content"
#endif

namespace fs = std::filesystem;

namespace {

// Whether `dir` is the build folder or lies inside it.
bool insideBuild(const fs::path& dir) {
#ifdef STUNTWAY_BUILD_DIR
  std::error_code ec;
  const fs::path build = fs::canonical(STUNTWAY_BUILD_DIR, ec);
  if (ec) return false;
  const auto rel = dir.lexically_relative(build);
  // For build folder /src/build, /src/build/bin gives "bin" and passes, while /src/other gives
  // "../other" and fails.
  return !rel.empty() && *rel.begin() != "..";
#else
  (void)dir;
  return false;
#endif
}

}  // namespace

std::string defaultContentDir() {
  if (const char* c = std::getenv("STUNTWAY_CONTENT"); c && *c) return c;
  std::error_code ec;
  const fs::path self = fs::canonical("/proc/self/exe", ec);
  if (ec) return STUNTWAY_CONTENT_DIR;
  // A program in /usr/bin gets /usr/share/stuntway/content with the default setting.
  const fs::path installed = (self.parent_path() / STUNTWAY_CONTENT_FROM_BIN).lexically_normal();
  if (fs::is_directory(installed, ec)) return installed.string();
  // The source tree only serves the programs of the build folder they were built in.
  if (insideBuild(self.parent_path())) return STUNTWAY_CONTENT_DIR;
  // Returned though it is no folder, so contentProblem reports it as "no such folder".
  return installed.string();
}

std::string contentProblem(const std::string& dir) {
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return "no such folder";
  const fs::path root(dir);
  std::ifstream in(root / "build_list.json");
  if (!in) return "build_list.json is missing";
  // With exceptions off, malformed JSON yields a discarded value, which is not an object and so
  // fails the next test.
  nlohmann::json list = nlohmann::json::parse(in, nullptr, false);
  if (!list.is_object() || !list.contains("scenes") || !list["scenes"].is_array() || list["scenes"].empty())
    return "build_list.json does not list the scenes";
  for (const auto& scene : list["scenes"]) {
    if (!scene.is_string()) return "build_list.json does not list the scenes";
    const std::string file = "scenes/" + scene.get<std::string>() + ".json";
    if (!fs::is_regular_file(root / file, ec)) return file + " is missing";
  }
  for (int n = 1; n <= 100; ++n) {
    // Three digits, zero-padded: 7 gives level_007.json.
    const std::string file = fmt::format("levels/level_{:03}.json", n);
    if (!fs::is_regular_file(root / file, ec)) return file + " is missing";
  }
  return "";
}
