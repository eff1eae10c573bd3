#pragma once
// A picture of the world as it stands, drawn offscreen (no window system needed).
#include <optional>
#include <string>

#include "pictures/image.h"

namespace sw::rt {
class World;
}

namespace sw::view {

struct SceneView;

// Null, with the reason in `error`, when no offscreen GL can be had or the renderer cannot run.
std::optional<pic::Image> pictureOf(const rt::World& world, int width, int height, std::string* error);
// The same of a view taken from the world and changed (a ghost added, another camera).
std::optional<pic::Image> pictureOf(const SceneView& view, int width, int height, std::string* error);

}  // namespace sw::view
