/*
 * Loads the drawing module on first use and forwards both map calls to it. module() runs load()
 * once under a once_flag and keeps the result for the rest of the run, a failed load included, so
 * later calls report the same error without trying again. Both public calls check the two entry
 * points before calling through either.
 */
#include "pictures/map_pictures.h"

#include <dlfcn.h>
#include <fmt/format.h>

#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

#include "runtime/core/own_module.h"

namespace sw::pic {

namespace {

using PngFn = void (*)(const LevelMap*, const MapOptions*, std::string*);
using SaveFn = bool (*)(const LevelMap*, const MapOptions*, const std::string*, std::string*);

struct Module {
  PngFn png = nullptr;
  SaveFn save = nullptr;
  std::string error;  // why the module could not be loaded
};

Module load() {
  Module m;
  const rt::OwnModule opened = rt::openOwnModule(
      "the pictures module", {STUNTWAY_PICTURES_MODULE_NAME, STUNTWAY_PICTURES_MODULE_FROM_BIN,
                              STUNTWAY_PICTURES_MODULE_BUILD_PATH, STUNTWAY_BUILD_DIR});
  if (!opened.handle) {
    m.error = opened.error;
    return m;
  }
  // dlsym looks up a name and knows nothing of types, so PngFn and SaveFn must be kept matching
  // the definitions in pictures_module.cpp by hand.
  m.png = reinterpret_cast<PngFn>(dlsym(opened.handle, "stuntway_map_png"));
  m.save = reinterpret_cast<SaveFn>(dlsym(opened.handle, "stuntway_save_map_png"));
  if (!m.png || !m.save) m.error = fmt::format("the pictures module {} has no entry point", opened.path);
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
    // The error string is written on failure; a successful call leaves it as it was.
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
