/*
 * Captures a world as a SceneView, then draws it in a GL context made for this one picture.
 */
#include "render3d/picture.h"

#include "render3d/gl_renderer.h"
#include "render3d/offscreen.h"
#include "render3d/scene_view.h"

namespace sw::view {

std::optional<pic::Image> pictureOf(const rt::World& world, int width, int height, std::string* error) {
  SceneView view;
  captureScene(world, view);
  return pictureOf(view, width, height, error);
}

std::optional<pic::Image> pictureOf(const SceneView& view, int width, int height, std::string* error) {
  auto gl = OffscreenGl::create(width, height, error);
  if (!gl) return std::nullopt;
  // Declared after `gl` so that it is destroyed first, while the context still exists.
  GlRenderer renderer;
  if (!renderer.init(error)) return std::nullopt;
  gl->bind();
  renderer.draw(view, width, height);
  return gl->read();
}

}  // namespace sw::view
