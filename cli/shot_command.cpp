// stuntway shot: one moment of an autopilot drive drawn in 3D, offscreen, as a PNG.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <filesystem>
#include <iostream>

#include <fmt/format.h>

#include "commands.h"
#include "game_boot.h"
#include "moment.h"
#include "profile_dir.h"
#include "render3d/picture.h"
#include "runtime/core/log_capture.h"
#include "state/game_bounds.h"

namespace {

// "1280x720" -> 1280, 720; false for anything else or outside 16..4096.
bool parseSize(const std::string& text, int& width, int& height) {
  int w = 0, h = 0;
  char x = 0, rest = 0;
  if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X')) return false;
  if (w < 16 || h < 16 || w > 4096 || h > 4096) return false;
  width = w;
  height = h;
  return true;
}

// A fresh profile of its own in the temp folder, gone at the end: a picture changes no progress.
struct ScratchProfile {
  std::string path;
  ScratchProfile() {
    std::string pattern = (std::filesystem::temp_directory_path() / "stuntway-shot-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path = pattern;
  }
  ~ScratchProfile() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
};

}  // namespace

void addShotCommand(CLI::App& app, int& exitCode) {
  auto* sub = app.add_subcommand("shot", "Draw one moment of an autopilot drive in 3D as a PNG (no display needed)");
  static int level = 1, vehicle = 0;
  static double at = 5;
  static std::string size = "1280x720", out, content = defaultContentDir();
  sub->add_option("--level", level, fmt::format("The level (1..{})", kLevelCount))->required();
  sub->add_option("--at", at, "Seconds of game time after the drive began (0..600)")->required();
  sub->add_option("--vehicle", vehicle, fmt::format("The vehicle (0..{})", kVehicleCount - 1))->capture_default_str();
  sub->add_option("--size", size, "Width x height in pixels, 16..4096 each")->capture_default_str();
  sub->add_option("--out", out, "PNG file to write")->required();
  sub->add_option("--content", content, "Content folder (scenes, levels)")->capture_default_str();
  sub->callback([&exitCode] {
    exitCode = [&]() -> int {
      auto fail = [](int code, const std::string& message) {
        std::cerr << "stuntway shot: " << message << "\n";
        return code;
      };
      if (level < 1 || level > kLevelCount) return fail(2, fmt::format("levels are 1 to {}", kLevelCount));
      if (vehicle < 0 || vehicle >= kVehicleCount) return fail(2, fmt::format("vehicles are 0 to {}", kVehicleCount - 1));
      if (!(at >= 0 && at <= 600)) return fail(2, "--at is 0 to 600 seconds");
      int width = 0, height = 0;
      if (!parseSize(size, width, height)) return fail(2, "--size takes WIDTHxHEIGHT, e.g. 1280x720, 16 to 4096 each");
      if (std::string why = contentProblem(content); !why.empty())
        return fail(2, "the content folder " + content + " cannot be used: " + why);
      // The file is made now: a path that cannot be written fails before the drive.
      if (!std::ofstream(out, std::ios::binary | std::ios::trunc))
        return fail(1, "cannot write " + out + ": " + std::strerror(errno));
      ScratchProfile profile;
      if (profile.path.empty()) return fail(1, "cannot make a scratch profile in the temp folder");
      sw::rt::setLogEcho(false, false, true);  // warnings stay in the debug log
      sw::rt::setLogFile(profile.path + "/debug.log");
      sw::rt::EngineOptions eo;
      eo.profileDir = profile.path;
      eo.contentDir = content;
      std::string error;
      auto engine = bootGame(eo, &error);
      if (!engine) return fail(2, error);
      if (!driveToMoment(*engine, level, vehicle, at, &error)) return fail(1, error);
      auto picture = sw::view::pictureOf(engine->world(), width, height, &error);
      if (!picture) {
        std::error_code ec;
        std::filesystem::remove(out, ec);  // no empty file left behind as if it were a picture
        return fail(1, error);
      }
      if (!picture->savePng(out, &error)) return fail(1, error);
      std::cout << fmt::format("level {} at {:.2f} s: {}\n", level, at, out);
      return 0;
    }();
  });
}
