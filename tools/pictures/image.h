#pragma once
// A picture in memory (32-bit ARGB, cairo's image surface), written to and read from PNG.
#include <cstdint>
#include <optional>
#include <string>

#include "pictures/base64.h"

typedef struct _cairo_surface cairo_surface_t;

namespace sw::pic {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

class Image {
 public:
  Image(int width, int height);
  ~Image();
  Image(Image&& o) noexcept;
  Image& operator=(Image&& o) noexcept;
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  int width() const;
  int height() const;
  cairo_surface_t* surface() const { return surface_; }
  // The colour at a pixel (premultiplied alpha undone; black outside the picture).
  Rgb pixel(int x, int y) const;

  // Writes a PNG; false (with `error`) when the file cannot be written.
  bool savePng(const std::string& path, std::string* error = nullptr) const;
  // The PNG file's bytes.
  std::string pngBytes() const;
  static std::optional<Image> loadPng(const std::string& path);

 private:
  explicit Image(cairo_surface_t* s) : surface_(s) {}
  cairo_surface_t* surface_ = nullptr;
};

}  // namespace sw::pic
