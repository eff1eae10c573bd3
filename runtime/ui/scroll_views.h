#pragma once
// The scroll views that are enabled on active objects, in the order they were enabled; the
// pointer system glides them after release.
#include <vector>

namespace sw {
class ScrollRect;
}

namespace sw::rt {

std::vector<ScrollRect*>& enabledScrollViews();

}  // namespace sw::rt
