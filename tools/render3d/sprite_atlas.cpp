/*
 * Finds a sprite's cell by name in a map built on the first call, whose keys point at the cells'
 * own name strings.
 */
#include "render3d/sprite_atlas.h"

#include <unordered_map>

namespace sw::view {

const AtlasCell* atlasCell(const std::string& name) {
  static const std::unordered_map<std::string_view, const AtlasCell*> byName = [] {
    std::unordered_map<std::string_view, const AtlasCell*> m;
    for (const AtlasCell& c : atlasCells()) m.emplace(c.name, &c);
    return m;
  }();
  auto it = byName.find(name);
  return it == byName.end() ? nullptr : it->second;
}

}  // namespace sw::view
