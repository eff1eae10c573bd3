#pragma once
// All the campaign's levels on one contact sheet: ten rows of ten small maps, each numbered.
#include <string>
#include <vector>

#include "pictures/image.h"
#include "pictures/level_map.h"

namespace sw::pic {

// The maps in rows of ten, `cell` px square each. A level whose template cannot be read is a
// grey cell with its number and is named in `problems`.
Image drawAtlas(const std::string& contentDir, int cell = 240, std::vector<std::string>* problems = nullptr);

}  // namespace sw::pic
