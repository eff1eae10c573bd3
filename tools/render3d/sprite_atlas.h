#pragma once
// The interface's sprite sheet, drawn by the build (tools/sprites) and taken into the program:
// where each sprite name sits on it.
#include <span>
#include <string>
#include <string_view>

#include "pictures/sprite_art.h"

namespace sw::view {

struct AtlasCell {
  const char* name;
  int frameX, frameY, frameSize;  // sheet pixels from the top-left
  int iconX, iconY, iconSize;     // iconSize 0: no icon
  pic::SpriteFit fit;
};

std::span<const AtlasCell> atlasCells();
// The sheet as a PNG file's bytes.
std::string_view atlasPng();
// The cell of a sprite name; null for a name with no drawing.
const AtlasCell* atlasCell(const std::string& name);

}  // namespace sw::view
