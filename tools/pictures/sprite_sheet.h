#pragma once
// All the interface's sprites on one sheet, as the renderer takes them into a texture: per
// sprite its frame cell (the whole picture for stretched and contained sprites) and, where it
// has one, its icon cell.
#include <string>
#include <vector>

#include "pictures/image.h"
#include "pictures/sprite_art.h"

namespace sw::pic {

struct SheetCell {
  std::string name;
  int frameX = 0, frameY = 0, frameSize = 0;  // pixels of the sheet, from its top-left
  int iconX = 0, iconY = 0, iconSize = 0;     // iconSize 0: no icon
  SpriteFit fit = SpriteFit::Stretch;
};

struct SpriteSheet {
  Image image{1, 1};
  std::vector<SheetCell> cells;  // in the order of the names given
};

// Names with no drawing are left out (spriteKnown() tells them).
SpriteSheet drawSpriteSheet(const std::vector<std::string>& names);

}  // namespace sw::pic
