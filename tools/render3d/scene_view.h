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
  // Showcase: the garage's turntable, its vehicle drawn in 3D at this point of the interface.
  enum class Kind { Rect, Text, Showcase } kind = Kind::Rect;
  Vec2 centre{};  // screen pixels, (0, 0) at the bottom-left
  Vec2 size{};    // a rectangle's width and height; a text's box (zero: unbounded)
  Color color;
  std::string text;
  int fontSize = 14;
  float fill = 1;  // share of a rectangle drawn, from its left edge
  // The picture's sprite on the sheet (its colour then tints it); null: a plain rectangle.
  const AtlasCell* sprite = nullptr;
  bool icon = true;  // the sprite's icon drawn (a button with a caption of its own shows none)
};

struct SceneView {
  Color sky;
  CameraView camera;
  std::vector<Solid> solids;
  // Drawn see-through over the world, after it (a ghost car): only their nearest faces show.
  std::vector<Solid> ghosts;
  std::vector<UiItem> ui;    // in drawing order
  int screenWidth = 1920, screenHeight = 1080;
  // The garage's turntable: its vehicle's shapes, seen from the garage's camera.
  std::vector<Solid> showcase;
  CameraView showcaseCamera;
  bool movie = false;  // a full-screen movie holds the frames: a title card with its name
  std::string movieName;
  float movieProgress = 0;  // share of the movie played, 0..1
};

// The chassis box (`size`, centred on `m`'s origin) as a car: body, cabin with its glass and roof,
// lights front and back, in the `body` colour.
void carPieces(const glm::mat4& m, Vec3 size, Color body, const void* owner, std::vector<Solid>& out);
// A wheel's drawn width (its radius is its tuning's) and colour.
inline constexpr float kWheelWidth = 0.4f;
inline constexpr Color kWheelColor{0.12f, 0.12f, 0.13f, 1};

// A vehicle's shapes from its tuning's dimensions, in its body colour: the body, the cabin with
// its glass and roof, lights front and back, and its four wheels (`model` the vehicle's frame,
// its origin on the ground between the wheels). The same on the track and on the turntable.
void vehicleShapes(int tuning, const glm::mat4& model, const void* owner, std::vector<Solid>& out, bool wheels);
// The body colour of a tuning.
Color vehicleColor(int tuning);

// The box a text with no rectangle of its own is fitted into: the part of the picture it is
// written on (`frameCentre`, `frameSize`) centred on the text's point, clear of the picture's
// rim; (0, 0) when the point is off the picture.
Vec2 boxOnFrame(Vec2 at, Vec2 frameCentre, Vec2 frameSize);

// The sky colour of a sky material's name ("Sky_Day", "Sky_Sunset", ...).
Color skyColor(const std::string& material);

// The colour a picture is drawn in, as a plain rectangle: one per sprite name, from the name;
// dimmers and unnamed pictures white (their own colour then shows alone), panels dark.
Color spriteColor(const std::string& sprite);

// Fills `out` (cleared first; its buffers are reused) from the current world.
void captureScene(const rt::World& world, SceneView& out);

}  // namespace sw::view
