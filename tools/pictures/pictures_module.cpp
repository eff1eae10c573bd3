// The pictures module's entry points: the map drawn with cairo, as bytes or into a file. Built
// from the same sources as the drawing library and called only by the same build of the program
// (map_pictures.cpp), so C++ types cross the boundary as they are.
#include <string>

#include "pictures/map_painter.h"

extern "C" {

__attribute__((visibility("default"))) void stuntway_map_png(const sw::pic::LevelMap* map,
                                                             const sw::pic::MapOptions* options, std::string* png) {
  *png = sw::pic::drawMap(*map, *options).pngBytes();
}

__attribute__((visibility("default"))) bool stuntway_save_map_png(const sw::pic::LevelMap* map,
                                                                  const sw::pic::MapOptions* options,
                                                                  const std::string* path, std::string* error) {
  return sw::pic::drawMap(*map, *options).savePng(*path, error);
}
}
