/*
 * Wraps one cairo ARGB32 surface that an Image owns alone: moving hands the surface over and the
 * destructor releases it. Drawing happens outside, through surface(); the code here reads pixels
 * back and converts to and from PNG. Both PNG writers pass cairo a callback, one feeding a stdio
 * file and the other a string.
 */
#include "pictures/image.h"

#include <cairo.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <utility>

namespace sw::pic {

Image::Image(int width, int height) : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)) {}

Image::~Image() {
  if (surface_) cairo_surface_destroy(surface_);
}

// The source is left with a null surface, for which width() and height() give 0 and pixel() gives
// black.
Image::Image(Image&& o) noexcept : surface_(std::exchange(o.surface_, nullptr)) {}

// Without the self-check, the surface would be destroyed and its dangling pointer stored again.
Image& Image::operator=(Image&& o) noexcept {
  if (this != &o) {
    if (surface_) cairo_surface_destroy(surface_);
    surface_ = std::exchange(o.surface_, nullptr);
  }
  return *this;
}

int Image::width() const { return surface_ ? cairo_image_surface_get_width(surface_) : 0; }
int Image::height() const { return surface_ ? cairo_image_surface_get_height(surface_) : 0; }

Rgb Image::pixel(int x, int y) const {
  if (!surface_ || x < 0 || y < 0 || x >= width() || y >= height()) return {};
  // Direct access to the pixel memory needs the flush first, so that pending drawing has landed in
  // it. Rows are stepped by the stride in bytes, which may exceed four times the width.
  cairo_surface_flush(surface_);
  const unsigned char* row = cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
  std::uint32_t v = reinterpret_cast<const std::uint32_t*>(row)[x];
  std::uint32_t a = v >> 24;
  if (a == 0) return {};
  // Undoes the premultiplication: a stored 64 at alpha 128 gives 64 * 255 / 128 = 127. The cap
  // keeps a channel larger than its alpha from wrapping round in eight bits.
  auto un = [a](std::uint32_t c) { return static_cast<std::uint8_t>(std::min<std::uint32_t>(255, c * 255 / a)); };
  return {un((v >> 16) & 0xff), un((v >> 8) & 0xff), un(v & 0xff)};
}

// The file is written through stdio rather than by cairo, so a failure gives the system's
// reason (no such folder, permission denied, disk full) instead of cairo's generic one.
bool Image::savePng(const std::string& path, std::string* error) const {
  auto failed = [&](const std::string& why) {
    if (error) *error = "cannot write " + path + ": " + why;
    return false;
  };
  if (!surface_) return failed(cairo_status_to_string(CAIRO_STATUS_NULL_POINTER));
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return failed(std::strerror(errno));
  struct Sink {
    std::FILE* file;
    int error = 0;
  } sink{f};
  const cairo_status_t s = cairo_surface_write_to_png_stream(
      surface_,
      [](void* closure, const unsigned char* data, unsigned int length) {
        auto* out = static_cast<Sink*>(closure);
        if (std::fwrite(data, 1, length, out->file) == length) return CAIRO_STATUS_SUCCESS;
        // Kept here because cairo's status says only that the write failed, not why.
        out->error = errno;
        return CAIRO_STATUS_WRITE_ERROR;
      },
      &sink);
  // Closing flushes stdio's buffer, so a full disk may show up only now. An earlier write error is
  // kept, since it came first.
  if (std::fclose(f) != 0 && sink.error == 0) sink.error = errno;
  if (sink.error != 0) return failed(std::strerror(sink.error));
  // Reached when cairo failed for a reason of its own, with no write error recorded.
  if (s != CAIRO_STATUS_SUCCESS) return failed(cairo_status_to_string(s));
  return true;
}

std::string Image::pngBytes() const {
  std::string out;
  if (!surface_) return out;
  cairo_surface_write_to_png_stream(
      surface_,
      [](void* closure, const unsigned char* data, unsigned int length) {
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
      },
      &out);
  return out;
}

std::optional<Image> Image::loadPng(const std::string& path) {
  cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    // On failure cairo returns an error surface rather than null, and it is released like any
    // other.
    cairo_surface_destroy(s);
    return std::nullopt;
  }
  // Read back as ARGB32 whatever the file's format, so that pixel() reads one layout.
  Image img(cairo_image_surface_get_width(s), cairo_image_surface_get_height(s));
  cairo_t* cr = cairo_create(img.surface());
  cairo_set_source_surface(cr, s, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_destroy(s);
  return img;
}

}  // namespace sw::pic
