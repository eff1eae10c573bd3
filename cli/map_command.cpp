// stuntway map: a level's map as a PNG, drawn from its template.
#include <iostream>

#include <fmt/format.h>

#include "commands.h"
#include "pictures/level_map.h"
#include "pictures/map_painter.h"
#include "pictures/map_pictures.h"
#include "profile_dir.h"

namespace {

// run() does not test the level or size again, so it relies on the ranges validate() accepts.
class MapCommand : public Command {
 public:
  void define(CLI::App& sub) override {
    sub.add_option("LEVEL", level_, "The level (1..100)")->required();
    sub.add_option("--out", out_, "PNG file to write; default: level_NNN.png here");
    sub.add_option("--size", size_, "Width and height in pixels (256..4096)")->capture_default_str();
    // This call also fills content_ with the default folder, so it is set even when --content is
    // not given.
    addContentOption(sub, content_);
  }
  // Returns the first problem found, or an empty string when level, size and content folder all
  // pass.
  std::string validate() override {
    if (level_ < 1 || level_ > 100) return "levels are 1 to 100";
    if (size_ < 256 || size_ > 4096) return "--size is 256 to 4096 pixels";
    return contentCheck(content_);
  }
  int run() override {
    std::string error;
    auto map = sw::pic::loadLevelMap(content_, level_, &error);
    if (!map) return fail(1, error);
    sw::pic::MapOptions o;
    o.size = size_;
    // The number is padded to three digits, so level 7 goes to level_007.png in the working
    // directory.
    const std::string file = out_.empty() ? fmt::format("level_{:03d}.png", level_) : out_;
    if (!sw::pic::saveMapPng(*map, o, file, &error)) return fail(1, error);
    std::cout << "level " << level_ << " map: " << file << "\n";
    return 0;
  }

 private:
  // Zero lies outside 1 to 100, so a level never set is refused.
  int level_ = 0;
  std::string out_, content_;
  int size_ = 1024;
};

}  // namespace

void addMapCommand(CLI::App& app, CommandSet& set) {
  set.add<MapCommand>(app, "map", "Draw a level's map (track, hazards, save points, finish) as a PNG");
}
