#pragma once
// Names of the tween library's easing curves and loop modes, as scene files and the console
// write them in enum fields ("OutCirc", "PingPong"); the stored values are the library's indices.
#include <string>
#include <utility>
#include <vector>

#include "platform/tween.h"

namespace ui_anim {

using EnumNames = std::vector<std::pair<std::string, int>>;

const EnumNames& easeNames();
const EnumNames& loopNames();

}  // namespace ui_anim
