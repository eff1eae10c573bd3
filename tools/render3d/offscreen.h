#pragma once
// A GL context with no window system: EGL on Mesa's surfaceless platform (software rendering
// when there is no GPU), drawing into a framebuffer object of its own that is read back as a
// picture. Pictures of the game can so be made on a server with no display.
#include <memory>
#include <optional>
#include <string>

#include "pictures/image.h"

namespace sw::view {

class OffscreenGl {
 public:
  // Null, with the reason in `error`, when EGL or a GL 3.3 context cannot be had.
  static std::unique_ptr<OffscreenGl> create(int width, int height, std::string* error);
  ~OffscreenGl();
  OffscreenGl(const OffscreenGl&) = delete;
  OffscreenGl& operator=(const OffscreenGl&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  // Binds the picture's framebuffer (draw calls then land in it).
  void bind();
  // What has been drawn, top row first.
  pic::Image read() const;

 private:
  OffscreenGl() = default;
  struct Egl;
  std::unique_ptr<Egl> egl_;
  int width_ = 0, height_ = 0;
  unsigned fbo_ = 0, colour_ = 0, depth_ = 0, resolveFbo_ = 0, resolveColour_ = 0;
};

}  // namespace sw::view
