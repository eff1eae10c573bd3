/*
 * Builds the sprite sheet in two passes over a fixed grid. The first gives each known name a cell,
 * with its icon's cell in the next slot, so the number of rows is known before the image is made.
 * The second clears the image to transparent and draws each cell where the first pass put it.
 */
#include "pictures/sprite_sheet.h"

#include <cairo.h>

namespace sw::pic {

namespace {
// Cells sit this far apart, transparent between, so filtering never mixes two sprites.
constexpr int kGutter = 4;
constexpr int kColumns = 16;
}  // namespace

SpriteSheet drawSpriteSheet(const std::vector<std::string>& names) {
  SpriteSheet sheet;
  int slot = 0;
  // Slot 17 is column 1 of row 1: with a pitch of 128 + 4 = 132, both x and y are 4 + 132 = 136.
  auto place = [&slot](int& x, int& y) {
    const int pitch = kSpriteFrameCell + kGutter;
    x = kGutter + (slot % kColumns) * pitch;
    y = kGutter + (slot / kColumns) * pitch;
    ++slot;
  };
  for (const std::string& name : names) {
    if (!spriteKnown(name)) continue;
    SheetCell c;
    c.name = name;
    c.fit = spriteInfo(name).fit;
    c.frameSize = kSpriteFrameCell;
    place(c.frameX, c.frameY);
    if (spriteInfo(name).hasIcon) {
      c.iconSize = kSpriteIconCell;
      place(c.iconX, c.iconY);
    }
    sheet.cells.push_back(c);
  }
  // Rounds up, so 17 slots take 2 rows; with no slots the image still gets one row.
  const int rows = (slot + kColumns - 1) / kColumns;
  const int pitch = kSpriteFrameCell + kGutter;
  sheet.image = Image(kGutter + kColumns * pitch, kGutter + std::max(rows, 1) * pitch);
  cairo_t* cr = cairo_create(sheet.image.surface());
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_paint(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  for (const SheetCell& c : sheet.cells) {
    drawSpriteFrame(cr, c.name, c.frameX, c.frameY, c.frameSize, c.frameSize);
    if (c.iconSize) drawSpriteIcon(cr, c.name, c.iconX, c.iconY, c.iconSize);
  }
  cairo_destroy(cr);
  cairo_surface_flush(sheet.image.surface());
  return sheet;
}

}  // namespace sw::pic
