/*
 * Paints levels 1 to 100 into one grid picture by calling paintMap once per cell on a shared cairo
 * context, and draws a grey placeholder where a level fails to load.
 */
#include "pictures/atlas.h"

#include <cairo.h>

#include <fmt/format.h>

#include "pictures/map_painter.h"

namespace sw::pic {

Image drawAtlas(const std::string& contentDir, int cell, std::vector<std::string>* problems) {
  constexpr int kColumns = 10, kLevels = 100;
  Image img(cell * kColumns, cell * (kLevels / kColumns));
  releaseFontCachesAtExit();
  cairo_t* cr = cairo_create(img.surface());
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  MapOptions o;
  o.size = cell;
  o.legend = false;
  o.labels = false;
  for (int level = 1; level <= kLevels; ++level) {
    // Levels count from 1 and the grid from 0: level 37 goes to column 6, row 3, which is (1440,
    // 720) with 240 px cells.
    const double x = ((level - 1) % kColumns) * cell, y = ((level - 1) / kColumns) * cell;
    std::string error;
    if (auto map = loadLevelMap(contentDir, level, &error)) {
      o.title = std::to_string(level);
      paintMap(cr, x, y, *map, o);
    } else {
      if (problems) problems->push_back(error);
      cairo_rectangle(cr, x, y, cell, cell);
      cairo_set_source_rgb(cr, 0.85, 0.85, 0.85);
      cairo_fill(cr);
      cairo_set_source_rgb(cr, 0, 0, 0);
      cairo_move_to(cr, x + cell * 0.05, y + cell * 0.12);
      cairo_set_font_size(cr, cell * 0.1);
      cairo_show_text(cr, fmt::format("{} (missing)", level).c_str());
    }
    // A thin rule between the cells.
    cairo_rectangle(cr, x + 0.5, y + 0.5, cell - 1, cell - 1);
    cairo_set_source_rgb(cr, 0.75, 0.75, 0.75);
    // The outline runs along pixel centres, so a 1 px pen fills whole pixels instead of blurring
    // over two.
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  }
  cairo_destroy(cr);
  return img;
}

}  // namespace sw::pic
