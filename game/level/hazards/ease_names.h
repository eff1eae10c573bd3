#pragma once
// The tween library's easing curves by the names scene files write in an ease field
// ("InOutSine"); the stored values are the library's indices.
#include <string>
#include <utility>
#include <vector>

namespace hazards {

const std::vector<std::pair<std::string, int>>& easeFieldNames();

}  // namespace hazards
