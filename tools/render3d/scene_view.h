#pragma once
// One moment of the running game as a picture sees it, taken from the live world: the sky, the
// camera, every solid shape of the active objects (boxes, convex hulls, wheels) with its colour,
// the save points and the finish as gates, and the interface as rectangles and texts in the game's screen pixels. Taking it needs no
// graphics; drawing it is the GL renderer's job.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math.h"

namespace sw::rt {
class World;
}

namespace sw::view {

struct AtlasCell;

enum class ShapeKind { Box, Hull, Wheel };

struct Solid {
  ShapeKind kind = ShapeKind::Box;
  // Unit shape to world: the unit box spans -0.5..0.5, the wheel is a unit-radius disc of unit
  // width around the x axis, a hull's points are already in its object's local units.
  glm::mat4 model{1.0f};
  Color color;
  // Hull only: triangles (three points each) in the model's frame.
  const std::vector<Vec3>* hull = nullptr;
  // Which object it belongs to (for tests and picking): the object's path.
  const void* owner = nullptr;
};

struct CameraView {
  bool found = false;
  Vec3 position{0, 5, -10};
  Quat rotation{1, 0, 0, 0};
  float fieldOfView = 60;  // vertical, degrees
};

struct UiItem {
  enum class Kind { Rect, Text } kind = Kind::Rect;
  Vec2 centre{};  // screen pixels, (0, 0) at the bottom-left
  Vec2 size{};    // a rectangle's width and height; a text's box (zero: unbounded)
  Color color;
  std::string text;
  int fontSize = 14;
  float fill = 1;  // share of a rectangle drawn, from its left edge
  // The picture's sprite on the sheet (its colour then tints it); null: a plain rectangle.
  const AtlasCell* sprite = nullptr;
};

struct SceneView {
  Color sky;
  CameraView camera;
  std::vector<Solid> solids;
  std::vector<UiItem> ui;    // in drawing order
  int screenWidth = 1920, screenHeight = 1080;
  bool movie = false;  // a full-screen movie holds the frames: black, its name
  std::string movieName;
};

// The sky colour of a sky material's name ("Sky_Day", "Sky_Sunset", ...).
Color skyColor(const std::string& material);

// The colour a picture is drawn in, as a plain rectangle: one per sprite name, from the name;
// dimmers and unnamed pictures white (their own colour then shows alone), panels dark.
Color spriteColor(const std::string& sprite);

// Fills `out` (cleared first; its buffers are reused) from the current world.
void captureScene(const rt::World& world, SceneView& out);

}  // namespace sw::view
