#include "pictures/map_pictures.h"

#include <dlfcn.h>
#include <fmt/format.h>

#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

namespace sw::pic {

namespace {

using PngFn = void (*)(const LevelMap*, const MapOptions*, std::string*);
using SaveFn = bool (*)(const LevelMap*, const MapOptions*, const std::string*, std::string*);

struct Module {
  PngFn png = nullptr;
  SaveFn save = nullptr;
  std::string error;  // why the module could not be loaded
};

std::filesystem::path executableDir() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path{} : exe.parent_path();
}

// Where the module may be: beside the program, in the installed library folder, and (for a
// program run from the build tree only, so an installed copy never loads code from there) where
// the build put it.
std::vector<std::filesystem::path> candidates() {
  std::vector<std::filesystem::path> out;
  const std::filesystem::path dir = executableDir();
  if (dir.empty()) return out;
  out.push_back(dir / STUNTWAY_PICTURES_MODULE_NAME);
  out.push_back(dir / STUNTWAY_PICTURES_MODULE_FROM_BIN / STUNTWAY_PICTURES_MODULE_NAME);
  const std::string build = STUNTWAY_BUILD_DIR;
  if (dir.string().starts_with(build + "/")) out.push_back(std::filesystem::path(STUNTWAY_PICTURES_MODULE_BUILD_PATH));
  return out;
}

Module load() {
  Module m;
  std::string tried;
  for (const std::filesystem::path& p : candidates()) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(p, ec)) {
      tried += (tried.empty() ? "" : ", ") + p.string();
      continue;
    }
    void* handle = dlopen(p.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      const char* why = dlerror();
      m.error = fmt::format("the pictures module {} cannot be loaded: {}", p.string(), why ? why : "unknown");
      return m;
    }
    m.png = reinterpret_cast<PngFn>(dlsym(handle, "stuntway_map_png"));
    m.save = reinterpret_cast<SaveFn>(dlsym(handle, "stuntway_save_map_png"));
    if (!m.png || !m.save) m.error = fmt::format("the pictures module {} has no entry point", p.string());
    return m;
  }
  m.error = "the pictures module is not installed (looked for " + tried + ")";
  return m;
}

const Module& module() {
  static std::once_flag once;
  static Module m;
  std::call_once(once, [] { m = load(); });
  return m;
}

}  // namespace

std::optional<std::string> mapPng(const LevelMap& map, const MapOptions& options, std::string* error) {
  const Module& m = module();
  if (!m.png || !m.save) {
    if (error) *error = m.error;
    return std::nullopt;
  }
  std::string png;
  m.png(&map, &options, &png);
  return png;
}

bool saveMapPng(const LevelMap& map, const MapOptions& options, const std::string& path, std::string* error) {
  const Module& m = module();
  if (!m.png || !m.save) {
    if (error) *error = m.error;
    return false;
  }
  return m.save(&map, &options, &path, error);
}

}  // namespace sw::pic
