#pragma once
// A picture of the world as it stands, drawn offscreen (no window system needed).
#include <optional>
#include <string>

#include "pictures/image.h"

namespace sw::rt {
class World;
}

namespace sw::view {

// Null, with the reason in `error`, when no offscreen GL can be had or the renderer cannot run.
std::optional<pic::Image> pictureOf(const rt::World& world, int width, int height, std::string* error);

}  // namespace sw::view
