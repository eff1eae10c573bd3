#pragma once
// Draws a SceneView with OpenGL 3.3 (core) into the framebuffer bound when draw() is called:
// the 3D world lit by one sun, fogged into the sky, from the game's camera, and the interface
// flat on top. The game's screen keeps its shape: it is fitted into the framebuffer with black
// bars where the shapes differ. Needs a current GL context from construction to destruction.
#include <memory>
#include <string>

#include "pictures/image.h"
#include "platform/math.h"
#include "render3d/scene_view.h"

namespace sw::view {

// Where the game's screen sits in a framebuffer of `width` x `height` pixels.
struct Letterbox {
  int x = 0, y = 0, width = 0, height = 0;  // GL's viewport (y from the bottom)
  float scale = 1;                          // framebuffer pixels per screen pixel
  // Screen pixels (y up) of a framebuffer point given from the top-left (as windows give them).
  Vec2 toScreen(float fx, float fy, int fbHeight) const {
    return {(fx - x) / scale, (fbHeight - fy - y) / scale};
  }
};
Letterbox fitScreen(int screenWidth, int screenHeight, int width, int height);

// The bound read framebuffer's `width` x `height` pixels as an opaque picture, top row first.
pic::Image readPixels(int width, int height);

class GlRenderer {
 public:
  GlRenderer();
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // False, with the reason, when the context cannot run the renderer (too old a GL, a shader
  // the driver refuses, no font for the texts: then texts are left out and this still succeeds).
  bool init(std::string* error);
  // A note on what init() left out (the font), empty when nothing.
  const std::string& warning() const { return warning_; }
  void draw(const SceneView& view, int width, int height);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string warning_;
};

}  // namespace sw::view
