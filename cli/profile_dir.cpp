#include "profile_dir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <fmt/format.h>
#include <pwd.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#ifndef STUNTWAY_CONTENT_DIR
#define STUNTWAY_CONTENT_DIR "content"
#endif
#ifndef STUNTWAY_CONTENT_FROM_BIN
#define STUNTWAY_CONTENT_FROM_BIN "../share/stuntway/content"
#endif

namespace fs = std::filesystem;

std::string defaultProfileDir() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x == '/') return std::string(x) + "/stuntway/default";
  if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/stuntway/default";
  // No HOME (a service, a bare environment): the account's home folder, as the shell would find it.
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir == '/')
    return std::string(pw->pw_dir) + "/.local/share/stuntway/default";
  return "./stuntway-profile";
}

std::string defaultContentDir() {
  if (const char* c = std::getenv("STUNTWAY_CONTENT"); c && *c) return c;
  std::error_code ec;
  const fs::path self = fs::canonical("/proc/self/exe", ec);
  if (ec) return STUNTWAY_CONTENT_DIR;
  const fs::path installed = (self.parent_path() / STUNTWAY_CONTENT_FROM_BIN).lexically_normal();
  if (fs::is_directory(installed, ec)) return installed.string();
#ifdef STUNTWAY_BUILD_BIN_DIR
  // The source tree only serves the program in the build folder it was built in.
  if (fs::equivalent(self.parent_path(), STUNTWAY_BUILD_BIN_DIR, ec)) return STUNTWAY_CONTENT_DIR;
#endif
  return installed.string();
}

std::string contentProblem(const std::string& dir) {
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return "no such folder";
  const fs::path root(dir);
  std::ifstream in(root / "build_list.json");
  if (!in) return "build_list.json is missing";
  nlohmann::json list = nlohmann::json::parse(in, nullptr, false);
  if (!list.is_object() || !list.contains("scenes") || !list["scenes"].is_array() || list["scenes"].empty())
    return "build_list.json does not list the scenes";
  for (const auto& scene : list["scenes"]) {
    if (!scene.is_string()) return "build_list.json does not list the scenes";
    const std::string file = "scenes/" + scene.get<std::string>() + ".json";
    if (!fs::is_regular_file(root / file, ec)) return file + " is missing";
  }
  for (int n = 1; n <= 100; ++n) {
    const std::string file = fmt::format("levels/level_{:03}.json", n);
    if (!fs::is_regular_file(root / file, ec)) return file + " is missing";
  }
  return "";
}
