#pragma once
// A level's map drawn as a PNG by the pictures module, which the program loads on the first
// picture it draws: cairo, pixman, fontconfig and freetype cost megabytes of memory once mapped,
// and most runs draw nothing. Tools that link the drawing code themselves call drawMap instead.
#include <optional>
#include <string>

#include "pictures/level_map.h"
#include "pictures/map_painter.h"

namespace sw::pic {

// The PNG file's bytes; nullopt, with `error`, when the pictures module cannot be loaded.
std::optional<std::string> mapPng(const LevelMap& map, const MapOptions& options, std::string* error = nullptr);
// Writes the PNG to `path`; false, with `error`, when the module cannot be loaded or the file
// cannot be written.
bool saveMapPng(const LevelMap& map, const MapOptions& options, const std::string& path, std::string* error = nullptr);

}  // namespace sw::pic
