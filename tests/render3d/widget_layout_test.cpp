// The interface's layout as the content authors it: on every page, no two widgets that take
// taps overlap (a tap would reach the one drawn last, whatever the player aimed at), and no
// widget with a rectangle leaves the 1920 x 1080 screen (but those of a scrolling strip, which
// the strip brings in).
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "content_layout.h"

namespace {

using sw::test::LaidWidget;

bool overlap(const LaidWidget& a, const LaidWidget& b) {
  const float dx = std::abs(a.centre.x - b.centre.x), dy = std::abs(a.centre.y - b.centre.y);
  // Touching edges are no overlap; a pixel's rounding neither.
  return dx + 1 < (std::abs(a.size.x) + std::abs(b.size.x)) / 2 && dy + 1 < (std::abs(a.size.y) + std::abs(b.size.y)) / 2;
}

TEST(WidgetLayout, NoTwoTappableWidgetsOfAPageOverlap) {
  const auto widgets = sw::test::layOutContent(STUNTWAY_CONTENT_DIR);
  std::map<std::string, std::vector<const LaidWidget*>> pages;
  for (const LaidWidget& w : widgets)
    if (w.button && w.size.x != 0 && w.size.y != 0) pages[w.scene + " " + w.group].push_back(&w);
  ASSERT_GT(pages.size(), 10u);
  for (const auto& [page, buttons] : pages)
    for (std::size_t i = 0; i < buttons.size(); ++i)
      for (std::size_t j = i + 1; j < buttons.size(); ++j)
        if (overlap(*buttons[i], *buttons[j]))
          ADD_FAILURE() << page << ": " << buttons[i]->path << " and " << buttons[j]->path << " overlap";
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
