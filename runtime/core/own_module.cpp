/*
 * Builds a short list of places from the running executable's own folder and loads the first one
 * that holds a regular file. Places without one are collected for the error text. A file that is
 * found but fails to load ends the search, so its loader error is reported and no later place is
 * tried.
 */
#include "runtime/core/own_module.h"

#include <dlfcn.h>
#include <fmt/format.h>

#include <filesystem>
#include <system_error>
#include <vector>

namespace sw::rt {
namespace {

std::filesystem::path executableDir() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path{} : exe.parent_path();
}

std::vector<std::filesystem::path> candidates(const OwnModulePlaces& places) {
  std::vector<std::filesystem::path> out;
  const std::filesystem::path dir = executableDir();
  if (dir.empty()) return out;
  out.push_back(dir / places.fileName);
  out.push_back(dir / places.fromBin / places.fileName);
  // The added slash demands a whole folder name: with buildDir "/a/build", a program in
  // "/a/build2" does not match.
  if (dir.string().starts_with(places.buildDir + "/")) out.push_back(std::filesystem::path(places.buildPath));
  return out;
}

}  // namespace

OwnModule openOwnModule(const std::string& what, const OwnModulePlaces& places) {
  OwnModule m;
  std::string tried;
  for (const std::filesystem::path& p : candidates(places)) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(p, ec)) {
      tried += (tried.empty() ? "" : ", ") + p.string();
      continue;
    }
    m.path = p.string();
    m.handle = dlopen(p.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m.handle) {
      const char* why = dlerror();
      m.error = fmt::format("{} {} cannot be loaded: {}", what, m.path, why ? why : "unknown");
    }
    return m;
  }
  m.error = what + " is not installed (looked for " + tried + ")";
  return m;
}

}  // namespace sw::rt
