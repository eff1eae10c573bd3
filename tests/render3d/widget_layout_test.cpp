// The interface's layout as the content authors it: on every page, no two widgets that take
// taps overlap (a tap would reach the one drawn last, whatever the player aimed at), and no
// widget with a rectangle leaves the 1920 x 1080 screen (but those of a scrolling strip, which
// the strip brings in). A button with no rectangle of its own (a pedal's "Press", a steering
// wheel's halves) takes taps over the picture it is on, as the window's input gives them: the
// picture's rectangle stands for it, once for all such buttons on one picture.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "content_layout.h"

namespace {

using sw::Vec2;
using sw::test::LaidWidget;

struct TapArea {
  std::string path;
  Vec2 centre, size;
};

bool overlap(const TapArea& a, const TapArea& b) {
  const float dx = std::abs(a.centre.x - b.centre.x), dy = std::abs(a.centre.y - b.centre.y);
  // Touching edges are no overlap; a pixel's rounding neither.
  return dx + 1 < (std::abs(a.size.x) + std::abs(b.size.x)) / 2 && dy + 1 < (std::abs(a.size.y) + std::abs(b.size.y)) / 2;
}

// Where each page takes taps: its buttons' rectangles, and for buttons without one the picture
// they are on (by page, then by the area's path).
std::map<std::string, std::map<std::string, TapArea>> tapAreas(const std::vector<LaidWidget>& widgets) {
  std::map<std::string, std::map<std::string, TapArea>> pages;
  for (const LaidWidget& w : widgets) {
    if (!w.button) continue;
    const std::string page = w.scene + " " + w.group;
    if (w.size.x != 0 && w.size.y != 0) pages[page][w.path] = {w.path, w.centre, w.size};
    else if (!w.framePath.empty()) pages[page][w.framePath] = {w.framePath, w.frameCentre, w.frameSize};
  }
  return pages;
}

TEST(WidgetLayout, NoTwoTappableWidgetsOfAPageOverlap) {
  const auto pages = tapAreas(sw::test::layOutContent(STUNTWAY_CONTENT_DIR));
  ASSERT_GT(pages.size(), 10u);
  for (const auto& [page, byPath] : pages) {
    std::vector<const TapArea*> areas;
    for (const auto& [path, area] : byPath) areas.push_back(&area);
    for (std::size_t i = 0; i < areas.size(); ++i)
      for (std::size_t j = i + 1; j < areas.size(); ++j)
        if (overlap(*areas[i], *areas[j]))
          ADD_FAILURE() << page << ": " << areas[i]->path << " and " << areas[j]->path << " overlap";
  }
}

// The HUD's held controls have no rectangles of their own: each pedal and arrow is one area, its
// picture's, and the steering wheel's halves are the wheel's (shown in the arrows' place, on its
// own, while its scheme is in force).
TEST(WidgetLayout, ButtonsWithoutARectangleTakeTheirPicturesPlace) {
  const auto pages = tapAreas(sw::test::layOutContent(STUNTWAY_CONTENT_DIR));
  const std::string hud = "Scn_Levels_New /RccCanvas", wheel = "Scn_Levels_New /RccCanvas/SteeringWheel";
  ASSERT_TRUE(pages.count(hud)) << "the driving controls are on their canvas";
  const auto& areas = pages.at(hud);
  for (const char* control : {"/RccCanvas/Gas", "/RccCanvas/Brake", "/RccCanvas/Left", "/RccCanvas/Right"})
    EXPECT_TRUE(areas.count(control)) << control;
  EXPECT_FALSE(areas.count("/RccCanvas/Gas/Press")) << "a pedal's Press counts as the pedal";
  ASSERT_TRUE(pages.count(wheel));
  EXPECT_EQ(pages.at(wheel).size(), 1u);
  EXPECT_TRUE(pages.at(wheel).count("/RccCanvas/SteeringWheel"));
}

TEST(WidgetLayout, NoWidgetLeavesTheScreen) {
  for (const LaidWidget& w : sw::test::layOutContent(STUNTWAY_CONTENT_DIR)) {
    if (w.size.x == 0 || w.size.y == 0 || w.scrolled) continue;
    const float halfW = std::abs(w.size.x) / 2, halfH = std::abs(w.size.y) / 2;
    EXPECT_TRUE(w.centre.x - halfW >= -1 && w.centre.x + halfW <= 1921 && w.centre.y - halfH >= -1 &&
                w.centre.y + halfH <= 1081)
        << w.scene << " " << w.path << " spans " << w.centre.x - halfW << ".." << w.centre.x + halfW << " by "
        << w.centre.y - halfH << ".." << w.centre.y + halfH;
  }
}

}  // namespace
