#include "pictures/label_layout.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace sw::pic {
namespace {

// The box of a `size` label `distance` from `anchor` in direction `dir`: the box's nearest
// corner or edge middle on that side, so that it sits beside the thing rather than over it.
Box boxToward(glm::dvec2 anchor, glm::dvec2 dir, double distance, glm::dvec2 size) {
  const glm::dvec2 at = anchor + dir * distance;
  // dir.x < 0: the box ends at `at`; > 0: starts there; 0: centred on it. Likewise in y.
  const double left = dir.x < -0.3 ? at.x - size.x : dir.x > 0.3 ? at.x : at.x - size.x / 2;
  const double top = dir.y < -0.3 ? at.y - size.y : dir.y > 0.3 ? at.y : at.y - size.y / 2;
  return {left, top, left + size.x, top + size.y};
}

// The directions tried, the preferred one first, then the others round the compass from it.
std::array<glm::dvec2, 8> directions(glm::dvec2 preferred) {
  static constexpr double kPi = 3.14159265358979323846;
  const double start = std::atan2(preferred.y, preferred.x);
  std::array<glm::dvec2, 8> dirs{};
  static constexpr int kOrder[8] = {0, 1, -1, 2, -2, 3, -3, 4};  // eighths of a turn from it
  for (int i = 0; i < 8; ++i) {
    const double a = start + kOrder[i] * kPi / 4;
    dirs[i] = {std::round(std::cos(a) * 1e6) / 1e6, std::round(std::sin(a) * 1e6) / 1e6};
  }
  return dirs;
}

struct Layout {
  const std::vector<Box>& marks;
  const Box& area;
  std::vector<Box> taken;

  bool clear(const Box& b) const {
    if (!b.inside(area)) return false;
    for (const Box& m : marks)
      if (b.overlaps(m)) return false;
    for (const Box& t : taken)
      if (b.overlaps(t)) return false;
    return true;
  }
  // The first clear box round `r`'s thing, nearest rings first; false when there is none.
  bool find(const LabelRequest& r, glm::dvec2 size, int rings, Box& out) const {
    const double gap = std::max(2.0, size.y * 0.2);
    for (int ring = 0; ring < rings; ++ring)
      for (glm::dvec2 dir : directions(r.preferred)) {
        const Box b = boxToward(r.anchor, dir, r.radius + gap + ring * size.y * 0.9, size);
        if (clear(b)) {
          out = b;
          return true;
        }
      }
    return false;
  }
};

}  // namespace

std::vector<PlacedLabel> placeLabels(const std::vector<LabelRequest>& requests, const std::vector<Box>& marks,
                                     const Box& area, const std::function<glm::dvec2(int)>& noteSize) {
  Layout layout{marks, area, {}};
  std::vector<PlacedLabel> placed;
  std::vector<std::size_t> unplaced;
  for (std::size_t i = 0; i < requests.size(); ++i) {
    Box b;
    if (!layout.find(requests[i], {requests[i].width, requests[i].height}, 3, b)) {
      unplaced.push_back(i);
      continue;
    }
    layout.taken.push_back(b);
    placed.push_back({i, b, 0});
  }
  // The notes' numbers are small: they find room where the texts did not, further out if need be.
  int note = 0;
  for (std::size_t i : unplaced) {
    ++note;
    Box b;
    const glm::dvec2 size = noteSize(note);
    if (!layout.find(requests[i], size, 8, b)) b = boxToward(requests[i].anchor, requests[i].preferred, requests[i].radius, size);
    layout.taken.push_back(b);
    placed.push_back({i, b, note});
  }
  return placed;
}

}  // namespace sw::pic
