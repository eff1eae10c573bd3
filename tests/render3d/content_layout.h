#pragma once
// The interface as the content lays it out, read from the scene files (with the files they
// include): each widget's place on the 1920 x 1080 screen, its size, text, picture and whether
// it takes taps. Places are the authored ones, before any tween moves a page in or out; a page
// authored at zero scale (it grows in) counts at full size.
#include <string>
#include <vector>

#include "platform/math.h"

namespace sw::test {

struct LaidWidget {
  std::string scene, path;
  std::string group;  // what is shown together: the nearest part shown on its own (authored
                      // inactive or at zero scale, or a page its own tween brings in), else the
                      // canvas (what is always on it: the HUD, the sound button)
  bool scrolled = false;  // inside a scrolling strip: its place moves with the strip
  Vec2 centre{};      // screen pixels, (0, 0) at the bottom-left
  Vec2 size{};        // (0, 0): no rectangle
  float scale = 1;
  // The nearest enclosing picture with a rectangle (a panel, a button): its path, place and size.
  std::string framePath;
  Vec2 frameCentre{}, frameSize{};
  bool hasText = false;  // a text widget, even one whose text the game fills in
  std::string text, sprite;
  int fontSize = 14;
  bool button = false;
};

// The widgets under every canvas of every scene in the content folder's build list.
std::vector<LaidWidget> layOutContent(const std::string& contentDir);

}  // namespace sw::test
