// stuntway map: a level's map as a PNG, drawn from its template.
#include <iostream>

#include <fmt/format.h>

#include "commands.h"
#include "pictures/level_map.h"
#include "pictures/map_painter.h"
#include "profile_dir.h"

// Registers the subcommand and leaves the work to a callback that CLI11 runs while parsing, once
// the options are filled in. The callback checks the ranges, loads the level, draws and saves it,
// and reports the result only through `exitCode`, which must therefore outlive the parse.
void addMapCommand(CLI::App& app, int& exitCode) {
  auto* sub = app.add_subcommand("map", "Draw a level's map (track, hazards, save points, finish) as a PNG");
  // Static because the callback reads these after this function has returned; as locals they would
  // dangle.
  static int level = 0;
  static std::string out, content = defaultContentDir();
  static int size = 1024;
  sub->add_option("LEVEL", level, "The level (1..100)")->required();
  sub->add_option("--out", out, "PNG file to write; default: level_NNN.png here");
  sub->add_option("--size", size, "Width and height in pixels (256..4096)")->capture_default_str();
  sub->add_option("--content", content, "Content folder (scenes, levels)")->capture_default_str();
  sub->callback([&exitCode] {
    // Exit code 2 means an argument out of range, 1 a load or save that failed.
    auto fail = [&](int code, const std::string& message) {
      std::cerr << "stuntway map: " << message << "\n";
      exitCode = code;
    };
    if (level < 1 || level > 100) return fail(2, "levels are 1 to 100");
    if (size < 256 || size > 4096) return fail(2, "--size is 256 to 4096 pixels");
    std::string error;
    auto map = sw::pic::loadLevelMap(content, level, &error);
    if (!map) return fail(1, error);
    sw::pic::MapOptions o;
    o.size = size;
    // Level 7 without --out gives level_007.png in the working directory.
    const std::string file = out.empty() ? fmt::format("level_{:03d}.png", level) : out;
    if (!sw::pic::drawMap(*map, o).savePng(file, &error)) return fail(1, error);
    std::cout << "level " << level << " map: " << file << "\n";
    exitCode = 0;
  });
}
