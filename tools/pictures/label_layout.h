#pragma once
// Where a map's labels go: each beside the thing it names, clear of every other label and of
// every mark (start, save points, finish, the drive's marks). A label that finds no clear place
// near its thing becomes a numbered note: a small number beside the thing, the text in the notes
// line under the map.
#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace sw::pic {

struct Box {
  double left = 0, top = 0, right = 0, bottom = 0;
  bool overlaps(const Box& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
  bool inside(const Box& o) const { return left >= o.left && right <= o.right && top >= o.top && bottom <= o.bottom; }
};

// A label to place: its text's size, the thing it names (a point and the radius it covers) and
// the side it would rather be on.
struct LabelRequest {
  std::string text;
  double width = 0, height = 0;  // of the text, halo included
  double ascent = 0;             // from the box's top to the text's baseline
  glm::dvec2 anchor{0, 0};
  double radius = 0;            // of the thing named: labels keep clear of it
  glm::dvec2 preferred{1, -1};  // first direction tried from the anchor (x right, y down)
};

struct PlacedLabel {
  std::size_t request = 0;  // index into the requests
  Box box;                  // where its text goes
  int note = 0;             // 0: the text itself; else the note's number, drawn in `box`
};

// Places `requests` in order (the first have the first pick of places) inside `area`, clear of
// each other and of `marks`. `noteSize(n)` is the size of note number n's marker. The labels
// placed come first, in request order, then the notes, numbered in request order.
std::vector<PlacedLabel> placeLabels(const std::vector<LabelRequest>& requests, const std::vector<Box>& marks,
                                     const Box& area, const std::function<glm::dvec2(int)>& noteSize);

}  // namespace sw::pic
